// The reward alerts and small panels: the single-reward alert "RewardCoinAlert", the
// multi-reward alert "RewardsAlert", the achievements panel "AchieveLayer" with its row, the
// welcome-reward alert with its four icon templates. Each is a glossy rounded card with a
// ribbon title, popping in above the dimming mask.
#include "content.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "screens/reward_alerts.h"
#include "widgets.h"

namespace content {
namespace {

// rgb255 takes channels from 0 to 255, while the plain eng::Color constructor used further down
// takes fractions from 0 to 1, so numbers can't be copied from one form to the other.
const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);

/// A reward icon with its amount below it, on an inset tile.
void rewardTile(eng::Node* n, eng::Image*& icon, eng::Text*& value) {
  // icon and value are references to the caller's pointers, so buildRewardsAlert can pass a
  // RewardItem's own fields and have them filled here.
  n->setSize({170, 200});
  // The background doesn't take pointer hits, so the tile doesn't catch presses meant for what
  // lies behind it.
  spriteImage(n, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.3f))->raycastTarget = false;
  picture(n, "Glow", "UI/Common/glow", {0, 26}, {150, 150}, {1, 1, 1, 0.15f})
      ->setColor(eng::Color(1, 0.85f, 0.4f, 0.45f));
  icon = picture(n, "IconBg", "UI/Common/common_zs_big", {0, 26}, {96, 96}, kGold);
  value = label(n, "ValueText", "x0", 34, {0, -66}, {160, 50}, kGold);
}

// Builds the nodes and hands the two that change, the icon and the amount, to the RewardCoinAlert
// on the root. The amount reads "x0" until something writes valueText.
void buildRewardCoinAlert(eng::Node& root) {
  const eng::Vec2 size{520, 520};
  panelCard(root, size, i18n::tr("reward.title"));
  auto* a = root.addComponent<RewardCoinAlert>();
  picture(&root, "Glow", "UI/Common/glow", {0, 50}, {260, 260})->setColor(eng::Color(1, 0.85f, 0.4f, 0.5f));
  a->iconBg = picture(&root, "IconBg", "UI/Common/common_zs_big", {0, 50}, {96, 96}, kGold);
  a->valueText = label(&root, "ValueText", "x0", 44, {0, -90}, {400, 64}, kGold);
  // The handler holds a bare pointer to the alert component. That works because the component sits
  // on the root and the button is a child of that same root.
  place(button(&root, "BtnOk", i18n::tr("common.ok"), {240, 88}, "UI/Common/btn_green",
               eng::Color::rgb255(60, 190, 110), [a] { a->OnCloseClick(); }),
        0, -190);
}

void buildRewardsAlert(eng::Node& root) {
  const eng::Vec2 size{640, 560};
  panelCard(root, size, i18n::tr("reward.title"));
  auto* a = root.addComponent<RewardsAlert>();
  label(&root, "Tip", i18n::tr("reward.delivered"), 30, {0, 170}, {520, 50}, kSoft);
  eng::Node* content = place(root.createChild("Content"), 0, 10);
  content->setSize({600, 220});
  a->content = content;
  for (size_t i = 0; i < RewardsAlert::kShown; ++i) {
    // The index is cast to float before 1 is taken off, as an unsigned 0 - 1 would wrap to a huge
    // number. Slots 0, 1 and 2 land at x = -190, 0 and 190; with tiles 170 wide that leaves gaps
    // of 20 and outer edges at ±275, inside the content's ±300. The - 1 centres the row for three
    // slots, so another kShown needs another offset.
    eng::Node* box =
        place(content->createChild("RewardItem" + std::to_string(i)), (static_cast<float>(i) - 1) * 190, 0);
    auto* item = box->addComponent<RewardItem>();
    rewardTile(box, item->iconBg, item->valueText);
    a->rewardItems[i] = item;
  }
  place(button(&root, "BtnConfirm", i18n::tr("common.claim"), {260, 92}, "UI/Common/btn_green",
               eng::Color::rgb255(60, 190, 110), [a] { a->OnConfirmClick(); }),
        0, -185);
}

// A row, 520 x 116: the goal's number on a badge, the kind and the goal, how far the player is,
// the three stars of the kind's goals, the reward and the claim button.
void buildAchieveItem(eng::Node& root) {
  // The texts are created empty and their pointers stored in AchieveItem, so a fresh row shows
  // only its fixed pictures and the claim button.
  root.setSize({520, 116});
  spriteImage(&root, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.3f))->raycastTarget = false;
  auto* item = root.addComponent<AchieveItem>();
  picture(&root, "Badge", "UI/Common/badge_red", {-222, 22}, {52, 52})->setColor(eng::Color::rgb255(255, 190, 70));
  item->textIndex = label(&root, "TextIndex", "", 26, {-222, 22}, {52, 52});
  item->rewardIcon = picture(&root, "RewardIcon", "UI/Common/common_zs", {-236, -30}, {36, 36});
  item->rewardText =
      label(&root, "RewardText", "", 22, {-200, -30}, {50, 32}, {1, 1, 1, 1}, eng::TextAlign::MiddleLeft);
  item->nameText = label(&root, "Name", "", 30, {-45, 30}, {220, 40}, {1, 1, 1, 1}, eng::TextAlign::MiddleLeft);
  item->goalText = label(&root, "Tip", "", 22, {-45, -6}, {230, 32}, {1, 1, 1, 0.75f}, eng::TextAlign::MiddleLeft);
  // This colour repeats kGold's numbers instead of using the constant, so a change to kGold
  // doesn't reach it.
  item->progressText = label(&root, "Progress", "", 22, {-45, -38}, {230, 30}, eng::Color::rgb255(255, 214, 92),
                             eng::TextAlign::MiddleLeft);
  // The stars' centres are at x = 128, 166 and 204. The middle one shares its x with the claim
  // button below, so the two groups line up; move them together.
  for (int i = 0; i < 3; ++i)
    item->images[static_cast<size_t>(i)] =
        picture(&root, ("Star" + std::to_string(i)).c_str(), "UI/Common/star_empty_s", {128 + 38.0f * i, 32}, {32, 32});
  eng::Node* claim = button(&root, "BtnClaim", i18n::tr("common.claim"), {150, 60}, "UI/Common/btn_green",
                            eng::Color::rgb255(60, 190, 110), [item] { item->OnClaimClick(); });
  place(claim, 166, -22);
  // AchieveItem gets the Button component, not just its node. The caption is looked up by the
  // child name "Text", and claimText is left as it was if the button has no such child.
  item->claimBtn = claim->getComponent<eng::Button>();
  if (eng::Node* t = claim->findChildDirect("Text")) item->claimText = t->getComponent<eng::Text>();
}

void buildAchievePanel(eng::Node& root) {
  const eng::Vec2 size{600, 860};
  panelCard(root, size, i18n::tr("achieve.title"));
  auto* p = root.addComponent<AchievePanel>();
  eng::Node* list = place(root.createChild("ScrollContent"), 0, -20);
  // The list is 540 wide for rows of 520, which leaves 10 on each side. Centred at y = -20 it
  // spans 330 to -370 in a card reaching ±430, keeping the top 100 free for the title.
  list->setSize({540, 700});
  p->scrollContent = list;
  // The row is instantiated each time a panel is built, so kRowTemplate must be registered by
  // then; registerAlerts registers both.
  eng::Node* row = root.addChild(eng::World::get().instantiate(AchievePanel::kRowTemplate));
  // Switched off so that the row, whose texts are still empty, doesn't show up in the panel by
  // itself.
  row->setActive(false);
  p->rowItemBox = row;
  cornerClose(root, "BtnClose", size, [p] { p->OnCloseClick(); });
}

void buildWelcomeRewardAlert(eng::Node& root) {
  const eng::Vec2 size{560, 660};
  panelCard(root, size, i18n::tr("welcome.title"));
  auto* a = root.addComponent<WelcomeRewardAlert>();
  eng::Image* glow = picture(&root, "IconBg", "UI/Common/glow", {0, 80}, {300, 300});
  glow->setColor(eng::Color(1, 0.85f, 0.4f, 0.6f));
  // Here iconBg is the glow's node, whereas in the other reward alerts the field of that name
  // holds an Image.
  a->iconBg = glow->node();
  eng::Node* box = place(root.createChild("IconBox"), 0, 80);
  box->setSize({128, 128});
  a->iconBox = box;
  // Same place and size as IconBox, so the two boxes start exactly on top of each other over the
  // glow. Their 128 x 128 also matches the root of the welcomeIcon templates.
  eng::Node* move = place(root.createChild("CoinMoveBox"), 0, 80);
  move->setSize({128, 128});
  a->coinMoveBoX = move;
  a->valueText = label(&root, "ValueText", "x0", 44, {0, -100}, {400, 64}, kGold);
  // The three buttons form two layouts. MoveBtn and AddBtn1 sit side by side, spanning x = -220 to
  // -20 and 20 to 220; AddBtn2 stands alone from -130 to 130 and would overlap both. Show either
  // the pair or the single one.
  a->moveBtn = place(button(&root, "MoveBtn", i18n::tr("welcome.more"), {200, 84}, "UI/Common/btn_orange",
                            eng::Color::rgb255(240, 150, 50), [a] { a->OnMoreBtnClick(); }),
                     -120, -220);
  a->addBtn1 = place(button(&root, "AddBtn1", i18n::tr("common.claim"), {200, 84}, "UI/Common/btn_green",
                            eng::Color::rgb255(60, 190, 110), [a] { a->OnBtnClick(); }),
                     120, -220);
  a->addBtn2 = place(button(&root, "AddBtn2", i18n::tr("common.claim"), {260, 88}, "UI/Common/btn_green",
                            eng::Color::rgb255(60, 190, 110), [a] { a->OnBtnClick(); }),
                     0, -220);
  // All three start hidden, so whoever opens the alert has to activate the ones it wants; until
  // then only the corner close button is there to press.
  for (eng::Node* b : {a->moveBtn, a->addBtn1, a->addBtn2}) b->setActive(false);
  cornerClose(root, "BtnClose", size, [a] { a->OnCloseClick(); });
}

/// The welcome reward's icon: a picture at its native size over a soft disk.
eng::TreeBuilder welcomeIcon(const char* sprite) {
  // The lambda copies the pointer, not the text, so the sprite name must live as long as the
  // template. The string literals passed by registerAlerts do.
  return [sprite](eng::Node& root) {
    root.setSize({128, 128});
    auto* disk = spriteImage(&root, "UI/Common/disk_white", {1, 1, 1, 0.15f});
    disk->setColor(eng::Color(1, 1, 1, 0.12f));
    disk->raycastTarget = false;
    eng::Node* icon = root.createChild("Icon");
    auto* img = spriteImage(icon, sprite, kGold);
    img->raycastTarget = false;
    // The icon node gets no explicit size, so this must come after the sprite has been given to
    // the image.
    img->setNativeSize();
  };
}

}  // namespace

// Only stores builders under their ids; the node trees are made when a template is instantiated.
// The four welcome icons share one builder and differ just in the sprite name.
void registerAlerts() {
  auto& w = eng::World::get();
  w.registerTemplate(AlertID::REWARD_COIN_ALERT, buildRewardCoinAlert);
  w.registerTemplate(AlertID::REWARD_S_ALERT, buildRewardsAlert);
  w.registerTemplate(AlertID::WELCOME_REWARD_ALERT, buildWelcomeRewardAlert);
  w.registerTemplate(AchievePanel::kRowTemplate, buildAchieveItem);
  w.registerTemplate(PanelID::ACHIEVE, buildAchievePanel);
  w.registerTemplate(ItemID::icon101Preafab, welcomeIcon("UI/Common/common_zs_big"));
  w.registerTemplate(ItemID::icon102Preafab, welcomeIcon("UI/Game/dj_1"));
  w.registerTemplate(ItemID::icon103Preafab, welcomeIcon("UI/Game/dj_5"));
  w.registerTemplate(ItemID::icon104Preafab, welcomeIcon("UI/Shop/shop_coin_3"));
}

}  // namespace content
