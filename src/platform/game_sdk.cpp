#include "platform/game_sdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "platform/bridge_json.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_debuger.h"

namespace {

// A JSON value as a whole number: a number, or a text holding a decimal number.
std::optional<int64_t> intValue(const nlohmann::json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d >= -9.2e18 && d <= 9.2e18) return static_cast<int64_t>(d);
    return std::nullopt;
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    int64_t out = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) return out;
  }
  return std::nullopt;
}

std::optional<int64_t> intAt(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  return intValue(*it);
}

int clampInt(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

const std::shared_ptr<eng::Activity>& need(const std::shared_ptr<eng::Activity>& a) {
  if (!a) throw eng::Error("no host activity");
  return a;
}

// The callback text for the log, with a login password masked.
std::string redacted(const std::string& msg) {
  if (msg.find("password") == std::string::npos) return msg;
  auto rec = nlohmann::json::parse(msg, nullptr, false);
  if (!rec.is_object()) return "(callback record hidden: it may hold a password)";
  if (rec.contains("password")) rec["password"] = "***";
  if (auto d = rec.find("data"); d != rec.end() && d->is_string()) {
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

void traceCall(const std::string& method, const eng::ActivityArgs& args) {
  eng::Trace::write("bridge-out", {{"method", method}, {"args", eng::describeArgs(args)}});
}

// ---- process-wide objects of the channel
struct SdkState {
  std::unique_ptr<BaseGamePlat> plat;
  std::unique_ptr<SDKModuleManager> modules;
  bool ran = false;
  eng::NodeRef node;
  Prefs::Hook prefsHook;
};
// Never destroyed: the App component and the modules may go away during static destruction.
SdkState& sdk() {
  static SdkState* s = new SdkState;
  return *s;
}
}  // namespace

std::string platActionName(platActionID id) {
  switch (id) {
    case actionGetChannelId:
      return "actionGetChannelId";
    case actionMobileResolution:
      return "actionMobileResolution";
    case action_SetGameId:
      return "action_SetGameId";
    case action_SetGameVersion:
      return "action_SetGameVersion";
    case action_CreateAdvert:
      return "action_CreateAdvert";
    case action_ShowAdvert:
      return "action_ShowAdvert";
    case action_RemoveAdvert:
      return "action_RemoveAdvert";
    case event_CreateAdvert:
      return "event_CreateAdvert";
    case event_ShowAdvert:
      return "event_ShowAdvert";
    case atction_GetDesignSize:
      return "atction_GetDesignSize";
    case action_GetAdvertType:
      return "action_GetAdvertType";
  }
  return std::to_string(static_cast<int>(id));
}

// ---- CredentialStore

std::string CredentialStore::file() { return eng::dataDir() + "/credentials.json"; }

void CredentialStore::set(const std::string& key, const std::string& value) {
  nlohmann::json all = nlohmann::json::object();
  try {
    all = bridge_json::parseObject(eng::Resources::readFile(file()), "credential store");
  } catch (...) {
    // missing or damaged: start a fresh store
  }
  all[key] = value;
  std::string text = all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string tmp = file() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw eng::Error("credential store \"" + tmp + "\" cannot be written");
  ::fchmod(fd, 0600);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok || std::rename(tmp.c_str(), file().c_str()) != 0)
    throw eng::Error("credential store \"" + file() + "\" cannot be written");
}

std::string CredentialStore::get(const std::string& key, const std::string& def) {
  if (!std::filesystem::exists(file())) return def;
  try {
    auto all = bridge_json::parseObject(eng::Resources::readFile(file()), "credential store");
    auto it = all.find(key);
    return it != all.end() && it->is_string() ? it->get<std::string>() : def;
  } catch (const std::exception& e) {
    eng::Log::error(std::string("credential store unreadable: ") + e.what());
    return def;
  }
}

// ---- Prefs (the SDK's preference hook)

void Prefs::SetItem(const std::string& key, const std::string& value) {
  if (sdk().prefsHook) sdk().prefsHook("SET", key, value);
}
std::string Prefs::GetItem(const std::string& key, const std::string& value) {
  if (!sdk().prefsHook) return value;
  return sdk().prefsHook("GET", key, value);
}
void Prefs::subscribe(Hook hook) { sdk().prefsHook = std::move(hook); }
void Prefs::unsubscribe() { sdk().prefsHook = nullptr; }

// ---- BaseGamePlat

void BaseGamePlat::Init(const SDKPlatCfg& cfg) {
  _appId = cfg.appId;
  _gameId = cfg.gameId;
  _domain = cfg.domain;
  _channel = cfg.channel;
  _gameVersion = cfg.gameVersion;
  _cfg = cfg;
  DoAction(action_SetGameId, nlohmann::json{{"gameId", std::to_string(_gameId)}}.dump());
  DoAction(action_SetGameVersion, nlohmann::json{{"gameVersion", std::to_string(_gameVersion)}}.dump());
  UpdateChannel();
}

void BaseGamePlat::Login(bool) {}
void BaseGamePlat::SwitchAccount() {}
std::string BaseGamePlat::DoAction(platActionID id, const std::string& str) {
  Debuger::LogDebug("action = " + platActionName(id) + ",msg = " + str);
  return "";
}

void BaseGamePlat::OnCallBack(const std::string& msg) {
  std::string methodName, data;
  int code = 0;
  try {
    auto rec = bridge_json::parseObject(msg, "callback record");
    auto m = rec.find("methodName");
    if (m == rec.end() || m->is_null()) return;
    methodName = bridge_json::text(*m);
    auto ec = rec.find("errorCode");
    if (ec == rec.end()) throw eng::Error("callback record has no \"errorCode\"");
    code = bridge_json::parseInt32(bridge_json::text(*ec), "\"errorCode\"");
    data = bridge_json::textOr(rec, "data");
  } catch (const std::exception& e) {
    eng::Log::error(std::string("GameSDK dropped a callback: ") + e.what() + ": " + bridge_json::preview(msg));
    return;
  }
  if (methodName == "login" || methodName == "switchAccount")
    OnLoginBack(code, data);
  else if (methodName == "action")
    OnEventBack(code, data);
}

void BaseGamePlat::OnLoginBack(int code, const std::string& data) {
  if (code == 1) ParseLoginMsg(data);
  raise("login", code, data);
  UpdateChannel();
}

void BaseGamePlat::OnEventBack(int code, const std::string& data) { raise("action", code, data); }

void BaseGamePlat::UpdateChannel() {
  _channel = DoAction(actionGetChannelId, "");
  Debuger::Log("channel = " + _channel);
}

void BaseGamePlat::ParseLoginMsg(const std::string& loginMsg) {
  nlohmann::json j;
  try {
    j = bridge_json::parseObject(loginMsg, "login record");
  } catch (const std::exception&) {
    return;
  }
  auto ret = intAt(j, "ret");
  if (ret && *ret >= 0) {
    if (auto id = intAt(j, "userId")) _userId = clampInt(*id);
    if (j.contains("username")) Prefs::SetItem("plat_username", bridge_json::text(j["username"]));
    if (j.contains("password")) {
      try {
        CredentialStore::set("plat_password", bridge_json::text(j["password"]));
      } catch (const std::exception& e) {
        eng::Log::error(e.what());
      }
    }
  } else {
    Debuger::LogDebug("login plat faild ,ret = " + std::to_string(ret ? *ret : -1));
  }
}

int BaseGamePlat::subscribe(PlatEvent fn) {
  int id = nextEventId_++;
  gamePlatEvent[id] = std::move(fn);
  return id;
}
void BaseGamePlat::unsubscribe(int id) { gamePlatEvent.erase(id); }

void BaseGamePlat::raise(const std::string& methodName, int code, const std::string& data) {
  auto copy = gamePlatEvent;
  for (auto& [id, fn] : copy) fn(methodName, code, data);
}

// ---- GamePlatAndroid

GamePlatAndroid::GamePlatAndroid() : jo_(eng::currentActivity()) {}

void GamePlatAndroid::Login(bool) {
  eng::ActivityArgs args{_listingName, std::string("OnCallBack"), int64_t{0}};
  traceCall("login", args);
  Common::SafeCall([&] { need(jo_)->call("login", args); });
}

void GamePlatAndroid::SwitchAccount() {
  eng::ActivityArgs args{_listingName, std::string("OnCallBack"), int64_t{1}};
  traceCall("switchAccount", args);
  Common::SafeCall([&] { need(jo_)->call("switchAccount", args); });
}

std::string GamePlatAndroid::DoAction(platActionID id, const std::string& str) {
  eng::ActivityArgs args{_listingName, std::string("OnCallBack"), static_cast<int32_t>(id), str, int64_t{3}};
  traceCall("action", args);
  std::string result;
  Common::SafeCall([&] { result = need(jo_)->callString("action", args); }, [&] { result = ""; });
  return result;
}

// ---- GFW_Advert

GFW_Advert::GFW_Advert() {
  sub_ = GameSDK::GamePlat().subscribe(
      [this](const std::string& m, int code, const std::string& data) { onPlatEvent(m, code, data); });
}
GFW_Advert::~GFW_Advert() {
  if (auto& p = sdk().plat) p->unsubscribe(sub_);
}

void GFW_Advert::CreateAdvert(const std::string& adunitId, CreateCallback cb, const std::string& adType,
                              const std::string& appExtra, const std::string& extraInfo) {
  nlohmann::json j{{"appAdTypes", adType},
                   {"placementId", bridge_json::parseInt32(adunitId, "placement id")},
                   {"appExtra", appExtra},
                   {"extraInfo", extraInfo}};
  if (cb) createList[adunitId] = std::move(cb);
  std::string text = j.dump();
  Debuger::Log("请求创建广告:" + text);
  GameSDK::GamePlat().DoAction(action_CreateAdvert, text);
}

void GFW_Advert::ShowAdvert(const std::string& adunitId, nlohmann::json adInfo, ResultCallback cb) {
  if (!adInfo.is_object()) adInfo = nlohmann::json::object();
  adInfo["placementId"] = bridge_json::parseInt32(adunitId, "placement id");
  resultList[adunitId] = std::move(cb);
  std::string text = adInfo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Debuger::Log("请求展示广告:" + text);
  GameSDK::GamePlat().DoAction(action_ShowAdvert, text);
}

void GFW_Advert::RemoveAdvert(const std::string& adunitId, nlohmann::json adInfo) {
  if (!adInfo.is_object()) adInfo = nlohmann::json::object();
  adInfo["placementId"] = adunitId;  // a text here, unlike create and show
  std::string text = adInfo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Debuger::Log("移除广告:" + text);
  GameSDK::GamePlat().DoAction(action_RemoveAdvert, text);
}

nlohmann::json GFW_Advert::CacheAdvert() {
  std::string text = GameSDK::GamePlat().DoAction(action_GetAdvertType, "");
  try {
    return bridge_json::parseObject(text, "advert types");
  } catch (const std::exception& e) {
    eng::Log::error(e.what());
    return nlohmann::json::object();
  }
}

std::string GFW_Advert::GetDesignSize() { return GameSDK::GamePlat().DoAction(actionMobileResolution, ""); }
std::string GFW_Advert::GetScale() { return GameSDK::GamePlat().DoAction(atction_GetDesignSize, ""); }

void GFW_Advert::onPlatEvent(const std::string& methodName, int code, const std::string& data) {
  if (methodName != "action") return;
  if (code != event_CreateAdvert && code != event_ShowAdvert) return;
  nlohmann::json obj;
  try {
    obj = bridge_json::parseObject(data, "advert event");
  } catch (const std::exception& e) {
    eng::Log::error(std::string("GameSDK dropped an advert event: ") + e.what());
    return;
  }
  if (code == event_CreateAdvert) {
    PlatformHooks::debugText("回调+：event_CreateAdvert", 2);
    if (obj.contains("placementId")) {
      std::string id = bridge_json::text(obj["placementId"]);
      auto it = createList.find(id);
      if (it != createList.end() && it->second) {
        auto cb = it->second;
        auto ret = intAt(obj, "ret");
        cb(ret && *ret == 1, id, bridge_json::textOr(obj, "adType"), bridge_json::textOr(obj, "callbackExtra"), obj);
      } else {
        Debuger::LogWarning("拉取广告成功,但是不存在回调");
      }
      createList.erase(id);
      PlatformHooks::debugText("存在 移除广告监听", 2);
    } else {
      Debuger::Log("拉取广告失败,广告ID(场景)不存在");
      PlatformHooks::debugText("拉取广告失败,广告ID(场景)不存在", 2);
    }
  } else {
    PlatformHooks::debugText("回调+event_ShowAdvert", 2);
    if (obj.contains("placementId")) {
      std::string id = bridge_json::text(obj["placementId"]);
      auto it = resultList.find(id);
      if (it != resultList.end() && it->second) {
        auto cb = it->second;  // the entry stays for later results
        auto ret = intAt(obj, "ret");
        cb(ret ? clampInt(*ret) : 0, id, obj);
      } else {
        Debuger::Log("展示广告结果回调不存在");
      }
      PlatformHooks::debugText("存在", 2);
    } else {
      Debuger::Log("展示广告结果:广告ID(场景)不存在");
    }
  }
}

// ---- GFW_Login

GFW_Login::GFW_Login() {
  user = UserInfo{};
  sub_ = GameSDK::GamePlat().subscribe(
      [this](const std::string& m, int code, const std::string& data) { onPlatEvent(m, code, data); });
}
GFW_Login::~GFW_Login() {
  if (auto& p = sdk().plat) p->unsubscribe(sub_);
}

void GFW_Login::Login(bool isGuest, LoginCallback cb) {
  callback = std::move(cb);
  GameSDK::GamePlat().Login(isGuest);
}

bool GFW_Login::ParseLoginMsg(const std::string& loginMsg) {
  nlohmann::json j;
  try {
    j = bridge_json::parseObject(loginMsg, "login record");
  } catch (const std::exception&) {
    return false;
  }
  auto ret = intAt(j, "ret");
  if (!ret || *ret != 1) {
    Debuger::LogDebug("login plat faild ret = " + std::to_string(ret ? *ret : -1));
    return false;
  }
  if (auto v = intAt(j, "userId")) user.userId = clampInt(*v);
  if (auto v = intAt(j, "time")) user.timeExpire = *v;
  if (j.contains("gender")) user.gender = bridge_json::text(j["gender"]) == "F" ? 0 : 1;
  if (j.contains("accountName")) user.nickName = bridge_json::text(j["accountName"]);
  if (auto v = intAt(j, "icon")) user.headIndex = clampInt(*v);
  if (j.contains("iconUrl")) user.picUrl = bridge_json::text(j["iconUrl"]);
  if (j.contains("deviceToken")) user.deviceToken = bridge_json::text(j["deviceToken"]);
  if (auto it = j.find("platCoin"); it != j.end()) {
    if (it->is_number())
      user.platCoin = it->get<float>();
    else if (auto v = intValue(*it))
      user.platCoin = static_cast<float>(*v);
  }
  user.loginInfo = j;
  return true;
}

void GFW_Login::onPlatEvent(const std::string& methodName, int code, const std::string& data) {
  if (methodName != "login") return;
  bool ok = false;
  std::string text;
  if (code != 1) {
    text = "登录失败:" + data;
  } else {
    ok = ParseLoginMsg(data);
    text = ok ? "登录成功:" + std::to_string(user.userId) : "登录失败";
  }
  Debuger::LogDebug(text);
  if (auto cb = callback) cb(ok, user);
}

// ---- module manager and entry points

SDKModuleManager::SDKModuleManager() {
  list_.push_back(std::make_unique<BaseModule>());
  list_.push_back(std::make_unique<GFW_Advert>());
  list_.push_back(std::make_unique<GFW_Login>());
}

std::string GameSDK::Run() {
  auto& s = sdk();
  if (!s.ran) {
    s.ran = true;
    eng::Node* n = eng::World::get().persistentRoot().createChild("GameSDK");
    n->addComponent<App>();
    s.node = n->weak();
    Debuger::SetLogType(Debuger::LogType::debug);
  }
  return "GameSDK";
}

BaseGamePlat& GameSDK::GamePlat() {
  auto& s = sdk();
  if (!s.plat) {
    s.plat = std::make_unique<GamePlatAndroid>();
    s.plat->RegisterListing(Run());
  }
  return *s.plat;
}

SDKModuleManager& GameSDK::ModuleMgr() {
  auto& s = sdk();
  if (!s.modules) {
    Run();
    s.modules = std::make_unique<SDKModuleManager>();
  }
  return *s.modules;
}

void GameSDK::resetForTests() {
  auto& s = sdk();
  s.modules.reset();
  s.plat.reset();
  if (auto* n = eng::lock(s.node)) n->destroy();
  s.node.reset();
  s.ran = false;
  Prefs::unsubscribe();
  Debuger::SetLogType(Debuger::LogType::info);
}

// ---- App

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
  Debuger::Log("回调成功 " + redacted(msg));
  GameSDK::GamePlat().OnCallBack(msg);
}
