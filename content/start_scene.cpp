// The lobby: title, the current level and the "play" button.
#include "content.h"
#include "widgets.h"
#include "data/game_data.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "framework/gdk_ids.h"
#include "gameplay/level_data.h"
#include "gameplay/score_box.h"
#include "platform/first_in.h"
#include "screens/start_scene.h"

namespace content {

void registerStartScene() {
  setSceneBuilder(SceneID::START, [](eng::Node& root) {
    eng::Node* canvas = sceneSkeleton<StartScene>(root, "StartScene");
    root.createChild("FirstIn")->addComponent<FirstIn>();  // the store login, once a run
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

    eng::Node* levelLabel = canvas->createChild("LevelLabel");
    levelLabel->setSize({500, 60});
    levelLabel->setLocalPosition(0, 60);
    auto* lt = levelLabel->addComponent<eng::Text>("第 " + std::to_string(level::lastPlayableUpTo(GameData::index())) + " 关", 40);
    lt->setColor(eng::Color::rgb255(180, 210, 255));

    // The player's totals at the top: coins and stars, each with its icon.
    auto total = [&](const char* name, const char* icon, int value, float x) -> eng::Text* {
      eng::Node* chip = canvas->createChild(name);
      chip->setSize({200, 56});
      chip->setLocalPosition(x, 570);
      spriteImage(chip, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.35f))->raycastTarget = false;
      eng::Node* ic = chip->createChild("Icon");
      ic->setSize({44, 44});
      ic->setLocalPosition(-70, 0);
      spriteImage(ic, icon, eng::Color(1, 0.85f, 0.3f, 1))->raycastTarget = false;
      eng::Node* text = chip->createChild("Text");
      text->setSize({130, 56});
      text->setLocalPosition(25, 0);
      auto* t = text->addComponent<eng::Text>(std::to_string(value), 30);
      t->style().bold = true;
      t->style().wrap = false;
      return t;
    };
    // Both follow their totals while the lobby is open (a grant from the developer panel).
    eng::Text* coins = total("Coins", "UI/Common/common_zs", GameData::coin(), -170);
    coins->node()->parent()->addComponent<DiamonBox>()->text = coins;
    eng::Text* stars = total("Stars", "UI/Common/star_full_s", GameData::stars(), 170);
    stars->node()->parent()->addComponent<StarBox>()->text = stars;

    eng::Node* play = button(canvas, "BtnPlay", "开始游戏", {360, 120}, "UI/Common/btn_green",
                             eng::Color::rgb255(60, 190, 110), [] { StartScene::playCurrentLevel(); });
    play->setLocalPosition(0, -120);
  });
}

}  // namespace content
