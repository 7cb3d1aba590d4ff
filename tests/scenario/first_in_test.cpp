// The store login at start-up through the real game and its desktop host: the request, the
// host's answer, the login log line, and the first banner two seconds after the request.
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

namespace {
long firstIndex(const scenario::Run& r, const std::string& kind, const std::string& key, const nlohmann::json& value) {
  for (size_t i = 0; i < r.trace.size(); ++i)
    if (r.trace[i].value("kind", "") == kind && r.trace[i].contains(key) && r.trace[i][key] == value)
      return static_cast<long>(i);
  return -1;
}
}  // namespace

TEST(StartUpLogin, TheLobbyAsksForTheLoginTheHostAnswersAndTheBannerFollows) {
  scenario::Run r = scenario::runGame("", "host simulated-adverts true\nframes 360\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const long request = firstIndex(r, "bridge-out", "code", 1);
  const long answer = r.logIndex("登录成功,进入游戏...");
  const long banner = firstIndex(r, "bridge-out", "code", 4);
  ASSERT_GE(request, 0) << "login request";
  ASSERT_GT(answer, request) << "the host's answer after the request";
  bool success = false;
  for (auto& l : r.of("bridge-in"))
    success |= nlohmann::json::parse(l.value("data", "{}"), nullptr, false).value("type", "") == "2";
  EXPECT_TRUE(success) << "the host answers with a login success";
  ASSERT_GT(banner, request) << "first banner";
  EXPECT_NEAR(r.trace[banner].value("frame", 0) - r.trace[request].value("frame", 0), 100, 3)
      << "two seconds of 0.02 s passes";
  int logins = 0;
  for (auto& l : r.of("bridge-out")) logins += l.value("code", -1) == 1;
  EXPECT_EQ(logins, 1);
}
