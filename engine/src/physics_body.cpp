// RigidBody: a Box2D body on its node, created as the node wakes, released with it.
#include "engine/error.h"
#include "node_internal.h"
#include "physics_impl.h"

namespace eng {

namespace {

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

}  // namespace

// ---------------------------------------------------------------- RigidBody

RigidBody::~RigidBody() { releaseBody(); }

// Throws before any Box2D body exists when there is no physics system or the world is in its step,
// so `bodies` never holds a half-made entry. The colliders get their fixtures afterwards, in
// attachColliders().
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
  // Physics::step reads this pointer back from a contact's bodies to reach the RigidBody.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // Only a dynamic body can wait. Its Box2D body starts disabled, so Box2D makes no contacts for
  // it; Physics::step has refreshWait() find them instead.
  const bool waits = waiting_ && type_ == BodyType::Dynamic;
  def.enabled = !waits;
  auto& im = *physics_->impl_;
  if (im.world.IsLocked()) throw Error("a RigidBody cannot be created inside the Box2D step");
  body_ = im.world.CreateBody(&def);
  // Records what body and node now agree on, so the next step neither takes the node for moved nor
  // writes the same angle back to it.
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
    // The next fixture is read first, since releaseFixture() destroys this one.
    b2Fixture* next = f->GetNext();
    colliderOf(f)->releaseFixture();
    f = next;
  }
  im.removeWaiter(this);
  im.removeSwept(this);
  waitContacts_.clear();
  // Must come before physics_ is cleared: without a system setLiveDynamic() returns early and the
  // count would stay one too high.
  setLiveDynamic(false);
  if (type_ == BodyType::Static) im.staticsDirty = true;
  im.world.DestroyBody(body_);
  body_ = nullptr;
  // Removal without shifting: the last body takes the freed slot. With [A, B, C] and A released, C
  // moves to slot 0 and the list becomes [C, B]. When this body is itself the last, the two lines
  // change nothing.
  im.bodies[slot_] = im.bodies.back();
  im.bodies[slot_]->slot_ = slot_;
  im.bodies.pop_back();
  slot_ = -1;
  physics_ = nullptr;
}

// Gives fixtures to the colliders that woke before there was a body. Those waking later make their
// own in Collider::onEnable().
void RigidBody::attachColliders() {
  for (auto& up : node()->components()) {
    auto* c = dynamic_cast<Collider*>(up.get());
    if (!c || NodeInternal::destroyedFlag(c)) continue;
    if (c->enabled() && c->woken() && !c->fixture_) c->createFixture(*this);
    // A collider switched off while its node was inactive has no business here.
    if (!c->enabled() && c->fixture_) c->releaseFixture();
  }
}

// The first call creates the body; later calls revive the one onDisable() kept, fixtures included.
void RigidBody::onEnable() {
  if (!body_) {
    if (!implicit_) {
      // A collider that came first made a static stand-in; this body replaces it.
      for (auto& up : node()->components()) {
        auto* other = dynamic_cast<RigidBody*>(up.get());
        if (other && other != this && other->implicit_ && !NodeInternal::destroyedFlag(other)) {
          // Released at once, so that its colliders have no fixture left and attachColliders()
          // below can put them on this body.
          other->releaseBody();
          node()->destroyComponent(other);
        }
      }
    }
    createBody();
  } else {
    Node* n = node();
    // The node may have moved since the last step, so the body is placed before it is enabled and
    // finds its contacts at the new spot.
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

// Keeps the system's count of live dynamic bodies. liveDynamic_ remembers whether this body is
// counted, so two calls with true add one, not two.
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
  // The body is only disabled: its fixtures stay for the next onEnable().
  body_->SetEnabled(false);
}

void RigidBody::onDestroy() { releaseBody(); }

void RigidBody::setType(BodyType t) {
  if (t == type_) return;
  const bool live = body_ && isActiveAndEnabled();
  if (sweptSlot_ >= 0) leaveStepper();
  // Uncounted under the old type and counted again under the new one, as setLiveDynamic() reads
  // type_.
  setLiveDynamic(false);
  type_ = t;
  if (body_) {
    body_->SetType(toB2(t));
    physics_->impl_->staticsDirty = true;
  }
  if (live) setLiveDynamic(true);
}

Vec2 RigidBody::velocity() const { return body_ ? toUnits(body_->GetLinearVelocity()) : pendingVelocity_; }

// Lets step() report stays for a sleeping body that game code touched. Poked at steps_ 5, it
// passes the test in steps 5 and 6 and is passed over from 7 on, when 5 < 6.
void RigidBody::poke() {
  if (physics_) pokedStep_ = physics_->steps_;
}

// A speed other than zero ends the waiting; zero does not. The speed is also what step() restores
// under keepSpeed_: (3, 4) keeps 5. Before the body exists the velocity is held for createBody().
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

// Moves node and body together and takes over the node's version, so step() does not see a moved
// node. The marks that step() would have set for one are therefore set here.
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

// Waiting ends first, so that sweptSlot_ is tested for the state the body is in afterwards.
// Without a body the force is dropped, unlike a velocity.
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

// Like the two setters below, stores the value for createBody() and passes it on when the body
// already exists.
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

// Captures the speed of this moment. Switched on at rest it keeps 0, which step() leaves alone
// until setVelocity() gives a speed.
void RigidBody::setKeepSpeed(bool on) {
  keepSpeed_ = on;
  if (on) keptSpeed_ = velocity().length();
}
}  // namespace eng
