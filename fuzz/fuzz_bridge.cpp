// Fuzzes the two entry points that read the host's messages: the live channel's receiver
// (recieveMessageFromAndroid) and the second channel's callback record (OnCallBack). The
// first byte picks the entry point; the rest is the message. Every message must end in at
// most one engine error, and the receiver must still take a good message afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "platform/game_sdk.h"
#include "platform/velsk_callback.h"
#include "platform/velsk_interface.h"

namespace {
int g_errors = 0;
int g_rewards = 0;
VelskCallback* g_receiver = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  eng::Log::subscribe([](eng::LogLevel lv, const std::string&) {
    if (lv == eng::LogLevel::Error) ++g_errors;
  });
  eng::setDataDir("/tmp/bv-fuzz-data");
  auto& b = VelskInterface::Instance();
  b.OnRewardVideo = [](const std::string&) { ++g_rewards; };
  b.OnRedeemResult = [](int, const std::string&, const std::string&) {};
  b.OnLoginSuccess = [] {};
  b.OnResourceResult = [](const std::string&) {};
  g_receiver = VelskCallback::InitCallback();
  GameSDK::ModuleMgr();  // the advert and login modules listen to the adapter
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string msg(reinterpret_cast<const char*>(data) + 1, size - 1);
  g_errors = 0;
  if (data[0] & 1)
    GameSDK::GamePlat().OnCallBack(msg);
  else
    g_receiver->recieveMessageFromAndroid(msg);
  if (g_errors > 1) {
    std::fprintf(stderr, "one message gave %d engine errors\n", g_errors);
    std::abort();
  }
  int before = g_rewards;
  g_receiver->recieveMessageFromAndroid(R"({"type":"7","msg":"1"})");
  if (g_rewards != before + 1) {
    std::fprintf(stderr, "the receiver stopped taking messages\n");
    std::abort();
  }
  return 0;
}
