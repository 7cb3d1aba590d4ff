// "GameScene": background, walls, the board, the launcher with its floor and preview, the
// touch area and the HUD switchboard; and the level start panel "Prefabs/Panels/YuLan".
//
// Layout (world units, y up): the board node stands at y = 150, so its row 0 is at -170 and
// row 10 at 470; the top edge is the top of row 10 (502); the floor line, where the balls
// come back and the muzzle sits, is at y = -390. The bottom 110 units stay clear of play
// buttons: a banner advert may cover them.
#include "screens/game_scene.h"

#include "content.h"
#include "content_gameplay.h"
#include "engine/image.h"
#include "engine/physics.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/template_kit.h"
#include "framework/text_table.h"
#include "game_hud.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_shape.h"
#include "gameplay/muzzle.h"
#include "screens/endless_play.h"
#include "screens/hud/level_box.h"
#include "screens/hud/quick_panel.h"
#include "screens/yulan_panel.h"
#include "tutorials/play_tutorial.h"
#include "widgets.h"

namespace content {
namespace {

constexpr float kBoardY = 150;
constexpr float kTopEdge = kBoardY + 352;
constexpr float kFloorY = -390;

using kit::child;

eng::Image* picture(eng::Node* n, const std::string& sprite, eng::Color fallback) {
  return kit::stillImage(n, sprite, fallback);
}

void wall(eng::Node* parent, const char* name, eng::Vec2 at, eng::Vec2 size) {
  eng::Node* n = child(parent, name, at, size);
  n->setTag("Wall");
  auto* c = n->addComponent<eng::BoxCollider>(size);
  c->setMaterial(eng::PhysicsMaterial::bouncy());
}

// The walls, the faint frame of the play area and the danger band just above the floor.
void buildPlayArea(eng::Node* game) {
  wall(game, "WallLeft", {-410, 0}, {100, 2400});
  wall(game, "WallRight", {410, 0}, {100, 2400});
  wall(game, "WallTop", {0, kTopEdge + 50}, {1000, 100});

  eng::Node* area = child(game, "PlayArea", {0, (kTopEdge + kFloorY) / 2}, {716, kTopEdge - kFloorY});
  picture(area, "", {1, 1, 1, 0.04f});
  eng::Node* dangerLine = child(game, "DangerLine", {0, kBoardY - 384 + 32}, {720, 24});
  picture(dangerLine, "UI/Game/danger_line", {1, 0.3f, 0.3f, 0.25f})->setAlpha(0.5f);
}

/// What the muzzle and the HUD are wired to.
struct Launcher {
  eng::Node* board = nullptr;
  LineManager* lines = nullptr;
  eng::Node* temp = nullptr;
};

// The aiming dots, the board, the floor the balls come back to with the ball count on it, and
// the launcher.
Launcher buildBoardAndLauncher(eng::Node* game) {
  // The aiming dots stand under the bricks: a brick in the way hides them, as a wall would.
  eng::Node* aim = child(game, "AimBox", {0, kFloorY}, {720, 10});
  eng::Node* lines = child(aim, "LineManager", {0, 0}, {720, 10});

  eng::Node* board = child(game, "EnemyBox", {0, kBoardY}, {704, 704});
  board->addComponent<EnemyBox>();

  eng::Node* floorLine = child(game, "FloorLine", {0, kFloorY - 5}, {720, 10});
  picture(floorLine, "UI/Game/floor_line", {1, 1, 1, 0.35f});
  eng::Node* floor = child(game, "BallFindWay", {0, kFloorY}, {720, 10});
  auto* floorCol = floor->addComponent<eng::BoxCollider>(eng::Vec2{720, 60});
  floorCol->setOffset({0, -30});
  floorCol->setTrigger(true);
  floor->addComponent<BallFindWay>();

  eng::Node* numBox = child(game, "BallNumBox", {0, kFloorY}, {120, 30});
  // The launch pad under the muzzle ball; the label and the pad follow the muzzle.
  eng::Node* pad = child(numBox, "Pad", {0, 0}, {48, 48});
  picture(pad, "UI/Game/muzzle", {1, 1, 1, 0});
  eng::Node* numText = child(numBox, "Text", {0, -34}, {120, 30});
  auto* label = numText->addComponent<eng::Text>("", 22);
  label->style().bold = true;
  label->style().outline = 2;
  label->style().outlineColor = {0, 0, 0, 0.5f};
  numBox->addComponent<BallNumBox>()->label = label;

  eng::Node* launcher = child(game, "BallBox", {0, kFloorY}, {720, 10});
  auto* lm = lines->addComponent<LineManager>();
  lm->toppos = child(lines, "toppos", {0, kTopEdge - kFloorY - 9}, {1, 1});
  lm->bottompos = child(lines, "bottompos", {0, 18}, {1, 1});
  for (int i = 0; i < BallMove::kSkins; ++i) lm->ballsSp.push_back("UI/Ball/ball_" + std::to_string(i));
  auto* bb = launcher->addComponent<BallBox>();
  bb->balls = child(launcher, "balls", {0, 0}, {720, 10});
  eng::Node* temp = child(launcher, "tempGO", {0, 0}, {1, 1});
  return {board, lm, temp};
}

// The HUD's play buttons: the recall button, the danger frame and the speed-up chevrons.
void buildPlayButtons(eng::Node* hud, GameCtolBox* ctl) {
  // The recall button stands in the band under the ball count, where the menu was.
  eng::Node* down = child(hud, "DownBox", {300, -486}, {84, 84});
  auto* downImg = picture(down, "UI/Common/btn_round_blue", eng::Color::rgb255(58, 134, 255));
  downImg->raycastTarget = true;
  auto* btn = down->addComponent<eng::Button>();
  btn->targetGraphic = downImg;
  eng::Node* icon = child(down, "Icon", {0, 0}, {56, 56});
  picture(icon, "UI/Common/icon_recall", {1, 1, 1, 1});
  auto* db = down->addComponent<DownBox>();
  db->downBtn = down;
  btn->onClick.add([db] { db->OnDownClick(); });
  ctl->downBox = down;
  eng::Node* danger = hud->createChild("DangerBox");
  danger->stretchToParent();
  picture(danger, "UI/Game/danger_frame", {1, 0, 0, 0.12f});
  ctl->dangerBgBox = danger;
  eng::Node* quick = child(hud, "QuickPanel", {-300, -486}, {96, 64});
  picture(quick, "UI/Game/quick", {1, 1, 1, 0.25f});
  eng::Node* rower = child(quick, "rower", {0, 0}, {96, 64});
  picture(rower, "UI/Game/quick", {1, 0.8f, 0.2f, 1});
  quick->addComponent<QuickPanel>()->rower = rower;
  ctl->qucikBox = quick;
}

void buildGameScene(eng::Node& top) {
  // The scene's one top-level node carries the scene root component.
  eng::Node& root = *top.createChild("GameScene");
  root.stretchToParent();
  root.addComponent<GameScene>();
  eng::Node* bg = root.createChild("GameBgBox");
  bg->stretchToParent();
  auto* bgImg = bg->addComponent<eng::Image>();
  bgImg->raycastTarget = false;
  bg->addComponent<GameBgBox>()->bg = bgImg;

  eng::Node* game = root.createChild("Game");
  buildPlayArea(game);
  const Launcher launcher = buildBoardAndLauncher(game);

  eng::Node* touch = child(&root, "SelectPoint", {0, (kTopEdge + kFloorY) / 2 + 40}, {720, kTopEdge - kFloorY + 80});
  touch->addComponent<eng::Image>()->setColor({0, 0, 0, 0});
  touch->addComponent<SelectPoint>();
  touch->addComponent<SelectPointBox>();
  eng::Node* muzzle = root.createChild("MuzzuleBox");
  auto* mb = muzzle->addComponent<MuzzuleBox>();
  mb->lineMgr = launcher.lines;
  mb->tempGO = launcher.temp;

  eng::Node* hud = root.createChild("GameCtolBox");
  hud->stretchToParent();
  auto* ctl = hud->addComponent<GameCtolBox>();
  ctl->enmeyBox = launcher.board;
  buildPlayButtons(hud, ctl);

  buildScoreHud(*hud, *game, kFloorY);

  buildGameHud(*hud, *ctl);

  // The tutorial's driver: it points at the recall button, the speed-up chevrons and the tools.
  auto* tutorial = hud->createChild("Tutorial")->addComponent<PlayTutorial>();
  tutorial->recallButton = ctl->downBox;
  tutorial->speedUp = ctl->qucikBox;
  tutorial->menu = ctl->menuBox;

  // Endless and daily play: idle in a level.
  auto* endlessBox = root.addComponent<EndlessBox>();
  if (eng::Node* levelLabel = hud->findDeep("LevelBox"))
    if (auto* lb = levelLabel->getComponent<LevelBox>()) endlessBox->label = lb->text;

  eng::Node* canvas = root.createChild("Canvas");
  canvas->stretchToParent();
}

void buildYuLan(eng::Node& root) {
  // A card over the dimmed play screen: the level's number on the ribbon, the miniature of
  // its cells, and the start button (with the video offer for three more balls beside it).
  const eng::Vec2 size{600, 1100};
  kit::panelCard(root, size, "");
  auto* p = root.addComponent<YuLanPanel>();
  p->text = root.findChildDirect("Title")->getComponent<eng::Text>();
  eng::Node* board = child(&root, "Board", {0, 62}, {440, 880});
  picture(board, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.3f))->raycastTarget = false;
  eng::Node* content = child(&root, "content", {0, -40}, {440, 880});
  p->content = content;
  eng::Node* start = kit::button(&root, "BtnStart", i18n::tr("start.go"), {260, 100}, "UI/Common/btn_green",
                                 eng::Color::rgb255(60, 190, 110), [p] { p->OnStartClick(); });
  start->setLocalPosition(-60, -470);
  // Three more balls for a video; hidden while its feature switch is off.
  p->btnAd = kit::button(&root, "btnAd", "+3", {160, 100}, "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50),
                         [p] { p->OnAdClick(); });
  p->btnAd->setLocalPosition(170, -470);
  kit::cornerClose(root, "BtnClose", size, [p] { p->onBack(); });
  for (int i = 0; i <= 10; ++i) p->type1.push_back("UI/Brick/tq_brick_" + std::to_string(i));
  for (int i = 0; i <= 5; ++i) p->type2.push_back("UI/Item/item_" + std::to_string(i));
}

}  // namespace

void registerGameScene() {
  auto& w = eng::World::get();
  setSceneBuilder(SceneID::PLAY, buildGameScene);
  w.registerTemplate(PanelID::YULAN, buildYuLan);
  registerGameHud();
  w.registerTemplate(YuLanPanel::kItemPath, [](eng::Node& root) {
    root.setSize({61, 61});
    auto* img = root.addComponent<gp::ShapeImage>(gp::Shape::RoundRect, 8);
    img->raycastTarget = false;
    root.addComponent<YuLanItem>()->img = img;
  });
}

}  // namespace content
