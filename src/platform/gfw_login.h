#pragma once
// The SDK module for the login: asks the adapter to log in and fills a user record from the
// answer.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk_module.h"

class BaseGamePlat;

struct UserInfo {
  int userId = 0, gender = 0, headIndex = 0;
  std::string nickName, language, picUrl;
  float platCoin = 0;
  std::string openId;
  int64_t timeExpire = 0;
  std::string deviceToken;
  nlohmann::json loginInfo;
};

class GFW_Login : public BaseModule {
 public:
  static constexpr int BACK_FAILED = 0, BACK_SUCCESS = 1, BACK_CANCLE = 2;
  using LoginCallback = std::function<void(bool ok, const UserInfo& user)>;
  /// Listens to the adapter's events; `plat` outlives the module.
  explicit GFW_Login(BaseGamePlat& plat);
  ~GFW_Login() override;

  void Login(bool isGuest, LoginCallback cb = nullptr);
  /// True when the record says "ret": 1; fills the user record from it.
  bool ParseLoginMsg(const std::string& loginMsg);
  void onPlatEvent(const std::string& methodName, int code, const std::string& data);

  UserInfo user;
  LoginCallback callback;

 private:
  BaseGamePlat& plat_;
  int sub_ = 0;
};
