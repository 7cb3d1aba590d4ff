#pragma once
// 2D physics on Box2D: rigid bodies, circle and box colliders (solid or trigger), physics
// layers with a collision matrix, and contact callbacks delivered to the components of the
// nodes that touch.
//
// Units: positions and sizes are world units (the 720 x 1280 design units), velocities are
// units per second, forces are mass x units per second squared. Box2D works in metres; the
// adapter converts with Physics::kUnitsPerMeter (64 units = 1 m, one board cell).
//
// Ownership: a RigidBody owns its Box2D body, a Collider owns its fixture on the RigidBody of
// the same node. A Collider on a node without a RigidBody adds a static RigidBody to that
// node when it first becomes active (a wall, a brick); a RigidBody added later takes its
// place and its colliders. Destroying the component or its node destroys the Box2D objects;
// nothing of Box2D outlives its node, a scene unload or World::reset().
//
// Transforms: a body follows its node whenever game code moves the node (or an ancestor),
// and after each step the node of a dynamic or kinematic body is moved to the body's place.
// An inactive node's body is disabled (it neither moves nor touches anything) and is enabled
// again when the node becomes active.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/world.h"

class b2Body;
class b2Fixture;

namespace eng {

class Collider;
class Physics;

enum class BodyType { Static, Kinematic, Dynamic };

/// What a collision handler receives about one contact between two solid colliders.
struct Collision {
  /// The receiver's own collider.
  Collider* collider = nullptr;
  /// The collider touched; nullptr when it no longer exists (an exit after its node was
  /// destroyed, or an earlier handler of the step freed its node outright).
  Collider* other = nullptr;
  /// Contact point in world units (the middle of the contact points); zero in an exit.
  Vec2 point;
  /// Unit normal pointing from the receiver towards the other collider; zero in an exit.
  Vec2 normal;
  /// Velocity of the other body relative to the receiver's, units per second, taken when
  /// the contact was recorded (before the step resolved it, for an enter).
  Vec2 relativeVelocity;
  /// The other collider's node, or nullptr when it no longer exists.
  Node* otherNode() const;
};

/// Contact callbacks. A component that wants them derives from Component and from this
/// interface and overrides what it needs; every virtual is empty.
///
/// Calling rules:
/// - Contacts are collected while Box2D steps and delivered after the step, once per step,
///   to the enabled components of both nodes, each call through the error barrier. A handler
///   may therefore change velocities, switch a collider between solid and trigger, move,
///   deactivate or destroy nodes, and create bodies.
/// - Enter is delivered in the step the contact begins, Stay in every later step while the
///   colliders still touch, Exit in the step it ends. A contact between a trigger and any
///   other collider uses the trigger callbacks on both sides.
/// - Stays go only to listeners that override the stay callback (one that keeps the empty
///   default is left out after its first call), and not at all while neither body is awake:
///   a contact between resting bodies does not change, and Box2D does not look at it.
///   Moving a body (RigidBody::setPosition) or giving it a velocity wakes it.
/// - An event is not delivered to a node that is destroyed or inactive by the time its turn
///   comes, even when an earlier handler of the same step did it. A body that goes away
///   (destroyed, deactivated, collider switched off or changed between solid and trigger)
///   while touching gives the other side an Exit in the next step; a collider switched
///   between solid and trigger gets the Exit of the old kind and the Enter of the new one.
/// - Forbidden in a handler: calling Physics::step.
class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) { ignoresCollisionStay_ = true; }
  virtual void onCollisionExit(const Collision&) {}
  /// `other` is the collider overlapped; nullptr when it no longer exists (see Collision).
  virtual void onTriggerEnter(Collider* /*other*/) {}
  virtual void onTriggerStay(Collider* /*other*/) { ignoresTriggerStay_ = true; }
  virtual void onTriggerExit(Collider* /*other*/) {}

 private:
  friend class Physics;
  friend class Collider;
  // Set by the empty defaults: this listener never needs those stays again.
  bool ignoresCollisionStay_ = false;
  bool ignoresTriggerStay_ = false;
};

/// A rigid body on its node. Settings may be changed before and after the body exists.
/// Gravity is off unless Physics::setGravity gives some and the body's gravity scale is not 0.
class RigidBody : public Component {
 public:
  explicit RigidBody(BodyType type = BodyType::Dynamic) : type_(type) {}
  ~RigidBody() override;

  BodyType type() const { return type_; }
  void setType(BodyType t);

  /// Linear velocity in units per second.
  Vec2 velocity() const;
  /// Sets the velocity (units per second); with keepSpeed on, its length becomes the speed
  /// the body keeps across bounces.
  void setVelocity(Vec2 v);
  /// The body's world position (units): the node's while the body is disabled.
  Vec2 position() const;
  /// Moves node and body to a world position (units).
  void setPosition(Vec2 p);
  /// Adds a force for the next step, mass x units per second squared, at the centre of mass.
  void addForce(Vec2 f);
  /// Adds an impulse now, mass x units per second.
  void addImpulse(Vec2 j);
  /// Mass in kilograms of Box2D (density 1 per square metre by default).
  float mass() const;

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s);
  /// Continuous collision against moving bodies as well (fast balls). Dynamic bodies always
  /// have it against static ones.
  bool bullet() const { return bullet_; }
  void setBullet(bool on);
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool on);

  /// Keeps the body's speed at the last one set through setVelocity: after every step a
  /// moving body's velocity is rescaled to that speed. Box2D lets a bouncing ball gain speed
  /// at the seam between two neighbouring boxes; this cancels it.
  bool keepSpeed() const { return keepSpeed_; }
  void setKeepSpeed(bool on);
  /// The speed kept (units per second).
  float keptSpeed() const { return keptSpeed_; }

  /// A waiting dynamic body (a ball stacked at the muzzle) stands still outside Box2D: it is
  /// not stepped and takes no part in Box2D's pair search, so a thousand of them at one point
  /// cost nothing. It keeps its contacts with the colliders it overlaps, found when it starts
  /// waiting, when it is moved and when a body of a layer it touches is moved by game code;
  /// they are delivered like any other (an enter, no stays since it rests, an exit when they
  /// part or the other goes). A body that moves on its own does not meet it. A velocity, a
  /// force or an impulse other than zero ends the wait and wakes the body; its contacts then
  /// go on without a second enter.
  void setWaiting(bool on);
  bool waiting() const { return waiting_; }

  /// The Box2D body while the component is awake, else nullptr (engine and benchmarks).
  b2Body* box2dBody() const { return body_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Physics;
  friend class Collider;
  void createBody();
  void releaseBody();
  void attachColliders();
  void poke();
  /// Takes the body out of Box2D when it should wait and is not out yet.
  void applyWaiting();
  void stopWaiting();

  BodyType type_;
  Vec2 pendingVelocity_{};
  float gravityScale_ = 1;
  bool bullet_ = false;
  bool fixedRotation_ = false;
  bool keepSpeed_ = false;
  bool implicit_ = false;  // added by a collider that found no body on its node
  float keptSpeed_ = 0;
  b2Body* body_ = nullptr;
  Physics* physics_ = nullptr;
  uint32_t syncedVersion_ = 0;  // node transform version after we last wrote or read it
  int syncedLayer_ = -1;
  long pokedStep_ = -1;  // the step count when game code last moved or pushed the body
  bool waiting_ = false;
  bool waitDirty_ = false;  // its contacts are to be found again before the next step
  int waiterSlot_ = -1;     // index in the physics system's list of waiting bodies
  struct WaitContact {
    b2Fixture* mine;
    b2Fixture* other;
  };
  std::vector<WaitContact> waitContacts_;
  float writtenAngle_ = 0;
  int slot_ = -1;  // index in the physics system's body list
  // The ball stepper: a body it moves is out of Box2D like a waiting one and keeps its
  // contacts in waitContacts_; the first `sweptOld_` of them were there before this step.
  int sweptSlot_ = -1;
  size_t sweptOld_ = 0;
  Vec2 sweptForce_{};         // forces added since the last step
  float sweptRest_ = 0;       // seconds it has stood still
  bool liveDynamic_ = false;  // counted among the live dynamic bodies
  void setLiveDynamic(bool on);
  void leaveStepper();
};

/// Surface values of a collider.
struct PhysicsMaterial {
  float friction = 0.4f;
  /// 0 = no bounce, 1 = perfectly elastic.
  float restitution = 0;
  /// Impacts slower than this (units per second) do not bounce. Box2D's default is 1 m/s,
  /// which turns shallow bounces of a ball into slides; balls use 0.
  float restitutionThreshold = 64;
  /// Kilograms per square metre.
  float density = 1;

  /// No friction, full bounce at any speed: what a ball needs.
  static PhysicsMaterial bouncy() { return {0, 1, 0, 1}; }
};

/// Base of the colliders. Shape and material changes take effect at once (the fixture is
/// rebuilt); calling them from a contact handler is allowed.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  /// Switches between solid and trigger. The current contacts end (their exits come in the
  /// next step) and overlaps begin again under the new kind.
  void setTrigger(bool on);
  const PhysicsMaterial& material() const { return material_; }
  void setMaterial(const PhysicsMaterial& m);
  /// Shape centre relative to the node, in units.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);
  /// The RigidBody this collider is part of (on the same node), or nullptr before it wakes.
  RigidBody* attachedBody() const { return body_; }
  b2Fixture* box2dFixture() const { return fixture_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  Collider() = default;
  /// Rebuilds the fixture if there is one (after a shape change).
  void rebuild();
  /// The layer the physics system files this collider's body under.
  static int bodyLayer(const RigidBody& rb) { return rb.syncedLayer_; }

 private:
  friend class RigidBody;
  friend class Physics;
  virtual void addShape(RigidBody& rb) = 0;
  void createFixture(RigidBody& rb);
  void releaseFixture();

  /// The contact listeners among the components of this collider's node, in their order;
  /// found once for each change of the node's component list.
  struct Listener {
    Component* component;
    ContactListener* listener;
  };
  const std::vector<Listener>& listeners();
  /// Whether some listener of this node may want the stays of that kind.
  bool wantsStays(bool trigger);

  std::vector<Listener> listeners_;
  uint32_t listenersVersion_ = 0;
  bool listenersKnown_ = false;
  bool trigger_ = false;
  Physics* physics_ = nullptr;  // set while a fixture exists or pending events may name us
  PhysicsMaterial material_{};
  Vec2 offset_{};

 protected:
  b2Fixture* fixture_ = nullptr;
  RigidBody* body_ = nullptr;
};

/// A circle; radius in units (the node's scale is not applied).
class CircleCollider : public Collider {
 public:
  explicit CircleCollider(float radius = 50) : radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r);

 private:
  void addShape(RigidBody& rb) override;
  float radius_;
};

/// An axis-aligned box in the node's frame; full width and height in units.
class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vec2 size = {100, 100}) : size_(size) {}
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);

 private:
  void addShape(RigidBody& rb) override;
  Vec2 size_;
};

/// A convex polygon of 3 to 8 points in the node's frame, in units (any winding; the hull of
/// the points is used). Fewer or more points raise an Error naming the count.
class PolygonCollider : public Collider {
 public:
  explicit PolygonCollider(std::vector<Vec2> points);
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

 private:
  void addShape(RigidBody& rb) override;
  std::vector<Vec2> points_;
};

/// The physics system: one Box2D world stepped once per engine fixed step.
class Physics : public System {
 public:
  /// World units per Box2D metre.
  static constexpr float kUnitsPerMeter = 64;

  Physics();
  ~Physics() override;

  /// Adds the physics system to the engine world unless it is there; returns it. Call it
  /// before the first scene loads (and again after World::reset in tests).
  static Physics& install();
  /// The installed system, or nullptr.
  static Physics* get();

  /// Gravity in units per second squared; (0, 0) unless set.
  void setGravity(Vec2 g);
  Vec2 gravity() const;
  /// Whether colliders on layers a and b (0..31) touch; every pair does unless switched off.
  /// Takes effect for existing colliders at once. Out-of-range layers raise an Error.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  /// Box2D solver iterations (defaults 8 and 3).
  void setIterations(int velocity, int position);

  /// The ball stepper, for volleys of thousands: while more than `count` dynamic bodies are
  /// live (active, waiting ones included), a ball that starts to fly (ends its wait, or is
  /// switched on) moves outside Box2D, in a continuous stepper of its own. A ball is a body
  /// with one circle, fixed rotation, no gravity, the bouncy material (no friction, full
  /// bounce) and a layer that does not collide with itself. It sweeps against the static
  /// colliders, bounces off them as Box2D does (stopping where Box2D's continuous solver
  /// would, reflecting the velocity about the contact normal) and meets static triggers by
  /// overlap at the start of each step; its contacts are delivered as every other (enters,
  /// stays while it moves, exits). It does not meet moving bodies. A negative count (the
  /// default) keeps every ball in Box2D.
  void setSweptBallsAbove(int count);
  int sweptBallsAbove() const;
  /// Bodies the ball stepper moves now.
  int sweptBodyCount() const;

  /// One step of dt seconds: bodies follow moved nodes, Box2D steps, nodes follow bodies,
  /// kept speeds are restored, then the contacts of the step are delivered. fixedStep calls
  /// this; tests call it directly. Must not be called from a contact handler.
  void step(float dt);
  /// Number of steps taken.
  long stepCount() const { return steps_; }
  /// Number of Box2D bodies alive.
  int bodyCount() const;

  void fixedStep(float dt) override { step(dt); }
  void sceneUnloading() override;

  struct Impl;

 private:
  friend class RigidBody;
  friend class Collider;
  Impl* impl_;
  long steps_ = 0;
};

}  // namespace eng
