/*
 * Steps coroutines cooperatively and builds timers and animation sequences on top of them.
 * Starting a routine only lists it; a later pass ticks the wait it last yielded and, once that is
 * over, resumes it up to its next yield. Finished routines leave the list at once, failed ones at
 * the start of the next pass. Timers and animator steps are small routines on the same list, so
 * cancelling one means removing its entry.
 */
#include "framework/gdk_coroutine.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/world.h"

bool gdk_routine::MoveNext() {
  if (!h_ || h_.done()) return false;
  h_.promise().current = nullptr;
  h_.resume();
  if (auto e = h_.promise().error) {
    // Cleared before rethrowing so the error surfaces once; the coroutine is then done, and
    // further calls return false.
    h_.promise().error = nullptr;
    std::rethrow_exception(e);
  }
  return !h_.done();
}

void gdk_coroutineComponent::update() { gdk_coroutine::Instance().pass(); }

namespace {
std::unique_ptr<gdk_coroutine>& instancePtr() {
  static std::unique_ptr<gdk_coroutine> p;
  return p;
}
}  // namespace

gdk_coroutine::gdk_coroutine() {
  eng::Node* n = eng::World::get().persistentRoot().createChild("[coroutineNode]");
  node_ = n->weak();
  coroutineComponent = n->addComponent<gdk_coroutineComponent>();
}

gdk_coroutine& gdk_coroutine::Instance() {
  auto& p = instancePtr();
  // The node goes away when the engine world is reset (tests, shutdown): start afresh.
  if (p && !eng::lock(p->node_)) p.reset();
  // Plain new, because the constructor is private and std::make_unique could not reach it.
  if (!p) p.reset(new gdk_coroutine());
  return *p;
}

void gdk_coroutine::resetForTests() { instancePtr().reset(); }

gdk_routine_ptr gdk_coroutine::StartCoroutine(gdk_routine_ptr routine) {
  if (routine) coroutineList.push_back(routine);
  return routine;
}

void gdk_coroutine::StopCoroutine(const gdk_routine_ptr& routine) {
  try {
    auto it = std::find(coroutineList.begin(), coroutineList.end(), routine);
    if (it != coroutineList.end()) coroutineList.erase(it);
  } catch (const std::exception& e) {
    eng::Log::info(std::string("StopCoroutine: ") + e.what());
  }
}

void gdk_coroutine::pass() {
  // Routines that failed in an earlier pass leave now, without running again.
  for (auto& f : failed_) StopCoroutine(f);
  failed_.clear();
  // The copy keeps each routine alive while it runs, even if it stops itself, and lets routines
  // start or stop others without upsetting this loop. Routines started here wait for the next
  // pass.
  std::vector<gdk_routine_ptr> snapshot = coroutineList;
  for (auto& r : snapshot) {
    if (std::find(coroutineList.begin(), coroutineList.end(), r) == coroutineList.end()) continue;  // stopped
    if (auto w = r->Current()) {
      if (!w->Tick()) continue;
    }
    bool yielded = false;
    try {
      yielded = r->MoveNext();
    } catch (const std::exception& e) {
      eng::detail::reportException("timed routine", &e);
      failed_.push_back(r);
      // Routines later in the snapshot are not ticked in this pass, so their waits end one pass
      // later.
      return;  // a failing step ends this pass, like any failing hook
    } catch (...) {
      eng::detail::reportException("timed routine", nullptr);
      failed_.push_back(r);
      return;
    }
    if (!yielded) StopCoroutine(r);
  }
}

// ---------------------------------------------------------------- gdk_runTime

namespace {
// Parameters are taken by value because the body first runs in a later pass, when references to
// the caller's arguments could dangle.
gdk_routine timeOutRoutine(std::function<void()> action, float delay) {
  co_yield std::make_shared<gdk_waitForSeconds>(delay);
  action();
}

gdk_routine intervalRoutine(std::function<void()> action, float delay) {
  while (true) {
    // Ticking uses a wait up, so each round needs a new one. With delay 0.05 the third tick goes
    // below zero (0.03, 0.01, -0.01), so the action runs every third pass.
    co_yield std::make_shared<gdk_waitForSeconds>(delay);
    action();
  }
}

void mark(eng::Node* n) {
  if (!n || n->destroyed()) return;
  auto* v = n->getComponent<gdk_valid>();
  if (!v) v = n->addComponent<gdk_valid>();
  v->isValid = true;
}
}  // namespace

gdk_routine_ptr gdk_runTime::setTimeOut(std::function<void()> action, float delay, eng::Node* item1, eng::Node* item2) {
  mark(item1);
  mark(item2);
  return gdk_coroutine::Instance().StartCoroutine(timeOutRoutine(std::move(action), delay));
}

gdk_routine_ptr gdk_runTime::setInterval(std::function<void()> action, float delay) {
  return gdk_coroutine::Instance().StartCoroutine(intervalRoutine(std::move(action), delay));
}

void gdk_runTime::clear(const gdk_routine_ptr& handle) { gdk_coroutine::Instance().StopCoroutine(handle); }

bool gdk_runTime::isValid(eng::Node* node) {
  if (!node || node->destroyed()) return false;
  auto* v = node->getComponent<gdk_valid>();
  return v && v->isValid;
}

// ---------------------------------------------------------------- gdk_coroutineAnimators

namespace {
gdk_routine animatorRoutine(std::shared_ptr<gdk_coroutineAnimatorStruct> step,
                            std::shared_ptr<std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>> all,
                            std::function<void()> callback) {
  co_yield std::make_shared<gdk_waitForSeconds>(step->await);
  step->action([step, all, callback] {
    step->isComplete = true;
    // Whichever step reports last finds no incomplete one left and fires the callback, whatever
    // order the animations end in.
    for (auto& s : *all)
      if (!s->isComplete) return;
    if (callback) callback();
  });
}
}  // namespace

void gdk_coroutineAnimators::playAnimators(std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>& steps,
                                           std::function<void()> callback) {
  // Non-async steps run one after another by summing delays, while async ones keep their own delay
  // from the start. Awaits of 0.5, 0.25, 0.1 (async) and 0.25 become 0.5, 0.75, 0.1 and 1.0.
  float sum = 0;
  for (auto& s : steps) {
    if (s->async) continue;
    sum += s->await;
    s->await = sum;
  }
  // One shared copy of the list serves all routines, so the caller's vector may change or go away;
  // the step objects themselves stay shared.
  auto all = std::make_shared<std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>>(steps);
  for (auto& s : steps) gdk_coroutine::Instance().StartCoroutine(animatorRoutine(s, all, callback));
}

void gdk_coroutineAnimators::playAnimators(std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>& steps) {
  playAnimators(steps, [] {});
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"scheduler", eng::ResetStage::Framework, eng::Lifetime::Process, [] { gdk_coroutine::resetForTests(); }});
}  // namespace
