// Colliders: the fixtures of circles, boxes and convex polygons, and the listeners of a node.
#include <string>

#include "engine/error.h"
#include "node_internal.h"
#include "physics_impl.h"

namespace eng {

// ---------------------------------------------------------------- Collider

Node* Collision::otherNode() const { return other ? other->node() : nullptr; }

Collider::~Collider() {
  if (physics_ != gLivePhysics) return;  // the system went first and forgot us
  releaseFixture();
  if (physics_) physics_->impl_->scrub(this);
}

// Does nothing without a Box2D body or when the fixture exists, so attachColliders() and
// onEnable() may both ask for it.
void Collider::createFixture(RigidBody& rb) {
  if (!rb.body_ || fixture_) return;
  if (rb.physics_->impl_->world.IsLocked()) throw Error("a collider cannot change inside the Box2D step");
  body_ = &rb;
  physics_ = rb.physics_;
  addShape(rb);
  auto& im = *rb.physics_->impl_;
  if (rb.waiterSlot_ >= 0 || rb.sweptSlot_ >= 0) rb.waitDirty_ = true;  // it finds its contacts again
  // Tested after addShape(), since the new fixture counts in what the body now is.
  if (rb.sweptSlot_ >= 0 && !im.sweepable(&rb)) rb.leaveStepper();      // no longer a ball
  if (rb.type_ == BodyType::Static) im.staticsDirty = true;
}

// Clears fixture_ and body_ but leaves physics_ set: onDestroy() and the destructor still need it
// to scrub this collider from the system.
void Collider::releaseFixture() {
  if (fixture_ && body_ && body_->body_) {
    auto& im = *physics_->impl_;
    if (im.world.IsLocked()) throw Error("a collider cannot change inside the Box2D step");
    // Comes before DestroyFixture(), while the pointer is still valid.
    if (!im.waiters.empty() || !im.resumed.empty() || !im.swept.empty()) im.dropWaitContacts(fixture_);
    if (body_->type_ == BodyType::Static) im.staticsDirty = true;
    body_->body_->DestroyFixture(fixture_);  // touching bodies record their exits here
  }
  fixture_ = nullptr;
  body_ = nullptr;
}

// The casts run only when the node's component list has changed, as step() asks for this on every
// touching contact. listenersKnown_ forces the first search whatever the version is.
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

// One interested listener is enough; a node without listeners wants none. step() skips a contact
// when both sides answer false.
bool Collider::wantsStays(bool trigger) {
  for (const Listener& e : listeners())
    if (!(trigger ? e.listener->ignoresTriggerStay_ : e.listener->ignoresCollisionStay_)) return true;
  return false;
}

// Box2D copies shape and material settings into the fixture, so a change needs a new one. Without
// a fixture the stored values simply wait for the next addShape().
void Collider::rebuild() {
  if (!fixture_ || !body_) return;
  // Kept aside because releaseFixture() clears body_.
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
  // A body that has not been created yet picks this collider up in its own attachColliders().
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
  // An unchanged value must not rebuild, which would end the contacts now touching.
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
// Box2D clones the shape, so callers may pass one from the stack. The layer travels in groupIndex,
// which step() rewrites when the node's layer changes.
b2Fixture* makeFixture(const Collider& c, RigidBody& rb, const b2Shape& shape, int layer) {
  const PhysicsMaterial& m = c.material();
  b2FixtureDef def;
  def.filter.groupIndex = static_cast<int16>(clampLayer(layer));  // read by ShouldCollide
  def.shape = &shape;
  def.friction = m.friction;
  def.restitution = m.restitution;
  // A speed, so it is scaled to metres as lengths are.
  def.restitutionThreshold = m.restitutionThreshold * kToMeters;
  def.density = m.density;
  def.isSensor = c.isTrigger();
  // The fixture holds a bare pointer, so the collider must release it before it dies.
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
  // SetAsBox takes half extents: a size of 40 by 20 gives 20 and 10 units, then scaled to metres.
  s.SetAsBox(size_.x * 0.5f * kToMeters, size_.y * 0.5f * kToMeters, toB2(offset()), 0.0f);
  fixture_ = makeFixture(*this, rb, s, bodyLayer(rb));
}

namespace {
// The upper limit also guards the fixed array in addShape().
void checkPolygon(const std::vector<Vec2>& p) {
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices)
    throw Error("a polygon collider takes 3 to " + std::to_string(b2_maxPolygonVertices) + " points, not " +
                std::to_string(p.size()));
}
}  // namespace

PolygonCollider::PolygonCollider(std::vector<Vec2> points) : points_(std::move(points)) { checkPolygon(points_); }

void PolygonCollider::setPoints(std::vector<Vec2> points) {
  // Checked before the move, so a bad list throws with the old points and fixture intact.
  checkPolygon(points);
  points_ = std::move(points);
  rebuild();
}

void PolygonCollider::addShape(RigidBody& rb) {
  b2Vec2 v[b2_maxPolygonVertices];
  const int n = static_cast<int>(points_.size());
  // The offset is built into the corners, as a polygon shape has no separate position.
  for (int i = 0; i < n; ++i) v[i] = toB2(points_[i] + offset());
  b2PolygonShape s;
  s.Set(v, n);
  fixture_ = makeFixture(*this, rb, s, bodyLayer(rb));
}

}  // namespace eng
