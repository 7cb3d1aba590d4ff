/*
 * Times play with one shared stopwatch and turns a custom event into a six-string record that goes
 * three ways: kept as the last record, traced, and appended to a file. The file comes last, so a
 * failed open loses only the JSON line. The entry registered at the end clears the record and the
 * stopwatch on a process-state reset.
 */
#include "platform/sdk_send_event_manager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/trace.h"

namespace {
std::vector<std::string>& last() {
  static std::vector<std::string> r;
  return r;
}
}  // namespace

void Stopwatch::Start() {
  // Starting a running watch changes nothing, so the span already under way keeps its first start
  // time.
  if (running_) return;
  running_ = true;
  since_ = std::chrono::steady_clock::now();
}

void Stopwatch::Stop() {
  if (!running_) return;
  acc_ += std::chrono::steady_clock::now() - since_;
  running_ = false;
}

double Stopwatch::ElapsedSeconds() const {
  // Adds the open span to a copy, so reading neither stops nor changes the watch: 5 s stored plus
  // 2 s running gives 7.
  auto d = acc_;
  if (running_) d += std::chrono::steady_clock::now() - since_;
  return std::chrono::duration<double>(d).count();
}

Stopwatch& SDKSendEventManager::startTime() {
  static Stopwatch s;
  return s;
}

void SDKSendEventManager::startGameEvent(int) { startTime().Start(); }
void SDKSendEventManager::endGameEvent(int) { startTime().Stop(); }

std::string SDKSendEventManager::file() { return eng::dataDir() + "/analytics.jsonl"; }

const std::vector<std::string>& SDKSendEventManager::lastRecord() { return last(); }

void SDKSendEventManager::sendCustomEvent(const std::string& module, const std::string& mevent, int step,
                                          const std::string& value) {
  std::vector<std::string> record{module, mevent, std::to_string(step), "0", "null", value};
  last() = record;
  nlohmann::json j = record;
  eng::Trace::write("analytics", {{"record", j}});
  // Bytes that are not valid UTF-8 are replaced, because dump() would throw on them by default.
  std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::FILE* f = std::fopen(file().c_str(), "ab");
  if (!f) {
    eng::Log::error("analytics record cannot be written to \"" + file() + "\"");
    return;
  }
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

namespace {
const bool kProcessState = eng::ProcessState::add({"analytics", eng::ResetStage::Platform, eng::Lifetime::Process, [] {
                                                     last().clear();
                                                     SDKSendEventManager::startTime() = Stopwatch{};
                                                   }});
}  // namespace
