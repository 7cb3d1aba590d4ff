/*
 * Connects the SDK side's log and preference hubs to the engine's while the App component lives,
 * and passes the host's answers on. The first instance to awake subscribes; a later one destroys
 * its own node, and owner_ keeps that duplicate from undoing the first one's subscriptions.
 */
#include "platform/sdk_app.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "platform/sdk_debuger.h"
#include "platform/sdk_prefs.h"

namespace {

// The callback text for the log, with a login password masked.
std::string redacted(const std::string& msg) {
  if (msg.find("password") == std::string::npos) return msg;
  auto rec = nlohmann::json::parse(msg, nullptr, false);
  // The parse is told not to throw: bad JSON gives a discarded value, which is no object. The
  // password cannot be located in such text, so the whole of it is withheld.
  if (!rec.is_object()) return "(callback record hidden: it may hold a password)";
  if (rec.contains("password")) rec["password"] = "***";
  if (auto d = rec.find("data"); d != rec.end() && d->is_string()) {
    // "data" may be JSON packed in a string, so it is parsed a second time to mask a password
    // inside it. Inner text that merely mentions the word is hidden whole.
    auto inner = nlohmann::json::parse(d->get<std::string>(), nullptr, false);
    if (inner.is_object() && inner.contains("password")) {
      inner["password"] = "***";
      *d = inner.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else if (d->get<std::string>().find("password") != std::string::npos) {
      *d = "(hidden)";
    }
  }
  return rec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

App* App::instance = nullptr;

void App::awake() {
  if (instance && instance != this) {
    node()->destroy();
    return;
  }
  owner_ = true;
  instance = this;
  auto& w = eng::World::get();
  if (node()->parent() == &w.sceneRoot()) w.dontDestroyOnLoad(node());
  eng::Log::info("启动SDK");
  logSub_ = Debuger::subscribe([](const std::string& method, const std::string& msg) {
    if (method == "logWarning")
      eng::Log::warning(msg);
    else if (method == "logError")
      eng::Log::error(msg);
    else
      eng::Log::info(msg);
  });
  eng::Log::info("开启日志调试系统");
  Prefs::subscribe([](const std::string& op, const std::string& key, const std::string& value) -> std::string {
    if (op == "SET") {
      eng::Prefs::get().setString(key, value);
      return "";
    }
    // For GET, the third argument is the default returned when the key is not stored.
    if (op == "GET") return eng::Prefs::get().getString(key, value);
    return "";
  });
}

void App::update() { Common::SendMessageByMainThread(); }

void App::onDestroy() {
  if (!owner_) return;
  Debuger::unsubscribe(logSub_);
  Prefs::unsubscribe();
  if (instance == this) instance = nullptr;
}

void App::OnCallBack(const std::string& msg) {
  // Only the logged copy is masked; the handler below receives the message unchanged.
  Debuger::Log("回调成功 " + redacted(msg));
  if (answers) answers(msg);
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"sdk app", eng::ResetStage::Platform, eng::Lifetime::Process, [] { App::instance = nullptr; }});
}  // namespace
