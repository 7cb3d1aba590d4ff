/*
 * Hands the world a builder for each of the game's templates and scenes. The register functions
 * run first and may leave scene builders in one shared map, keyed by scene name. The loop after
 * them looks up five scene ids in a fixed order and registers each, with a bare titled screen
 * where the map has no entry. A builder set after that loop has passed its name is therefore not
 * picked up.
 */
#include "content.h"

#include <map>

#include "content_gameplay.h"
#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_scene_manager.h"
#include "widgets.h"

namespace content {

namespace {
// The map is a local static, made on the first call, so it exists whenever a builder is first set.
std::map<std::string, eng::TreeBuilder>& builders() {
  static std::map<std::string, eng::TreeBuilder> b;
  return b;
}

// The root of a scene whose screen has not been built yet: it still gets its layers, and
// Escape goes back.
struct PlainScene : gdk_base_scene {
  void OnUpdate() override;
};
}  // namespace

// A second builder under the same name replaces the first.
void setSceneBuilder(const std::string& name, eng::TreeBuilder builder) { builders()[name] = std::move(builder); }

void registerAll() {
  auto& w = eng::World::get();
  registerModules();
  registerMessages();
  registerDaily();
  registerStore();
  registerLogoScene();
  registerStartScene();
  registerLevelScene();
  registerAlerts();
  registerBricks();
  registerItems();
  registerEffects();
  registerBalls();
  registerGameScene();
  registerEndPanels();
  registerEndless();
  registerReplays();
  registerShop();
  registerLevelMake();
  registerSettings();
  registerDebug();
  registerGuides();
  registerTutorial();

  for (const std::string* name :
       {&SceneID::LOGO, &SceneID::START, &SceneID::PLAY, &SceneID::SELECT, &SceneID::MakeLevel}) {
    auto it = builders().find(*name);
    // Every scene carries the music player: the first scene's music plays on through them all.
    if (it != builders().end()) {
      // The lambda holds its own copy of the builder, so later changes to the map do not reach a
      // registered scene.
      w.registerScene(*name, [build = it->second](eng::Node& root) {
        build(root);
        placeMusicPlayer(root);
      });
      continue;
    }
    std::string title = *name;
    w.registerScene(*name, [title](eng::Node& root) {
      placeMusicPlayer(root);
      // The background is created before the title so that the title draws over it.
      eng::Node* canvas = sceneSkeleton<PlainScene>(root, title);
      eng::Node* bg = canvas->createChild("Background");
      bg->stretchToParent();
      bg->addComponent<eng::Image>()->setColor(eng::Color::rgb255(22, 26, 46));
      eng::Node* label = canvas->createChild("Title");
      label->setSize({600, 100});
      label->addComponent<eng::Text>(title, 48);
    });
  }
}

}  // namespace content

#include "engine/input.h"
#include "framework/gdk_game_manager.h"

// The qualified name reaches PlainScene although it sits in the unnamed namespace, because that
// namespace's members are visible in content.
void content::PlainScene::OnUpdate() {
  if (eng::Input::backPressed()) gdk_game_manager::blackScene();
}
