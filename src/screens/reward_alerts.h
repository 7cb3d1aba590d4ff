#pragma once
// The reward alerts and small panels: the single-reward alert, the multi-reward alert of the
// daily sign-in, the achievements panel of the level map, the help panel of one store channel
// and the welcome-reward alert of the developer panel. Each is a fresh copy of its template
// (alerts on the alert layer, panels on the panel layer) and is destroyed when it closes.
//
// Showing one from any screen:
//   GameManager::showAddCoinAlert(100, rewards::kCoins);      // after granting the coins
//   GameManager::showRewardsAlert(days);                      // grants on its confirm button
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/config_models.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "framework/json_record.h"

namespace alerts {
/// Gives `image` the icon of reward id `id`, fitted to the icon's place (fitIcon). Ids without
/// an icon (stars, unknown ids) keep the template's own picture, fitted the same way.
void setRewardIcon(eng::Image* image, int id);
/// Sizes `image`'s node to its picture's proportions, the longer side as long as the node's
/// longer side is now: every reward, a coin or a tool, fills the same place in its card.
void fitIcon(eng::Image* image);
/// "x" followed by `count`.
std::string amountText(const std::string& count);
}  // namespace alerts

/// The single-reward alert: one icon and "x<count>". It grants nothing: whoever shows it has
/// granted the reward already. Its button closes it.
class RewardCoinAlert : public gdk_base_alert_layer {
 public:
  eng::Image* iconBg = nullptr;
  eng::Text* valueText = nullptr;

  void OnData(const std::string& str, int ID);
  void OnCloseClick();
};

/// One box of the multi-reward alert.
class RewardItem : public gdk_base_layer {
 public:
  eng::Image* iconBg = nullptr;
  eng::Text* valueText = nullptr;
  void OnData(const std::string& str, int ID);
};

/// The multi-reward alert: up to three rewards shown, and granted when the player confirms.
class RewardsAlert : public gdk_base_alert_layer {
 public:
  static constexpr size_t kShown = 3;
  eng::Node* content = nullptr;
  std::array<RewardItem*, kShown> rewardItems{};
  /// The rewards as handed over; only the first three are shown and granted.
  std::vector<DayModel> rewardInfos;
  /// Saved together with the rewards at the confirm (the sign-in that earned them).
  std::function<void()> alsoSaved;

  /// Shows one box per reward (at most three) with its amount and icon; hides the others.
  void OnData(const std::vector<DayModel>& daysInfo);
  /// Grants the shown rewards through the tool stock (OnGainTools) and runs alsoSaved, as one
  /// saved change, and closes. A second press grants nothing more.
  void OnConfirmClick();

 private:
  bool granted_ = false;
};

/// One row of the achievements panel; the rows carry no data yet.
/// One row of the achievements panel: one kind of goal (stars collected, levels won, bricks
/// broken, tools used, three-star run) with its next goal of the economy table, how far the
/// player is, its reward and the claim button; the three stars show how many goals of the kind
/// are claimed. Once every goal of the kind is claimed the row says so.
class AchieveItem : public gdk_base_layer {
 public:
  eng::Text* textIndex = nullptr;
  std::array<eng::Image*, 3> images{};
  /// Optional labels and the claim button.
  eng::Text* nameText = nullptr;
  eng::Text* goalText = nullptr;
  eng::Text* progressText = nullptr;
  eng::Text* rewardText = nullptr;
  eng::Image* rewardIcon = nullptr;
  eng::Button* claimBtn = nullptr;
  eng::Text* claimText = nullptr;
  std::string starOn = "UI/Common/star_full_s";
  std::string starOff = "UI/Common/star_empty_s";

  std::string kind;
  /// The achievement on offer (0 when every goal of the kind is claimed).
  int achievementId = 0;

  /// Shows `splitIndex` in textIndex.
  void OnData(int splitIndex);
  /// Fills the row for the goals of `kind`.
  void OnData(const std::string& kind);
  /// Claims the goal on offer (economy::claim), shows its reward, and offers the next one.
  void OnClaimClick();
};

/// The achievements panel of the level map: one row per kind of goal in the economy table
/// (at most five), made from its template row.
class AchievePanel : public gdk_base_panel {
 public:
  static constexpr int kRows = 5;
  static inline const std::string kRowTemplate = "Prefabs/Items/AchievePanel/AchieveItem";
  eng::Node* scrollContent = nullptr;
  /// The template row: shown while the copies are made, hidden after.
  eng::Node* rowItemBox = nullptr;
  std::string rowItemPath = kRowTemplate;
  /// Space between two rows' centres.
  float rowSpacing = 132;

  void OnLoad() override;
  void OnCloseClick();
};

class AchievePanelModule : public gdk_base_Imodule {};

/// A help panel that only the Fenn store channel shows; in this build it hides itself.
class HelperPanel : public gdk_base_UI {
 public:
  eng::Node* m_btnHelp = nullptr;
  eng::Node* m_btnReturn = nullptr;
  eng::Node* m_objPanel = nullptr;
  /// The channel flag it follows (Version::IsFenn() in the game).
  static bool channelShowsHelp();

  void OnLoad() override;
};

/// A welcome-reward record; the developer panel builds one in place.
struct WelcomeConfigItemModel {
  int ID = 101;
  int num = 0;
  std::string range;
  /// Two whole numbers separated by ",": the bounds of the amount for ID 104.
  std::string other;
};
JSON_RECORD(WelcomeConfigItemModel, ID, num, range, other)

/// The welcome-reward alert: a rotating glow behind the reward's icon, its amount and the
/// buttons. It grants nothing (its reward step is empty); the buttons only hide themselves,
/// and the close cross in its corner takes it away.
class WelcomeRewardAlert : public gdk_base_alert_layer {
 public:
  /// Degrees per second of the background's turn.
  static constexpr float kTurnSpeed = 50;

  eng::Node* iconBg = nullptr;
  eng::Node* iconBox = nullptr;
  eng::Node* coinMoveBoX = nullptr;
  eng::Text* valueText = nullptr;
  eng::Node* moveBtn = nullptr;
  eng::Node* addBtn1 = nullptr;
  eng::Node* addBtn2 = nullptr;
  WelcomeConfigItemModel config;
  int coinNum = 0;

  /// Places the icon template of config.ID (101 for unknown ids) in iconBox, shows the amount
  /// (for ID 104 a random whole number between the two bounds of `other`, kept in coinNum;
  /// otherwise config.num), then addBtn2 when `num` is not 0, else moveBtn and addBtn1.
  /// A malformed `other` raises one Error naming it and leaves the alert as it was.
  void OnData(int num, const WelcomeConfigItemModel& config);
  void OnUpdate() override;
  /// Hides the buttons and asks for the placement advert "10003".
  void OnMoreBtnClick();
  /// Hides the buttons.
  void OnBtnClick();
  /// The close cross: click sound, then the alert goes.
  void OnCloseClick();
  /// Does nothing: the alert grants no reward.
  void addReward() {}

  /// The icon template of a welcome record's ID.
  static const std::string& iconTemplate(int id);
  /// The two bounds of `other` ("25,40"); raises Error naming the text otherwise.
  static std::pair<int, int> bounds(const std::string& other);

 private:
  void hideButtons();
};
