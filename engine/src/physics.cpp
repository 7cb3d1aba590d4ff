// The Box2D adapter: body and fixture lifetime, node <-> body sync, layer filtering, contact
// collection during the step and delivery after it.
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/error.h"
#include "node_internal.h"
#include "swept_shapes.h"

namespace eng {

namespace {

constexpr float kToMeters = 1.0f / Physics::kUnitsPerMeter;
constexpr float kToUnits = Physics::kUnitsPerMeter;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

b2Vec2 toB2(Vec2 v) { return {v.x * kToMeters, v.y * kToMeters}; }
Vec2 toUnits(b2Vec2 v) { return {v.x * kToUnits, v.y * kToUnits}; }

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

int clampLayer(int l) { return l < 0 || l > 31 ? 0 : l; }

// The system alive now: a collider that outlived its system must not scrub a dead one.
Physics* gLivePhysics = nullptr;

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

}  // namespace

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

  void record(b2Contact* c, bool begin) {
    if (unloading) return;
    if (parking && (c->GetFixtureA()->GetBody() == parking->body_ || c->GetFixtureB()->GetBody() == parking->body_))
      return;
    if (begin && !resumed.empty()) {
      for (size_t i = 0; i < resumed.size(); ++i) {
        const auto& w = resumed[i];
        if ((w.mine == c->GetFixtureA() && w.other == c->GetFixtureB()) ||
            (w.mine == c->GetFixtureB() && w.other == c->GetFixtureA())) {
          resumedSeen[i] = 1;  // it goes on: stays from now, not a second enter
          return;
        }
      }
    }
    Collider* a = colliderOf(c->GetFixtureA());
    Collider* b = colliderOf(c->GetFixtureB());
    bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    Event e{};
    e.a = a;
    e.b = b;
    if (trigger) {
      e.kind = begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit;
    } else {
      e.kind = begin ? ContactKind::CollisionEnter : ContactKind::CollisionExit;
      if (begin) fillGeometry(c, e);
    }
    pending.push_back(e);
    if (begin && stepping) begun.push_back(c);
  }

  static void fillGeometry(b2Contact* c, Event& e) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    b2Vec2 p(0, 0);
    for (int i = 0; i < n; ++i) p += wm.points[i];
    if (n > 0) p *= 1.0f / static_cast<float>(n);
    e.point = toUnits(p);
    e.normal = {wm.normal.x, wm.normal.y};
    b2Body* ba = c->GetFixtureA()->GetBody();
    b2Body* bb = c->GetFixtureB()->GetBody();
    e.relVel = toUnits(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
  }

  /// An enter or exit of a waiting body's contact.
  void recordWait(b2Fixture* mine, b2Fixture* other, bool begin) {
    if (unloading) return;
    Event e{};
    e.a = colliderOf(mine);
    e.b = colliderOf(other);
    const bool trigger = mine->IsSensor() || other->IsSensor();
    if (trigger) {
      e.kind = begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit;
    } else {
      e.kind = begin ? ContactKind::CollisionEnter : ContactKind::CollisionExit;
      if (begin) touching(mine, other, &e);
    }
    pending.push_back(e);
  }

  /// Whether two fixtures touch as Box2D decides it (an overlap for a trigger, a manifold
  /// with points for solids); for solids it fills the geometry, seen from `fa`.
  static bool touching(b2Fixture* fa, b2Fixture* fb, Event* e) {
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    if (fa->IsSensor() || fb->IsSensor()) return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, xa, xb);
    b2Shape* sa = fa->GetShape();
    b2Shape* sb = fb->GetShape();
    bool swapped = false;
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
      std::swap(sa, sb);
      swapped = true;
    }
    const b2Transform& x1 = swapped ? xb : xa;
    const b2Transform& x2 = swapped ? xa : xb;
    b2Manifold m;
    m.pointCount = 0;
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle)
      b2CollideCircles(&m, static_cast<b2CircleShape*>(sa), x1, static_cast<b2CircleShape*>(sb), x2);
    else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle)
      b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sa), x1, static_cast<b2CircleShape*>(sb), x2);
    else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon)
      b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sa), x1, static_cast<b2PolygonShape*>(sb), x2);
    if (m.pointCount == 0) return false;
    if (e) {
      b2WorldManifold wm;
      wm.Initialize(&m, x1, sa->m_radius, x2, sb->m_radius);
      b2Vec2 p(0, 0);
      for (int i = 0; i < m.pointCount; ++i) p += wm.points[i];
      p *= 1.0f / static_cast<float>(m.pointCount);
      e->point = toUnits(p);
      e->normal = swapped ? Vec2{-wm.normal.x, -wm.normal.y} : Vec2{wm.normal.x, wm.normal.y};
      e->relVel = toUnits(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                          fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
    return true;
  }

  /// Finds a waiting body's contacts again: exits for those that ended, enters for new ones.
  void refreshWait(RigidBody* rb) {
    rb->waitDirty_ = false;
    std::vector<RigidBody::WaitContact> now;
    struct Query : b2QueryCallback {
      std::vector<b2Fixture*> found;
      bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
      }
    } q;
    for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, rb->body_->GetTransform(), 0);
      q.found.clear();
      world.QueryAABB(&q, box);
      for (b2Fixture* g : q.found) {
        if (g->GetBody() == rb->body_ || !ShouldCollide(f, g)) continue;
        if (touching(f, g, nullptr)) now.push_back({f, g});
      }
    }
    auto has = [](const std::vector<RigidBody::WaitContact>& v, const RigidBody::WaitContact& w) {
      for (const auto& x : v)
        if (x.mine == w.mine && x.other == w.other) return true;
      return false;
    };
    for (const auto& w : rb->waitContacts_)
      if (!has(now, w)) recordWait(w.mine, w.other, false);
    for (const auto& w : now)
      if (!has(rb->waitContacts_, w)) recordWait(w.mine, w.other, true);
    rb->waitContacts_ = std::move(now);
  }

  /// A fixture goes (or its body leaves the world): the waiting contacts that name it end.
  /// A waiting body's own fixture is in no other waiting body's contacts (they are both out of
  /// Box2D), so only its own list is looked at.
  void dropWaitContacts(b2Fixture* f) {
    auto* owner = reinterpret_cast<RigidBody*>(f->GetBody()->GetUserData().pointer);
    if (owner->waiterSlot_ >= 0 || owner->sweptSlot_ >= 0) {
      auto& v = owner->waitContacts_;
      for (size_t i = 0; i < v.size();) {
        if (v[i].mine == f) {
          recordWait(v[i].mine, v[i].other, false);
          v.erase(v.begin() + static_cast<long>(i));
        } else {
          ++i;
        }
      }
    } else {
      dropFromWaiters(f);
      // The stepper's balls meet static colliders only.
      if (!swept.empty() && f->GetBody()->GetType() == b2_staticBody) dropFrom(swept, f);
    }
    dropFromResumed(f);
  }

  void dropFromWaiters(b2Fixture* f) { dropFrom(waiters, f); }

  void dropFrom(const std::vector<RigidBody*>& list, b2Fixture* f) {
    for (RigidBody* w : list) {
      auto& v = w->waitContacts_;
      for (size_t i = 0; i < v.size();) {
        if (v[i].mine == f || v[i].other == f) {
          recordWait(v[i].mine, v[i].other, false);
          v.erase(v.begin() + static_cast<long>(i));
          if (i < w->sweptOld_) --w->sweptOld_;
        } else {
          ++i;
        }
      }
    }
  }

  void dropFromResumed(b2Fixture* f) {
    for (size_t i = 0; i < resumed.size();) {
      if (resumed[i].mine == f || resumed[i].other == f) {
        recordWait(resumed[i].mine, resumed[i].other, false);
        resumed.erase(resumed.begin() + static_cast<long>(i));
        resumedSeen.erase(resumedSeen.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }

  void addWaiter(RigidBody* rb) {
    if (rb->waiterSlot_ >= 0) return;
    rb->waiterSlot_ = static_cast<int>(waiters.size());
    waiters.push_back(rb);
  }
  void removeWaiter(RigidBody* rb) {
    if (rb->waiterSlot_ < 0) return;
    waiters[rb->waiterSlot_] = waiters.back();
    waiters[rb->waiterSlot_]->waiterSlot_ = rb->waiterSlot_;
    waiters.pop_back();
    rb->waiterSlot_ = -1;
  }

  // ------------------------------------------------------------ the ball stepper

  /// Whether a body is a ball the stepper can move (whatever the number of live bodies).
  bool sweepable(const RigidBody* rb) const {
    if (rb->type_ != BodyType::Dynamic || !rb->fixedRotation_ || !rb->body_) return false;
    if (rb->gravityScale_ != 0 && (world.GetGravity().x != 0 || world.GetGravity().y != 0)) return false;
    b2Fixture* f = rb->body_->GetFixtureList();
    if (!f || f->GetNext() || f->GetShape()->GetType() != b2Shape::e_circle) return false;
    const PhysicsMaterial& m = colliderOf(f)->material();
    if (m.friction != 0 || m.restitution != 1) return false;
    const int l = f->GetFilterData().groupIndex;
    return !((matrix[l] >> l) & 1u);
  }
  /// Whether a body that starts to fly now goes to the stepper.
  bool sweepsNow(const RigidBody* rb) const { return sweptAbove >= 0 && liveDynamic > sweptAbove && sweepable(rb); }

  void addSwept(RigidBody* rb) {
    if (rb->sweptSlot_ >= 0) return;
    rb->sweptSlot_ = static_cast<int>(swept.size());
    rb->sweptOld_ = rb->waitContacts_.size();
    rb->sweptForce_ = {};
    rb->sweptRest_ = 0;
    swept.push_back(rb);
  }
  void removeSwept(RigidBody* rb) {
    if (rb->sweptSlot_ < 0) return;
    swept[rb->sweptSlot_] = swept.back();
    swept[rb->sweptSlot_]->sweptSlot_ = rb->sweptSlot_;
    swept.pop_back();
    rb->sweptSlot_ = -1;
    rb->sweptForce_ = {};
  }

  void rebuildGrid() {
    staticsDirty = false;
    std::vector<swept::Shape> shapes;
    for (RigidBody* rb : bodies) {
      b2Body* b = rb->body_;
      if (b->GetType() != b2_staticBody || !b->IsEnabled()) continue;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        shapes.push_back(swept::makeShape(f, b->GetTransform(), f->GetFilterData().groupIndex));
    }
    grid.build(std::move(shapes), 1.0f);
  }

  static bool sameContact(const RigidBody::WaitContact& a, const RigidBody::WaitContact& b) {
    return a.mine == b.mine && a.other == b.other;
  }

  /// The start of a step for a ball: the contacts it has where it stands now, as Box2D's
  /// collide pass finds them (exits for those that ended, enters for new overlaps).
  void collideSwept(RigidBody* rb) {
    b2Body* b = rb->body_;
    b2Fixture* f = b->GetFixtureList();
    auto& now = scratchContacts;
    now.clear();
    auto& old = rb->waitContacts_;
    if (f) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
      grid.query(box, [&](int i) {
        b2Fixture* g = grid.shapes()[i].fixture;
        if (ShouldCollide(f, g) && touching(f, g, nullptr)) now.push_back({f, g});
      });
    }
    // The ones it had come first, in their order, then the new ones.
    size_t kept = 0;
    for (size_t i = 0; i < old.size(); ++i) {
      bool still = false;
      for (const auto& w : now) still |= sameContact(w, old[i]);
      if (still)
        old[kept++] = old[i];
      else
        recordWait(old[i].mine, old[i].other, false);
    }
    old.resize(kept);
    rb->sweptOld_ = kept;
    for (const auto& w : now) {
      bool had = false;
      for (size_t i = 0; i < kept; ++i) had |= sameContact(w, old[i]);
      if (!had) {
        old.push_back(w);
        recordWait(w.mine, w.other, true);
      }
    }
  }

  /// A ball's flight over one step: straight lines between bounces off the solid static
  /// colliders, at most Box2D's eight sub-steps.
  void moveSwept(RigidBody* rb, float dt) {
    b2Body* b = rb->body_;
    b2Fixture* f = b->GetFixtureList();
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->sweptForce_.x != 0 || rb->sweptForce_.y != 0) {
      const float m = b->GetMass();
      if (m > 0) v += (dt / m) * toB2(rb->sweptForce_);
      rb->sweptForce_ = {};
    }
    b2Vec2 c = b->GetPosition();
    b2Vec2 d = dt * v;
    if (b2Dot(d, d) > b2_maxTranslationSquared) {
      v *= b2_maxTranslation / d.Length();  // as Box2D caps a step
      d = dt * v;
    }
    if (f && !f->IsSensor()) {
      const float r = f->GetShape()->m_radius;
      float left = 1;  // the part of the step still to fly
      for (int iter = 0; iter < 8 && (d.x != 0 || d.y != 0); ++iter) {
        b2AABB box;
        box.lowerBound = b2Min(c, c + d) - b2Vec2(r, r);
        box.upperBound = b2Max(c, c + d) + b2Vec2(r, r);
        float best = 2, hitRadius = 0;
        b2Vec2 normal(0, 0);
        int hit = -1;
        grid.query(box, [&](int i) {
          const swept::Shape& s = grid.shapes()[i];
          if (s.sensor || !ShouldCollide(f, s.fixture)) return;
          // Box2D's continuous solver stops a body three slops inside the touching distance,
          // give or take its tolerance of a quarter slop; it comes from outside.
          const float h = std::max(b2_linearSlop, r + s.radius - 2.75f * b2_linearSlop);
          float t;
          b2Vec2 n;
          if (swept::sweep(s, c, d, h, t, n) && t < best) {
            best = t;
            normal = n;
            hit = i;
            hitRadius = r + s.radius;
          }
        });
        if (hit < 0) {
          c += d;
          break;
        }
        c += best * d;
        b2Fixture* g = grid.shapes()[hit].fixture;
        // There Box2D begins the contact hit and every other the ball touches (the next
        // brick across a seam); the enters' points and normals are taken there.
        b->SetTransform(c, b->GetAngle());
        b->SetLinearVelocity(v);
        auto begin = [&](b2Fixture* other) {
          const RigidBody::WaitContact w{f, other};
          for (const auto& x : rb->waitContacts_)
            if (sameContact(x, w)) return;
          rb->waitContacts_.push_back(w);
          recordWait(f, other, true);
        };
        begin(g);
        b2AABB near;
        f->GetShape()->ComputeAABB(&near, b->GetTransform(), 0);
        grid.query(near, [&](int i) {
          const swept::Shape& s = grid.shapes()[i];
          if (i == hit || s.sensor || !ShouldCollide(f, s.fixture) || !touching(f, s.fixture, nullptr)) return;
          begin(s.fixture);
        });
        // Box2D's continuous solver then pushes the body back out towards a slop of overlap.
        {
          b2Vec2 n0;
          const float dist = swept::distance(grid.shapes()[hit], c, n0);
          const float push = b2_toiBaumgarte * (hitRadius - b2_linearSlop - dist);
          if (push > 0) c += std::min(push, b2_maxLinearCorrection) * normal;
        }
        const float vn = b2Dot(v, normal);
        if (vn < 0) v -= (2 * vn) * normal;
        left *= 1 - best;
        d = (left * dt) * v;
      }
    } else {
      c += d;
    }
    b->SetTransform(c, b->GetAngle());
    if (rb->keepSpeed_ && rb->keptSpeed_ > 0) {
      const float len = v.Length();
      if (len > 1e-6f) v *= rb->keptSpeed_ * kToMeters / len;
    }
    b->SetLinearVelocity(v);
  }

  /// Stays of the contacts a ball had before this step and still has, while it moves.
  void staysSwept(RigidBody* rb) {
    for (size_t i = 0; i < rb->sweptOld_ && i < rb->waitContacts_.size(); ++i) {
      const auto& w = rb->waitContacts_[i];
      const bool trigger = w.mine->IsSensor() || w.other->IsSensor();
      Event e{};
      e.a = colliderOf(w.mine);
      e.b = colliderOf(w.other);
      if (!e.a->wantsStays(trigger) && !e.b->wantsStays(trigger)) continue;
      if (trigger) {
        e.kind = ContactKind::TriggerStay;
      } else {
        e.kind = ContactKind::CollisionStay;
        touching(w.mine, w.other, &e);
      }
      pending.push_back(e);
    }
  }

  void stepSwept(float dt, long step) {
    const bool staticsMoved = staticsDirty;
    if (staticsDirty) rebuildGrid();
    const long lastStep = step - 1;
    // As Box2D: every collide first, then every flight, then the stays.
    for (RigidBody* rb : swept) {
      b2Body* b = rb->body_;
      const bool still = b->GetLinearVelocity().LengthSquared() <= b2_linearSleepTolerance * b2_linearSleepTolerance &&
                         rb->sweptForce_.x == 0 && rb->sweptForce_.y == 0;
      rb->sweptRest_ = still ? rb->sweptRest_ + dt : 0;
      // A ball at rest that nothing moved keeps the contacts it has.
      if (!still || staticsMoved || rb->pokedStep_ >= lastStep || rb->waitDirty_ || rb->sweptRest_ <= dt) {
        rb->waitDirty_ = false;
        collideSwept(rb);
      } else {
        rb->sweptOld_ = rb->waitContacts_.size();
      }
    }
    for (RigidBody* rb : swept)
      if (rb->sweptRest_ == 0) moveSwept(rb, dt);
    for (RigidBody* rb : swept) {
      const bool asleep = rb->sweptRest_ >= b2_timeToSleep && rb->pokedStep_ < lastStep;
      if (!asleep) staysSwept(rb);
      if (rb->sweptRest_ > 0) continue;  // it did not move
      Node* n = rb->node();
      const b2Vec2 p = rb->body_->GetPosition();
      movedParents |= !n->children().empty();
      n->setWorldPosition(Vec3{p.x * kToUnits, p.y * kToUnits, n->worldPosition().z});
      rb->syncedVersion_ = n->transformVersion();
    }
  }

  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }

  /// Forgets a collider that goes away: events already collected name it no longer.
  void scrub(Collider* col) {
    for (auto* list : {&pending, &dispatching})
      for (Event& e : *list) {
        if (e.a == col) e.a = nullptr;
        if (e.b == col) e.b = nullptr;
      }
  }

  void deliver(size_t index, bool toA);
  void dispatch();
  template <class F>
  static void toListeners(Collider* self, ContactKind kind, const char* where, F&& call);
};

// ---------------------------------------------------------------- delivery

template <class F>
void Physics::Impl::toListeners(Collider* self, ContactKind kind, const char* where, F&& call) {
  Node* n = self->node();
  NodePtr keep = n->shared_from_this();  // a handler may drop the last owner of the node
  const bool stay = kind == ContactKind::CollisionStay || kind == ContactKind::TriggerStay;
  const bool triggerStay = kind == ContactKind::TriggerStay;
  // The list is asked for afresh each time: a handler that adds a component to this node
  // has it found again, the listeners called so far at its front and a new one at its end.
  for (size_t i = 0; i < self->listeners().size(); ++i) {
    if (n->destroyed() || !n->activeInHierarchy()) return;
    const Collider::Listener e = self->listeners()[i];
    if (NodeInternal::destroyedFlag(e.component) || !e.component->isActiveAndEnabled()) continue;
    if (stay && (triggerStay ? e.listener->ignoresTriggerStay_ : e.listener->ignoresCollisionStay_)) continue;
    guardCall(where, [&] { call(*e.listener); });
  }
}

void Physics::Impl::deliver(size_t index, bool toA) {
  // Read the event afresh: an earlier handler may have destroyed one of the colliders.
  const Event e = dispatching[index];
  Collider* self = toA ? e.a : e.b;
  Collider* other = toA ? e.b : e.a;
  if (!self) return;
  Node* n = self->node();
  if (!n || n->destroyed() || !n->activeInHierarchy()) return;
  Collision col;
  col.collider = self;
  col.other = other;
  if (e.kind == ContactKind::CollisionEnter || e.kind == ContactKind::CollisionStay) {
    col.point = e.point;
    col.normal = toA ? e.normal : Vec2{-e.normal.x, -e.normal.y};
    col.relativeVelocity = toA ? e.relVel : Vec2{-e.relVel.x, -e.relVel.y};
  }
  const ContactKind k = e.kind;
  switch (k) {
    case ContactKind::CollisionEnter:
      toListeners(self, k, "ContactListener.onCollisionEnter", [&](ContactListener& l) { l.onCollisionEnter(col); });
      break;
    case ContactKind::CollisionStay:
      toListeners(self, k, "ContactListener.onCollisionStay", [&](ContactListener& l) { l.onCollisionStay(col); });
      break;
    case ContactKind::CollisionExit:
      toListeners(self, k, "ContactListener.onCollisionExit", [&](ContactListener& l) { l.onCollisionExit(col); });
      break;
    case ContactKind::TriggerEnter:
      toListeners(self, k, "ContactListener.onTriggerEnter", [&](ContactListener& l) { l.onTriggerEnter(other); });
      break;
    case ContactKind::TriggerStay:
      toListeners(self, k, "ContactListener.onTriggerStay", [&](ContactListener& l) { l.onTriggerStay(other); });
      break;
    case ContactKind::TriggerExit:
      toListeners(self, k, "ContactListener.onTriggerExit", [&](ContactListener& l) { l.onTriggerExit(other); });
      break;
  }
}

void Physics::Impl::dispatch() {
  if (pending.empty()) return;
  dispatching.swap(pending);
  pending.clear();
  dispatchingNow = true;
  for (size_t i = 0; i < dispatching.size(); ++i) {
    deliver(i, true);
    deliver(i, false);
  }
  dispatchingNow = false;
  dispatching.clear();
}

// ---------------------------------------------------------------- Physics

Physics::Physics() : impl_(new Impl) { gLivePhysics = this; }

Physics::~Physics() {
  // Components that outlive the system (a detached tree held elsewhere) must not touch the
  // dead world.
  for (RigidBody* rb : impl_->bodies) {
    for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
      Collider* c = colliderOf(f);
      c->fixture_ = nullptr;
      c->body_ = nullptr;
      c->physics_ = nullptr;
    }
    rb->body_ = nullptr;
    rb->physics_ = nullptr;
    rb->slot_ = -1;
  }
  for (auto* list : {&impl_->pending, &impl_->dispatching})
    for (auto& e : *list)
      for (Collider* c : {e.a, e.b})
        if (c) c->physics_ = nullptr;
  impl_->world.SetContactListener(nullptr);
  delete impl_;
  if (gLivePhysics == this) gLivePhysics = nullptr;
}

Physics& Physics::install() {
  if (Physics* p = get()) return *p;
  auto up = std::make_unique<Physics>();
  Physics& ref = *up;
  World::get().addSystem(std::move(up));
  return ref;
}

Physics* Physics::get() { return World::get().system<Physics>(); }

void Physics::setGravity(Vec2 g) { impl_->world.SetGravity(toB2(g)); }
Vec2 Physics::gravity() const { return toUnits(impl_->world.GetGravity()); }

void Physics::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31)
    throw Error("physics layers are 0..31; setLayerCollision got " + std::to_string(a) + " and " + std::to_string(b));
  uint32_t* m = impl_->matrix;
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  // Existing contacts are checked again in the next step.
  for (RigidBody* rb : impl_->bodies)
    for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool Physics::layersCollide(int a, int b) const { return (impl_->matrix[clampLayer(a)] >> clampLayer(b)) & 1u; }

void Physics::setIterations(int velocity, int position) {
  impl_->velocityIterations = std::max(1, velocity);
  impl_->positionIterations = std::max(1, position);
}

int Physics::bodyCount() const { return impl_->world.GetBodyCount(); }

void Physics::setSweptBallsAbove(int count) { impl_->sweptAbove = count < 0 ? -1 : count; }
int Physics::sweptBallsAbove() const { return impl_->sweptAbove; }
int Physics::sweptBodyCount() const { return static_cast<int>(impl_->swept.size()); }

void Physics::sceneUnloading() {
  // The scene's bodies are about to go; their exits would only reach nodes of that scene.
  impl_->unloading = true;
  impl_->pending.clear();
}

void Physics::step(float dt) {
  Impl& im = *impl_;
  if (im.stepping || im.dispatchingNow)
    throw Error("Physics::step was called from a contact handler; change bodies there and let the next step run");
  im.unloading = false;

  // Bodies follow nodes that game code moved; layers changed on nodes take effect. There is
  // none when no node changed since every body last matched its node.
  static const std::vector<RigidBody*> kNone;
  for (RigidBody* rb : Node::changeCount() != im.syncedAt ? im.bodies : kNone) {
    b2Body* b = rb->body_;
    Node* n = rb->node();
    if (n->layer() != rb->syncedLayer_) {
      rb->syncedLayer_ = n->layer();
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = static_cast<int16>(clampLayer(rb->syncedLayer_));
        f->SetFilterData(filter);  // and Refilter
      }
    }
    if (n->transformVersion() != rb->syncedVersion_) {
      Vec3 p = n->worldPosition();
      b->SetTransform(toB2(p.xy()), n->worldRotation() * kDegToRad);
      rb->writtenAngle_ = b->GetAngle();
      rb->syncedVersion_ = n->transformVersion();
      rb->pokedStep_ = steps_;
      if (b->GetType() == b2_staticBody) im.staticsDirty = true;
      if (rb->waiterSlot_ >= 0)
        rb->waitDirty_ = true;
      else
        im.movedLayers |= 1u << clampLayer(rb->syncedLayer_);
      if (b->GetType() != b2_staticBody && rb->waiterSlot_ < 0) b->SetAwake(true);
    }
  }
  // Waiting bodies find their contacts again where they or what they touch moved.
  for (RigidBody* rb : im.waiters)
    if (rb->waitDirty_ || (im.matrix[clampLayer(rb->syncedLayer_)] & im.movedLayers)) im.refreshWait(rb);
  im.movedLayers = 0;

  im.begun.clear();
  im.stepping = true;
  im.world.Step(dt, im.velocityIterations, im.positionIterations);
  im.stepping = false;
  // Contacts of bodies that stopped waiting which Box2D did not begin again have ended.
  for (size_t i = 0; i < im.resumed.size(); ++i)
    if (!im.resumedSeen[i]) im.recordWait(im.resumed[i].mine, im.resumed[i].other, false);
  im.resumed.clear();
  im.resumedSeen.clear();
  if (!im.swept.empty()) im.stepSwept(dt, steps_);

  // Stay: every contact that still touches and did not begin in this step, between bodies
  // of which one at least is awake or was moved by game code since the last step, when a
  // listener on either side wants it.
  std::sort(im.begun.begin(), im.begun.end());
  const long lastStep = steps_ - 1;
  for (b2Contact* c = im.world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (!ba->IsAwake() && !bb->IsAwake() &&
        reinterpret_cast<RigidBody*>(ba->GetUserData().pointer)->pokedStep_ < lastStep &&
        reinterpret_cast<RigidBody*>(bb->GetUserData().pointer)->pokedStep_ < lastStep)
      continue;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    Impl::Event e{};
    e.a = colliderOf(fa);
    e.b = colliderOf(fb);
    if (!e.a->wantsStays(trigger) && !e.b->wantsStays(trigger)) continue;
    if (std::binary_search(im.begun.begin(), im.begun.end(), c)) continue;
    if (trigger) {
      e.kind = ContactKind::TriggerStay;
    } else {
      e.kind = ContactKind::CollisionStay;
      Impl::fillGeometry(c, e);
    }
    im.pending.push_back(e);
  }

  // Nodes follow their bodies; kept speeds are restored.
  for (RigidBody* rb : im.bodies) {
    b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
    if (rb->keepSpeed_ && rb->keptSpeed_ > 0) {
      b2Vec2 v = b->GetLinearVelocity();
      float len = v.Length();
      if (len > 1e-6f) b->SetLinearVelocity((rb->keptSpeed_ * kToMeters / len) * v);
    }
    Node* n = rb->node();
    b2Vec2 p = b->GetPosition();
    im.movedParents |= !n->children().empty();
    n->setWorldPosition(Vec3{p.x * kToUnits, p.y * kToUnits, n->worldPosition().z});
    float angle = b->GetAngle();
    if (angle != rb->writtenAngle_) {
      float parentRot = n->parent() ? n->parent()->worldRotation() : 0.0f;
      n->setLocalRotation(angle * kRadToDeg - parentRot);
      rb->writtenAngle_ = angle;
    }
    rb->syncedVersion_ = n->transformVersion();
  }
  // A moved node that has children may have carried other bodies' nodes along.
  im.syncedAt = im.movedParents ? Impl::kNever : Node::changeCount();
  im.movedParents = false;

  ++steps_;
  im.dispatch();
}

// ---------------------------------------------------------------- RigidBody

RigidBody::~RigidBody() { releaseBody(); }

void RigidBody::createBody() {
  physics_ = Physics::get();
  if (!physics_)
    throw Error("RigidBody on \"" + node()->name() +
                "\" needs the physics system: call eng::Physics::install() before creating bodies");
  Node* n = node();
  b2BodyDef def;
  def.type = toB2(type_);
  def.position = toB2(n->worldPosition().xy());
  def.angle = n->worldRotation() * kDegToRad;
  def.linearVelocity = toB2(pendingVelocity_);
  def.gravityScale = gravityScale_;
  def.bullet = bullet_;
  def.fixedRotation = fixedRotation_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  const bool waits = waiting_ && type_ == BodyType::Dynamic;
  def.enabled = !waits;
  auto& im = *physics_->impl_;
  if (im.world.IsLocked()) throw Error("a RigidBody cannot be created inside the Box2D step");
  body_ = im.world.CreateBody(&def);
  writtenAngle_ = def.angle;
  syncedVersion_ = n->transformVersion();
  syncedLayer_ = n->layer();
  slot_ = static_cast<int>(im.bodies.size());
  im.bodies.push_back(this);
  if (type_ == BodyType::Static) im.staticsDirty = true;
  setLiveDynamic(true);
  if (waits) {
    waitDirty_ = true;
    im.addWaiter(this);
  }
}

void RigidBody::releaseBody() {
  if (!body_ || !physics_) return;
  auto& im = *physics_->impl_;
  // The colliders give up their fixtures first, so touching bodies see their exits.
  for (b2Fixture* f = body_->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    colliderOf(f)->releaseFixture();
    f = next;
  }
  im.removeWaiter(this);
  im.removeSwept(this);
  waitContacts_.clear();
  setLiveDynamic(false);
  if (type_ == BodyType::Static) im.staticsDirty = true;
  im.world.DestroyBody(body_);
  body_ = nullptr;
  im.bodies[slot_] = im.bodies.back();
  im.bodies[slot_]->slot_ = slot_;
  im.bodies.pop_back();
  slot_ = -1;
  physics_ = nullptr;
}

void RigidBody::attachColliders() {
  for (auto& up : node()->components()) {
    auto* c = dynamic_cast<Collider*>(up.get());
    if (!c || NodeInternal::destroyedFlag(c)) continue;
    if (c->enabled() && c->woken() && !c->fixture_) c->createFixture(*this);
    // A collider switched off while its node was inactive has no business here.
    if (!c->enabled() && c->fixture_) c->releaseFixture();
  }
}

void RigidBody::onEnable() {
  if (!body_) {
    if (!implicit_) {
      // A collider that came first made a static stand-in; this body replaces it.
      for (auto& up : node()->components()) {
        auto* other = dynamic_cast<RigidBody*>(up.get());
        if (other && other != this && other->implicit_ && !NodeInternal::destroyedFlag(other)) {
          other->releaseBody();
          node()->destroyComponent(other);
        }
      }
    }
    createBody();
  } else {
    Node* n = node();
    body_->SetTransform(toB2(n->worldPosition().xy()), n->worldRotation() * kDegToRad);
    writtenAngle_ = body_->GetAngle();
    syncedVersion_ = n->transformVersion();
    auto& im = *physics_->impl_;
    setLiveDynamic(true);
    if (type_ == BodyType::Static) im.staticsDirty = true;
    if (waiting_ && type_ == BodyType::Dynamic) {
      waitDirty_ = true;
      im.addWaiter(this);
    } else if (im.sweepsNow(this)) {
      waitDirty_ = true;
      im.addSwept(this);
    } else {
      body_->SetEnabled(true);
    }
  }
  attachColliders();
}

void RigidBody::setLiveDynamic(bool on) {
  on = on && body_ && type_ == BodyType::Dynamic;
  if (on == liveDynamic_ || !physics_) return;
  liveDynamic_ = on;
  physics_->impl_->liveDynamic += on ? 1 : -1;
}

void RigidBody::onDisable() {
  if (!body_) return;
  auto& im = *physics_->impl_;
  // What waiting bodies touched of this one, and what this one touched while waiting, ends.
  if (!im.waiters.empty() || !im.resumed.empty() || !im.swept.empty())
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) im.dropWaitContacts(f);
  im.removeWaiter(this);
  im.removeSwept(this);
  waitContacts_.clear();
  setLiveDynamic(false);
  if (type_ == BodyType::Static) im.staticsDirty = true;
  body_->SetEnabled(false);
}

void RigidBody::setWaiting(bool on) {
  if (on == waiting_) return;
  waiting_ = on;
  if (on)
    applyWaiting();
  else
    stopWaiting();
}

void RigidBody::applyWaiting() {
  if (!body_ || type_ != BodyType::Dynamic || !node()->activeInHierarchy() || waiterSlot_ >= 0) return;
  auto& im = *physics_->impl_;
  if (im.world.IsLocked()) throw Error("a body cannot start waiting inside the Box2D step");
  if (sweptSlot_ >= 0) {
    // Out of Box2D already: its contacts go on as waiting ones.
    im.removeSwept(this);
    waitDirty_ = true;
    im.addWaiter(this);
    return;
  }
  // Its touching contacts go on as waiting ones, and so do those it had just resumed.
  for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    if (!c->IsTouching()) continue;
    const bool mineIsA = c->GetFixtureA()->GetBody() == body_;
    waitContacts_.push_back(
        {mineIsA ? c->GetFixtureA() : c->GetFixtureB(), mineIsA ? c->GetFixtureB() : c->GetFixtureA()});
  }
  for (size_t i = 0; i < im.resumed.size();) {
    if (im.resumed[i].mine->GetBody() == body_) {
      waitContacts_.push_back(im.resumed[i]);
      im.resumed.erase(im.resumed.begin() + static_cast<long>(i));
      im.resumedSeen.erase(im.resumedSeen.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  im.parking = this;
  body_->SetEnabled(false);
  im.parking = nullptr;
  waitDirty_ = true;
  im.addWaiter(this);
}

void RigidBody::stopWaiting() {
  waiting_ = false;
  if (!body_ || waiterSlot_ < 0) return;
  auto& im = *physics_->impl_;
  if (im.world.IsLocked()) throw Error("a body cannot stop waiting inside the Box2D step");
  im.removeWaiter(this);
  if (im.sweepsNow(this)) {
    im.addSwept(this);  // it flies in the stepper with the contacts it has
    return;
  }
  for (const auto& w : waitContacts_) {
    im.resumed.push_back(w);
    im.resumedSeen.push_back(0);
  }
  waitContacts_.clear();
  waitDirty_ = false;
  body_->SetEnabled(true);
  body_->SetAwake(true);
}

void RigidBody::onDestroy() { releaseBody(); }

void RigidBody::setType(BodyType t) {
  if (t == type_) return;
  const bool live = body_ && isActiveAndEnabled();
  if (sweptSlot_ >= 0) leaveStepper();
  setLiveDynamic(false);
  type_ = t;
  if (body_) {
    body_->SetType(toB2(t));
    physics_->impl_->staticsDirty = true;
  }
  if (live) setLiveDynamic(true);
}

void RigidBody::leaveStepper() {
  auto& im = *physics_->impl_;
  im.removeSwept(this);
  // Box2D begins its contacts again in the next step: no news to the listeners.
  for (const auto& w : waitContacts_) {
    im.resumed.push_back(w);
    im.resumedSeen.push_back(0);
  }
  waitContacts_.clear();
  body_->SetEnabled(true);
  body_->SetAwake(true);
}

Vec2 RigidBody::velocity() const { return body_ ? toUnits(body_->GetLinearVelocity()) : pendingVelocity_; }

void RigidBody::poke() {
  if (physics_) pokedStep_ = physics_->steps_;
}

void RigidBody::setVelocity(Vec2 v) {
  poke();
  if (waiting_ && (v.x != 0 || v.y != 0)) setWaiting(false);
  pendingVelocity_ = v;
  keptSpeed_ = v.length();
  if (body_) body_->SetLinearVelocity(toB2(v));
}

Vec2 RigidBody::position() const {
  if (body_ && body_->IsEnabled()) return toUnits(body_->GetPosition());
  return node()->worldPosition().xy();
}

void RigidBody::setPosition(Vec2 p) {
  poke();
  if (waiterSlot_ >= 0)
    waitDirty_ = true;
  else if (physics_)
    physics_->impl_->movedLayers |= 1u << clampLayer(syncedLayer_);
  if (physics_ && type_ == BodyType::Static) physics_->impl_->staticsDirty = true;
  Node* n = node();
  n->setWorldPosition(p.x, p.y);
  if (body_) {
    body_->SetTransform(toB2(p), body_->GetAngle());
    syncedVersion_ = n->transformVersion();
  }
}

void RigidBody::addForce(Vec2 f) {
  poke();
  if (waiting_ && (f.x != 0 || f.y != 0)) setWaiting(false);
  if (sweptSlot_ >= 0)
    sweptForce_ += f;  // Box2D clears the forces of the bodies it steps, this one included
  else if (body_)
    body_->ApplyForceToCenter(toB2(f), true);
}

void RigidBody::addImpulse(Vec2 j) {
  poke();
  if (waiting_ && (j.x != 0 || j.y != 0)) setWaiting(false);
  if (body_) body_->ApplyLinearImpulseToCenter(toB2(j), true);
}

float RigidBody::mass() const { return body_ ? body_->GetMass() : 0.0f; }

void RigidBody::setGravityScale(float s) {
  gravityScale_ = s;
  if (body_) body_->SetGravityScale(s);
}

void RigidBody::setBullet(bool on) {
  bullet_ = on;
  if (body_) body_->SetBullet(on);
}

void RigidBody::setFixedRotation(bool on) {
  fixedRotation_ = on;
  if (body_) body_->SetFixedRotation(on);
}

void RigidBody::setKeepSpeed(bool on) {
  keepSpeed_ = on;
  if (on) keptSpeed_ = velocity().length();
}

// ---------------------------------------------------------------- Collider

Node* Collision::otherNode() const { return other ? other->node() : nullptr; }

Collider::~Collider() {
  if (physics_ != gLivePhysics) return;  // the system went first and forgot us
  releaseFixture();
  if (physics_) physics_->impl_->scrub(this);
}

void Collider::createFixture(RigidBody& rb) {
  if (!rb.body_ || fixture_) return;
  if (rb.physics_->impl_->world.IsLocked()) throw Error("a collider cannot change inside the Box2D step");
  body_ = &rb;
  physics_ = rb.physics_;
  addShape(rb);
  auto& im = *rb.physics_->impl_;
  if (rb.waiterSlot_ >= 0 || rb.sweptSlot_ >= 0) rb.waitDirty_ = true;  // it finds its contacts again
  if (rb.sweptSlot_ >= 0 && !im.sweepable(&rb)) rb.leaveStepper();      // no longer a ball
  if (rb.type_ == BodyType::Static) im.staticsDirty = true;
}

void Collider::releaseFixture() {
  if (fixture_ && body_ && body_->body_) {
    auto& im = *physics_->impl_;
    if (im.world.IsLocked()) throw Error("a collider cannot change inside the Box2D step");
    if (!im.waiters.empty() || !im.resumed.empty() || !im.swept.empty()) im.dropWaitContacts(fixture_);
    if (body_->type_ == BodyType::Static) im.staticsDirty = true;
    body_->body_->DestroyFixture(fixture_);  // touching bodies record their exits here
  }
  fixture_ = nullptr;
  body_ = nullptr;
}

const std::vector<Collider::Listener>& Collider::listeners() {
  Node* n = node();
  const uint32_t v = NodeInternal::componentsVersion(n);
  if (!listenersKnown_ || v != listenersVersion_) {
    listeners_.clear();
    for (auto& up : n->components())
      if (auto* l = dynamic_cast<ContactListener*>(up.get())) listeners_.push_back({up.get(), l});
    listenersVersion_ = v;
    listenersKnown_ = true;
  }
  return listeners_;
}

bool Collider::wantsStays(bool trigger) {
  for (const Listener& e : listeners())
    if (!(trigger ? e.listener->ignoresTriggerStay_ : e.listener->ignoresCollisionStay_)) return true;
  return false;
}

void Collider::rebuild() {
  if (!fixture_ || !body_) return;
  RigidBody* rb = body_;
  releaseFixture();
  createFixture(*rb);
}

void Collider::onEnable() {
  Node* n = node();
  RigidBody* rb = n->getComponent<RigidBody>();
  if (!rb) {
    // A wall or a brick: a static body of its own, which picks this collider up as it wakes.
    n->addComponent<RigidBody>(BodyType::Static)->implicit_ = true;
    return;
  }
  if (rb->body_) createFixture(*rb);
}

void Collider::onDisable() {
  // Switched off on its own: the fixture goes. A node going inactive disables the whole body
  // instead, and the fixture waits for it.
  if (node()->activeInHierarchy() && !node()->destroyed()) releaseFixture();
}

void Collider::onDestroy() {
  releaseFixture();
  if (physics_ && physics_ == gLivePhysics) physics_->impl_->scrub(this);
  physics_ = nullptr;
}

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  rebuild();
}

void Collider::setMaterial(const PhysicsMaterial& m) {
  material_ = m;
  rebuild();
}

void Collider::setOffset(Vec2 o) {
  offset_ = o;
  rebuild();
}

namespace {
b2Fixture* makeFixture(const Collider& c, RigidBody& rb, const b2Shape& shape, int layer) {
  const PhysicsMaterial& m = c.material();
  b2FixtureDef def;
  def.filter.groupIndex = static_cast<int16>(clampLayer(layer));  // read by ShouldCollide
  def.shape = &shape;
  def.friction = m.friction;
  def.restitution = m.restitution;
  def.restitutionThreshold = m.restitutionThreshold * kToMeters;
  def.density = m.density;
  def.isSensor = c.isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  return rb.box2dBody()->CreateFixture(&def);
}
}  // namespace

void CircleCollider::setRadius(float r) {
  radius_ = r;
  rebuild();
}

void CircleCollider::addShape(RigidBody& rb) {
  b2CircleShape s;
  s.m_radius = radius_ * kToMeters;
  s.m_p = toB2(offset());
  fixture_ = makeFixture(*this, rb, s, bodyLayer(rb));
}

void BoxCollider::setSize(Vec2 s) {
  size_ = s;
  rebuild();
}

void BoxCollider::addShape(RigidBody& rb) {
  b2PolygonShape s;
  s.SetAsBox(size_.x * 0.5f * kToMeters, size_.y * 0.5f * kToMeters, toB2(offset()), 0.0f);
  fixture_ = makeFixture(*this, rb, s, bodyLayer(rb));
}

namespace {
void checkPolygon(const std::vector<Vec2>& p) {
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices)
    throw Error("a polygon collider takes 3 to " + std::to_string(b2_maxPolygonVertices) + " points, not " +
                std::to_string(p.size()));
}
}  // namespace

PolygonCollider::PolygonCollider(std::vector<Vec2> points) : points_(std::move(points)) { checkPolygon(points_); }

void PolygonCollider::setPoints(std::vector<Vec2> points) {
  checkPolygon(points);
  points_ = std::move(points);
  rebuild();
}

void PolygonCollider::addShape(RigidBody& rb) {
  b2Vec2 v[b2_maxPolygonVertices];
  const int n = static_cast<int>(points_.size());
  for (int i = 0; i < n; ++i) v[i] = toB2(points_[i] + offset());
  b2PolygonShape s;
  s.Set(v, n);
  fixture_ = makeFixture(*this, rb, s, bodyLayer(rb));
}

}  // namespace eng
