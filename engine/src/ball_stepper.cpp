// The ball stepper: balls that fly outside Box2D, swept against the static colliders filed
// in a grid, with their contacts recorded as Box2D would record them.
#include <algorithm>
#include <cmath>

#include "node_internal.h"
#include "physics_impl.h"

namespace eng {

/// Whether a body is a ball the stepper can move (whatever the number of live bodies).
bool Physics::Impl::sweepable(const RigidBody* rb) const {
  if (rb->type_ != BodyType::Dynamic || !rb->fixedRotation_ || !rb->body_) return false;
  if (rb->gravityScale_ != 0 && (world.GetGravity().x != 0 || world.GetGravity().y != 0)) return false;
  b2Fixture* f = rb->body_->GetFixtureList();
  if (!f || f->GetNext() || f->GetShape()->GetType() != b2Shape::e_circle) return false;
  const PhysicsMaterial& m = colliderOf(f)->material();
  if (m.friction != 0 || m.restitution != 1) return false;
  const int l = f->GetFilterData().groupIndex;
  return !((matrix[l] >> l) & 1u);
}

void Physics::Impl::addSwept(RigidBody* rb) {
  if (rb->sweptSlot_ >= 0) return;
  rb->sweptSlot_ = static_cast<int>(swept.size());
  rb->sweptOld_ = rb->waitContacts_.size();
  rb->sweptForce_ = {};
  rb->sweptRest_ = 0;
  swept.push_back(rb);
}

void Physics::Impl::removeSwept(RigidBody* rb) {
  if (rb->sweptSlot_ < 0) return;
  swept[rb->sweptSlot_] = swept.back();
  swept[rb->sweptSlot_]->sweptSlot_ = rb->sweptSlot_;
  swept.pop_back();
  rb->sweptSlot_ = -1;
  rb->sweptForce_ = {};
}

void Physics::Impl::rebuildGrid() {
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

/// The start of a step for a ball: the contacts it has where it stands now, as Box2D's
/// collide pass finds them (exits for those that ended, enters for new overlaps).
void Physics::Impl::collideSwept(RigidBody* rb) {
  b2Body* b = rb->body_;
  b2Fixture* f = b->GetFixtureList();
  auto& now = scratchContacts;
  now.clear();
  auto& old = rb->waitContacts_;
  if (f) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
    const uint32_t meets = matrix[f->GetFilterData().groupIndex];
    const bool circle = f->GetShape()->GetType() == b2Shape::e_circle;
    const b2Vec2 centre = circle ? b2Mul(b->GetTransform(), static_cast<b2CircleShape*>(f->GetShape())->m_p) : b2Vec2{};
    const float reach = f->GetShape()->m_radius + kApart;
    grid.query(box, [&](int i) {
      if (!((meets >> grid.hot(i).layer) & 1u)) return;
      const swept::Shape& s = grid.shapes()[i];
      // Clearly apart (Box2D would find no touch): not asked.
      if (circle && swept::lowerDistance(s, centre) > reach + s.radius) return;
      if (touching(f, s.fixture, nullptr)) now.push_back({f, s.fixture});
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
void Physics::Impl::moveSwept(RigidBody* rb, float dt) {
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
    const uint32_t meets = matrix[f->GetFilterData().groupIndex];
    for (int iter = 0; iter < 8 && (d.x != 0 || d.y != 0); ++iter) {
      b2AABB box;
      box.lowerBound = b2Min(c, c + d) - b2Vec2(r, r);
      box.upperBound = b2Max(c, c + d) + b2Vec2(r, r);
      float best = 2, hitRadius = 0;
      b2Vec2 normal(0, 0);
      int hit = -1;
      grid.query(box, [&](int i) {
        const swept::Hot& hs = grid.hot(i);
        if (hs.sensor || !((meets >> hs.layer) & 1u)) return;
        const swept::Shape& s = grid.shapes()[i];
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
      const b2Vec2 centre = b2Mul(b->GetTransform(), static_cast<b2CircleShape*>(f->GetShape())->m_p);
      grid.query(near, [&](int i) {
        const swept::Hot& hs = grid.hot(i);
        if (i == hit || hs.sensor || !((meets >> hs.layer) & 1u)) return;
        const swept::Shape& s = grid.shapes()[i];
        if (swept::lowerDistance(s, centre) > r + kApart + s.radius || !touching(f, s.fixture, nullptr)) return;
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
void Physics::Impl::staysSwept(RigidBody* rb) {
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

void Physics::Impl::stepSwept(float dt, long step) {
  const bool staticsMoved = staticsDirty;
  if (staticsDirty)
    rebuildGrid();
  else if (staticLayersDirty)
    grid.refreshLayers();
  staticLayersDirty = false;
  const long lastStep = step - 1;
  // As Box2D: every collide first, then every flight, then the stays. Each pass fetches the
  // balls' bodies a few balls ahead (they live all over memory; only reads).
  auto ahead = [&](size_t i) {
    if (i + 8 < swept.size()) __builtin_prefetch(swept[i + 8]);
    if (i + 4 < swept.size()) {
      b2Body* b = swept[i + 4]->body_;
      __builtin_prefetch(b);
      __builtin_prefetch(reinterpret_cast<const char*>(b) + 64);
    }
  };
  for (size_t i = 0; i < swept.size(); ++i) {
    ahead(i);
    RigidBody* rb = swept[i];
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
  for (size_t i = 0; i < swept.size(); ++i) {
    ahead(i);
    if (swept[i]->sweptRest_ == 0) moveSwept(swept[i], dt);
  }
  // The balls of a volley share one parent: its inverse world matrix is found once.
  const Node* knownParent = nullptr;
  bool parentKnown = false;
  Affine parentInverse{};
  for (size_t i = 0; i < swept.size(); ++i) {
    if (i + 8 < swept.size()) __builtin_prefetch(swept[i + 8]);
    if (i + 4 < swept.size()) __builtin_prefetch(swept[i + 4]->node());
    RigidBody* rb = swept[i];
    const bool asleep = rb->sweptRest_ >= b2_timeToSleep && rb->pokedStep_ < lastStep;
    if (!asleep) staysSwept(rb);
    if (rb->sweptRest_ > 0) continue;  // it did not move
    Node* n = rb->node();
    const b2Vec2 p = rb->body_->GetPosition();
    Node* parent = n->parent();
    if (!parentKnown || parent != knownParent) {
      parentInverse = parent ? parent->worldMatrix().inverse() : Affine{};
      knownParent = parent;
      parentKnown = true;
    }
    NodeInternal::setWorldXY(n, Vec2{p.x * kToUnits, p.y * kToUnits}, parentInverse);
    // A node with children may carry another ball's parent along.
    if (!n->children().empty()) {
      movedParents = true;
      parentKnown = false;
    }
    rb->syncedVersion_ = n->transformVersion();
  }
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

}  // namespace eng
