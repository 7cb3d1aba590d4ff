#pragma once
// The game's half of the live channel to the store SDK layer of the host: requests go out as
// coded calls of "ReciveMessageFromKestrin" on the host's current activity, readiness flags
// are direct bool calls, and results come back through VelskCallback ("SolReceive").
//
// A caller that wants a result stores its handler in the matching field of
// VelskInterface::Instance() just before the request; the last assignment wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/activity.h"

/// The methods of the host's activity this channel calls: one for requests, four readiness
/// flags.
struct AndroidMethod {
  static constexpr const char* Request = "ReciveMessageFromKestrin";  ///< (code, message)
  static constexpr const char* IntersReady = "getIntersFlag";
  static constexpr const char* VideoReady = "getVideoFlag";
  static constexpr const char* BigNativeReady = "getBigNativeFlag";
  static constexpr const char* SupportsExit = "isSupportExit";
};

/// Request codes sent to the host.
struct SendAndroid {
  static constexpr int InitSDK = 0;
  static constexpr int Login = 1;
  static constexpr int ShowInterVideo = 3;
  static constexpr int BannerAD = 4;
  static constexpr int ShowRewardedVideo = 5;
  static constexpr int Gift = 6;
  static constexpr int Exit = 8;
  static constexpr int ShowSplash = 11;
  static constexpr int queryGameData = 12;
  static constexpr int OpenMoment = 13;
  static constexpr int HideBanner = 14;
  static constexpr int getBigNativeFlag = 15;
  static constexpr int hideBigNative = 16;
  static constexpr int checkBigNative = 17;
  static constexpr int OpenMoreGame = 18;
  static constexpr int showBigNative = 19;
};

/// Result codes the host sends back.
struct FromAndroid {
  static constexpr int InitSDKSuccessful = 0;
  static constexpr int InitSDKFail = 1;
  static constexpr int LoginSuccess = 2;
  static constexpr int LoginFail = 3;
  static constexpr int Exit = 4;
  static constexpr int onRedeemResult = 6;
  static constexpr int onResult = 7;
  static constexpr int onResourceResult = 8;
  static constexpr int LogOut = 9;
  static constexpr int onSwitchAccount = 10;
};

/// Reads a rewarded video's result code: true when the video was watched to the end ("1").
/// Writes the result's log line either way: "VideoCallBack:视频播放成功" or
/// "VideoCallBack:视频播放失败".
bool rewardVideoWatched(const std::string& code);

class VelskInterface {
 public:
  virtual ~VelskInterface() = default;

  /// The process-wide interface; the first use creates the Android implementation, which
  /// looks the host's activity up once.
  static VelskInterface& Instance();
  /// Tests only: replace the instance (nullptr: the next Instance() creates a fresh one).
  static void resetForTests(std::unique_ptr<VelskInterface> replacement = nullptr);

  // Result handlers: one each, set by the caller just before its request.
  std::function<void(const std::string& code)> OnRewardVideo;
  std::function<void(int propNumber, const std::string& propType, const std::string& msg)> OnRedeemResult;
  std::function<void()> OnInitSDKSuccessful;
  std::function<void()> OnInitSDKFail;
  std::function<void()> OnLoginSuccess;
  std::function<void()> OnLoginFail;
  std::function<void()> OnLoginOut;
  std::function<void()> OnSwitchAccount;
  std::function<void(const std::string& msg)> OnResourceResult;

  virtual void Login() = 0;
  virtual void Gift(const std::string& msg) = 0;
  virtual void ShowBanner(const std::string& msg) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowSplash() = 0;
  virtual void ShowInters() = 0;
  virtual void ShowReward() = 0;
  virtual void Exit() = 0;
  virtual void queryGameData(const std::string& Url) = 0;
  virtual void Openforum() = 0;
  virtual bool getBigNativeFlag() = 0;
  virtual bool getIntersFlag() = 0;
  virtual bool getVideoFlag() = 0;
  virtual void showBigNative() = 0;
  virtual void hideBigNative() = 0;
  virtual void checkBigNative() = 0;
  virtual void OpenMoreGame() = 0;
  virtual bool isSupportExit() = 0;
};

/// Requests to the host's activity. Every call is guarded: a failure on the host's side is
/// written to the engine error log and the request is lost; a failing query answers false.
/// Each request and query is traced as "bridge-out".
class SDKInterfaceAndroid : public VelskInterface {
 public:
  SDKInterfaceAndroid();
  /// Uses this activity instead of looking the current one up (tests).
  explicit SDKInterfaceAndroid(std::shared_ptr<eng::Activity> activity);

  void Login() override;
  void Gift(const std::string& msg) override;
  void ShowBanner(const std::string& msg) override;
  void HideBanner() override;
  void ShowSplash() override;
  void ShowInters() override;
  void ShowReward() override;
  void Exit() override;
  void queryGameData(const std::string& Url) override;
  void Openforum() override;
  bool getBigNativeFlag() override;
  bool getIntersFlag() override;
  bool getVideoFlag() override;
  void showBigNative() override;
  void hideBigNative() override;
  void checkBigNative() override;
  void OpenMoreGame() override;
  bool isSupportExit() override;

  /// One request: "ReciveMessageFromKestrin"(Type, msg) on the activity.
  void SendMessageToAndroid(int Type, const std::string& msg);

  /// The activity found at construction (may be null when no host was installed).
  std::shared_ptr<eng::Activity> jo;

 private:
  bool query(const char* method);
};

/// A bridge for builds without a host: every request writes one engine log line, every query
/// answers true. Nothing creates it by default.
class SDKInterfaceDefault : public VelskInterface {
 public:
  void Login() override;
  void Gift(const std::string& msg) override;
  void ShowBanner(const std::string& msg) override;
  void HideBanner() override;
  void ShowSplash() override;
  void ShowInters() override;
  void ShowReward() override;
  void Exit() override;
  void queryGameData(const std::string& Url) override;
  void Openforum() override;
  bool getBigNativeFlag() override { return true; }
  bool getIntersFlag() override { return true; }
  bool getVideoFlag() override { return true; }
  void showBigNative() override;
  void hideBigNative() override;
  void checkBigNative() override;
  void OpenMoreGame() override;
  bool isSupportExit() override { return true; }
};
