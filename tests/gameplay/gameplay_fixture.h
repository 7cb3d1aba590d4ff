#pragma once
// A fresh world with the gameplay's modules, an empty event table, the pool, tweens and
// physics; cell and effect templates that carry the gameplay components (no art); level
// files written into a private streaming-assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_coroutine.h"
#include "gameplay/bricks.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "support/engine_fixture.h"

/// Records the events it listens to, in order, with their int argument when they have one.
class EventLog {
 public:
  void listen(const std::string& name) {
    subs_.on(name, [this, name] { names.push_back(name); });
  }
  void listenInt(const std::string& name) {
    subs_.on<int>(name, [this, name](int v) { names.push_back(name + ":" + std::to_string(v)); });
  }
  int count(const std::string& name) const {
    int n = 0;
    for (auto& s : names) n += s == name;
    return n;
  }
  std::vector<std::string> names;

 private:
  gp::Listeners subs_;
};

class GameplayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gp::resetEventsForTests();
    gdk_module_manger::resetForTests(gp::gameplayModules());
    EnemyPool::GetInstance().clear();
    gdk_coroutine::resetForTests();
    eng::Tween::install();
    eng::Physics::install();
    streaming_ =
        std::filesystem::temp_directory_path() / ("bv-levels-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(streaming_ / "Level");
    savedDirs_ = eng::Resources::streamingDirs();
    eng::Resources::setStreamingDirs({streaming_.string()});
    registerCellTemplates();
  }
  void TearDown() override {
    eng::Resources::setStreamingDirs(savedDirs_);
    std::error_code ec;
    std::filesystem::remove_all(streaming_, ec);
    EngineTest::TearDown();
    EnemyPool::GetInstance().clear();
    gp::resetEventsForTests();
  }

  /// Writes Level_<n>_cfg.json.
  void writeLevel(int n, const std::string& json) {
    std::ofstream(streaming_ / "Level" / ("Level_" + std::to_string(n) + "_cfg.json")) << json;
  }
  /// A level file from cells {ID, type, typeID, num[, bOpen]}.
  struct Cell {
    int id, type, typeID, num;
    bool open = true;
  };
  void writeCells(int n, const std::vector<Cell>& cells) {
    std::string s = R"({"Level":")" + std::to_string(n) + R"(","Star":[10,20,30],"Stage":[)";
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      if (i) s += ",";
      s += "{\"ID\":" + std::to_string(c.id) + ",\"type\":" + std::to_string(c.type) +
           ",\"typeID\":" + std::to_string(c.typeID) + ",\"num\":" + std::to_string(c.num) +
           ",\"bOpen\":" + (c.open ? "true" : "false") + "}";
    }
    writeLevel(n, s + "]}");
  }

  /// A board node with an EnemyBox in the scene.
  EnemyBox* makeBoard() {
    eng::Node* n = scene().createChild("EnemyBox");
    return n->addComponent<EnemyBox>();
  }

  static void registerCellTemplates() {
    auto& w = eng::World::get();
    auto brick = [](bool lock, bool bomb) {
      return [lock, bomb](eng::Node& root) {
        root.setTag("Enemy");
        auto* im = root.addComponent<itemMake>();
        im->text = root.createChild("Num")->addComponent<eng::Text>();
        root.addComponent<EnemyArray>();
        if (lock) root.addComponent<LockLock>();
        if (bomb) root.addComponent<Bomb>();
        root.addComponent<ZhangAiWu>();
      };
    };
    for (int t : {0, 1, 2, 3, 4, 6, 8})
      w.registerTemplate("Prefabs/Type1/type_1_" + std::to_string(t), brick(false, false));
    for (int t : {5, 7, 10}) w.registerTemplate("Prefabs/Type1/type_1_" + std::to_string(t), brick(true, false));
    w.registerTemplate("Prefabs/Type1/type_1_9", brick(false, true));
    for (int t = 0; t <= 5; ++t)
      w.registerTemplate("Prefabs/Type2/type_2_" + std::to_string(t), [](eng::Node& root) {
        root.addComponent<EnemyArray>();
        root.addComponent<TiggerBox>();
      });
    for (const char* fx : {"fangkuai", "sanjiao_suikuai01", "sanjiao_suikuai02", "sanjiao_suikuai03",
                           "sanjiao_suikuai04", "zhadanbaozha", "tanqiu_men02_zhang", "tanqiu_men02_he"})
      w.registerTemplate(std::string("Prefabs/effect/") + fx, [](eng::Node&) {});
    w.registerTemplate("Prefabs/effect/KaiheAnimator", [](eng::Node& root) {
      auto* k = root.addComponent<KaiheAnim>();
      k->leftItem = root.createChild("Left");
      k->rightItem = root.createChild("Right");
    });
  }

  std::filesystem::path streaming_;
  std::vector<std::string> savedDirs_;
};
