#pragma once
// Analytics: fixed event kinds (module, event name, step) and the outgoing record of six
// strings. Each record is appended as one JSON line to "analytics.jsonl" in the data folder
// and written to the trace as "analytics".
#include <chrono>
#include <string>
#include <vector>

struct CustomModel {
  std::string module;
  std::string mevent;
  int step = 0;
};

struct CustomEventID {
  inline static const CustomModel StopLevel_Index_Time_Coin{"关卡解锁", "停留数据", 0};
  inline static const CustomModel EndLevel_Index_Time_Coin{"关卡通过", "通关数据", 0};
  inline static const CustomModel EverydayEnd_Length{"每日通过率", "通关关卡数量", 0};
  inline static const CustomModel ENTER_GAME{"20000", "关卡星级", 0};
  inline static const CustomModel PASS_GAME{"20001", "关卡星级", 0};
  inline static const CustomModel FIRST_PASS_GAME{"20005", "关卡星级", 0};
  inline static const CustomModel FAILED_GAME{"20002", "关卡星级", 0};
  inline static const CustomModel PAUSE_GAME{"20003", "关卡星级", 0};
  inline static const CustomModel USETOOL_GAME{"20004", "道具ID", 0};
  inline static const CustomModel DAYLY_SIGN{"每日签到", "日期及连续天数", 0};
};

/// A stopwatch that can be started, stopped and resumed; it is never reset.
class Stopwatch {
 public:
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }
  double ElapsedSeconds() const;

 private:
  bool running_ = false;
  std::chrono::steady_clock::duration acc_{};
  std::chrono::steady_clock::time_point since_{};
};

class SDKSendEventManager {
 public:
  /// Builds the record [module, mevent, step, "0", "null", value] and sends it.
  static void sendCustomEvent(const std::string& module, const std::string& mevent, int step, const std::string& value);
  /// Entering a level starts (or keeps running) the stopwatch.
  static void startGameEvent(int level);
  /// Passing, failing or pausing a level stops it.
  static void endGameEvent(int level);
  static Stopwatch& startTime();
  /// The last record built (tests and the debug panel).
  static const std::vector<std::string>& lastRecord();
  /// "<data folder>/analytics.jsonl".
  static std::string file();
};
