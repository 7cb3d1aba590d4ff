#pragma once
// A fresh world with the gameplay's modules, an empty event table, the pool, tweens and
// physics; the game's own cell and effect templates; level files written into a private
// streaming-assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content_gameplay.h"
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
#include "gameplay/module_table.h"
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
    gdk_module_manger::setModuleTable(gp::gameplayModules());
    eng::Tween::install();
    // Balls fly in the ball stepper, as in the game.
    eng::Physics::install().setSweptBallsAbove(0);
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

  /// The game's own brick, item and effect templates, so that a change to what the game
  /// builds shows here.
  static void registerCellTemplates() {
    content::registerBricks();
    content::registerItems();
    content::registerEffects();
  }

  std::filesystem::path streaming_;
  std::vector<std::string> savedDirs_;
};
