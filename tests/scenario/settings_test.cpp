// The settings through the real game: from the lobby into the settings, the privacy policy
// opened and closed, and a volume change that the next start of the game still has.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/scenario_support.h"

namespace {

/// The "settings" trace lines' music volumes, in order.
std::vector<double> musicVolumes(const scenario::Run& r) {
  std::vector<double> out;
  for (auto& l : r.of("settings")) out.push_back(l.value("music", -1.0));
  return out;
}

int count(const scenario::Run& r, const std::string& kind, const std::string& key, const std::string& value) {
  int n = 0;
  for (auto& l : r.of(kind)) n += l.value(key, "") == value;
  return n;
}

}  // namespace

TEST(SettingsScenario, LobbyToSettingsToThePrivacyPolicyAndBack) {
  scenario::Run r = scenario::runGame("", R"(
frames 90
panel Prefabs/Panels/SettingPanel
frames 40
click PrivacyPolicyButton
frames 10
click CloseButton_PrivacyPolicy
frames 10
click UserAgreementButton
frames 10
click CloseButton_UserAgreement
frames 10
click FullscreenToggle
frames 2
click BtnClose
frames 40
)");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto settings = r.of("settings");
  ASSERT_GE(settings.size(), 2u);
  EXPECT_FALSE(settings.front().value("fullscreen", true));
  EXPECT_TRUE(settings.back().value("fullscreen", false)) << "the full-screen switch reached the window";
  EXPECT_EQ(count(r, "client-event", "type", "OpenPrivacyPolicyPanel"), 1);
  EXPECT_EQ(count(r, "client-event", "type", "OpenUserAgreementPanel"), 1);
  EXPECT_EQ(count(r, "log", "text", "show"), 2) << "each legal panel shown once";
  EXPECT_GE(count(r, "show", "path", "Prefabs/Panels/SettingPanel"), 1);
}

TEST(SettingsScenario, AClosedLegalPanelTakesNoMoreTouches) {
  scenario::Run r = scenario::runGame("", R"(
frames 90
panel Prefabs/Panels/SettingPanel
frames 40
click PrivacyPolicyButton
frames 10
click CloseButton_PrivacyPolicy
frames 10
click CloseButton_PrivacyPolicy
)");
  EXPECT_EQ(r.exitCode, 2) << "the close button went with its panel";
}

TEST(SettingsScenario, AVolumeChangeIsStillThereAfterARestart) {
  auto data = scenario::tempDir("volume");
  // Drag the music slider to its left quarter, then close the game.
  scenario::Run first = scenario::runGameIn(data, "", R"(
frames 90
panel Prefabs/Panels/SettingPanel
frames 40
down 20 280
up 20 280
frames 5
)");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto changed = musicVolumes(first);
  ASSERT_GE(changed.size(), 2u);
  EXPECT_DOUBLE_EQ(changed.front(), 1.0) << "the default volume";
  EXPECT_NEAR(changed.back(), 0.25, 0.02);

  scenario::Run second = scenario::runGameIn(data, "", R"(
frames 90
panel Prefabs/Panels/SettingPanel
frames 40
)");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  auto shown = musicVolumes(second);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown[0], changed.back(), 1e-6);
}
