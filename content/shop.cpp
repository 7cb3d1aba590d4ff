// The coin shop "ShopPanel" and its list entry "ShopPanel/ShopPanelItem".
//
//   +--------------- 商店 (ribbon) -----------[x]+
//   |        [coin] 1234            (balance)     |
//   |  +- daily offer (ShopAdItem) ------------+  |
//   |  | [icon] 每日福利  +120   今日 0/5  [▶ 领取] |
//   |  +--------------------------------------+  |
//   |  list "Content": one ShopPanelItem a row   |
//   |  [back]                        [settings]  |
//   +--------------------------------------------+
//
// The video offers only show while the "shopad" switch is on; with it off the card holds the
// balance, a short note and its buttons.
#include "content.h"
#include "engine/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_ids.h"
#include "screens/shop_panel.h"
#include "widgets.h"

namespace content {
namespace {

const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);
const eng::Color kGreen = eng::Color::rgb255(60, 190, 110);
const eng::Color kInner = eng::Color(0, 0, 0, 0.3f);

/// The watch button of an offer: its label "MoneyText" (empty while a video can be watched,
/// "next day" after the fifth) and the video badge "adBtnBG" beside the word for claim.
eng::Node* watchButton(eng::Node* parent, eng::Vec2 at, std::function<void()> onClick) {
  eng::Node* b = button(parent, "btn", "", {170, 76}, "UI/Common/btn_green", kGreen, std::move(onClick));
  place(b, at.x, at.y);
  eng::Node* badge = b->createChild("adBtnBG");
  badge->setSize({170, 76});
  picture(badge, "Icon", "UI/Common/icon_video", {-42, 2}, {40, 40}, {1, 1, 1, 1});
  textLabel(badge, "Label", i18n::tr("common.claim"), 30, {22, 2}, {90, 60});
  textLabel(b, "MoneyText", "", 26, {0, 2}, {160, 60});
  return b;
}

void buildShopPanelItem(eng::Node& root) {
  root.setSize({580, 120});
  root.addComponent<eng::LayoutElement>()->preferredHeight = 120;
  auto* it = root.addComponent<ShopPanelItem>();
  eng::Node* bg = root.createChild("Bg");
  bg->stretchToParent();
  spriteImage(bg, "UI/Common/panel_inner", kInner)->raycastTarget = false;

  eng::Node* icon = place(root.createChild("iconImage"), -220, 0);
  icon->setSize({96, 96});
  it->iconImage = spriteImage(icon, "UI/Shop/shop_video", kGold);
  it->iconImage->raycastTarget = false;
  it->iconInfoIcon01 = picture(&root, "iconInfoIcon01", "UI/Common/common_zs", {-120, 0}, {40, 40}, kGold)->node();
  it->iconInfoIcon02 =
      picture(&root, "iconInfoIcon02", "UI/Common/icon_video", {-120, 0}, {40, 40}, {1, 1, 1, 1})->node();
  it->info = textLabel(&root, "info", "", 36, {-30, 0}, {140, 60}, kGold);
  it->info->style().align = eng::TextAlign::MiddleLeft;

  // The two tags on the icon's corners: "hot" for addType 1, the bonus percentage for addScale.
  it->addIcon01 = picture(&root, "addIcon01", "UI/Shop/tag_hot", {-262, 38}, {56, 56}, {0.9f, 0.2f, 0.2f, 1})->node();
  textLabel(it->addIcon01, "Text", i18n::tr("shop.hot"), 24, {0, 0}, {56, 56});
  it->addIcon02 = picture(&root, "addIcon02", "UI/Shop/tag_bonus", {60, 30}, {84, 40}, kGold)->node();
  textLabel(it->addIcon02, "Text", "", 22, {0, 0}, {84, 40}, eng::Color::rgb255(120, 50, 0));

  eng::Node* b = watchButton(&root, {190, 0}, [it] { it->onClick(); });
  it->btn = b->getComponent<eng::Button>();
  it->adBtnBG = b->findChildDirect("adBtnBG");
  it->MoneyText = b->findChildDirect("MoneyText")->getComponent<eng::Text>();
}

void buildShopPanel(eng::Node& root) {
  const eng::Vec2 size{640, 900};
  panelCard(root, size, i18n::tr("shop.title"));
  auto* p = root.addComponent<ShopPanel>();

  // The balance.
  eng::Node* chip = place(root.createChild("Balance"), 0, 320);
  chip->setSize({280, 76});
  spriteImage(chip, "UI/Common/pill", kInner)->raycastTarget = false;
  picture(chip, "Icon", "UI/Common/common_zs", {-100, 0}, {52, 52}, kGold);
  p->coinText = textLabel(chip, "coinText", "0", 38, {24, 0}, {190, 70}, kGold);

  p->emptyTip = textLabel(&root, "EmptyTip", i18n::tr("shop.tip"), 24, {0, -262}, {560, 70}, kSoft)->node();

  // The free coins of the day, in the daily offer's place while the video offers are off.
  eng::Node* free = place(root.createChild("ShopFreeItem"), 0, 150);
  free->setSize({580, 140});
  auto* fi = free->addComponent<ShopFreeItem>();
  p->freeItem = fi;
  eng::Node* fbg = free->createChild("Bg");
  fbg->stretchToParent();
  spriteImage(fbg, "UI/Common/panel_inner", eng::Color(1, 0.8f, 0.3f, 0.18f))->raycastTarget = false;
  picture(free, "Icon", "UI/Shop/shop_coin_2", {-220, 0}, {104, 104}, kGold);
  auto* freeTitle = textLabel(free, "Name", i18n::tr("shop.free"), 32, {-40, 28}, {200, 50});
  freeTitle->style().align = eng::TextAlign::MiddleLeft;
  fi->coinText = textLabel(free, "Coin", "", 30, {-40, -24}, {200, 46}, kGold);
  fi->coinText->style().align = eng::TextAlign::MiddleLeft;
  eng::Node* fb = button(free, "BtnFree", i18n::tr("common.claim"), {170, 76}, "UI/Common/btn_green", kGreen,
                         [fi] { fi->onClick(); });
  place(fb, 190, 0);
  fi->btn = fb->getComponent<eng::Button>();
  if (eng::Node* t = fb->findChildDirect("Text")) fi->btnText = t->getComponent<eng::Text>();

  // What coins buy, by the economy table (filled when the panel opens).
  p->usesText = textLabel(&root, "Uses", "", 28, {0, -70}, {560, 250});

  // The daily offer.
  eng::Node* daily = place(root.createChild("ShopAdItem"), 0, 150);
  daily->setSize({580, 140});
  auto* ad = daily->addComponent<ShopAdItem>();
  p->adItem = ad;
  eng::Node* dbg = daily->createChild("Bg");
  dbg->stretchToParent();
  spriteImage(dbg, "UI/Common/panel_inner", eng::Color(1, 0.8f, 0.3f, 0.18f))->raycastTarget = false;
  picture(daily, "Icon", "UI/Shop/shop_coin_2", {-220, 0}, {104, 104}, kGold);
  auto* title = textLabel(daily, "Name", i18n::tr("shop.daily"), 32, {-40, 28}, {200, 50});
  title->style().align = eng::TextAlign::MiddleLeft;
  ad->coinText = textLabel(daily, "Coin", "", 30, {-40, -24}, {200, 46}, kGold);
  ad->coinText->style().align = eng::TextAlign::MiddleLeft;
  ad->countText = textLabel(daily, "Count", "", 22, {190, 52}, {170, 30}, kSoft);
  eng::Node* db = watchButton(daily, {190, -12}, [ad] { ad->onClick(); });
  ad->btn = db->getComponent<eng::Button>();
  ad->adBtnBG = db->findChildDirect("adBtnBG");
  ad->MoneyText = db->findChildDirect("MoneyText")->getComponent<eng::Text>();

  // The list of video entries.
  eng::Node* list = place(root.createChild("Content"), 0, -80);
  list->setSize({580, 300});
  auto* group = list->addComponent<eng::VerticalLayoutGroup>();
  group->spacing = 14;
  group->childAlignment = eng::TextAlign::UpperCenter;
  p->content = list;

  eng::Node* back = button(&root, "BtnBack", i18n::tr("common.back"), {200, 80}, "UI/Common/btn_blue",
                           eng::Color::rgb255(58, 134, 255), [p] { p->onBackClick(); });
  place(back, -150, -370);
  eng::Node* setting = button(&root, "BtnSetting", i18n::tr("settings.title"), {200, 80}, "UI/Common/btn_orange",
                              eng::Color::rgb255(240, 150, 50), [p] { p->onSettingClick(); });
  place(setting, 150, -370);
  cornerClose(root, "BtnClose", size, [p] { p->onCloseClick(); });
}

}  // namespace

void registerShop() {
  auto& w = eng::World::get();
  w.registerTemplate(PanelID::DIAMONDSHOP, buildShopPanel);
  w.registerTemplate(ItemID::ShopPanelItem, buildShopPanelItem);
}

}  // namespace content
