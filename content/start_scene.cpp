// The lobby: title, the current level and the "play" button.
#include "content.h"
#include "widgets.h"
#include "data/game_data.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "framework/gdk_ids.h"
#include "screens/start_scene.h"

namespace content {

void registerStartScene() {
  setSceneBuilder(SceneID::START, [](eng::Node& root) {
    eng::Node* canvas = sceneSkeleton<StartScene>(root, "StartScene");
    eng::Node* bg = canvas->createChild("Background");
    bg->stretchToParent();
    spriteImage(bg, "UI/d1", eng::Color::rgb255(24, 28, 52))->raycastTarget = false;

    eng::Node* title = canvas->createChild("Title");
    title->setSize({640, 140});
    title->setLocalPosition(0, 330);
    auto* t = title->addComponent<eng::Text>("弹球大作战", 80);
    t->style().bold = true;
    t->style().outline = 3;
    t->style().outlineColor = eng::Color::rgb255(40, 20, 90);

    eng::Node* level = canvas->createChild("LevelLabel");
    level->setSize({500, 60});
    level->setLocalPosition(0, 60);
    auto* lt = level->addComponent<eng::Text>("第 " + std::to_string(GameData::index()) + " 关", 40);
    lt->setColor(eng::Color::rgb255(180, 210, 255));

    eng::Node* play = button(canvas, "BtnPlay", "开始游戏", {360, 120}, "UI/Common/btn_green",
                             eng::Color::rgb255(60, 190, 110), [] { StartScene::playCurrentLevel(); });
    play->setLocalPosition(0, -120);
  });
}

}  // namespace content
