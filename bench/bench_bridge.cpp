// The host's results on their way in: queueing an engine message, delivering it to the
// receiver node between frames, and parsing and dispatching the JSON (a rewarded-video result,
// and the worst case: a message at the size limit that is dropped).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/log.h"
#include "engine/messages.h"
#include "engine/world.h"
#include "platform/bridge_json.h"
#include "platform/velsk_callback.h"
#include "platform/velsk_interface.h"

namespace {

int g_rewards = 0;

VelskCallback* receiver() {
  static bool once = [] {
    eng::Log::setStderr(false);
    VelskInterface::Instance().OnRewardVideo = [](const std::string&) { ++g_rewards; };
    return true;
  }();
  (void)once;
  return VelskCallback::InitCallback();
}

void BM_ReceiveRewardResult(benchmark::State& state) {
  auto* r = receiver();
  const std::string msg = R"({"type":"7","msg":"1"})";
  for (auto _ : state) r->recieveMessageFromAndroid(msg);
  benchmark::DoNotOptimize(g_rewards);
}
BENCHMARK(BM_ReceiveRewardResult);

void BM_SendAndDeliverMessages(benchmark::State& state) {
  receiver();
  const std::string msg = R"({"type":"7","msg":"1"})";
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) eng::sendMessage("SolReceive", "recieveMessageFromAndroid", msg);
    eng::deliverMessages();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendAndDeliverMessages)->Arg(1)->Arg(100);

void BM_DropOversizedMessage(benchmark::State& state) {
  auto* r = receiver();
  const std::string msg = R"({"type":"7","msg":")" + std::string(bridge_json::kMaxMessageBytes, 'x') + R"("})";
  for (auto _ : state) r->recieveMessageFromAndroid(msg);
}
BENCHMARK(BM_DropOversizedMessage);

void BM_DropMalformedNearLimit(benchmark::State& state) {
  auto* r = receiver();
  std::string msg = R"({"type":"7","msg":")" + std::string(bridge_json::kMaxMessageBytes - 40, 'x');
  for (auto _ : state) r->recieveMessageFromAndroid(msg);
}
BENCHMARK(BM_DropMalformedNearLimit);

}  // namespace

BENCHMARK_MAIN();
