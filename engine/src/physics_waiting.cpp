// Waiting bodies: dynamic bodies that stand still outside Box2D (balls stacked at the muzzle)
// and keep the contacts they have, found by query instead of by the step.
#include "engine/error.h"
#include "physics_impl.h"

namespace eng {

/// Finds a waiting body's contacts again: exits for those that ended, enters for new ones.
void Physics::Impl::refreshWait(RigidBody* rb) {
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
void Physics::Impl::dropWaitContacts(b2Fixture* f) {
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

void Physics::Impl::dropFrom(const std::vector<RigidBody*>& list, b2Fixture* f) {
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

void Physics::Impl::dropFromResumed(b2Fixture* f) {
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

void Physics::Impl::addWaiter(RigidBody* rb) {
  if (rb->waiterSlot_ >= 0) return;
  rb->waiterSlot_ = static_cast<int>(waiters.size());
  waiters.push_back(rb);
}

void Physics::Impl::removeWaiter(RigidBody* rb) {
  if (rb->waiterSlot_ < 0) return;
  waiters[rb->waiterSlot_] = waiters.back();
  waiters[rb->waiterSlot_]->waiterSlot_ = rb->waiterSlot_;
  waiters.pop_back();
  rb->waiterSlot_ = -1;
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

}  // namespace eng
