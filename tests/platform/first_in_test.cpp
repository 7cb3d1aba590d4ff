// The start-up login (FirstIn) against a recording host, and the legal texts of each flavour's
// publisher read from a small resource folder.
#include "platform/first_in.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/error.h"
#include "engine/resources.h"
#include "platform/platform_fixture.h"
#include "platform/privacy_policy_tool.h"

namespace fs = std::filesystem;

namespace {

class FirstInTest : public PlatformTest {
 protected:
  // The folder gets a privacy and an agreement text for two publishers. Each text names its own
  // kind and publisher, so loading the wrong file shows up in a plain string comparison.
  void SetUp() override {
    PlatformTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    res_ = fs::temp_directory_path() / ("bv-firstin-" + std::to_string(::getpid()));
    fs::create_directories(res_);
    for (const char* pub : {"Solvane", "Tarnwick"}) {
      write(std::string("隐私政策_") + pub, std::string("privacy of ") + pub);
      write(std::string("用户协议_") + pub, std::string("agreement of ") + pub);
    }
    // The list of resource folders outlives a single test, so the old one is kept here for
    // TearDown to put back.
    oldRes_ = eng::Resources::resourceDirs();
    eng::Resources::setResourceDirs({res_.string()});
  }
  void TearDown() override {
    PlatformTest::TearDown();
    eng::Resources::setResourceDirs(oldRes_);
    fs::remove_all(res_);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // loader reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(res_ / (name + ".txt")) << text; }
  eng::Node* createFirstIn() {
    eng::Node* n = scene().createChild("FirstIn");
    n->addComponent<FirstIn>();
    return n;
  }
  int count(int code) const {
    auto c = host->codes();
    return static_cast<int>(std::count(c.begin(), c.end(), code));
  }
  bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // Plays the host's reply by handing the code straight to the shared callback object, with an
  // empty message.
  void result(int code) { VelskCallback::InitCallback()->Dowork(code, ""); }

  fs::path res_;
  std::vector<std::string> oldRes_;
};

}  // namespace

TEST_F(FirstInTest, EachFlavourReadsItsPublishersTextsAndHeights) {
  struct Case {
    const char* what;
    bool larch, fenn, brisk;
    const char* privacy;
    const char* agreement;
    int privacyHeight, agreementHeight;
  } cases[] = {
      {"larch", true, false, false, "privacy of Solvane", "agreement of Solvane", 18100, 16300},
      {"fenn", false, true, false, "privacy of Tarnwick", "agreement of Tarnwick", 3300, 16100},
      {"brisk", false, false, true, "privacy of Tarnwick", "agreement of Tarnwick", 3300, 16100},
      {"larch wins over brisk", true, false, true, "privacy of Solvane", "agreement of Solvane", 18100, 16300},
      {"any other", false, false, false, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    // Without the reset the "any other" row could still see the Solvane texts and heights of the
    // row before it, where it expects empty texts and zeros.
    PrivacyPolicyTool::reset();
    PrivacyPolicyTool::LoadUserAgreement(c.larch, c.fenn, c.brisk);
    EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, c.privacy) << c.what;
    EXPECT_EQ(PrivacyPolicyTool::UserAgreementContent, c.agreement) << c.what;
    EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, c.privacyHeight) << c.what;
    EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, c.agreementHeight) << c.what;
  }
  // The shipped flavour is Brisk.
  PrivacyPolicyTool::reset();
  PrivacyPolicyTool::LoadUserAgreement();
  EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, "privacy of Tarnwick");
}

TEST_F(FirstInTest, AMissingTextStopsTheLoaderThereAndKeepsWhatWasNotSetYet) {
  // Only the second of the publisher's two files is gone. The privacy text is therefore in place
  // when the loader throws, while the agreement text and both heights, which are set later, stay
  // empty and zero.
  fs::remove(res_ / "用户协议_Tarnwick.txt");
  EXPECT_THROW(PrivacyPolicyTool::LoadTarnwickContent(), eng::Error);
  EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, "privacy of Tarnwick");
  EXPECT_EQ(PrivacyPolicyTool::UserAgreementContent, "");
  EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 0);
  EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 0);

  // At start-up the error ends only the text loading: the login was asked for already.
  PrivacyPolicyTool::reset();
  // The file is still missing, but here the exception does not reach the test: it ends up as one
  // entry in errors, next to one login request.
  createFirstIn();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(count(SendAndroid::Login), 1);
}

TEST_F(FirstInTest, StartUpAsksForTheLoginThenTheBannerTwoSecondsLaterAndSurvivesASceneChange) {
  eng::Node* n = createFirstIn();
  EXPECT_EQ(count(SendAndroid::Login), 1) << "login request";
  EXPECT_TRUE(VelskCallback::InitCallback()->IsShowLogin);
  EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, "privacy of Tarnwick");
  // The node was created under the scene and has moved to the persistent root, which is what lets
  // it outlive a scene change.
  EXPECT_EQ(n->parent(), &eng::World::get().persistentRoot());

  int frame = 0;
  // The bound of 300 frames ends the loop when no banner is ever requested; the range check after
  // it then fails.
  while (count(SendAndroid::BannerAD) == 0 && frame < 300) {
    frames(1);
    ++frame;
  }
  // Two seconds are 100 passes of 0.02 s; the first pass is the next frame's.
  EXPECT_GE(frame, 100);
  EXPECT_LE(frame, 102);
  // Another 200 frames, about twice the wait, show that the banner request is not repeated.
  frames(200);
  EXPECT_EQ(count(SendAndroid::BannerAD), 1);

  result(FromAndroid::LoginSuccess);
  EXPECT_TRUE(logged("登录成功,进入游戏..."));
  EXPECT_TRUE(VelskCallback::InitCallback()->IsLogin);

  // The lobby built again later in the run: no login, no banner, the node stays in its scene.
  host->calls.clear();
  // The login has succeeded by now and the call log was just emptied, so whatever codes() returns
  // comes from this second node. The 150 frames go past the 100-frame wait, long enough for a late
  // banner request to show.
  eng::Node* again = createFirstIn();
  frames(150);
  EXPECT_TRUE(host->codes().empty());
  EXPECT_EQ(again->parent(), &scene());
}

TEST_F(FirstInTest, TheOtherLoginResultsAreLogged) {
  createFirstIn();
  struct Case {
    int code;
    const char* line;
    bool error;
  } cases[] = {{FromAndroid::LoginFail, "登录失败！", true},
               {FromAndroid::InitSDKSuccessful, "初始化成功，登录游戏", false},
               {FromAndroid::InitSDKFail, "SDK初始化失败！", false}};
  for (const Case& c : cases) {
    // Both logs are emptied for each row, so a line left by an earlier result cannot satisfy a
    // later one.
    errors.clear();
    lines.clear();
    result(c.code);
    EXPECT_TRUE(logged(c.line)) << c.line;
    // Compares presence with the flag, so the check works both ways: the LoginFail line has to be
    // among the errors, and the InitSDKFail line must not be.
    EXPECT_EQ(std::find(errors.begin(), errors.end(), c.line) != errors.end(), c.error) << c.line;
  }
  EXPECT_FALSE(VelskCallback::InitCallback()->IsLogin);
}

TEST_F(FirstInTest, ASuccessBeforeTheHandlersAreSetDoesNotCountAsLoggedIn) {
  // No FirstIn exists yet, so no handler is there to take the success. It is not remembered for
  // later either: the FirstIn created next still sends its one login request.
  result(FromAndroid::LoginSuccess);
  EXPECT_FALSE(VelskCallback::InitCallback()->IsLogin);
  createFirstIn();
  EXPECT_EQ(count(SendAndroid::Login), 1) << "so the start-up still asks";
}

TEST_F(FirstInTest, ABannerStillWaitingEndsWithItsComponent) {
  eng::Node* n = createFirstIn();
  // 50 frames are about half of the two seconds, so the request is still pending when the node is
  // destroyed. The 100 frames after that bring the total to 150, past the point where the banner
  // would have been asked for.
  frames(50);
  n->destroy();
  frames(100);
  EXPECT_EQ(count(SendAndroid::BannerAD), 0);
}
