/*
 * Tests scene changes and the layers that a scene start builds: panels with their mask, text
 * messages and log lines. The fixture registers small scenes and view templates first and then
 * starts the world, so a test begins with a running scene. Tests act through gdk_game_manager,
 * step time with frames(), and read the result from nodes and from the layers' child counts. A
 * scene change builds new layers, so nodes and counts taken from the old scene do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/tween.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_canvas.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "support/engine_fixture.h"

using eng::Node;

namespace {
struct Root : gdk_base_scene {};

// Records whether OnLoad and OnStart saw the data a show callback handed over.
struct DataView : gdk_base_panel {
  int data = 0;
  // -1 means the hook has not run. That keeps a hook that never came apart from one that ran and
  // saw the default 0.
  int seenInLoad = -1, seenInStart = -1;
  // Static because the view no longer exists when the count is read. It keeps its value between
  // tests, so set it to 0 before measuring.
  static inline int unloads = 0;
  void OnLoad() override { seenInLoad = data; }
  void OnStart() override { seenInStart = data; }
  void UnLoad() override { ++unloads; }
};

class SceneManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Tween::install();
    auto& w = eng::World::get();
    // LogoScene is registered first and so has build index 0, the scene SceneHistory falls back to
    // when the list is empty.
    for (const char* name : {"LogoScene", "StartScene", "GameScene", "LevelScene"}) {
      w.registerScene(name, [](Node& root) {
        Node* r = root.createChild("Root");
        r->addComponent<Root>();
        Node* c = root.createChild("Canvas");
        c->setSize({720, 1280});
      });
    }
    // Pop has a tween style and so grows and shrinks. Plain, below, has none and serves where the
    // animation would be in the way.
    w.registerTemplate("Prefabs/Panels/Pop", [](Node& root) {
      root.setSize({400, 300});
      root.addComponent<eng::Image>();
      root.addComponent<gdk_tweenStyle>();
      root.addComponent<DataView>();
    });
    w.registerTemplate("Prefabs/Panels/Plain", [](Node& root) { root.addComponent<DataView>(); });
    w.registerTemplate(MessageID::TextMessage, [](Node& root) {
      Node* bg = root.createChild("Bg");
      bg->createChild("Text")->addComponent<eng::Text>();
    });
    // Comes last, since the scene it starts needs the registrations above.
    w.startUp();
  }
  // Looks the mask up on each call through the layer's weak reference, so the result follows the
  // current scene and is null when the mask is gone.
  Node* mask() { return eng::lock(gdk_panelLayer::Instance().mask); }
};
}  // namespace

TEST_F(SceneManagerTest, SceneStartBuildsTheFourteenLayersInOrder) {
  Node* layer = eng::World::get().findAny("layer");
  ASSERT_NE(layer, nullptr);
  std::vector<std::string> names;
  for (auto& c : layer->children()) names.push_back(c->name());
  // Fourteen layers plus gdk_info, which hangs under the same node as a fifteenth child.
  EXPECT_EQ(names, (std::vector<std::string>{"floorLayer", "menuLayer", "panelLayer", "popMenuLayer", "settingLayer",
                                             "alertLayer", "messageLayer", "guideLayer", "tipLayer", "waitingLayer",
                                             "loadingLayer", "systemPopLayer", "debugLayer", "logLayer", "gdk_info"}));
  EXPECT_EQ(layer->findChildDirect("panelLayer")->localPosition().z, -100);
  ASSERT_NE(mask(), nullptr);
  EXPECT_EQ(mask()->name(), "panelLayer[mask]");
  // The mask exists from the scene start but stays inactive until a panel is shown.
  EXPECT_FALSE(mask()->activeSelf());
  EXPECT_EQ(eng::Time::targetFrameRate(), 60) << "gdk_info asks for 100, the scene start sets 60";
  EXPECT_EQ(gdk_scene_manager::getScene()->name(), "Root");
}

// showPanel runs OnLoad before it calls the callback, so OnLoad still sees 0. OnStart waits for
// the next frame and sees the 7 that the callback stored.
TEST_F(SceneManagerTest, ShowCallbackDataIsSeenInOnStartNotOnLoad) {
  Node* n = gdk_game_manager::showPanel("Prefabs/Panels/Plain", [](Node* v) { v->getComponent<DataView>()->data = 7; });
  auto* v = n->getComponent<DataView>();
  frames(1);
  EXPECT_EQ(v->seenInLoad, 0);
  EXPECT_EQ(v->seenInStart, 7);
  DataView::unloads = 0;
  eng::World::get().loadScene("GameScene");
  frames(1);
  EXPECT_EQ(DataView::unloads, 1) << "a scene change destroys the view and runs its UnLoad";
}

// The mask depends on the number of panels in the layer, and a shrinking panel still counts until
// its node is gone.
TEST_F(SceneManagerTest, MaskStaysThroughTheShrinkAndWhileAnotherPanelIsOpen) {
  Node* a = gdk_game_manager::showPanel("Prefabs/Panels/Pop");
  Node* b = gdk_game_manager::showPanel("Prefabs/Panels/Plain");
  EXPECT_TRUE(mask()->activeSelf());
  EXPECT_EQ(a->localScale().x, 0) << "a popping panel starts at scale 0";
  frames(20);
  EXPECT_FLOAT_EQ(a->localScale().x, 1);
  gdk_game_manager::hidePanel(b);
  frames(1);
  EXPECT_TRUE(mask()->activeSelf()) << "one panel is still open";
  // Closes through the view itself, while the other panel above was hidden through the manager.
  // Both ways have to update the layer's count.
  a->getComponent<DataView>()->close();
  frames(6);  // 0.1 s into the 0.2 s shrink
  EXPECT_TRUE(mask()->activeSelf());
  EXPECT_FALSE(a->destroyed());
  EXPECT_EQ(gdk_panelLayer::Instance().childCount, 1);
  frames(8);
  EXPECT_FALSE(mask()->activeSelf());
  EXPECT_EQ(gdk_panelLayer::Instance().childCount, 0);
}

// The list holds each scene once, with the current one last. Loading the current scene again adds
// nothing, and going back to an earlier one moves its entry to the end: GameScene, LevelScene
// becomes LevelScene, GameScene.
TEST_F(SceneManagerTest, SceneHistory) {
  auto& list = gdk_scene_manager::sceneList;
  gdk_game_manager::loadScene("GameScene");
  frames(1);
  gdk_game_manager::loadScene("GameScene");
  frames(1);
  EXPECT_EQ(list, (std::vector<std::string>{"GameScene"}));
  gdk_game_manager::loadScene("LevelScene");
  frames(1);
  gdk_game_manager::loadScene("GameScene");
  frames(1);
  EXPECT_EQ(list, (std::vector<std::string>{"LevelScene", "GameScene"}));
  // Drops the current scene from the list and loads the one that is then last. With LevelScene,
  // GameScene this leads to LevelScene.
  gdk_game_manager::blackScene();
  frames(1);
  EXPECT_EQ(eng::World::get().currentSceneName(), "LevelScene");
  gdk_game_manager::blackScene();
  frames(1);
  EXPECT_EQ(eng::World::get().currentSceneName(), "LogoScene") << "an emptied list goes to build index 0";
  gdk_game_manager::blackScene();
  frames(1);
  EXPECT_EQ(eng::World::get().currentSceneName(), "LogoScene");
  EXPECT_TRUE(list.empty());
}

// loadScene takes effect in the next frame. Until then there is no scene to return, so getScene
// gives null and logs a line.
TEST_F(SceneManagerTest, GetSceneDuringASceneChangeIsLogged) {
  gdk_game_manager::loadScene("GameScene");
  EXPECT_EQ(gdk_scene_manager::getScene(), nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "禁止在Awake未完成时获取Scene=Null"), lines.end());
  frames(1);
  EXPECT_NE(gdk_scene_manager::getScene(), nullptr);
}

// A cut of 40 is made while more than 41 characters remain, so no line ends up with a single
// character. 81 gives 40 and leaves 41, which stays whole; 82 leaves 42, which is cut again into
// 40 and 2.
TEST_F(SceneManagerTest, LogLinesAreCutAtFortyCharacters) {
  struct Case {
    size_t length;
    std::vector<size_t> lines;
  } cases[] = {{0, {}}, {41, {41}}, {42, {40, 2}}, {81, {40, 41}}, {82, {40, 40, 2}}};
  for (auto& c : cases) {
    auto got = gdk_logLayer::cutLines(std::string(c.length, 'x'));
    std::vector<size_t> sizes;
    for (auto& l : got) sizes.push_back(l.size());
    EXPECT_EQ(sizes, c.lines) << "length " << c.length;
  }
  // The zero bytes are filler that replace() swaps completely for 42 Chinese characters of three
  // UTF-8 bytes each. Counted in bytes the 126 would make more lines; counted in characters they
  // give 40 and 2.
  auto zh = gdk_logLayer::cutLines(std::string(42 * 3, '\0').replace(0, std::string::npos, [] {
    std::string s;
    for (int i = 0; i < 42; ++i) s += "字";
    return s;
  }()));
  ASSERT_EQ(zh.size(), 2u) << "Chinese characters count as one each";
  EXPECT_EQ(zh[1], "字字");
  // The 4045 characters would need 102 lines, 101 of 40 and one of 5, so the limit takes effect.
  EXPECT_EQ(gdk_logLayer::cutLines(std::string(40 * 101 + 5, 'y')).size(), 100u) << "at most 100 cut lines";
}

TEST_F(SceneManagerTest, DebugLogShowsOnlyInDebugModeAndGoesAway) {
  gdk_game_manager::log("hidden");
  Node* logLayer = gdk_logLayer::Instance().getNode();
  EXPECT_EQ(logLayer->childCount(), 0u);
  gdk_game_manager::isDebug = true;
  gdk_game_manager::log(std::string(42, 'z'), 0.1f);
  // Switched off again at once because the flag is static. Lines already shown are not affected:
  // the 42 characters make two nodes that live out their 0.1 s.
  gdk_game_manager::isDebug = false;
  EXPECT_EQ(logLayer->childCount(), 2u);
  frames(8);
  EXPECT_EQ(logLayer->childCount(), 0u);
}

TEST_F(SceneManagerTest, TextMessageFadesAndIsNotHiddenTwiceAfterASceneChange) {
  gdk_game_manager::message("hello");
  Node* layer = gdk_messageLayer::Instance().getNode();
  ASSERT_EQ(layer->childCount(), 1u);
  Node* msg = layer->child(0);
  EXPECT_EQ(msg->findDeep("Text")->getComponent<eng::Text>()->text(), "hello");
  frames(52 + 31);  // one framework second, then the 0.5 s fade
  EXPECT_EQ(layer->childCount(), 0u);

  gdk_game_manager::message("bye");
  frames(10);
  // The message is still waiting when its scene goes. Its delayed hide must not touch the new
  // layer, where it would pull the count below zero; the 60 frames below reach past the moment it
  // would have run.
  gdk_game_manager::loadScene("GameScene");
  frames(60);
  EXPECT_EQ(gdk_messageLayer::Instance().childCount, 0) << "the new scene's layer was never touched";
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, AClosingPanelShrinksUnderThePanelsStillShown) {
  Node* a = gdk_game_manager::showPanel("Prefabs/Panels/Pop");
  a->setName("A");
  Node* b = gdk_game_manager::showPanel("Prefabs/Panels/Pop");
  b->setName("B");
  frames(15);
  // Lists the layer's children from bottom to top. Destroyed nodes are skipped because they can
  // stay among the children until they are freed.
  auto order = [] {
    std::vector<std::string> names;
    for (auto& c : gdk_panelLayer::Instance().getNode()->children())
      if (!c->destroyed()) names.push_back(c->name());
    return names;
  };
  gdk_game_manager::hidePanel(b);
  // No frame has run since hidePanel, so the move below A happens within the call and not at the
  // end of the shrink.
  EXPECT_EQ(order(), (std::vector<std::string>{"panelLayer[mask]", "B", "A"})) << "B shrinks under A";
  frames(15);
  EXPECT_EQ(order(), (std::vector<std::string>{"panelLayer[mask]", "A"}));
  EXPECT_TRUE(mask()->activeSelf());
}

TEST_F(SceneManagerTest, AClosingPanelOnlyShrinksAndIsGoneWithinEightFrames) {
  Node* a = gdk_game_manager::showPanel("Prefabs/Panels/Pop");
  frames(20);
  a->getComponent<DataView>()->close();
  // Held weakly: the panel's node is freed once it is gone.
  const eng::NodeRef ref = a->weak();
  float last = a->localScale().x;
  int framesToGo = 0;
  // The limit of 30 ends the loop if the panel never goes away; the check on framesToGo then fails
  // the test.
  while (eng::lock(ref) && framesToGo < 30) {
    frames(1);
    ++framesToGo;
    // Locked again after the frame, since the node may have been freed during it.
    const Node* n = eng::lock(ref);
    if (!n) break;
    EXPECT_LE(n->localScale().x, last) << "frame " << framesToGo << ": a closing panel never grows";
    last = n->localScale().x;
  }
  EXPECT_LE(framesToGo, 8);
  EXPECT_EQ(gdk_panelLayer::Instance().childCount, 0);
}

TEST_F(SceneManagerTest, APanelShownWhileAnotherShrinksReplacesItAtOnce) {
  // The revive panel closing as the failure panel opens: never two cards at once.
  Node* a = gdk_game_manager::showPanel("Prefabs/Panels/Pop");
  frames(20);
  gdk_game_manager::hidePanel(a);
  frames(1);
  Node* b = gdk_game_manager::showPanel("Prefabs/Panels/Pop");
  // Checked without a frame in between: showing b ends a's shrink inside the call. The count of 1
  // below shows that a was also taken off the layer's books.
  EXPECT_TRUE(a->destroyed());
  EXPECT_FALSE(b->destroyed());
  EXPECT_EQ(gdk_panelLayer::Instance().childCount, 1);
  frames(20);
  EXPECT_FLOAT_EQ(b->localScale().x, 1);
  EXPECT_TRUE(mask()->activeSelf());
}
