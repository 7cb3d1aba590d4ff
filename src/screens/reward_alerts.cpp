/*
 * Fills the reward alerts and the achievement, help and welcome panels, and pays out what the
 * player confirms. The game facade at the end opens an alert by id, finds its component and hands
 * over the data through OnData. RewardCoinAlert only displays an amount, while RewardsAlert grants
 * its list on confirmation. Achievement rows hold no progress of their own: each fill works it out
 * again from the economy, so a claim ends by refilling its row.
 */
#include "screens/reward_alerts.h"

#include <algorithm>
#include <cctype>

#include "data/economy.h"
#include "data/game_manager.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_utils.h"
#include "framework/text_table.h"
#include "gameplay/gp_modules.h"
#include "platform/sdk_manager.h"
#include "screens/game_scene_module.h"
#include "screens/screen_links.h"

// ---- shared

void alerts::setRewardIcon(eng::Image* image, int id) {
  // An id without an icon path, or a path without a sprite, keeps the picture already there; it is
  // still fitted to the box.
  if (!image) return;
  const std::string path = rewards::icon(id);
  if (!path.empty())
    if (auto sprite = eng::Resources::trySprite(path)) image->setSprite(sprite);
  fitIcon(image);
}

void alerts::fitIcon(eng::Image* image) {
  const eng::Sprite* sprite = image ? image->sprite().get() : nullptr;
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return;
  const eng::Vec2 box = image->node()->rectSize();
  const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
  // Scales the sprite so its longer side equals the box's longer side, keeping its proportions: a
  // 50 by 25 sprite in a 100 by 80 box gets k = 2 and becomes 100 by 50. The longer side of the
  // box survives, so fitting again gives the same size.
  const float k = std::max(box.x, box.y) / std::max(w, h);
  image->node()->setSize({w * k, h * k});
}

std::string alerts::amountText(const std::string& count) { return "x" + count; }

// ---- RewardCoinAlert

void RewardCoinAlert::OnData(const std::string& str, int ID) {
  if (valueText) valueText->setText(alerts::amountText(str));
  alerts::setRewardIcon(iconBg, ID);
}

void RewardCoinAlert::OnCloseClick() {
  screens::click();
  close();
}

// ---- RewardItem / RewardsAlert

void RewardItem::OnData(const std::string& str, int ID) {
  if (valueText) valueText->setText(alerts::amountText(str));
  alerts::setRewardIcon(iconBg, ID);
}

void RewardsAlert::OnData(const std::vector<DayModel>& daysInfo) {
  // The list is kept because OnConfirmClick pays from it, not from what the items display.
  rewardInfos = daysInfo;
  // Hides every item first, so a list shorter than the row leaves no stale entries visible.
  for (RewardItem* item : rewardItems)
    if (item) item->node()->setActive(false);
  for (size_t i = 0; i < kShown && i < rewardInfos.size(); ++i) {
    RewardItem* item = rewardItems[i];
    if (!item) continue;
    item->node()->setActive(true);
    item->OnData(std::to_string(rewardInfos[i].rewardCount), rewardInfos[i].rewardType);
  }
}

void RewardsAlert::OnConfirmClick() {
  // Set before anything is paid, so a second tap while the alert closes cannot grant the rewards
  // twice.
  if (granted_) return;
  granted_ = true;
  screens::click();
  auto& stock = gp::module<GameSceneModule>();
  // The rewards shown together are saved together.
  gdk_localStorage::transaction([&] {
    // The caller's own changes run first and inside the same transaction, so they are saved along
    // with the stock.
    if (alsoSaved) alsoSaved();
    // Has the same bounds as the loop in OnData: entries past kShown are neither shown nor
    // granted.
    for (size_t i = 0; i < kShown && i < rewardInfos.size(); ++i)
      stock.OnGainTools(rewardInfos[i].rewardType, rewardInfos[i].rewardCount);
  });
  close();
}

// ---- AchievePanel

void AchieveItem::OnData(int splitIndex) {
  if (textIndex) textIndex->setText(std::to_string(splitIndex));
}

// Shows the lowest unclaimed goal of one kind. With goals 10, 20 and 50 and only the first
// claimed, done is 1, the next goal is 20, the row's number is 2 and one star is lit.
void AchieveItem::OnData(const std::string& k) {
  kind = k;
  std::vector<AchievementModel> goals;
  for (const auto& a : GameData::economy.achievements)
    if (a.kind == kind) goals.push_back(a);
  // Sorted before the loop below takes a pointer into the vector; reordering or growing goals
  // afterwards would invalidate next. Equal goals keep their order from the table.
  std::stable_sort(goals.begin(), goals.end(), [](const auto& a, const auto& b) { return a.goal < b.goal; });
  int done = 0;
  const AchievementModel* next = nullptr;
  for (const auto& a : goals) {
    if (economy::claimed(a.ID))
      ++done;
    else if (!next)
      next = &a;
  }
  // Remembers which goal OnClaimClick will claim; 0 stands for none left.
  achievementId = next ? next->ID : 0;
  // Once all goals are claimed the number stays at their count instead of running one past it.
  if (textIndex) textIndex->setText(std::to_string(done + (next ? 1 : 0)));
  for (size_t i = 0; i < images.size(); ++i) {
    if (!images[i]) continue;
    // Only as many stars show as the kind has goals.
    images[i]->node()->setActive(i < goals.size());
    images[i]->setSprite(gdk_game_manager::loadSprite(static_cast<int>(i) < done ? starOn : starOff));
  }
  if (nameText) i18n::bind(nameText, i18n::tr("achieve." + kind + ".title"));
  // With nothing left to claim, the amounts are cleared, the reward icon is hidden and the button
  // is disabled, so no reward from an earlier fill remains.
  if (!next) {
    if (goalText) i18n::bind(goalText, i18n::tr("achieve.all.done"));
    if (progressText) progressText->setText("");
    if (rewardText) rewardText->setText("");
    if (rewardIcon) rewardIcon->node()->setActive(false);
    if (claimBtn) claimBtn->interactable = false;
    if (claimText) i18n::bind(claimText, i18n::tr("achieve.claimed"));
    return;
  }
  const int now = economy::progress(*next);
  if (goalText) i18n::bind(goalText, i18n::tr("achieve." + kind + ".goal", {{"n", next->goal}}));
  // Progress past the goal is capped for display: 27 towards 20 reads 20/20. The button below
  // compares the uncapped value.
  if (progressText) progressText->setText(std::to_string(std::min(now, next->goal)) + "/" + std::to_string(next->goal));
  if (rewardText) rewardText->setText("x" + std::to_string(next->rewardCount));
  if (rewardIcon) {
    rewardIcon->node()->setActive(true);
    rewardIcon->setSprite(gdk_game_manager::loadSprite(rewards::icon(next->rewardType)));
  }
  if (claimBtn) claimBtn->interactable = now >= next->goal;
  if (claimText) i18n::bind(claimText, i18n::tr("common.claim"));
}

void AchieveItem::OnClaimClick() {
  const auto& list = GameData::economy.achievements;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& a) { return a.ID == achievementId; });
  if (it == list.end()) return;
  const AchievementModel a = *it;
  // The economy has the last word: if it refuses the claim, there is no sound, no alert and no
  // refill.
  if (!economy::claim(a.ID)) return;
  screens::click();
  GameManager::showAddCoinAlert(a.rewardCount, a.rewardType);
  // Moves the row on to its next goal. Passing the member itself means OnData assigns kind to
  // itself, which std::string allows.
  OnData(kind);
}

void AchievePanel::OnLoad() {
  if (rowItemBox) rowItemBox->setActive(true);
  if (scrollContent) {
    for (auto& c : scrollContent->children()) c->destroy();
    // The kinds in the order the table first names them.
    std::vector<std::string> kinds;
    for (const auto& a : GameData::economy.achievements)
      if (std::find(kinds.begin(), kinds.end(), a.kind) == kinds.end() && static_cast<int>(kinds.size()) < kRows)
        kinds.push_back(a.kind);
    // Centres the rows around 0: three kinds give half = 1, so they sit at +1, 0 and -1 times
    // rowSpacing.
    const float half = (static_cast<float>(kinds.size()) - 1) / 2.0f;
    for (size_t i = 0; i < kinds.size(); ++i) {
      eng::Node* row = scrollContent->addChild(eng::World::get().instantiate(rowItemPath));
      row->setActive(true);
      row->setLocalPosition(0, (half - static_cast<float>(i)) * rowSpacing);
      if (auto* item = row->getComponent<AchieveItem>()) item->OnData(kinds[i]);
    }
  }
  if (rowItemBox) rowItemBox->setActive(false);
}

void AchievePanel::OnCloseClick() {
  screens::click();
  close();
}

// ---- HelperPanel

bool HelperPanel::channelShowsHelp() { return Version::IsFenn(); }

void HelperPanel::OnLoad() {
  // Flavours without help return before the lookups, so their template need not contain the help
  // nodes.
  if (!channelShowsHelp()) {
    node()->setActive(false);
    return;
  }
  m_btnHelp = node()->findPath("BtnHelp");
  m_btnReturn = node()->findPath("Panel/Image/BtnReturn");
  m_objPanel = node()->findPath("Panel");
  // Checked before any use, so an incomplete template fails here with a clear error instead of on
  // a null node.
  if (!m_btnHelp || !m_btnReturn || !m_objPanel)
    throw eng::Error("HelperPanel: the template lacks BtnHelp, Panel or Panel/Image/BtnReturn");
  m_objPanel->setActive(false);
  // The click handlers capture the panel node itself, not this component.
  eng::Node* panel = m_objPanel;
  auto buttonOf = [](eng::Node* n) {
    auto* b = n->getComponent<eng::Button>();
    return b ? b : n->addComponent<eng::Button>();
  };
  buttonOf(m_btnHelp)->onClick.add([panel] { panel->setActive(true); });
  buttonOf(m_btnReturn)->onClick.add([panel] { panel->setActive(false); });
}

// ---- WelcomeRewardAlert

const std::string& WelcomeRewardAlert::iconTemplate(int id) {
  switch (id) {
    case 102:
      return ItemID::icon102Preafab;
    case 103:
      return ItemID::icon103Preafab;
    case 104:
      return ItemID::icon104Preafab;
    // Id 101 and every id not listed above share this template.
    default:
      return ItemID::icon101Preafab;
  }
}

// Accepts the two numbers in either order: "40,25" gives the pair 25 and 40. A single number, a
// third part or a part that is not a whole number raises the error.
std::pair<int, int> WelcomeRewardAlert::bounds(const std::string& other) {
  auto bad = [&] {
    return eng::Error("WelcomeRewardAlert: \"" + other + "\" is not two whole numbers like \"25,40\"");
  };
  const auto parts = gdk_utils::Split(other, ",");
  if (parts.size() != 2) throw bad();
  int v[2];
  for (int i = 0; i < 2; ++i) {
    auto n = eng::parseNumberTrimmed<int>(parts[static_cast<size_t>(i)]);
    if (!n) throw bad();
    v[i] = *n;
  }
  return {std::min(v[0], v[1]), std::max(v[0], v[1])};
}

void WelcomeRewardAlert::OnData(int num, const WelcomeConfigItemModel& cfg) {
  // Read the amount first: a malformed record changes nothing.
  int amount = cfg.num;
  if (cfg.ID == 104) {
    auto [lo, hi] = bounds(cfg.other);
    // Equal bounds skip the draw: "30,30" always gives 30.
    amount = lo == hi ? lo : gdk_utils::Random(lo, hi + 1);
    // Set only for id 104; for other ids the amount comes straight from the record and coinNum is
    // left alone.
    coinNum = amount;
  }
  if (coinMoveBoX) coinMoveBoX->setActive(false);
  config = cfg;
  if (iconBox) {
    // Adds to iconBox without emptying it, so a second OnData on the same alert would stack
    // another icon.
    eng::Node* icon = iconBox->addChild(eng::World::get().instantiate(iconTemplate(cfg.ID)));
    icon->setLocalPosition(0, 0);
    icon->setLocalScale(1);
  }
  if (valueText) valueText->setText(alerts::amountText(std::to_string(amount)));
  // num selects the button set: 0 shows moveBtn and addBtn1, any other value shows addBtn2.
  // Buttons are only switched on here; hideButtons switches them off.
  if (num != 0) {
    if (addBtn2) addBtn2->setActive(true);
  } else {
    if (moveBtn) moveBtn->setActive(true);
    if (addBtn1) addBtn1->setActive(true);
  }
}

void WelcomeRewardAlert::OnUpdate() {
  if (!iconBg) return;
  // Scaled by the frame time, so the turning speed does not depend on the frame rate.
  iconBg->setLocalRotation(iconBg->localRotation() + kTurnSpeed * eng::Time::deltaTime());
}

void WelcomeRewardAlert::hideButtons() {
  for (eng::Node* b : {moveBtn, addBtn1, addBtn2})
    if (b) b->setActive(false);
}

void WelcomeRewardAlert::OnMoreBtnClick() {
  hideButtons();
  GameManager::PlayAdvert(
      "10003", "4", [] {}, [] {}, [] {});
}

void WelcomeRewardAlert::OnBtnClick() { hideButtons(); }

void WelcomeRewardAlert::OnCloseClick() {
  screens::click();
  close();
}

// ---- the game facade's alerts

void GameManager::showAddCoinAlert(int coin, int ID) {
  // Checked before opening, so an unavailable alert ends the call without showing anything.
  if (!screens::available(AlertID::REWARD_COIN_ALERT, "GameManager")) return;
  eng::Node* n = gdk_game_manager::showAlert(AlertID::REWARD_COIN_ALERT);
  if (auto* a = n ? n->getComponent<RewardCoinAlert>() : nullptr) a->OnData(std::to_string(coin), ID);
}

// True means the alert is open, not that anything was paid: the rewards and alsoSaved wait for the
// confirm tap. On false, alsoSaved never runs and nothing is granted, so the caller has to deal
// with that case.
bool GameManager::showRewardsAlert(const std::vector<DayModel>& dayInfo, std::function<void()> alsoSaved) {
  if (!screens::available(AlertID::REWARD_S_ALERT, "GameManager")) return false;
  eng::Node* n = gdk_game_manager::showAlert(AlertID::REWARD_S_ALERT);
  auto* a = n ? n->getComponent<RewardsAlert>() : nullptr;
  if (!a) return false;
  a->OnData(dayInfo);
  a->alsoSaved = std::move(alsoSaved);
  return true;
}
