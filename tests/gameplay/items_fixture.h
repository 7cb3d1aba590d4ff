#pragma once
// The gameplay fixture with real item cells: the item templates carry their components and
// trigger colliders, the line and weakening effects exist, and balls can be made.
#include "gameplay/items.h"
#include "gameplay/score_box.h"
#include "gameplay/tools.h"
#include "gameplay_fixture.h"

class ItemsTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    for (auto* e : {&gp::ev::HIDE_PLAY_DANGER, &gp::ev::SHOW_PLAY_DANGER, &gp::ev::GAME_WIN, &gp::ev::GAME_OVER_DAOJU})
      boardEvents.listen(*e);
    auto& w = eng::World::get();
    for (int code = 0; code <= 5; ++code)
      w.registerTemplate("Prefabs/Type2/type_2_" + std::to_string(code), [code](eng::Node& root) {
        items::addComponents(root, code);
        if (code == 4)
          root.addComponent<eng::BoxCollider>(eng::Vec2{62, 62});
        else
          root.addComponent<eng::BoxCollider>(eng::Vec2{44, 44})->setTrigger(true);
      });
    for (bool vertical : {true, false})
      w.registerTemplate(std::string("Prefabs/effect/") + (vertical ? "zhixian_shu" : "zhixian_heng"),
                         [vertical](eng::Node& root) { root.addComponent<LineEffect>()->vertical = vertical; });
    w.registerTemplate("Prefabs/effect/dizhendaoju", [](eng::Node& root) {
      root.createChild("Ring")->addComponent<eng::Image>();
      root.addComponent<QuakeBurst>();
    });
  }

  /// Lays out level 1 from `cells` on a fresh board.
  EnemyBox* start(const std::vector<Cell>& cells, const std::string& stars = "[10,20,30]") {
    std::string s = R"({"Level":"1","Star":)" + stars + R"(,"Stage":[)";
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      s += std::string(i ? "," : "") + "{\"ID\":" + std::to_string(c.id) + ",\"type\":" + std::to_string(c.type) +
           ",\"typeID\":" + std::to_string(c.typeID) + ",\"num\":" + std::to_string(c.num) +
           ",\"bOpen\":" + (c.open ? "true" : "false") + "}";
    }
    writeLevel(1, s + "]}");
    if (!board) {
      board = makeBoard();
      frames(1);
    }
    board->onShowEvent(1);
    return board;
  }

  /// A flying ball at a world position with a velocity (units per second).
  eng::Node* ball(eng::Vec2 at, eng::Vec2 velocity, bool recalled = false) {
    eng::Node* n = scene().createChild("ball 1");
    n->setTag("Ball");
    n->setLocalPosition(at.x, at.y);
    auto* rb = n->addComponent<eng::RigidBody>();
    auto* c = n->addComponent<eng::CircleCollider>(9.0f);
    c->setTrigger(recalled);
    rb->setVelocity(velocity);
    return n;
  }

  template <class T>
  T* item(int r, int c) {
    eng::Node* n = board->enemys[r][c].lock().get();
    return n ? n->getComponent<T>() : nullptr;
  }
  int num(int r, int c) {
    eng::Node* n = board->enemys[r][c].lock().get();
    auto* im = n ? n->getComponent<itemMake>() : nullptr;
    return im ? im->num : -1;
  }
  void nextTurn() { gp::send(gp::ev::GAME_SHOOP_START); }

  EnemyBox* board = nullptr;
  /// What the board broadcast (danger, win, loss), in order.
  EventLog boardEvents;
};
