// The sign-in calendar "DailyLayer" and its day entry.
//
//   +---------------- ribbon: Daily gift ----------------+
//   |    Sign in every day, a big gift on day 7         |
//   |   [Day 1]      [Day 2]      [Day 3]               |   six entries, 3 x 2, each a card
//   |   [Day 4]      [Day 5]      [Day 6]               |   with the icon, "x count" and a
//   |   [====== Day 7 big gift: icon icon icon ======]   |   check badge once signed
//   |               [ ▶ Watch to sign in ]               |
//   +---------------------------------------------------+
#include "content.h"
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "screens/daily_panel.h"
#include "widgets.h"

namespace content {
namespace {

const std::string kItemPath = "Prefabs/Items/Daily/DailyItem";
const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);

/// The card of a day entry or of the seventh-day box, `size` big: a day still to come shows
/// first, then the day on offer and a signed day.
void dayCard(DayCardLayer* day, eng::Node* parent, eng::Vec2 size, eng::Color fallback) {
  day->card = picture(parent, "Card", "UI/Sign/day_future", {0, 0}, size, fallback);
  day->cardFuture = "UI/Sign/day_future";
  day->cardToday = "UI/Sign/day_today";
  day->cardSigned = "UI/Sign/day_claimed";
}

/// A day entry, 170 x 200: "Day N" on top, the reward's icon, "x count", the check badge.
void buildDayItem(eng::Node& root) {
  root.setSize({170, 200});
  auto* item = root.addComponent<DailyItem>();
  dayCard(item, &root, {170, 200}, eng::Color::rgb255(60, 64, 120));
  item->dayText = label(&root, "DayText", i18n::tr("daily.day", {{"n", 1}}), 28, {0, 74}, {160, 40});
  item->image = picture(&root, "Icon", "UI/Common/common_zs", {0, 4}, {96, 96}, kGold);
  item->textIndex = label(&root, "Count", "x0", 30, {0, -68}, {160, 40}, kGold);
  item->qdImage = picture(&root, "Signed", "UI/Sign/check", {46, -30}, {64, 64}, eng::Color::rgb255(80, 200, 120));
  item->qdImage->node()->setActive(false);
}

/// The seventh-day box, 570 x 190: its title, three reward slots, its glow and check badge; its
/// card turns gold only while the seventh day is on offer, as a day entry's does.
DailySevenItem* buildSevenBox(eng::Node* parent) {
  eng::Node* box = place(parent->createChild("SevenItemBox"), 0, -212);
  box->setSize({570, 190});
  auto* seven = box->addComponent<DailySevenItem>();
  eng::Node* glow = place(box->createChild("Glow"), 0, 0);
  glow->setSize({640, 280});
  spriteImage(glow, "UI/Common/glow", eng::Color(1, 0.85f, 0.3f, 0.55f))->raycastTarget = false;
  seven->glow = glow;
  glow->setActive(false);
  dayCard(seven, box, {570, 190}, eng::Color::rgb255(120, 70, 160));
  label(box, "DayText", i18n::tr("daily.seventh"), 32, {0, 68}, {400, 44});
  for (int i = 0; i < 3; ++i) {
    const float x = -170.0f + 170.0f * static_cast<float>(i);
    seven->imageIcons.push_back(
        picture(box, ("Icon" + std::to_string(i)).c_str(), "UI/Common/common_zs", {x, -4}, {96, 96}, kGold));
    seven->iconText.push_back(label(box, ("Count" + std::to_string(i)).c_str(), "x0", 30, {x, -66}, {150, 40}, kGold));
  }
  seven->qdImage = picture(box, "Signed", "UI/Sign/check", {230, 50}, {72, 72}, eng::Color::rgb255(80, 200, 120));
  seven->qdImage->node()->setActive(false);
  return seven;
}

void buildDailyLayer(eng::Node& root) {
  // 900 high: the ribbon stays clear of the lobby's top bar and the card ends above the
  // labels of the lobby's buttons.
  const eng::Vec2 size{640, 900};
  panelCard(root, size, i18n::tr("signin.title"));
  label(&root, "Tip", i18n::tr("daily.tip"), 26, {0, 360}, {560, 44}, kSoft);

  auto* p = root.addComponent<DailyPanel>();
  p->itemPath = kItemPath;
  p->columns = 3;
  p->step = {190, 220};
  eng::Node* content = place(root.createChild("ScrollContent"), 0, 118);
  content->setSize({580, 420});
  p->scrollContent = content;
  eng::Node* proto = content->addChild(eng::World::get().instantiate(kItemPath));
  proto->setName("RowItemBox");
  place(proto, -190, 110);
  p->rowItemBox = proto;
  p->sevenItemBox = buildSevenBox(&root);

  eng::Node* sign = button(&root, "BtnSign", i18n::tr("daily.sign"), {340, 90}, "UI/Common/btn_green",
                           eng::Color::rgb255(60, 190, 110), [p] { p->OnSignClick(); });
  place(sign, 0, -370);
  captionBeside(sign, -92);
  eng::Node* icon = place(sign->createChild("Icon"), -120, 2);
  icon->setSize({56, 56});
  spriteImage(icon, "UI/Common/icon_video", {1, 1, 1, 1})->raycastTarget = false;
  p->signVideoIcon = icon;
  p->signButton = sign->getComponent<eng::Button>();
  if (eng::Node* t = sign->findChildDirect("Text")) p->signText = t->getComponent<eng::Text>();

  cornerClose(root, "BtnClose", size, [p] { p->OnCloseClick(); });
}

}  // namespace

void registerDaily() {
  auto& w = eng::World::get();
  w.registerTemplate(kItemPath, buildDayItem);
  w.registerTemplate(PanelID::DAYLY, buildDailyLayer);
}

}  // namespace content
