#pragma once
// Item cells: balls pass through them (their collider is a trigger) and the item acts.
//   code 0 CopyBall   one extra ball for the next turn, once
//   code 1 Fangshe    throws every flying ball upwards in a random direction
//   code 2 SheXianV   column laser: every entry hits the bricks of its column
//   code 3 SheXianH   row laser
//   code 4 (iron)     does nothing and never leaves
//   code 5 SheXianX   cross laser: row and column
// Lasers and the launcher leave the board at the turn start after their use. They do not
// listen to the turn start themselves: the board's turn start reads their TiggerBox flags
// first and then calls items::turnStart on them (see EnemyBox::setCanShoting).
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/physics.h"
#include "framework/gdk_behaviour.h"
#include "gameplay/bricks.h"
#include "gameplay/gp_events.h"

/// The "animator" of a laser line: one state, "tanqiu_zhixian", that plays once. The look
/// (a bright core that flares and fades) follows the normalised time.
class LineEffect : public eng::Component {
 public:
  /// The templates of a vertical and a horizontal laser line.
  static constexpr const char* kVerticalPath = "Prefabs/effect/zhixian_shu";
  static constexpr const char* kHorizontalPath = "Prefabs/effect/zhixian_heng";
  static constexpr const char* kState = "tanqiu_zhixian";
  /// Seconds of game time for one play of the state.
  float duration = 0.4f;
  /// The beam's picture, faded and pulsed by the play; may be null.
  eng::Image* beam = nullptr;
  /// A vertical line flares in width, a horizontal one in height.
  bool vertical = true;

  /// Plays `state` from the start.
  void Play(const std::string& state);
  /// The state playing (empty before the first play).
  const std::string& currentState() const { return state_; }
  /// Time played over the state's length: above 1 once it has played through.
  float normalizedTime() const { return duration > 0 ? elapsed_ / duration : 2; }

  void onEnable() override { Play(kState); }
  void update() override;

 private:
  void applyLook();
  std::string state_;
  float elapsed_ = 0;
  eng::Vec2 baseSize_;
  bool haveBase_ = false;
};

/// Shared by the three lasers.
class SheXianBase : public gdk_base_UI, public eng::ContactListener {
 public:
  TiggerBox* trigger = nullptr;
  bool isRecive = false;
  /// Idle line effects for reuse: vertical ones for SheXianV and SheXianX, horizontal for SheXianH.
  std::vector<eng::NodeRef> lineItems;

  void OnLoad() override;
  void OnUpdate() override;
  /// At layout: clears both flags and takes back every line.
  void OnRestart();
  /// Turn start, called by the board: a laser used in the last flight goes back to the pool.
  void OnShotStart();
  void onTriggerEnter(eng::Collider* other) override;

  /// 0 column, 1 row, 2 row and column (EnemyData::type).
  virtual int laserType() const = 0;
  /// Lines shown and not yet played through.
  size_t shownLines() const { return shown_.size(); }

 protected:
  void showLine(bool vertical, std::vector<eng::NodeRef>& idle);
  /// The board's node that holds the beams, under every cell.
  eng::Node* beamLayer();
  std::vector<eng::NodeRef>& idleFor(bool vertical);

 private:
  struct Shown {
    eng::NodeRef node;
    bool vertical;
  };
  void findTrigger();
  std::vector<Shown> shown_;
};

class SheXianV : public SheXianBase {
 public:
  int laserType() const override { return 0; }
};

class SheXianH : public SheXianBase {
 public:
  int laserType() const override { return 1; }
};

class SheXianX : public SheXianBase {
 public:
  /// Idle horizontal lines (lineItems holds the vertical ones).
  std::vector<eng::NodeRef> lineHItems;
  int laserType() const override { return 2; }
};

/// The launcher item.
class Fangshe : public gdk_base_UI, public eng::ContactListener {
 public:
  TiggerBox* trigger = nullptr;
  bool isRecive = false;

  void OnLoad() override;
  /// At layout: clears both flags.
  void OnRestart();
  /// Turn start, called by the board: a launcher used in the last flight is destroyed.
  void OnShoot();
  void onTriggerEnter(eng::Collider* other) override;

  /// The velocity for direction k (0 up, 1 up-right, 2 up-left): 1000 x (0, 1), (1, 1) or
  /// (-1, 1), not normalised.
  /// The direction is drawn from the game's random source (engine/random.h), each with equal chance.
  static eng::Vec2 throwVelocity(int k);
};

/// The extra-ball item: the first ball to enter it earns one ball for the next turn.
class CopyBall : public gdk_base_UI, public eng::ContactListener {
 public:
  /// Game seconds between the entry and the ball being credited.
  static constexpr float kDelay = 1.1f;
  /// Board y the used item drops to, below row 0 and out of the balls' way.
  static constexpr float kDropY = -430;

  TiggerBox* trigger = nullptr;
  bool isRecive = false;

  bool GetTrigger() const { return trigger && trigger->isTrigger; }
  void onEnable() override;
  void onTriggerEnter(eng::Collider* other) override;
};

namespace items {
/// Adds the item component of `code` (and its TiggerBox and EnemyArray) to an item cell's
/// root; code 4 and unknown codes get only the TiggerBox and labels.
void addComponents(eng::Node& root, int code);
/// The board's set-up of a freshly laid out item cell: the launcher and the lasers restart.
void restart(eng::Node& cell);
/// The board's turn start, after it has read the cells' flags: a launcher or laser used in the
/// last flight leaves.
void turnStart(eng::Node& cell);
}  // namespace items
