/*
 * Stands in for the host side of eng::Activity in tests. A call is put in the log before the fail
 * switch is looked at, so one that throws still counts as made. Tests steer the replies through
 * the public fields and read the log back, whole or as request codes.
 */
#pragma once
// A host activity that records every call and answers from a table (tests).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/activity.h"

class FakeActivity : public eng::Activity {
 public:
  struct Call {
    std::string method;
    eng::ActivityArgs args;
  };
  void call(const std::string& method, const eng::ActivityArgs& args) override {
    calls.push_back({method, args});
    if (fail) throw std::runtime_error("java.lang.NullPointerException");
  }
  bool callBool(const std::string& method, const eng::ActivityArgs& args) override {
    calls.push_back({method, args});
    if (fail) throw std::runtime_error("java.lang.NullPointerException");
    // A method without an entry answers false, and find, unlike operator[], does not add one.
    auto it = flags.find(method);
    return it != flags.end() && it->second;
  }
  std::string callString(const std::string& method, const eng::ActivityArgs& args) override {
    calls.push_back({method, args});
    if (fail) throw std::runtime_error("java.lang.NullPointerException");
    return answer;
  }
  /// The request codes of the "ReciveMessageFromKestrin" calls, in order.
  std::vector<int> codes() const {
    std::vector<int> out;
    for (auto& c : calls)
      if (c.method == "ReciveMessageFromKestrin") out.push_back(std::get<int32_t>(c.args.at(0)));
    return out;
  }

  std::vector<Call> calls;
  std::map<std::string, bool> flags;
  std::string answer;
  bool fail = false;
};
