// The level map: the back button and the totals at the top, a ribbon title, the list of all
// levels four to a row in an inset panel with its scrollbar, and the skin store and
// achievements buttons at the bottom. One entry is a glossy level node with its number, the
// rainbow marker above it and its three small stars (or the lock) below it.
#include "content.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "screens/endless_play.h"
#include "screens/level_panel.h"
#include "widgets.h"

namespace content {
namespace {

// Builds the level map scene and the template for one entry of its list. The scene builder creates
// LevelPanel first, then hands it the totals, the list content, the scroll bar and a hidden sample
// entry, while the buttons call back into it. The list is a clipped viewport over a content node
// that starts with no height, so filling and sizing it is left to the panel. Entries start in a
// neutral look, with marker and lock hidden, and LevelItem holds the pictures and nodes needed to
// change that.
void buildLevelItem(eng::Node& root) {
  root.setSize({LevelPanel::kCellWidth - 8, LevelPanel::kCellHeight - 8});
  auto* item = root.addComponent<LevelItem>();

  eng::Node* bg = root.createChild("Bg");
  bg->setSize({112, 112});
  bg->setLocalPosition(0, 14);
  // Index order matters in the list below: 0 is the grey button, 1 the current node, 2 the
  // unlocked node. Reordering it changes which picture an index selects.
  item->bg = spriteImage(bg, "UI/Map/node_unlocked", eng::Color::rgb255(70, 110, 220));
  item->bgsp = {eng::Resources::trySprite("UI/Common/btn_round_grey"), eng::Resources::trySprite("UI/Map/node_current"),
                eng::Resources::trySprite("UI/Map/node_unlocked")};

  eng::Node* num = bg->createChild("TextIndex");
  num->stretchToParent();
  num->setLocalPosition(0, 2);
  item->textIndex = outlinedText(num, "0", 40);

  eng::Node* marker = root.createChild("Caihong");
  marker->setSize({64, 40});
  marker->setLocalPosition(44, 62);
  spriteImage(marker, "UI/Map/caihong", eng::Color::rgb255(255, 120, 200))->raycastTarget = false;
  marker->setActive(false);
  item->caihong = marker;

  // Index 0 is the empty star and index 1 the full one, so an earned flag of 0 or 1 can serve as
  // the index.
  item->starssp = {eng::Resources::trySprite("UI/Common/star_empty_s"),
                   eng::Resources::trySprite("UI/Common/star_full_s")};
  // The middle star hangs 4 units lower for a slight arc. At 36 wide and 38 apart, the stars keep
  // a gap of 2.
  const float xs[3] = {-38, 0, 38}, ys[3] = {-60, -64, -60};
  for (int i = 0; i < 3; ++i) {
    eng::Node* s = root.createChild("Star" + std::to_string(i));
    s->setSize({36, 36});
    s->setLocalPosition(xs[i], ys[i]);
    auto* img = spriteImage(s, "UI/Common/star_empty_s", eng::Color::rgb255(255, 214, 92));
    img->raycastTarget = false;
    item->stars[static_cast<size_t>(i)] = img;
  }

  eng::Node* lock = root.createChild("Lock");
  lock->setSize({40, 40});
  // The lock occupies the same strip as the stars, so showing both at once would make them
  // overlap.
  lock->setLocalPosition(0, -62);
  spriteImage(lock, "UI/Map/lock", eng::Color::rgb255(150, 150, 170))->raycastTarget = false;
  lock->setActive(false);
  item->lockicon = lock;

  // Only the entry itself takes the tap.
  bg->getComponent<eng::Image>()->raycastTarget = false;
  // Fully transparent, yet it gives the entry a hit area over its whole rectangle, including the
  // space around the round node.
  root.addComponent<eng::Image>()->setColor({0, 0, 0, 0});
}

/// A chip with an icon and a number.
eng::Text* totalChip(eng::Node* parent, const char* name, const char* icon, float x, float y) {
  // Returns the number's text so that the panel can overwrite the initial "0".
  return outlinedText(iconChip(parent, name, icon, {x, y}), "0", 30);
}

// Lays out the scene from top to bottom. It instantiates the entry template while building, so
// that template must already be registered when the scene is opened.
void buildLevelScene(eng::Node& root) {
  eng::Node* canvas = sceneSkeleton<LevelScene>(root, "LevelScene");
  eng::Node* bgNode = canvas->createChild("Background");
  bgNode->stretchToParent();
  spriteImage(bgNode, kLobbyBackground, eng::Color::rgb255(24, 28, 52))->raycastTarget = false;

  eng::Node* panelNode = canvas->createChild("LevelPanel");
  panelNode->stretchToParent();
  auto* panel = panelNode->addComponent<LevelPanel>();

  panel->zuanshiText = totalChip(panelNode, "Coins", "UI/Common/common_zs", -50, 570);
  panel->starsText = totalChip(panelNode, "Stars", "UI/Common/star_full_s", 170, 570);

  eng::Node* back = button(panelNode, "BtnBack", "", {96, 96}, "UI/Common/btn_round_blue",
                           eng::Color::rgb255(58, 134, 255), [panel] { panel->OnBackClick(); });
  back->setLocalPosition(-292, 570);
  eng::Node* backIcon = back->createChild("Icon");
  backIcon->setSize({60, 60});
  spriteImage(backIcon, "UI/Common/icon_back", {1, 1, 1, 1})->raycastTarget = false;

  eng::Node* ribbon = panelNode->createChild("Ribbon");
  ribbon->setSize({200, 80});
  ribbon->setLocalPosition(0, 468);
  // Stretches the 200 x 80 ribbon to 400 x 92. The title is a sibling rather than a child, because
  // a child would inherit the uneven scale and its letters would be distorted.
  ribbon->setLocalScale(eng::Vec3{2.0f, 1.15f, 1});
  spriteImage(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 110))->raycastTarget = false;
  eng::Node* title = panelNode->createChild("Title");
  title->setSize({400, 80});
  title->setLocalPosition(0, 474);
  outlinedText(title, i18n::tr("level.map.title"), 40);

  // The list: an inset viewport that clips, the content anchored at its top.
  // The bottom strip stays free for the banner advert.
  const eng::Vec2 viewSize{676, 800};
  eng::Node* frame = panelNode->createChild("ListFrame");
  // Eight units larger than the viewport on each side, which leaves a visible rim around the
  // clipped list.
  frame->setSize({viewSize.x + 16, viewSize.y + 16});
  frame->setLocalPosition(0, 20);
  spriteImage(frame, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.35f))->raycastTarget = false;
  eng::Node* view = panelNode->createChild("ScrollView");
  view->setSize(viewSize);
  view->setLocalPosition(0, 20);
  // An invisible surface that lets a drag begin in the gaps between entries as well as on them.
  view->addComponent<eng::Image>()->setColor({0, 0, 0, 0});
  view->addComponent<eng::RectMask>();
  eng::Node* content = view->createChild("ScrollContent");
  // Anchor and pivot both sit at the top centre, so when the content gets taller it grows
  // downwards and the first row keeps its place.
  content->rect().anchorMin = content->rect().anchorMax = {0.5f, 1};
  content->rect().pivot = {0.5f, 1};
  // Shifted left to leave room for the scroll bar at the right edge.
  content->setLocalPosition(-10, 0);
  content->setSize({LevelPanel::kColumns * LevelPanel::kCellWidth, 0});
  auto* scroll = view->addComponent<eng::ScrollView>();
  scroll->content = content;
  scroll->horizontal = false;
  panel->scrollContent = content;

  // The template entry waits hidden beside the list.
  eng::NodePtr rowItem = eng::World::get().instantiate(LevelPanel::kItemTemplate);
  // Deactivated before it joins the tree, so the sample never shows up as a stray entry.
  rowItem->setActive(false);
  // The move gives the node to panelNode and leaves rowItem empty; the panel keeps only the plain
  // pointer that addChild returns.
  panel->rowItemBox = panelNode->addChild(std::move(rowItem));

  eng::Node* bar = view->createChild("Scrollbar");
  // Anchored along the full right edge, so the height in setSize is relative to the viewport: 800
  // - 24 = 776, leaving 12 free at each end.
  bar->rect().anchorMin = {1, 0};
  bar->rect().anchorMax = {1, 1};
  bar->setSize({16, -24});
  bar->setLocalPosition(-12, 0);
  spriteImage(bar, "UI/Common/scroll_track", eng::Color(1, 1, 1, 0.15f));
  eng::Node* area = bar->createChild("Area");
  area->stretchToParent();
  eng::Node* handle = area->createChild("Handle");
  // Stretches the handle across the track's width; its extent along the track is left to the
  // ScrollBar.
  handle->rect().anchorMin.x = 0;
  handle->rect().anchorMax.x = 1;
  handle->setSize({0, 0});
  spriteImage(handle, "UI/Common/scroll_handle", eng::Color(1, 1, 1, 0.6f))->raycastTarget = false;
  auto* sbar = bar->addComponent<eng::ScrollBar>();
  sbar->handleRect = handle;
  sbar->direction = eng::SlideDirection::BottomToTop;
  // Ties both directions together: scrolling moves the handle, and dragging the handle scrolls the
  // list.
  scroll->setVerticalScrollbar(sbar);
  panel->sbar = sbar;

  eng::Node* store = button(panelNode, "BtnStore", i18n::tr("lobby.skins"), {260, 88}, "UI/Common/btn_purple",
                            eng::Color::rgb255(150, 90, 230), [panel] { panel->OnStoreClick(); });
  store->setLocalPosition(-150, -462);
  eng::Node* achieve = button(panelNode, "BtnAchieve", i18n::tr("achieve.title"), {260, 88}, "UI/Common/btn_orange",
                              eng::Color::rgb255(240, 150, 50), [panel] { panel->OnAchieveClick(); });
  achieve->setLocalPosition(150, -462);

  // Endless play and the daily challenge from the map too.
  modeButtons(panelNode, {-150, -566}, {260, 76}, false, "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110));
}

}  // namespace

// Registers the entry template under the same constant that the scene builder and the panel use to
// look it up.
void registerLevelScene() {
  eng::World::get().registerTemplate(LevelPanel::kItemTemplate, buildLevelItem);
  setSceneBuilder(SceneID::SELECT, buildLevelScene);
}

}  // namespace content
