#pragma once
// The lobby and the level map on a headless world: plain scene roots, a private streaming-assets
// folder with the level files a test asks for, the analytics file read back.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "data/game_data.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_scene_manager.h"
#include "platform/platform_fixture.h"
#include "platform/sdk_send_event_manager.h"
#include "screens/level_panel.h"
#include "screens/level_scene_module.h"
#include "screens/start_scene.h"

class LobbyTest : public PlatformTest {
 protected:
  /// An analytics record: its id and its value.
  using Rec = std::vector<std::string>;
  struct SceneRoot : gdk_base_scene {};

  void SetUp() override {
    PlatformTest::SetUp();
    using M = gdk_module_manger;
    M::setModuleTable({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<LevelSceneModule>(),
                       M::factory<LevelPanelModule>(), M::factory<StartSceneModule>()});
    eng::Tween::install();
    PlatformHooks::selectIndex = [] { return GameData::selectIndex(); };

    streaming_ = std::filesystem::temp_directory_path() / ("bv-lobby-" + std::to_string(::getpid()));
    std::filesystem::remove_all(streaming_);
    std::filesystem::create_directories(streaming_ / "Level");
    oldStreaming_ = eng::Resources::streamingDirs();
    eng::Resources::setStreamingDirs({streaming_.string()});

    auto& w = eng::World::get();
    // Build order as in the game: the start-up scene is index 0.
    for (const std::string* name : {&SceneID::LOGO, &SceneID::START, &SceneID::PLAY, &SceneID::SELECT}) {
      w.registerScene(*name, [name](eng::Node& root) {
        root.createChild(*name)->addComponent<SceneRoot>();
        root.createChild("Canvas")->setSize({720, 1280});
      });
    }
    w.registerTemplate(MessageID::TextMessage,
                       [](eng::Node& root) { root.createChild("Bg")->createChild("Text")->addComponent<eng::Text>(); });
    w.startUp();
    gdk_scene_manager::loadScene(SceneID::START);
    frames(1);
  }
  void TearDown() override {
    PlatformTest::TearDown();
    eng::Resources::setStreamingDirs(oldStreaming_);
    std::filesystem::remove_all(streaming_);
  }

  /// Level files 1..n (and any others asked for) in the private folder.
  void shipLevels(int n, std::set<int> more = {}) {
    for (int i = 1; i <= n; ++i) more.insert(i);
    for (int i : more) std::ofstream(streaming_ / "Level" / ("Level_" + std::to_string(i) + "_cfg.json")) << "{}";
  }
  std::string sceneName() { return eng::World::get().currentSceneName(); }
  /// The ids and values of the analytics records written so far, oldest first.
  std::vector<Rec> records() {
    std::vector<Rec> out;
    for (const auto& r : analyticsRecords()) out.push_back({r[0], r[5]});
    return out;
  }
  /// The views on the panel layer now, by the name of their root.
  std::vector<std::string> panels() {
    std::vector<std::string> out;
    if (eng::Node* layer = gdk_panelLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (c->name().find("[mask]") == std::string::npos && !c->destroyed()) out.push_back(c->name());
    return out;
  }
  /// The texts of the floating messages now on screen.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    if (eng::Node* layer = gdk_messageLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (eng::Node* bg = c->findChildDirect("Bg"))
          if (eng::Node* t = bg->findChildDirect("Text")) out.push_back(t->getComponent<eng::Text>()->text());
    return out;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.find("is not in this build yet") != std::string::npos) out.push_back(l);
    return out;
  }

  std::filesystem::path streaming_;
  std::vector<std::string> oldStreaming_;
};
