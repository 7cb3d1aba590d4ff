#pragma once
// What the physics files share: unit conversions, the contact events and the physics
// system's state (the Box2D world, the body list, the waiting bodies, the ball stepper's
// bodies and grid). Private to the engine.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/physics.h"
#include "swept_shapes.h"

namespace eng {

constexpr float kToMeters = 1.0f / Physics::kUnitsPerMeter;
constexpr float kToUnits = Physics::kUnitsPerMeter;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 toB2(Vec2 v) { return {v.x * kToMeters, v.y * kToMeters}; }
inline Vec2 toUnits(b2Vec2 v) { return {v.x * kToUnits, v.y * kToUnits}; }

inline int clampLayer(int l) { return l < 0 || l > 31 ? 0 : l; }

inline Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

/// The system alive now: a collider that outlived its system must not scrub a dead one.
extern Physics* gLivePhysics;

enum class ContactKind : uint8_t {
  CollisionEnter,
  CollisionStay,
  CollisionExit,
  TriggerEnter,
  TriggerStay,
  TriggerExit
};

struct Physics::Impl : b2ContactListener, b2ContactFilter {
  /// One contact event for the pair (a, b); delivered to a, then to b.
  struct Event {
    ContactKind kind;
    Collider* a;
    Collider* b;
    Vec2 point, normal;  // normal from a towards b
    Vec2 relVel;         // b's velocity relative to a's
  };

  b2World world{b2Vec2(0, 0)};
  std::vector<RigidBody*> bodies;
  uint32_t matrix[32];
  int velocityIterations = 8, positionIterations = 3;
  std::vector<Event> pending, dispatching;
  std::vector<b2Contact*> begun;
  // Waiting bodies, and the contacts of bodies that stopped waiting since the last step:
  // Box2D begins them again in the next step, which is no news to the listeners.
  std::vector<RigidBody*> waiters;
  std::vector<RigidBody::WaitContact> resumed;
  std::vector<char> resumedSeen;
  RigidBody* parking = nullptr;  // a body leaving Box2D: its contacts end without exits
  // The ball stepper: the bodies it moves, the static colliders it meets and whether they
  // changed since the grid was built.
  std::vector<RigidBody*> swept;
  swept::Grid grid;
  bool staticsDirty = true;
  bool staticLayersDirty = false;  // a static body changed layer: the grid reads them again
  /// A gap past which a circle and a shape clearly do not touch: far above the rounding of
  /// Box2D's own test, far below any distance that matters (metres).
  static constexpr float kApart = 1e-3f;
  int sweptAbove = -1;
  int liveDynamic = 0;
  std::vector<RigidBody::WaitContact> scratchContacts;
  uint32_t movedLayers = 0;  // layers of bodies that game code moved since the last step
  // Node::changeCount() when every body last matched its node (none then needs looking at
  // until a node changes); kNever after a step moved a node that has children.
  static constexpr uint64_t kNever = ~uint64_t{0};
  uint64_t syncedAt = kNever;
  bool movedParents = false;
  bool stepping = false;
  bool unloading = false;
  bool dispatchingNow = false;

  Impl() {
    std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetAllowSleeping(true);
  }

  // Box2D's category bits are 16 wide and the layer matrix needs 32, so layers are matched
  // here instead (Box2D asks when two fixtures' boxes start to overlap and after Refilter).
  // Each fixture carries its body's layer in its filter's group index, so the test reads
  // nothing but the two fixtures Box2D already holds (balls ask it thousands of times a step).
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    return (matrix[fa->GetFilterData().groupIndex] >> fb->GetFilterData().groupIndex) & 1u;
  }

  // ---------------------------------------------- contact bookkeeping (physics_contacts.cpp)

  void record(b2Contact* c, bool begin);
  static void fillGeometry(b2Contact* c, Event& e);
  /// An enter or exit of a waiting body's contact.
  void recordWait(b2Fixture* mine, b2Fixture* other, bool begin);
  /// Whether two fixtures touch as Box2D decides it (an overlap for a trigger, a manifold
  /// with points for solids); for solids it fills the geometry, seen from `fa`.
  static bool touching(b2Fixture* fa, b2Fixture* fb, Event* e);
  /// Forgets a collider that goes away: events already collected name it no longer.
  void scrub(Collider* col);
  void deliver(size_t index, bool toA);
  void dispatch();
  template <class F>
  static void toListeners(Collider* self, ContactKind kind, const char* where, F&& call);
  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }

  // ---------------------------------------------------- waiting bodies (physics_waiting.cpp)

  /// Finds a waiting body's contacts again: exits for those that ended, enters for new ones.
  void refreshWait(RigidBody* rb);
  /// A fixture goes (or its body leaves the world): the waiting contacts that name it end.
  /// A waiting body's own fixture is in no other waiting body's contacts (they are both out of
  /// Box2D), so only its own list is looked at.
  void dropWaitContacts(b2Fixture* f);
  void dropFromWaiters(b2Fixture* f) { dropFrom(waiters, f); }
  void dropFrom(const std::vector<RigidBody*>& list, b2Fixture* f);
  void dropFromResumed(b2Fixture* f);
  void addWaiter(RigidBody* rb);
  void removeWaiter(RigidBody* rb);

  // -------------------------------------------------------- the ball stepper (ball_stepper.cpp)

  /// Whether a body is a ball the stepper can move (whatever the number of live bodies).
  bool sweepable(const RigidBody* rb) const;
  /// Whether a body that starts to fly now goes to the stepper.
  bool sweepsNow(const RigidBody* rb) const { return sweptAbove >= 0 && liveDynamic > sweptAbove && sweepable(rb); }

  void addSwept(RigidBody* rb);
  void removeSwept(RigidBody* rb);
  void rebuildGrid();
  static bool sameContact(const RigidBody::WaitContact& a, const RigidBody::WaitContact& b) {
    return a.mine == b.mine && a.other == b.other;
  }
  /// The start of a step for a ball: the contacts it has where it stands now, as Box2D's
  /// collide pass finds them (exits for those that ended, enters for new overlaps).
  void collideSwept(RigidBody* rb);
  /// A ball's flight over one step: straight lines between bounces off the solid static
  /// colliders, at most Box2D's eight sub-steps.
  void moveSwept(RigidBody* rb, float dt);
  /// Stays of the contacts a ball had before this step and still has, while it moves.
  void staysSwept(RigidBody* rb);
  void stepSwept(float dt, long step);
};

}  // namespace eng
