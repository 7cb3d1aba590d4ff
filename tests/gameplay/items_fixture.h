#pragma once
// The gameplay fixture for item cells (the game's own item, line and weakening templates come
// with it), with what the board broadcasts recorded and balls that can be made.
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
