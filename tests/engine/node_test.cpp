/*
 * Exercises the node tree through small components that write down or count the calls they
 * receive. Most tests build nodes under the fixture's scene, run a number of frames and compare
 * the journal, the tree or the found pointers with what is expected. The order of calls matters
 * throughout: waking happens at once when a node goes live, while start, update, destruction and
 * scene changes wait for a frame. Further tests cover lookup, transforms, scenes, templates and
 * time.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {
// Records every hook it receives into a shared journal, prefixed by its name.
struct Probe : Component {
  std::string id;
  // Not owned: several probes write to one list, which shows their calls in order relative to each
  // other, and it must outlive them all.
  std::vector<std::string>* log;
  Probe(std::string i, std::vector<std::string>* l) : id(std::move(i)), log(l) {}
  void awake() override { log->push_back(id + ".awake"); }
  void start() override { log->push_back(id + ".start"); }
  void update() override { log->push_back(id + ".update"); }
  void onEnable() override { log->push_back(id + ".enable"); }
  void onDisable() override { log->push_back(id + ".disable"); }
  void onDestroy() override { log->push_back(id + ".destroy"); }
};

struct Thrower : Component {
  int calls = 0;
  void update() override {
    // Counted before the throw, so `calls` shows every attempt, including those that fail.
    ++calls;
    throw std::logic_error("boom");
  }
};

struct Counter : Component {
  int updates = 0;
  void update() override { ++updates; }
};

// Overrides only the per-frame hooks named in `hooks` ("F" fixed, "U" update, "L" late, "G"
// gui) and start, and journals them.
struct Passes : Component {
  std::string id, hooks;
  std::vector<std::string>* log;
  Passes(std::string i, std::string h, std::vector<std::string>* l) : id(std::move(i)), hooks(std::move(h)), log(l) {}
  // The class overrides all four hooks, so a letter missing from `hooks` is passed on to
  // Component's own version; for that hook the component then acts like one that never overrode
  // it. start() does not go through here and is journaled whatever `hooks` says.
  void note(char h, const char* what) {
    if (hooks.find(h) != std::string::npos)
      log->push_back(id + what);
    else if (h == 'U')
      Component::update();
    else if (h == 'F')
      Component::fixedUpdate();
    else if (h == 'L')
      Component::lateUpdate();
    else
      Component::onGui();
  }
  void start() override { log->push_back(id + ".start"); }
  void fixedUpdate() override { note('F', ".fixed"); }
  void update() override { note('U', ".update"); }
  void lateUpdate() override { note('L', ".late"); }
  void onGui() override { note('G', ".gui"); }
};
}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, HookOrderForANodeAddedToTheScene) {
  auto& log = journal;
  NodePtr n = Node::create("a");
  n->addComponent<Probe>("a", &log);
  EXPECT_TRUE(log.empty()) << "a detached tree is not live: nothing wakes yet";
  // The awake and enable calls run inside addChild, as the journal is compared before any frame
  // has passed. start waits for the first frame and comes once, ahead of the first update.
  scene().addChild(n);
  EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable"}));
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.update"}));
}

TEST_F(NodeTest, ComponentOnInactiveNodeWakesOnlyWhenFirstActivated) {
  auto& log = journal;
  Node* parent = scene().createChild("parent");
  parent->setActive(false);
  Node* child = parent->createChild("child");
  child->addComponent<Probe>("c", &log);
  frames(3);
  EXPECT_TRUE(log.empty());
  parent->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.enable"}));
  // Switched off and on again before any frame has run: disable and enable repeat, awake does not,
  // and start is still owed and comes with the next frame.
  parent->setActive(false);
  parent->setActive(true);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.enable", "c.disable", "c.enable", "c.start", "c.update"}));
}

TEST_F(NodeTest, DestroyIsDeferredToTheEndOfTheFrameAndRunsEachHookOnce) {
  auto& log = journal;
  Node* root = scene().createChild("root");
  root->addComponent<Probe>("r", &log);
  Node* kid = root->createChild("kid");
  kid->addComponent<Probe>("k", &log);
  Node* sleeping = root->createChild("sleeping");
  sleeping->setActive(false);
  sleeping->addComponent<Probe>("s", &log);  // never woke: gets no destroy hook
  frames(1);
  // Drops the awake, enable, start and update entries, so that only the teardown is compared.
  log.clear();
  root->destroy();
  root->destroy();  // twice is harmless
  EXPECT_EQ(scene().childCount(), 1u) << "still there until the frame ends";
  // Only the root was asked to go, yet its child counts as destroyed at once, while both are still
  // in the tree.
  EXPECT_TRUE(kid->destroyed());
  frames(1);
  EXPECT_EQ(scene().childCount(), 0u);
  // The parent goes before its child, and each is disabled before it is destroyed. The second
  // destroy() adds no entries.
  EXPECT_EQ(log, (std::vector<std::string>{"r.disable", "r.destroy", "k.disable", "k.destroy"}));
}

TEST_F(NodeTest, FramePassesCallEveryOverriddenHookInTreeOrderEveryFrame) {
  // Components that keep a hook's empty default are left out of that pass; the others keep
  // their calls and their order, also when one is added while the lists stand.
  auto& log = journal;
  scene().createChild("a")->addComponent<Passes>("a", "FL", &log);
  scene().createChild("b")->addComponent<Passes>("b", "", &log);
  scene().createChild("c")->addComponent<Passes>("c", "UG", &log);
  frames(2);
  // A pass covers the whole tree before the next begins. The fixed pass comes before the starts,
  // so a component's first fixedUpdate precedes its start. "b" has no per-frame hooks but still
  // gets its start.
  const std::vector<std::string> first = {"a.fixed", "a.start", "b.start", "c.start", "c.update", "a.late", "c.gui"};
  const std::vector<std::string> next = {"a.fixed", "c.update", "a.late", "c.gui"};
  std::vector<std::string> want = first;
  want.insert(want.end(), next.begin(), next.end());
  EXPECT_EQ(log, want);

  log.clear();
  // The passes have already run, so the new component must be fitted into the middle of each one,
  // between "a" and "c", instead of at the end.
  Node* d = scene().child(1)->createChild("d");  // under b, before c in tree order
  d->addComponent<Passes>("d", "FULG", &log);
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.fixed", "d.fixed", "d.start", "d.update", "c.update", "a.late", "d.late",
                                           "d.gui", "c.gui", "a.fixed", "d.fixed", "d.update", "c.update", "a.late",
                                           "d.late", "d.gui", "c.gui"}));
}

TEST_F(NodeTest, ChildrenKeepTheirOrderWhicheverOneLeaves) {
  // Children taken out at the front (a pool handing out its oldest), at the back, in the
  // middle and moved among their siblings; every step is checked against a plain list.
  struct Step {
    const char* what;
    int index;   // which child leaves: from the front if >= 0, from the back if < 0
    int moveTo;  // -1: it leaves for another parent; else its new sibling index
  };
  // Each step works on the list the one before left behind. Of n0 to n149, the first five steps
  // take out n0, n149, n41, n2 and n147, which leaves 145; the three moves keep that number.
  const std::vector<Step> steps = {
      {"first", 0, -1},
      {"last", -1, -1},
      {"middle", 40, -1},
      {"second", 1, -1},
      {"next to last", -2, -1},
      {"moved to the front", 70, 0},
      {"moved to the back", 3, 200},
      {"front to the middle", 0, 30},
  };
  Node* pool = scene().createChild("pool");
  Node* out = scene().createChild("out");
  std::vector<std::string> want;
  for (int i = 0; i < 150; ++i) {
    pool->createChild("n" + std::to_string(i));
    want.push_back("n" + std::to_string(i));
  }
  // Reads the order through children(), while run() also reaches nodes through child(i) and
  // siblingIndex(), so the three views are checked against each other.
  auto names = [&] {
    std::vector<std::string> v;
    for (const NodePtr& c : pool->children()) v.push_back(c->name());
    return v;
  };
  auto run = [&](const Step& s) {
    // Counts from the back for negative values: -1 with 150 children gives 149, the last one.
    const size_t i = s.index >= 0 ? static_cast<size_t>(s.index) : want.size() - static_cast<size_t>(-s.index);
    Node* n = pool->child(i);
    ASSERT_EQ(n->name(), want[i]) << s.what;
    if (s.moveTo < 0) {
      // addChild takes a shared pointer, and the one made here keeps the node alive while it
      // changes parents.
      out->addChild(n->shared_from_this());
      want.erase(want.begin() + static_cast<long>(i));
    } else {
      n->setSiblingIndex(s.moveTo);
      // A copy, because the erase below would leave a reference to want[i] pointing at another
      // name.
      const std::string name = want[i];
      want.erase(want.begin() + static_cast<long>(i));
      // The target index counts after the node has been taken out, and one past the end means the
      // end: 200 with 144 names left inserts at 144.
      want.insert(want.begin() + std::min<long>(s.moveTo, static_cast<long>(want.size())), name);
    }
    // A failed ASSERT returns from this lambda only; the steps after it still run.
    ASSERT_EQ(names(), want) << s.what;
    // Checks every 13th child, as an index that is off after a move would shift a whole run of its
    // neighbours.
    for (size_t k = 0; k < want.size(); k += 13)
      EXPECT_EQ(pool->child(k)->siblingIndex(), static_cast<int>(k)) << s.what;
  };
  for (const Step& s : steps) run(s);
  // Many from the front: the emptied room is given back on the way.
  for (int k = 0; k < 120; ++k) run({"front again", 0, -1});
  // Five left in the steps above and 120 from the front, so 25 of the 150 remain in the pool.
  EXPECT_EQ(out->childCount(), 125u);
  EXPECT_EQ(out->child(0)->name(), "n0");
  for (const NodePtr& c : pool->children()) EXPECT_EQ(c->parent(), pool);
  // A child that leaves for no parent from either end is freed with its last owner.
  for (int end : {0, -1}) {
    // Held weakly, so the test itself is no owner. The pointer from lock() lives to the end of the
    // next statement, long enough for setParent to finish, and is gone when expired() is asked.
    NodeRef gone = (end == 0 ? pool->children().front() : pool->children().back())->weak();
    eng::lock(gone)->setParent(nullptr);
    EXPECT_TRUE(gone.expired()) << (end == 0 ? "front" : "back");
  }
}

TEST_F(NodeTest, ExceptionInAHookEndsOnlyThatCall) {
  Node* a = scene().createChild("a");
  auto* t = a->addComponent<Thrower>();
  auto* c = scene().createChild("b")->addComponent<Counter>();
  frames(3);
  EXPECT_EQ(t->calls, 3) << "the failing hook is called again next frame";
  EXPECT_EQ(c->updates, 3) << "the next component still runs";
  // Fatal on a mismatch, since errors[0] is read right after.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("std::logic_error"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
}

TEST_F(NodeTest, FindByNameAndPathAndComponentLookup) {
  Node* panel = scene().createChild("Panel");
  Node* image = panel->createChild("Image");
  // Two nodes share this name at different depths, which lets the deep and the direct search give
  // different answers.
  Node* btn = image->createChild("BtnReturn");
  Node* other = panel->createChild("BtnReturn");
  btn->addComponent<Counter>();
  EXPECT_EQ(panel->findPath("Image/BtnReturn"), btn);
  EXPECT_EQ(scene().findPath("Panel/Image/BtnReturn"), btn);
  EXPECT_EQ(panel->findPath("Image/Nope"), nullptr);
  EXPECT_EQ(panel->findDeep("BtnReturn"), btn) << "depth first: the nested one comes first";
  EXPECT_EQ(panel->findChildDirect("BtnReturn"), other);
  EXPECT_EQ(panel->getComponentInChildren<Counter>(), btn->getComponent<Counter>());
  // The search upwards begins at the node itself, so the button finds its own counter. `other`
  // finds none, as the counter sits in a sibling's branch and not above it.
  EXPECT_EQ(btn->getComponentInParent<Counter>(), btn->getComponent<Counter>());
  EXPECT_EQ(other->getComponentInParent<Counter>(), nullptr);
  // The counter's own node stays active; an inactive ancestor is enough to hide it, unless the
  // call asks for inactive nodes too.
  image->setActive(false);
  EXPECT_EQ(panel->getComponentInChildren<Counter>(), nullptr);
  EXPECT_NE(panel->getComponentInChildren<Counter>(true), nullptr);
}

// A component type's answer to "are you a T, and where is your T" is remembered: the lookup
// still finds the first match in order, a T that sits past another base, a derived type, and
// nothing in a type that is no T, however often and in whichever order it is asked.
struct Listens {
  virtual ~Listens() = default;
  int heard = 0;
};
struct Plain : Component {};
struct Heard : Component, Listens {};  // the Listens part sits after the Component part
struct HeardMore : Heard {};
// Has the Listens part but no Component part: a type to ask for that the component asked is not.
struct Alone : Listens {};

TEST_F(NodeTest, ComponentLookupFindsTheFirstOfTheTypeOrDerived) {
  Node* a = scene().createChild("A");
  Plain* plain = a->addComponent<Plain>();
  HeardMore* more = a->addComponent<HeardMore>();
  Heard* heard = a->addComponent<Heard>();
  Node* b = scene().createChild("B");
  Heard* onlyHeard = b->addComponent<Heard>();
  // The second round asks the same questions when answers from the first may be remembered; both
  // must agree.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a->getComponent<Plain>(), plain);
    EXPECT_EQ(a->getComponent<Heard>(), more) << "the derived one comes first";
    EXPECT_EQ(a->getComponent<HeardMore>(), more);
    // The cast moves the pointer from the start of the object to its Listens part, so the lookup
    // has to return that shifted address and not the component's own.
    EXPECT_EQ(a->getComponent<Listens>(), static_cast<Listens*>(more));
    EXPECT_EQ(b->getComponent<Listens>(), static_cast<Listens*>(onlyHeard));
    EXPECT_EQ(b->getComponent<HeardMore>(), nullptr);
    EXPECT_EQ(b->getComponent<Plain>(), nullptr);
    std::vector<Listens*> all;
    scene().getComponentsInChildren<Listens>(all);
    // Tree order, and within a node the order in which the components were added.
    EXPECT_EQ(all, (std::vector<Listens*>{more, heard, onlyHeard}));
  }
  a->getComponent<Listens>()->heard = 3;
  EXPECT_EQ(more->heard, 3) << "the pointer is the component's own Listens part";
  a->destroyComponent(more);
  // The component leaves only when the frame ends. After this `more` must not be used, and the
  // next match, `heard`, takes its place.
  World::get().endFrame();
  EXPECT_EQ(a->getComponent<Heard>(), heard);
  EXPECT_EQ(Node::componentAs<Alone>(plain), nullptr);
}

// A lookup remembers a bounded number of component types per asked type; a node with more
// kinds than that still answers every lookup right, the forgotten kinds cast each time.
template <int N>
struct Kind : Component, Listens {};
template <int... N>
std::vector<Component*> addKinds(Node* n, std::integer_sequence<int, N...>) {
  // A braced list is evaluated from left to right, so the components are added in the order of N
  // and kinds[i] is a Kind<i>.
  return {n->addComponent<Kind<N>>()...};
}

TEST_F(NodeTest, ComponentLookupPastTheRememberedKindsStaysRight) {
  Node* n = scene().createChild("Many");
  std::vector<Component*> kinds = addKinds(n, std::make_integer_sequence<int, 80>{});
  Heard* last = n->addComponent<Heard>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // dynamic_cast gives the reference answer. Going through all 80 kinds twice covers those that
    // are remembered as well as those that no longer fit.
    for (Component* c : kinds) EXPECT_EQ(Node::componentAs<Listens>(c), dynamic_cast<Listens*>(c));
    EXPECT_EQ(n->getComponent<Heard>(), last) << "found past 80 other kinds";
    EXPECT_EQ(n->getComponent<Kind<79>>(), kinds.back());
    EXPECT_EQ(n->getComponent<Plain>(), nullptr);
  }
}

TEST_F(NodeTest, WorldTransformsAndReparenting) {
  Node* p = scene().createChild("p");
  p->setLocalPosition(100, 50);
  p->setLocalScale(2);
  p->setLocalRotation(90);
  Node* c = p->createChild("c");
  c->setLocalPosition(10, 0);
  // The local (10, 0) is scaled to (20, 0), turned by 90 degrees to (0, 20), then moved by the
  // parent's (100, 50) to (100, 70).
  Vec3 w = c->worldPosition();
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 70, 1e-3) << "rotated 90 degrees and scaled 2";
  c->setWorldPosition(0, 0);
  EXPECT_NEAR(c->worldPosition().x, 0, 1e-3);
  EXPECT_NEAR(c->worldPosition().y, 0, 1e-3);

  Node* q = scene().createChild("q");
  q->setLocalPosition(-200, -200);
  c->setLocalPosition(10, 0);
  Vec3 before = c->worldPosition();
  // The new parent has neither scale nor rotation, so keeping the world transform means that the
  // scale of 2 the old parent gave now has to sit in the node's own local values.
  q->addChild(c->shared_from_this(), /*keepWorld=*/true);
  EXPECT_NEAR(c->worldPosition().x, before.x, 1e-3);
  EXPECT_NEAR(c->worldPosition().y, before.y, 1e-3);
  EXPECT_NEAR(c->worldScale().x, 2, 1e-4);
  // Same parent again, now without keeping the world transform: the local scale of 2 from the move
  // above must stay untouched.
  q->addChild(c->shared_from_this(), /*keepWorld=*/false);
  EXPECT_EQ(c->localScale().x, 2) << "local values kept; world recomputed";
  EXPECT_NEAR(c->worldPosition().x, -200 + c->localPosition().x * 1, 1e-3);
}

TEST_F(NodeTest, StretchedRectFollowsItsParent) {
  Node* canvas = scene().createChild("Canvas");
  canvas->setSize({720, 1280});
  Node* full = canvas->createChild("layer");
  full->stretchToParent();
  EXPECT_EQ(full->rectSize(), (Vec2{720, 1280}));
  Node* corner = full->createChild("corner");
  // Both anchors on one point fix the node to that corner at its own size; x = 0 is the parent's
  // left edge and y = 1 its top.
  corner->rect().anchorMin = corner->rect().anchorMax = {0, 1};
  corner->setSize({100, 40});
  corner->setLocalPosition(50, -20);
  // The canvas is centred on the origin, so its top-left corner is (-360, 640). The node's centre
  // lies (50, -20) from there, at (-310, 620), and half of 100 x 40 brings its edges back to that
  // corner.
  Rect r = corner->worldRect();
  EXPECT_NEAR(r.x, -360, 1e-3);
  EXPECT_NEAR(r.y + r.h, 640, 1e-3) << "anchored to the top-left corner";
}

TEST_F(NodeTest, ScenesLoadAtFrameEndAndPersistentNodesSurvive) {
  auto& w = World::get();
  auto& log = journal;
  w.registerScene("One", [&](Node& root) { root.createChild("InOne")->addComponent<Probe>("one", &log); });
  w.registerScene("Two", [&](Node& root) { root.createChild("InTwo"); });
  w.startUp();
  // The scene registered first is the one that startUp opens.
  EXPECT_EQ(w.currentSceneName(), "One");
  // Placed under the persistent root and not in the scene, so the same pointer must still be found
  // after the switch.
  Node* keep = w.persistentRoot().createChild("[keep]");
  w.loadScene("Two");
  EXPECT_NE(w.find("InOne"), nullptr) << "replaced only at the end of the frame";
  frames(1);
  EXPECT_EQ(w.find("InOne"), nullptr);
  EXPECT_NE(w.find("InTwo"), nullptr);
  EXPECT_EQ(w.find("[keep]"), keep);
  EXPECT_EQ(log.back(), "one.destroy");
  // Scenes can also be asked for by index in the order of registration: 0 is "One", and 7 is past
  // the two that exist.
  w.loadScene(0);
  frames(1);
  EXPECT_EQ(w.currentSceneName(), "One");
  EXPECT_THROW(w.loadScene("Nope"), Error);
  EXPECT_THROW(w.loadScene(7), Error);
}

TEST_F(NodeTest, TemplatesInstantiateLiveDetachedTrees) {
  auto& w = World::get();
  auto& log = journal;
  w.registerTemplate("Prefabs/Panels/Thing", [&](Node& root) {
    root.addComponent<Probe>("t", &log);
    root.createChild("Text");
  });
  // Unlike a tree from Node::create, this one is awake while it still has no parent. The root
  // takes its name from the last part of the path.
  NodePtr a = w.instantiate("Prefabs/Panels/Thing");
  EXPECT_EQ(a->name(), "Thing");
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"t.awake", "t.enable"})) << "woken inside instantiate";
  EXPECT_NE(a->findChildDirect("Text"), nullptr);
  try {
    w.instantiate("Prefabs/Panels/Missing");
    FAIL();
  } catch (const Error& e) {
    // The message has to carry the full path that was asked for.
    EXPECT_NE(std::string(e.what()).find("Prefabs/Panels/Missing"), std::string::npos);
  }
}

TEST_F(NodeTest, HeadlessFramesAreExactlyOneSixtiethAndScaled) {
  frames(60);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  // The scale stretches deltaTime only: a frame counts 2/60 s in game time and still 1/60 s
  // unscaled.
  Time::setTimeScale(2);
  frames(1);
  EXPECT_NEAR(Time::deltaTime(), 2.0f / 60.0f, 1e-7);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-7);
}
