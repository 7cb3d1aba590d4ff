// The levelled loggers and the safe-call wrapper.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "debug/gdk_log.h"
#include "engine/process_state.h"
#include "platform/sdk_debuger.h"

namespace {
// Records what reaches a framework subscriber as "method:message". The recorder captures this, so
// the reset in TearDown has to drop it before the fixture object goes; the reset in SetUp clears
// levels and subscribers left by earlier tests.
class GdkLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessState::reset();
    gdk_log::subscribe(
        [this](const std::string& method, const std::string& msg) { got.push_back(method + ":" + msg); });
  }
  void TearDown() override { eng::ProcessState::reset(); }
  // Sends one message per level, least severe first, which is also the order of the expected
  // lists.
  void sendAll() {
    gdk_log::LogDebug("d");
    gdk_log::Log("i");
    gdk_log::LogWarning("w");
    gdk_log::LogError("e");
  }
  std::vector<std::string> got;
};
}  // namespace

TEST_F(GdkLogTest, EachLevelLetsThroughItselfAndWhatIsMoreSevere) {
  struct Case {
    gdk_log::LogType level;
    std::vector<std::string> reached;
  };
  const std::vector<Case> cases = {
      {gdk_log::LogType::error, {"logError:e"}},
      {gdk_log::LogType::warning, {"logWarning:w", "logError:e"}},
      {gdk_log::LogType::info, {"log:i", "logWarning:w", "logError:e"}},
      {gdk_log::LogType::debug, {"logDebug:d", "log:i", "logWarning:w", "logError:e"}},
  };
  EXPECT_EQ(gdk_log::mLogType(), gdk_log::LogType::info);  // the starting level
  for (const auto& c : cases) {
    got.clear();
    // The level is a threshold: at warning, "d" and "i" are dropped and "w" and "e" arrive.
    gdk_log::SetLogType(c.level);
    sendAll();
    EXPECT_EQ(got, c.reached) << static_cast<int>(c.level);
  }
}

TEST_F(GdkLogTest, AThrowingSubscriberDoesNotReachTheCallerAndLeftSubscribersHearNothing) {
  // This subscriber joins the fixture's recorder. After it leaves by its id, "y" still reaches the
  // recorder, so removing one leaves the other in place.
  int id = gdk_log::subscribe([](const std::string&, const std::string&) { throw std::runtime_error("boom"); });
  EXPECT_NO_THROW(gdk_log::Log("x"));
  gdk_log::unsubscribe(id);
  gdk_log::Log("y");
  EXPECT_EQ(got.back(), "log:y");
  // Drops every subscriber, the fixture's recorder included, so even an error is heard by nobody.
  gdk_log::resetForTests();
  got.clear();
  gdk_log::LogError("nobody listens");
  EXPECT_TRUE(got.empty());
}

// The SDK side's logger stands on the same hub code but is a hub of its own: its level and its
// subscribers are not the framework's.
TEST_F(GdkLogTest, TheSdkSideLoggerIsAHubOfItsOwn) {
  std::vector<std::string> sdk;
  const int id =
      Debuger::subscribe([&](const std::string& method, const std::string& msg) { sdk.push_back(method + ":" + msg); });
  // Only the SDK hub is raised to error. The framework hub stays at info, so its plain message
  // still passes while the SDK's is dropped.
  Debuger::SetLogType(Debuger::LogType::error);
  EXPECT_EQ(gdk_log::mLogType(), gdk_log::LogType::info);
  gdk_log::Log("framework");
  Debuger::Log("below its level");
  Debuger::LogError("sdk");
  // The handler refers to the local vector, so it leaves before that vector goes out of scope.
  Debuger::unsubscribe(id);
  Debuger::SetLogType(Debuger::LogType::info);
  Debuger::LogError("after leaving");
  EXPECT_EQ(got, std::vector<std::string>{"log:framework"});
  EXPECT_EQ(sdk, std::vector<std::string>{"logError:sdk"});
}

TEST(GdkSafeCall, TheErrorHandlerRunsOnlyWhenTheCallThrowsAndNothingEscapes) {
  int errors = 0, ran = 0;
  gdk_safeCall::Call([&] { ++ran; }, [&] { ++errors; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(errors, 0);
  gdk_safeCall::Call([] { throw std::runtime_error("a"); }, [&] { ++errors; });
  EXPECT_EQ(errors, 1);
  // An int is not a std::exception, so the wrapper has to catch everything, with or without a
  // handler. The next case throws from the handler itself, and that must not escape either.
  EXPECT_NO_THROW(gdk_safeCall::Call([] { throw 3; }));
  EXPECT_NO_THROW(gdk_safeCall::Call([] { throw 3; }, [] { throw std::logic_error("handler too"); }));
  EXPECT_NE(gdk_safeCall::GetFunctionName("row 3").find("------>>row 3"), std::string::npos);
  EXPECT_GE(gdk_safeCall::Tick(), 0);
}
