// The play screen's HUD around the board, and the props panel "Prefabs/Panels/PropLayer".
//
// Layout (world units, y up). Top band, above the board's top edge (502): the first row
// (y = 604) holds the store, props and light buttons on the left and the level start and
// pause buttons on the right, around the score; the second row (y = 540) the level label on
// the left and the coin and star totals on the right, beside the score bar. Bottom band,
// between the ball count under the floor line (down to -440) and the banner (from -530): the
// menu with the precise-aim button and the five tool buttons, or in its place the slider, or
// during a volley the recall button and the speed-up chevrons.
#include "game_hud.h"

#include "engine/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/world.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/text_table.h"
#include "gameplay/score_box.h"
#include "gameplay/tools.h"
#include "screens/game_scene.h"
#include "screens/game_scene_module.h"
#include "screens/hud/game_btn_box.h"
#include "screens/hud/level_box.h"
#include "screens/hud/menu_box.h"
#include "screens/hud/prop_panel.h"
#include "screens/hud/slider_box.h"
#include "screens/hud/top_box.h"
#include "screens/hud/video_confirm_panel.h"
#include "widgets.h"

namespace content {
namespace {

constexpr float kBandY = -486;
constexpr float kTopRow = 604;
constexpr float kSecondRow = 540;
const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);

eng::Node* at(eng::Node* n, float x, float y, eng::Vec2 size) {
  n->setLocalPosition(x, y);
  n->setSize(size);
  return n;
}

eng::Image* still(eng::Node* n, const std::string& sprite, eng::Color fallback) {
  auto* img = spriteImage(n, sprite, fallback);
  img->raycastTarget = false;
  return img;
}

eng::Text* text(eng::Node* parent, const char* name, const std::string& s, int size, eng::Vec2 pos, eng::Vec2 box,
                eng::Color color = {1, 1, 1, 1});

/// A label of the text table's words.
eng::Text* text(eng::Node* parent, const char* name, const i18n::Words& words, int size, eng::Vec2 pos, eng::Vec2 box,
                eng::Color color = {1, 1, 1, 1}) {
  eng::Text* t = text(parent, name, std::string(), size, pos, box, color);
  i18n::bind(t, words);
  return t;
}

eng::Text* text(eng::Node* parent, const char* name, const std::string& s, int size, eng::Vec2 pos, eng::Vec2 box,
                eng::Color color) {
  eng::Node* n = at(parent->createChild(name), pos.x, pos.y, box);
  auto* t = n->addComponent<eng::Text>(s, size);
  t->setColor(color);
  t->style().bold = true;
  t->style().outline = 2;
  t->style().outlineColor = eng::Color(0, 0, 0, 0.5f);
  t->style().shrinkToFit = true;
  return t;
}

/// A round button with a white icon.
eng::Button* roundButton(eng::Node* parent, const char* name, float x, float y, float size, const std::string& colour,
                         eng::Color fallback, const std::string& icon, std::function<void()> onClick) {
  eng::Node* n = button(parent, name, "", {size, size}, "UI/Common/btn_round_" + colour, fallback, std::move(onClick));
  n->setLocalPosition(x, y);
  auto* b = n->getComponent<eng::Button>();
  b->targetGraphic = n->getComponent<eng::Image>();
  still(at(n->createChild("Icon"), 0, 0, {size * 0.62f, size * 0.62f}), icon, {1, 1, 1, 1});
  return b;
}

/// A dark pill with an icon and a total that follows its event.
template <class Box>
void totalChip(eng::Node& hud, const char* name, const std::string& icon, float x) {
  eng::Node* chip = at(hud.createChild(name), x, kSecondRow, {94, 38});
  still(chip, "UI/Common/pill", eng::Color(0, 0, 0, 0.45f));
  still(at(chip->createChild("Icon"), -30, 0, {30, 30}), icon, kGold);
  auto* t = text(chip, "Text", "0", 22, {14, 0}, {62, 38});
  t->style().wrap = false;
  t->style().align = eng::TextAlign::MiddleCenter;
  chip->addComponent<Box>()->text = t;
}

/// The offer to watch a video for a tool: a dimmed screen with a card, hidden at start.
eng::Node* videoOffer(eng::Node& hud) {
  eng::Node* offer = hud.createChild("VideoConfirmPanel");
  offer->stretchToParent();
  spriteImage(offer, "UI/Common/white", {})->setColor(eng::Color(0, 0, 0, 0.6f));  // takes the taps behind it
  auto* v = offer->addComponent<VideoConfirmPanel>();
  eng::Node* card = at(offer->createChild("Card"), 0, 40, {560, 440});
  still(card, "UI/Common/panel", eng::Color::rgb255(34, 30, 72));
  eng::Node* ribbon = at(card->createChild("Ribbon"), 0, 214, {200, 80});
  ribbon->setLocalScale(eng::Vec3{2.0f, 1.2f, 1});
  still(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 110));
  text(card, "Title", i18n::tr("video.title"), 38, {0, 220}, {400, 70});
  still(at(card->createChild("Icon"), 0, 80, {120, 120}), "UI/Common/icon_video", {1, 1, 1, 1});
  text(card, "Tip", i18n::tr("video.tip"), 28, {0, -20}, {480, 90}, kSoft);
  eng::Node* no = button(card, "BtnNo", i18n::tr("common.cancel"), {200, 90}, "UI/Common/btn_grey",
                         eng::Color::rgb255(90, 96, 120), [v] { v->OnNoClick(); });
  no->setLocalPosition(-120, -140);
  eng::Node* yes = button(card, "BtnYes", i18n::tr("video.watch"), {200, 90}, "UI/Common/btn_green",
                          eng::Color::rgb255(60, 190, 110), [v] { v->OnYesClick(); });
  yes->setLocalPosition(120, -140);
  still(at(yes->createChild("Icon"), -62, 2, {44, 44}), "UI/Common/icon_video", {1, 1, 1, 1});
  captionBeside(yes, -40);
  offer->setActive(false);
  return offer;
}

/// One tool button: its icon, the stock in a pill, and the "buy" badge while the stock is empty.
eng::Button* toolButton(eng::Node* menu, int tool, float x, eng::Node* offer) {
  eng::Node* n = at(menu->createChild("Tool" + std::to_string(tool)), x, 0, {84, 84});
  auto* bg = spriteImage(n, "UI/Common/btn_round_grey", eng::Color::rgb255(70, 80, 120));
  auto* b = n->addComponent<eng::Button>();
  b->targetGraphic = bg;
  still(at(n->createChild("Icon"), 0, 2, {70, 70}), rewards::icon(tool), {1, 1, 1, 1});
  auto* box = n->addComponent<GameBtnBox>();
  box->btnIndex = tool;
  box->button = b;
  box->videoConfirmPanel = offer;
  // The stock shows three figures at most ("x999", "x1.2K"); the text keeps clear of the
  // pill's round ends and shrinks for a longer one.
  eng::Node* pill = at(n->createChild("Stock"), 22, -30, {60, 28});
  still(pill, "UI/Common/pill", eng::Color(0, 0, 0, 0.6f));
  box->tooltext = text(pill, "Text", "", 20, {0, 0}, {48, 28});
  box->tooltext->style().wrap = false;
  box->stockPill = pill;
  box->shexianGO = at(n->createChild("Badge"), 30, 30, {32, 32});
  still(box->shexianGO, "UI/Common/badge_plus", eng::Color::rgb255(60, 190, 110));
  // The price, on a pill across the button's foot, while the stock is empty.
  eng::Node* price = at(n->createChild("Price"), 0, -38, {84, 30});
  still(price, "UI/Common/pill", eng::Color(0, 0, 0, 0.7f));
  still(at(price->createChild("Icon"), -26, 0, {24, 24}), "UI/Common/common_zs", {1, 1, 1, 1});
  box->priceText = text(price, "Text", "", 20, {12, 0}, {56, 28});
  box->priceText->style().wrap = false;
  box->pricePill = price;
  price->setActive(false);
  b->onClick.add([box] { box->press(); });
  return b;
}

void menuBox(eng::Node& hud, eng::Node* menuNode, eng::Node* offer) {
  auto* menu = menuNode->addComponent<MenuBox>();
  roundButton(menuNode, "BtnSlider", -300, 0, 84, "blue", eng::Color::rgb255(58, 134, 255), "UI/Common/icon_aim",
              [menu] { menu->OnSliderClick(); });
  // Tools in the order of the props panel, between the precise-aim button on the left and
  // the place of the recall button on the right (x 300), which no tool may share: a recall
  // tapped as the volley ends would otherwise land on a tool.
  const int tools[] = {3, 4, 5, 6, 7};
  for (int i = 0; i < 5; ++i) {
    eng::Button* b = toolButton(menuNode, tools[i], -200 + 100.0f * float(i), offer);
    if (tools[i] == 6) menu->effectBtn = b;
    if (tools[i] == 7) menu->ironBtn = b;
  }
  (void)hud;
}

void sliderBox(eng::Node* box) {
  auto* sb = box->addComponent<SliderBox>();
  roundButton(box, "BtnBack", -300, 0, 84, "grey", eng::Color::rgb255(90, 96, 120), "UI/Common/icon_back",
              [sb] { sb->OnBackClick(); });
  // The slider ends short of the recall button's place (x 258 on): the volley it fires brings
  // that button up.
  eng::Node* slider = at(box->createChild("ShootSlider"), 0, 0, {480, 84});
  // The track is thinner than the slider's touch area, light on the dark band, and says what it
  // does; its ends are the flattest aims, left and right.
  eng::Node* track = at(slider->createChild("Track"), 0, 0, {480, 16});
  still(track, "UI/Common/white", {})->setColor(eng::Color(kSoft.r, kSoft.g, kSoft.b, 0.7f));
  for (float end : {-237.0f, 237.0f})
    still(at(track->createChild("End"), end, 0, {6, 36}), "UI/Common/white", {})->setColor(kGold);
  // The caption stands where the recall button comes during the volley.
  eng::Text* caption = text(box, "Caption", "", 22, {300, 0}, {100, 60}, kGold);
  caption->style().wrap = true;
  i18n::bind(caption, i18n::tr("hud.preciseAim"));
  eng::Node* area = at(slider->createChild("HandleArea"), 0, 0, {432, 84});
  eng::Node* handle = at(area->createChild("Handle"), 0, 0, {64, 64});
  still(handle, "UI/Game/slider_handle", kGold);
  auto* s = slider->addComponent<eng::Slider>();
  s->handleRect = handle;
  auto* hit = slider->addComponent<eng::Image>();  // the whole strip takes the pointer
  hit->setColor({0, 0, 0, 0});
  s->targetGraphic = nullptr;
  slider->addComponent<SliderPoint>();
  s->setValueWithoutNotify(0.5f);
  sb->shootSlider = s;
}

void topBar(eng::Node& hud) {
  eng::Node* top = hud.createChild("TopBox");
  top->stretchToParent();
  auto* tb = top->addComponent<TopBox>();
  roundButton(top, "BtnStore", -322, kTopRow, 64, "green", eng::Color::rgb255(60, 190, 110), "UI/Common/icon_skins",
              [tb] { tb->OnStoreClick(); });
  roundButton(top, "BtnProp", -250, kTopRow, 64, "orange", eng::Color::rgb255(240, 150, 50), "UI/Common/icon_gift",
              [tb] { tb->OnPropClick(); });
  roundButton(top, "BtnLight", -178, kTopRow, 64, "blue", eng::Color::rgb255(58, 134, 255), "UI/Common/icon_light",
              [tb] { tb->OnLightClick(); });
  roundButton(top, "BtnLevelStart", 246, kTopRow, 64, "red", eng::Color::rgb255(220, 70, 70), "UI/Common/icon_restart",
              [tb] { tb->OnLevelStartClick(); });
  roundButton(top, "BtnPause", 322, kTopRow, 72, "purple", eng::Color::rgb255(140, 90, 220), "UI/Common/icon_pause",
              [tb] { tb->OnPauseClick(); });

  eng::Node* level = at(hud.createChild("LevelBox"), -266, kSecondRow, {176, 40});
  still(level, "UI/Common/pill", eng::Color(0, 0, 0, 0.45f));
  auto* lb = level->addComponent<LevelBox>();
  lb->text = text(level, "Text", "", 24, {0, 0}, {170, 40}, kGold);
  lb->text->style().wrap = false;
  totalChip<DiamonBox>(hud, "CoinBox", "UI/Common/common_zs", 212);
  totalChip<StarBox>(hud, "StarBox", "UI/Common/star_full_s", 310);
}

void buildPropItem(eng::Node& root) {
  root.setSize({540, 128});
  root.addComponent<eng::LayoutElement>()->preferredHeight = 128;
  still(&root, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.3f));
  auto* item = root.addComponent<PropItem>();
  eng::Node* disk = at(root.createChild("IconBg"), -204, 0, {104, 104});
  still(disk, "UI/Common/btn_round_grey", eng::Color::rgb255(70, 80, 120));
  item->image = still(at(disk->createChild("Image"), 0, 0, {84, 84}), "", {1, 1, 1, 1});
  item->textName = text(&root, "Name", "", 34, {60, 30}, {400, 44}, kGold);
  item->textName->style().align = eng::TextAlign::MiddleLeft;
  item->textDes = text(&root, "Des", "", 24, {60, -22}, {400, 60}, kSoft);
  item->textDes->style().align = eng::TextAlign::MiddleLeft;
  // The price, at the name's right.
  eng::Node* price = at(root.createChild("Price"), 196, 30, {112, 38});
  still(price, "UI/Common/pill", eng::Color(0, 0, 0, 0.5f));
  still(at(price->createChild("Icon"), -34, 0, {28, 28}), "UI/Common/common_zs", {1, 1, 1, 1});
  item->priceText = text(price, "Text", "", 24, {14, 0}, {70, 34}, kGold);
  item->priceText->style().wrap = false;
}

void buildPropLayer(eng::Node& root) {
  const eng::Vec2 size{620, 880};
  root.setSize(size);
  root.addComponent<gdk_tweenStyle>()->showType = gdk_tweenStyle_type::CENTER;
  auto* p = root.addComponent<PropPanel>();
  eng::Node* bg = root.createChild("Bg");
  bg->stretchToParent();
  spriteImage(bg, "UI/Common/panel", eng::Color::rgb255(34, 30, 72));
  eng::Node* ribbon = at(root.createChild("Ribbon"), 0, size.y / 2 - 6, {200, 80});
  ribbon->setLocalScale(eng::Vec3{2.2f, 1.25f, 1});
  still(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 110));
  text(&root, "Title", i18n::tr("prop.title"), 40, {0, size.y / 2}, {400, 80});
  eng::Node* list = at(root.createChild("scrollContent"), 0, -20, {540, 720});
  auto* layout = list->addComponent<eng::VerticalLayoutGroup>();
  layout->spacing = 14;
  layout->childAlignment = eng::TextAlign::MiddleCenter;
  p->scrollContent = list;
  eng::NodePtr row = eng::World::get().instantiate(PropPanel::kRowPath);
  row->setName("rowItemBox");
  p->rowItemBox = root.addChild(row);
  for (int tool : {3, 4, 5, 6, 7}) p->sp.push_back(rewards::icon(tool));
  eng::Node* x = button(&root, "BtnClose", "", {72, 72}, "UI/Common/btn_close", eng::Color::rgb255(220, 60, 60),
                        [p] { p->OnCloseClick(); });
  x->setLocalPosition(size.x / 2 - 30, size.y / 2 - 30);
}

}  // namespace

void buildGameHud(eng::Node& hud, GameCtolBox& ctl) {
  topBar(hud);
  eng::Node* offer = nullptr;
  ctl.menuBox = at(hud.createChild("MenuBox"), 0, kBandY, {720, 96});
  ctl.sliderBox = at(hud.createChild("SliderBox"), 0, kBandY, {720, 96});
  sliderBox(ctl.sliderBox);
  // The offer goes last so that it draws over everything of the HUD; the menu refers to it.
  offer = videoOffer(hud);
  menuBox(hud, ctl.menuBox, offer);
}

void buildScoreHud(eng::Node& hud, eng::Node& game, float floorY) {
  // Score, bar and stars above the board.
  eng::Node* box = at(hud.createChild("ScoreBox"), 0, 560, {420, 100});
  auto* score = box->addComponent<ScoreBox>();
  eng::Node* label = at(box->createChild("Text"), 0, 18, {300, 50});
  score->text = label->addComponent<eng::Text>("0", 40);
  score->text->style().bold = true;
  score->text->style().outline = 2;
  score->text->style().outlineColor = {0, 0, 0, 0.5f};
  // The bar leaves room for the level label on its left and the totals on its right.
  eng::Node* bar = at(box->createChild("Bar"), 0, -24, {300, 14});
  still(bar, "UI/Common/bar_track", {1, 1, 1, 0.18f});
  eng::Node* handle = bar->createChild("Handle");
  handle->stretchToParent();
  still(handle, "UI/Common/bar_fill", eng::Color::rgb255(255, 209, 102));
  auto* sb = bar->addComponent<eng::ScrollBar>();
  sb->direction = eng::SlideDirection::LeftToRight;
  sb->handleRect = handle;
  sb->setSize(0);
  score->sbar = sb;
  const float marks[3] = {0.23f, 0.85f, 1.0f};
  for (int k = 0; k < 3; ++k) {
    const float x = -150 + 300 * marks[k];
    eng::Node* empty = at(box->createChild("StarSlot"), x, -24, {34, 34});
    still(empty, "UI/Common/star_empty_s", {1, 1, 1, 0.3f});
    eng::Node* lit = at(box->createChild("Star"), x, -24, {34, 34});
    still(lit, "UI/Common/star_full_s", eng::Color::rgb255(255, 209, 102));
    score->stars[k] = lit;
  }
  // The iron tool's blocks stand on the floor line.
  eng::Node* iron = at(game.createChild("BottomIronBox"), 0, floorY, {720, 64});
  iron->addComponent<BottomIronBox>();
}

void registerGameHud() {
  auto& w = eng::World::get();
  w.registerTemplate(PropPanel::kRowPath, buildPropItem);
  w.registerTemplate(PanelID::PROP, buildPropLayer);
}

}  // namespace content
