// The store SDK layer from a script: login, the advert gate between levels, rewarded videos
// through the desktop host, and the analytics records, all read back from the trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
const char* kGateRun = R"(host simulated-adverts true
sdk login
frames 80
sdk level 15
sdk enter
sdk gate 300024 2
sdk enter
sdk gate 300024 2
sdk gate 300025 2
wait 6.5
host video-ready false
sdk reward
frames 10
host video-ready true
sdk reward
wait 5.5
sdk fail
)";
}  // namespace

TEST(PlatformScenario, ScriptedGateRunTracesTheBridgeAndTheAnalytics) {
  auto r = runGame("", kGateRun);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();

  std::vector<int> codes;
  std::vector<std::pair<std::string, bool>> queries;
  for (auto& o : r.of("bridge-out")) {
    if (o.contains("code")) codes.push_back(o["code"]);
    if (o.contains("query")) queries.push_back({o["query"], o["answer"]});
  }
  // The login goes out first; of the two video requests only the second had a video ready.
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 5), 1);
  std::vector<std::pair<std::string, bool>> videoQueries;
  for (auto& q : queries)
    if (q.first == "getVideoFlag") videoQueries.push_back(q);
  EXPECT_EQ(videoQueries, (std::vector<std::pair<std::string, bool>>{{"getVideoFlag", false}, {"getVideoFlag", true}}));

  std::vector<std::string> results;
  for (auto& m : r.of("bridge-in")) {
    auto j = nlohmann::json::parse(m["data"].get<std::string>());
    results.push_back(j["type"].get<std::string>() + ":" + j["msg"].get<std::string>());
  }
  EXPECT_NE(std::find(results.begin(), results.end(), "2:"), results.end()) << r.output;
  EXPECT_EQ(std::count(results.begin(), results.end(), "7:1"), 1) << r.output;
  EXPECT_GE(r.logIndex("VideoCallBack:视频播放成功"), 0);

  std::vector<std::string> gate;
  for (auto& s : r.of("sdk"))
    if (s.contains("gate")) gate.push_back(s["gate"].get<std::string>() + " " + s["id"].get<std::string>());
  // First start: not counted; second: through the gate (ends by timeout); third at once: too soon.
  EXPECT_EQ(gate, (std::vector<std::string>{"cbBack 300024", "cbBack 300025", "failBack 300024"}));

  std::vector<nlohmann::json> records;
  for (auto& a : r.of("analytics")) records.push_back(a["record"]);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], nlohmann::json::parse(R"(["20000","关卡星级","0","0","null","15"])"));
  EXPECT_EQ(records[1], records[0]);
  EXPECT_EQ(records[2], nlohmann::json::parse(R"(["20002","关卡星级","0","0","null","15|0"])"));
}

TEST(PlatformScenario, BadHostCommandsStopTheScriptWithExitCode2) {
  auto r = runGame("", "host video-ready maybe\n");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("video-ready"), std::string::npos) << r.output;
}
