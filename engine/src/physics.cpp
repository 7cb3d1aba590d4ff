// The physics system: the Box2D world, the layer matrix, and the step that keeps bodies and
// nodes in line and runs the Box2D world, the waiting bodies and the ball stepper together.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/error.h"
#include "physics_impl.h"

namespace eng {

Physics* gLivePhysics = nullptr;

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
      if (b->GetType() == b2_staticBody) im.staticLayersDirty = true;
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
}  // namespace eng
