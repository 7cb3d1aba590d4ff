// The tween system: one list of running tweens, stepped once per frame after update().
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/world.h"

namespace eng {

namespace detail {
// One tween, shared by the system's lists, the index by node and the handles. Until it starts only
// waited grows; after that pos and loop hold the progress. Setting dead is enough to end it: it is
// not stepped again, and afterUpdate drops it from the lists.
struct TweenState {
  // options
  double duration = 0;
  double delay = 0;
  EaseKind ease = EaseKind::OutQuad;
  // Negative means endless. Tween::loops turns 0 into 1.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  // what it moves
  bool bound = false;
  // A weak reference, so a tween does not keep its node alive.
  NodeRef target;
  const Component* component = nullptr;  // must still sit on the target node
  std::function<void()> begin;           // reads the start value
  std::function<void(float)> apply;      // sets the value for an eased progress
  std::function<void()> step, complete;
  // progress
  bool started = false;
  bool dead = false;
  double waited = 0;
  double pos = 0;  // seconds into the current loop
  // Counts from 0; under Yoyo the odd loops run backward.
  int loop = 0;
  // the system's index of tweens by target node
  const Node* indexedAt = nullptr;
  uint64_t seq = 0;  // order of scheduling
};
}  // namespace detail

using detail::TweenState;
using StatePtr = std::shared_ptr<TweenState>;

namespace {

// Float sums of frame times land a hair short of round durations (60 × 1/60 s).
constexpr double kEps = 1e-6;

// Returns b itself at the end, since a + (b - a) can round to a neighbour of b. Progress beyond
// 0..1 extrapolates: from 0 to 10 at 1.1 gives 11.
float mix(float a, float b, float e) { return e == 1.f ? b : a + (b - a) * e; }
Vec2 mix(Vec2 a, Vec2 b, float e) { return {mix(a.x, b.x, e), mix(a.y, b.y, e)}; }
Vec3 mix(Vec3 a, Vec3 b, float e) { return {mix(a.x, b.x, e), mix(a.y, b.y, e), mix(a.z, b.z, e)}; }
Color mix(Color a, Color b, float e) {
  return {mix(a.r, b.r, e), mix(a.g, b.g, e), mix(a.b, b.b, e), mix(a.a, b.a, e)};
}

// Steps the tweens of one World. New ones wait in pending_ until the next afterUpdate moves them
// to running_, so a tween scheduled by a callback gets its first step a frame later. byTarget_ is
// a second index over the bound ones and has to be kept in step with bind and removal.
class TweenSystem : public System {
 public:
  ~TweenSystem() override {
    // Handles that outlive the world (a test reset) report their tweens as gone.
    for (auto& s : running_) s->dead = true;
    for (auto& s : pending_) s->dead = true;
  }

  void add(StatePtr s) {
    // boundTo sorts by this number.
    s->seq = ++seq_;
    index(s);
    pending_.push_back(std::move(s));
  }

  /// Files a bound tween under its target node (again after a new bind).
  void index(const StatePtr& s) {
    // Null for an unbound tween and for one whose node is gone; either way an old entry is removed
    // below and no new one made.
    const Node* n = s->bound ? s->target.lock().get() : nullptr;
    if (n == s->indexedAt) return;
    unindex(*s);
    if (!n) return;
    byTarget_[n].push_back(s);
    s->indexedAt = n;
  }

  /// The live tweens bound to `node`, in the order they were scheduled.
  std::vector<StatePtr> boundTo(const Node* node) const {
    // Returns a copy, so the caller may run callbacks that schedule or rebind tweens while it
    // walks the result.
    std::vector<StatePtr> v;
    auto it = byTarget_.find(node);
    if (it == byTarget_.end()) return v;
    // The key is a bare address that a later node may reuse, so the weak reference has to agree as
    // well.
    for (auto& s : it->second)
      if (!s->dead && s->bound && s->target.lock().get() == node) v.push_back(s);
    // A rebind appends to the node's list, which can put an old tween behind newer ones.
    std::sort(v.begin(), v.end(), [](const StatePtr& a, const StatePtr& b) { return a->seq < b->seq; });
    return v;
  }

  void afterUpdate() override {
    running_.insert(running_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const double scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
    // Callbacks only append to pending_, so indices into running_ stay valid.
    for (size_t i = 0; i < running_.size(); ++i) {
      // This copy owns the state while its callbacks run.
      StatePtr s = running_[i];
      if (!s->dead) advance(*s, s->unscaled ? real : scaled);
    }
    // Killing just sets the flag, so this is where dead tweens leave both the list and the index.
    // unindex runs while running_ still holds the state.
    std::erase_if(running_, [this](const StatePtr& s) {
      if (s->dead) unindex(*s);
      return s->dead;
    });
  }

  std::vector<StatePtr> all() const {
    std::vector<StatePtr> v;
    for (auto& s : running_)
      if (!s->dead) v.push_back(s);
    for (auto& s : pending_)
      if (!s->dead) v.push_back(s);
    return v;
  }

  // An unbound tween depends on nothing. A bound one needs its node, and its component if it has
  // one, still listed on that node. The pointer is compared and not followed, so it may be stale
  // here.
  static bool alive(const TweenState& s) {
    if (!s.bound) return true;
    Node* n = lock(s.target);
    if (!n) return false;
    if (!s.component) return true;
    for (auto& c : n->components())
      if (c.get() == s.component) return true;
    return false;
  }

  // Applies linear progress p of the current loop. A backward loop flips p before easing, so it
  // retraces the same curve: p = 0.25 in loop 1 of a Yoyo eases 0.75. The value is set before
  // onStep runs, which therefore sees the new one.
  static void applyAt(TweenState& s, double p) {
    bool backward = s.loopType == LoopType::Yoyo && (s.loop % 2) == 1;
    float t = static_cast<float>(backward ? 1 - p : p);
    float e = eng::ease(s.ease, t);
    if (s.apply) guardCall("Tween.step", [&] { s.apply(e); });
    if (s.step) guardCall("Tween.onStep", [&] { s.step(); });
  }

  static void begin(TweenState& s) {
    // Set before the callback, so a delay given from inside it is ignored.
    s.started = true;
    if (s.begin) guardCall("Tween.start", [&] { s.begin(); });
  }

  /// Jumps to the end value of the last loop and runs the completion callback.
  static void finish(TweenState& s) {
    // A kill with completion can come during the delay, and apply needs the start value that begin
    // reads.
    if (!s.started) begin(s);
    // The last loop decides where a Yoyo ends: with 2 loops it is loop 1, which runs backward and
    // lands on the start value. An endless tween ends in the loop it is in.
    if (s.loops > 0) s.loop = s.loops - 1;
    applyAt(s, 1);
    // Dead before the callback, so a kill from inside it returns at once.
    s.dead = true;
    if (s.complete) {
      auto fn = std::move(s.complete);  // the tween may be its own last owner
      guardCall("Tween.onComplete", fn);
    }
  }

  // Moves one tween on by dt seconds. The target is checked first because the setters hold raw
  // pointers that are valid only while node and component are there.
  static void advance(TweenState& s, double dt) {
    if (!alive(s)) {
      s.dead = true;
      return;
    }
    if (!s.started) {
      s.waited += dt;
      if (s.waited < s.delay - kEps) return;
      // Time past the delay goes into the first step: with a delay of 0.5 and frames of 0.2 the
      // third frame reaches 0.6 and starts the tween with 0.1. The tolerance above can let it
      // start a hair early, hence the lower bound of 0.
      dt = std::max(0.0, s.waited - s.delay);
      begin(s);
      if (s.dead) return;  // killed by its own start
    }
    s.pos += dt;
    const double d = s.duration;
    // A long frame can cross several loops. With a duration of 1, 3 loops and a step of 2.5, pos
    // goes 2.5, 1.5, 0.5 while loop goes 0, 1, 2, and the value is applied once, at 0.5 of the
    // last loop.
    for (;;) {
      bool last = s.loops >= 0 && s.loop + 1 >= s.loops;
      if (s.pos < d - kEps) break;
      if (last) {
        finish(s);
        return;
      }
      if (d <= kEps) {  // endless zero-length loops: hold the end value
        s.pos = d;
        break;
      }
      s.pos -= d;
      ++s.loop;
    }
    // The tolerance can end a loop slightly early and leave pos just below zero, so the quotient
    // is clamped.
    applyAt(s, d > kEps ? std::clamp(s.pos / d, 0.0, 1.0) : 1.0);
  }

 private:
  void unindex(TweenState& s) {
    if (!s.indexedAt) return;
    auto it = byTarget_.find(s.indexedAt);
    // Cleared after the lookup, which needs it as the key.
    s.indexedAt = nullptr;
    if (it == byTarget_.end()) return;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const StatePtr& p) { return p.get() == &s; }), v.end());
    // Empty lists go too, or the map would collect the addresses of nodes long gone.
    if (v.empty()) byTarget_.erase(it);
  }

  std::vector<StatePtr> running_, pending_;
  // Killing the tweens of one node looks here instead of at every tween.
  std::unordered_map<const Node*, std::vector<StatePtr>> byTarget_;
  uint64_t seq_ = 0;
};

// Created on first use in the current World. The queries and killAll look the system up themselves
// and do not create one.
TweenSystem& tweenSystem() {
  if (auto* sys = World::get().system<TweenSystem>()) return *sys;
  auto sys = std::make_unique<TweenSystem>();
  auto* raw = sys.get();
  World::get().addSystem(std::move(sys));
  return *raw;
}

StatePtr newState(float duration) {
  auto s = std::make_shared<TweenState>();
  // A negative duration counts as 0.
  s->duration = std::max(0.f, duration);
  return s;
}

// The tween is queued before the caller chains its options. That works because the handle shares
// the state, and nothing in pending_ is stepped before the next afterUpdate.
Tween schedule(StatePtr s) {
  tweenSystem().add(s);
  return Tween(std::move(s));
}

Node* requireNode(const char* what, Node* n) {
  if (!n) throw Error(std::string("Tween::") + what + ": the target node is null");
  return n;
}

// Throws for a null component and for one that sits on no node, so the factories below can rely on
// the returned node.
template <class C>
Node* requireComponentNode(const char* what, C* c) {
  if (!c) throw Error(std::string("Tween::") + what + ": the target component is null");
  if (!c->node()) throw Error(std::string("Tween::") + what + ": the component is not on a node");
  return c->node();
}

/// A tween of one property read with `get` at the start and written with `set` every frame.
template <class T, class Get, class Set>
Tween property(Node* node, const Component* comp, T to, float duration, Get get, Set set) {
  auto s = newState(duration);
  s->bound = true;
  s->target = node->weak();
  s->component = comp;
  // Shared between two closures: begin writes it and apply reads it. The start value is read when
  // the delay is over, not when the tween is made, so a delayed tween sets off from wherever the
  // property is by then.
  auto from = std::make_shared<T>();
  s->begin = [from, get] { *from = get(); };
  s->apply = [from, to, set](float e) { set(mix(*from, to, e)); };
  return schedule(std::move(s));
}

// Both ends are fixed at the call and nothing is bound, so no node's end stops it unless bind is
// used. Without a step function it still runs its time and completes.
template <class T>
Tween valueTween(T from, T to, float duration, std::function<void(T)> step) {
  auto s = newState(duration);
  if (step) s->apply = [from, to, step = std::move(step)](float e) { step(mix(from, to, e)); };
  return schedule(std::move(s));
}

/// Point on the polyline at eased progress e; beyond 0..1 (Back, Elastic) the first and last
/// segments are extended.
Vec3 pointOnPath(const std::vector<Vec3>& pts, const std::vector<float>& cum, PathMode mode, float e) {
  // Needs at least one point, or the subtraction wraps around. The path tween's begin ensures this
  // by putting the node's own position first.
  const size_t segs = pts.size() - 1;
  if (segs == 0) return pts[0];
  size_t i = 0;
  float local = 0;
  // A path without length has no distances to divide by, so it is split by segment too.
  if (mode == PathMode::EqualSegmentTime || cum.back() <= 1e-6f) {
    // With 2 segments, e = 0.75 gives x = 1.5: segment 1 at 0.5. At e = 1.1 x is 2.2, the index
    // stays at 1 and local becomes 1.2, past the last point.
    float x = e * static_cast<float>(segs);
    i = static_cast<size_t>(std::clamp(std::floor(x), 0.f, static_cast<float>(segs - 1)));
    local = x - static_cast<float>(i);
  } else {
    // With cum 0, 3, 10 and e = 0.65, dist is 6.5, so segment 1 is taken at 3.5 / 7 = 0.5.
    float dist = e * cum.back();
    while (i + 1 < segs && dist > cum[i + 1]) ++i;
    float len = cum[i + 1] - cum[i];
    // A segment of no length counts as finished.
    local = len > 1e-6f ? (dist - cum[i]) / len : 1.f;
  }
  return mix(pts[i], pts[i + 1], local);
}

}  // namespace

// ---- factories

Tween Tween::value(float from, float to, float duration, std::function<void(float)> step) {
  return valueTween<float>(from, to, duration, std::move(step));
}
Tween Tween::value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> step) {
  return valueTween<Vec2>(from, to, duration, std::move(step));
}
Tween Tween::value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> step) {
  return valueTween<Vec3>(from, to, duration, std::move(step));
}
Tween Tween::value(Color from, Color to, float duration, std::function<void(Color)> step) {
  return valueTween<Color>(from, to, duration, std::move(step));
}

Tween Tween::integer(int from, int to, float duration, std::function<void(int)> step) {
  auto s = newState(duration);
  if (step)
    s->apply = [from, to, step = std::move(step)](float e) {
      // Computed in double so that the difference of two distant ints neither overflows nor loses
      // digits; the end value is taken as it is.
      double v = e == 1.f ? to : from + (static_cast<double>(to) - from) * e;
      step(static_cast<int>(std::lround(v)));
    };
  return schedule(std::move(s));
}

// The closures hold the raw node pointer. They rely on alive() being checked before each step and
// before a completing kill.
Tween Tween::move(Node* node, Vec3 to, float duration) {
  Node* n = requireNode("move", node);
  return property(
      n, nullptr, to, duration, [n] { return n->localPosition(); }, [n](Vec3 v) { n->setLocalPosition(v); });
}

Tween Tween::moveXY(Node* node, Vec2 to, float duration) {
  Node* n = requireNode("moveXY", node);
  return property(
      n, nullptr, to, duration, [n] { return n->localPosition().xy(); },
      [n](Vec2 v) { n->setLocalPosition(v.x, v.y); });
}

Tween Tween::moveX(Node* node, float x, float duration) {
  Node* n = requireNode("moveX", node);
  return property(
      n, nullptr, x, duration, [n] { return n->localPosition().x; },
      [n](float v) {
        // The position is read afresh each step and one axis replaced, so moveX and moveY can run
        // on the same node together.
        Vec3 p = n->localPosition();
        p.x = v;
        n->setLocalPosition(p);
      });
}

Tween Tween::moveY(Node* node, float y, float duration) {
  Node* n = requireNode("moveY", node);
  return property(
      n, nullptr, y, duration, [n] { return n->localPosition().y; },
      [n](float v) {
        Vec3 p = n->localPosition();
        p.y = v;
        n->setLocalPosition(p);
      });
}

Tween Tween::scale(Node* node, Vec3 to, float duration) {
  Node* n = requireNode("scale", node);
  return property(
      n, nullptr, to, duration, [n] { return n->localScale(); }, [n](Vec3 v) { n->setLocalScale(v); });
}

Tween Tween::scale(Node* node, float to, float duration) { return scale(node, Vec3{to, to, to}, duration); }

// Mixes the plain numbers and does not look for the shorter way round: from 350 to 10 it passes
// 180.
Tween Tween::rotate(Node* node, float toDegrees, float duration) {
  Node* n = requireNode("rotate", node);
  return property(
      n, nullptr, toDegrees, duration, [n] { return n->localRotation(); }, [n](float v) { n->setLocalRotation(v); });
}

// The image is given as the component too, so taking it off its node ends the tween even if the
// node lives on.
Tween Tween::color(Image* image, Color to, float duration) {
  Node* n = requireComponentNode("color", image);
  return property(
      n, image, to, duration, [image] { return image->color(); }, [image](Color c) { image->setColor(c); });
}

Tween Tween::color(Text* text, Color to, float duration) {
  Node* n = requireComponentNode("color", text);
  return property(
      n, text, to, duration, [text] { return text->color(); }, [text](Color c) { text->setColor(c); });
}

Tween Tween::fade(Image* image, float to, float duration) {
  Node* n = requireComponentNode("fade", image);
  return property(
      n, image, to, duration, [image] { return image->color().a; }, [image](float a) { image->setAlpha(a); });
}

Tween Tween::fade(Text* text, float to, float duration) {
  Node* n = requireComponentNode("fade", text);
  return property(
      n, text, to, duration, [text] { return text->color().a; },
      [text](float a) {
        // The current colour is read each step, so changes made elsewhere to r, g and b survive
        // the fade.
        Color c = text->color();
        c.a = a;
        text->setColor(c);
      });
}

Tween Tween::fade(CanvasGroup* group, float to, float duration) {
  Node* n = requireComponentNode("fade", group);
  return property(
      n, group, to, duration, [group] { return group->alpha; }, [group](float a) { group->alpha = a; });
}

Tween Tween::path(Node* node, std::vector<Vec3> points, float duration, PathMode mode) {
  Node* n = requireNode("path", node);
  if (points.empty()) throw Error("Tween::path: the path of '" + n->name() + "' has no points");
  auto s = newState(duration);
  s->bound = true;
  s->target = n->weak();
  struct Path {
    std::vector<Vec3> pts;
    std::vector<float> cum;  // length from the start to each point
  };
  auto path = std::make_shared<Path>();
  path->pts = std::move(points);
  // The position at the start becomes point 0, so n given points make n segments. The insertion is
  // why begin must run once per tween. For points (0,0), (3,4), (3,10) the lengths come out as 0,
  // 5, 11.
  s->begin = [n, path] {
    path->pts.insert(path->pts.begin(), n->localPosition());
    path->cum.assign(1, 0.f);
    for (size_t i = 1; i < path->pts.size(); ++i) {
      Vec3 d = path->pts[i] - path->pts[i - 1];
      path->cum.push_back(path->cum.back() + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
  };
  s->apply = [n, path, mode](float e) {
    n->setLocalPosition(e == 1.f ? path->pts.back() : pointOnPath(path->pts, path->cum, mode, e));
  };
  return schedule(std::move(s));
}

// A tween of no length with nothing to apply: once the delay is over its first step goes straight
// to finish, which calls fn. It is not bound to a node, so bind it if fn uses one.
Tween Tween::delayedCall(float seconds, std::function<void()> fn) {
  auto s = newState(0);
  s->delay = std::max(0.f, seconds);
  s->complete = std::move(fn);
  return schedule(std::move(s));
}

// ---- options

Tween& Tween::ease(EaseKind kind) {
  if (s_) s_->ease = kind;
  return *this;
}

Tween& Tween::delay(float seconds) {
  // Ignored once started, when the delay has been used up.
  if (s_ && !s_->started) s_->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::loops(int count, LoopType type) {
  if (s_) {
    // Any negative count is stored as -1, and 0 still plays once.
    s_->loops = count < 0 ? -1 : std::max(1, count);
    s_->loopType = type;
  }
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (s_) s_->complete = std::move(fn);
  return *this;
}

Tween& Tween::onStep(std::function<void()> fn) {
  if (s_) s_->step = std::move(fn);
  return *this;
}

Tween& Tween::unscaled(bool on) {
  if (s_) s_->unscaled = on;
  return *this;
}

// Ties the tween's life to the node and lets killAll find it. A component set earlier stays, and
// alive() then looks for it on the new node.
Tween& Tween::bind(Node* node) {
  if (s_ && node) {
    s_->bound = true;
    s_->target = node->weak();
    // A dead tween may have left the lists already, and nothing would then remove its index entry.
    if (!s_->dead) tweenSystem().index(s_);
  }
  return *this;
}

// Does nothing for a null component or one without a node.
Tween& Tween::bind(const Component* component) {
  if (s_ && component && component->node()) {
    s_->bound = true;
    s_->target = component->node()->weak();
    s_->component = component;
    if (!s_->dead) tweenSystem().index(s_);
  }
  return *this;
}

// ---- handle

bool Tween::active() const { return s_ && !s_->dead; }

void Tween::kill(bool complete) {
  if (!s_ || s_->dead) return;
  // The completion callback may destroy this handle, so what follows uses keep and not s_.
  StatePtr keep = s_;
  // If the target is gone, neither the end value nor the callback is run.
  if (complete && TweenSystem::alive(*keep)) TweenSystem::finish(*keep);
  keep->dead = true;
}

// ---- system

void Tween::install() { tweenSystem(); }

// Returns how many it ended. Tweens that a completion schedules on the same node are not in the
// copied list and go on.
int Tween::killAll(Node* node, bool complete) {
  if (!node) return 0;
  auto* sys = World::get().system<TweenSystem>();
  if (!sys) return 0;
  int n = 0;
  for (auto& s : sys->boundTo(node)) {
    if (s->dead) continue;  // an earlier completion killed it
    Tween(s).kill(complete);
    ++n;
  }
  return n;
}

// Sets the flags alone: no end values, no completion callbacks.
void Tween::killEverything() {
  if (auto* sys = World::get().system<TweenSystem>())
    for (auto& s : sys->all()) s->dead = true;
}

// Counts tweens still waiting for their first frame as well.
int Tween::activeCount() {
  auto* sys = World::get().system<TweenSystem>();
  return sys ? static_cast<int>(sys->all().size()) : 0;
}

int Tween::countFor(const Node* node) {
  auto* sys = World::get().system<TweenSystem>();
  if (!sys || !node) return 0;
  return static_cast<int>(sys->boundTo(node).size());
}

}  // namespace eng
