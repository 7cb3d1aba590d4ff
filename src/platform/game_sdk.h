#pragma once
// The second channel to the host's SDK layer: an adapter (BaseGamePlat / GamePlatAndroid)
// that calls "login", "switchAccount" and "action" on the host's activity, answers coming
// back to the node "GameSDK" as the engine message "OnCallBack", and two SDK modules on top
// (GFW_Advert for placement adverts, GFW_Login for the login with a user record). Nothing in
// the game starts it; it comes to life when GameSDK::GamePlat() or ModuleMgr() is used.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/activity.h"
#include "engine/messages.h"
#include "engine/node.h"

/// Action and event ids of the host's SDK layer that this channel uses.
enum platActionID : int32_t {
  actionGetChannelId = 11,
  actionMobileResolution = 21,
  action_SetGameId = 127,
  action_SetGameVersion = 128,
  action_CreateAdvert = 135,
  action_ShowAdvert = 136,
  action_RemoveAdvert = 143,
  event_CreateAdvert = 145,
  event_ShowAdvert = 146,
  atction_GetDesignSize = 157,
  action_GetAdvertType = 159,
};
/// The enumeration name of an id ("action_ShowAdvert"), or its number for others.
std::string platActionName(platActionID id);

struct SDKPlatCfg {
  std::string appKey, appId;
  int gameId = 0, gameVersion = 0;
  std::string domain, channel, userName, pwd;
};

struct UserInfo {
  int userId = 0, gender = 0, headIndex = 0;
  std::string nickName, language, picUrl;
  float platCoin = 0;
  std::string openId;
  int64_t timeExpire = 0;
  std::string deviceToken;
  nlohmann::json loginInfo;
};

/// Protected storage for credentials: a JSON file of its own in the data folder, readable by
/// the owner only (0600), written whole through a temporary file. Values are never logged.
class CredentialStore {
 public:
  static void set(const std::string& key, const std::string& value);
  static std::string get(const std::string& key, const std::string& def = "");
  /// "<data folder>/credentials.json".
  static std::string file();
};

/// The SDK's preference hook: the adapter reads and writes through whoever subscribed
/// (the App component routes it to the engine preference store).
class Prefs {
 public:
  using Hook = std::function<std::string(const std::string& op, const std::string& key, const std::string& value)>;
  static void SetItem(const std::string& key, const std::string& value);
  static std::string GetItem(const std::string& key, const std::string& value = "");
  static void subscribe(Hook hook);
  static void unsubscribe();
};

class BaseGamePlat {
 public:
  using PlatEvent = std::function<void(const std::string& methodName, int code, const std::string& data)>;
  virtual ~BaseGamePlat() = default;

  virtual void RegisterListing(const std::string& objectName) { _listingName = objectName; }
  /// Configures the adapter and tells the host the game id and version.
  virtual void Init(const SDKPlatCfg& cfg);
  virtual void Login(bool isGuest);
  virtual void SwitchAccount();
  /// An action of the host's layer; answers its text result ("" when it failed).
  virtual std::string DoAction(platActionID id, const std::string& str = "");

  /// An answer of the host: {"methodName", "callbackId", "data", "errorCode"}. A record that
  /// is not JSON, or whose "errorCode" is not a decimal integer, is dropped with an engine error.
  void OnCallBack(const std::string& msg);
  void OnLoginBack(int code, const std::string& data);
  void OnEventBack(int code, const std::string& data);
  void UpdateChannel();
  void ParseLoginMsg(const std::string& loginMsg);

  /// gamePlatEvent: returns an id for the removal.
  int subscribe(PlatEvent fn);
  void unsubscribe(int id);

  const std::string& Channel() const { return _channel; }
  int UserID() const { return _userId; }
  const std::string& listingName() const { return _listingName; }

 protected:
  void raise(const std::string& methodName, int code, const std::string& data);

  std::string _listingName;
  std::string _appId = "0";
  int _gameId = 0;
  std::string _domain;
  std::string _channel;
  int _gameVersion = 0;
  SDKPlatCfg _cfg;
  int _userId = 0;
  std::map<int, PlatEvent> gamePlatEvent;
  int nextEventId_ = 1;
};

class GamePlatAndroid : public BaseGamePlat {
 public:
  GamePlatAndroid();
  void Login(bool isGuest) override;
  void SwitchAccount() override;
  std::string DoAction(platActionID id, const std::string& str = "") override;

 private:
  std::shared_ptr<eng::Activity> jo_;
};

class GamePlatIos : public BaseGamePlat {};

/// The marker of SDK modules; the module manager creates one of each.
class IModule {
 public:
  virtual ~IModule() = default;
};
class BaseModule : public IModule {};

class GFW_Advert : public BaseModule {
 public:
  using CreateCallback = std::function<void(bool ok, const std::string& placementId, const std::string& adType,
                                            const std::string& callbackExtra, const nlohmann::json& obj)>;
  using ResultCallback = std::function<void(int ret, const std::string& placementId, const nlohmann::json& obj)>;
  GFW_Advert();
  ~GFW_Advert() override;

  /// `adunitId` must be a decimal placement id (it is sent as an integer).
  void CreateAdvert(const std::string& adunitId, CreateCallback cb, const std::string& adType,
                    const std::string& appExtra = "testAppExtra", const std::string& extraInfo = "");
  void ShowAdvert(const std::string& adunitId, nlohmann::json adInfo, ResultCallback cb);
  void RemoveAdvert(const std::string& adunitId, nlohmann::json adInfo);
  nlohmann::json CacheAdvert();
  std::string GetDesignSize();
  std::string GetScale();

  void onPlatEvent(const std::string& methodName, int code, const std::string& data);

  std::map<std::string, CreateCallback> createList;
  std::map<std::string, ResultCallback> resultList;

 private:
  int sub_ = 0;
};

class GFW_Login : public BaseModule {
 public:
  static constexpr int BACK_FAILED = 0, BACK_SUCCESS = 1, BACK_CANCLE = 2;
  using LoginCallback = std::function<void(bool ok, const UserInfo& user)>;
  GFW_Login();
  ~GFW_Login() override;

  void Login(bool isGuest, LoginCallback cb = nullptr);
  /// True when the record says "ret": 1; fills the user record from it.
  bool ParseLoginMsg(const std::string& loginMsg);
  void onPlatEvent(const std::string& methodName, int code, const std::string& data);

  UserInfo user;
  LoginCallback callback;

 private:
  int sub_ = 0;
};

class SDKModuleManager {
 public:
  SDKModuleManager();
  /// The kept module whose exact class is T, or nullptr.
  template <class T>
  T* Module() {
    for (auto& m : list_)
      if (typeid(*m) == typeid(T)) return static_cast<T*>(m.get());
    return nullptr;
  }
  size_t count() const { return list_.size(); }

 private:
  std::vector<std::unique_ptr<IModule>> list_;
};

class GameSDK {
 public:
  /// Once per process: the node "GameSDK" with its App, SDK log level debug. Returns the
  /// listing name "GameSDK".
  static std::string Run();
  static BaseGamePlat& GamePlat();
  static SDKModuleManager& ModuleMgr();
  /// Tests only: forget the adapter, the modules and the App node.
  static void resetForTests();
};

/// The component on "GameSDK": routes SDK logs and preferences, runs the main-thread queue,
/// and receives the host's answers (engine message "OnCallBack").
class App : public eng::Component {
 public:
  void awake() override;
  void update() override;
  void onDestroy() override;
  void OnCallBack(const std::string& msg);

  static App* instance;

 private:
  bool owner_ = false;
  int logSub_ = 0;
  eng::MessageSlot slot_{this, "OnCallBack", [this](const std::string& m) { OnCallBack(m); }};
};
