#include "gameplay/gp_events.h"

#include <map>

#include "engine/error.h"

namespace gp {
namespace {
std::map<std::string, std::vector<detail::Handler>>& table() {
  static std::map<std::string, std::vector<detail::Handler>> t;
  return t;
}

std::function<void(const std::string&)>& observer() {
  static std::function<void(const std::string&)> fn;
  return fn;
}
}  // namespace

void setSendObserver(std::function<void(const std::string&)> fn) { observer() = std::move(fn); }

namespace detail {
void observe(const std::string& name) {
  if (auto& fn = observer()) fn(name);
}

void add(const std::string& name, Handler h) {
  auto& chain = table()[name];
  if (!chain.empty() && chain.front().sig != h.sig)
    throw eng::Error("Attempting to add listener with inconsistent signature for event type " + name);
  chain.push_back(std::move(h));
}

void removeOwner(const void* owner) {
  auto& t = table();
  for (auto it = t.begin(); it != t.end();) {
    auto& c = it->second;
    std::erase_if(c, [owner](const Handler& h) { return h.owner == owner; });
    it = c.empty() ? t.erase(it) : std::next(it);
  }
}

std::vector<Handler> chain(const std::string& name, bool& known) {
  auto& t = table();
  auto it = t.find(name);
  known = it != t.end();
  return known ? it->second : std::vector<Handler>{};
}

void noListener(const std::string& name) {
  throw eng::Error("Broadcasting message \"" + name +
                   "\" but no listener found. Try marking the message with Messenger.MarkAsPermanent.");
}

void badSignature(const std::string& name) {
  throw eng::Error("Broadcasting message \"" + name +
                   "\" but listeners have a different signature than the broadcaster.");
}
}  // namespace detail

void resetEventsForTests() { table().clear(); }

}  // namespace gp
