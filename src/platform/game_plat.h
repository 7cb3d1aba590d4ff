#pragma once
// The adapter to the host's SDK layer: "login", "switchAccount" and "action" calls on the
// host's activity, and the answers it sends back ("OnCallBack") raised to the subscribers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/activity.h"

/// The methods of the host's SDK layer this adapter calls, which are also the "methodName" of
/// the answers, and the message the answers come back as.
struct PlatMethod {
  static constexpr const char* Login = "login";
  static constexpr const char* SwitchAccount = "switchAccount";
  static constexpr const char* Action = "action";
  static constexpr const char* CallBack = "OnCallBack";
};

/// Action and event ids of the host's SDK layer that this channel uses (name, code).
#define BV_PLAT_ACTION_IDS(X)   \
  X(actionGetChannelId, 11)     \
  X(actionMobileResolution, 21) \
  X(action_SetGameId, 127)      \
  X(action_SetGameVersion, 128) \
  X(action_CreateAdvert, 135)   \
  X(action_ShowAdvert, 136)     \
  X(action_RemoveAdvert, 143)   \
  X(event_CreateAdvert, 145)    \
  X(event_ShowAdvert, 146)      \
  X(atction_GetDesignSize, 157) \
  X(action_GetAdvertType, 159)

enum platActionID : int32_t {
#define BV_PLAT_ACTION_ENUM(name, code) name = code,
  BV_PLAT_ACTION_IDS(BV_PLAT_ACTION_ENUM)
#undef BV_PLAT_ACTION_ENUM
};
/// The enumeration name of an id ("action_ShowAdvert"), or its number for others.
std::string platActionName(platActionID id);

struct SDKPlatCfg {
  std::string appKey, appId;
  int gameId = 0, gameVersion = 0;
  std::string domain, channel, userName, pwd;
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
