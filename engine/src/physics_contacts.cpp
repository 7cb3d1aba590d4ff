// Contact bookkeeping: the events Box2D and the waiting and stepped bodies record during a
// step, and their delivery to the listeners after it.
#include <algorithm>

#include "engine/error.h"
#include "node_internal.h"
#include "physics_impl.h"

namespace eng {

void Physics::Impl::record(b2Contact* c, bool begin) {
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

void Physics::Impl::fillGeometry(b2Contact* c, Event& e) {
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
void Physics::Impl::recordWait(b2Fixture* mine, b2Fixture* other, bool begin) {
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
bool Physics::Impl::touching(b2Fixture* fa, b2Fixture* fb, Event* e) {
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
    e->relVel =
        toUnits(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) - fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  return true;
}

/// Forgets a collider that goes away: events already collected name it no longer.
void Physics::Impl::scrub(Collider* col) {
  for (auto* list : {&pending, &dispatching})
    for (Event& e : *list) {
      if (e.a == col) e.a = nullptr;
      if (e.b == col) e.b = nullptr;
    }
}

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
  // Thousands of balls live all over memory: their colliders, then their nodes, are fetched
  // a few events ahead. Only reads; a collider that went is scrubbed to nullptr.
  constexpr size_t kColliderAhead = 8, kNodeAhead = 4;
  auto colliderAhead = [&](size_t j) {
    if (j >= dispatching.size()) return;
    for (Collider* c : {dispatching[j].a, dispatching[j].b})
      if (c) __builtin_prefetch(c);
  };
  auto nodeAhead = [&](size_t j) {
    if (j >= dispatching.size()) return;
    for (Collider* c : {dispatching[j].a, dispatching[j].b})
      if (c && c->node()) {
        __builtin_prefetch(c->node());
        if (!c->listeners_.empty()) __builtin_prefetch(c->listeners_.data());
      }
  };
  for (size_t i = 0; i < kColliderAhead; ++i) colliderAhead(i);
  for (size_t i = 0; i < kNodeAhead; ++i) nodeAhead(i);
  for (size_t i = 0; i < dispatching.size(); ++i) {
    colliderAhead(i + kColliderAhead);
    nodeAhead(i + kNodeAhead);
    deliver(i, true);
    deliver(i, false);
  }
  dispatchingNow = false;
  dispatching.clear();
}

}  // namespace eng
