// The level end panels on a headless play scene: the pass panel's unlock, best stars and star
// pop-in, the revive offer with coins and with a video from the desktop host, the failure
// panel, the pause panel, and the best-star record they keep.
#include "screens/end_panels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/game_data.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_music.h"
#include "framework/text_table.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/level_data.h"
#include "gameplay/score_box.h"
#include "platform/host/desktop_host.h"
#include "platform/platform_fixture.h"
#include "platform/sdk_send_event_manager.h"
#include "screens/game_scene_module.h"
#include "screens/level_scene_module.h"

namespace fs = std::filesystem;
using eng::Node;

namespace {

// Root component of both registered scenes. It adds no behaviour, so what happens on the play
// scene comes from the panels and modules under test.
struct SceneRoot : gdk_base_scene {};

// Stands in for the level start panel: notes which level it would start.
struct LevelStartProbe : gdk_base_panel {
  // Static because each shown panel is a new instance. It therefore outlives a test as well, and
  // SetUp has to clear it. The probe closes itself at once, which is why the tests expect no panel
  // left after a level start.
  static inline std::vector<int> started;
  void OnStart() override {
    started.push_back(GameData::selectIndex());
    close();
  }
};

// Fills the coin shop's place: the revive test only asks whether a panel opened there, not what it
// contains.
struct PlainPanel : gdk_base_panel {};

/// A silent 16-bit mono WAV of 0.05 s.
void writeWav(const fs::path& file) {
  // Appends the low `bytes` bytes of v, lowest first, as WAV needs whatever the machine's byte
  // order. For example put(s, 16000, 2) appends 0x80 and then 0x3e.
  auto put = [](std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
  };
  // 400 frames at 8000 per second give the 0.05 s. At two bytes a frame the data chunk is 800
  // bytes, and the RIFF size is 36 + 800 = 836, since it leaves out its own first eight bytes.
  const uint32_t frames = 400;
  std::string s = "RIFF";
  put(s, 36 + frames * 2, 4);
  s += "WAVEfmt ";
  put(s, 16, 4);
  // From here the format chunk holds PCM (1), one channel, 8000 frames per second, 8000 * 2 =
  // 16000 bytes per second, two bytes per frame and 16 bits per sample. These fields depend on
  // each other, so a new rate or width must change them together.
  put(s, 1, 2);
  put(s, 1, 2);
  put(s, 8000, 4);
  put(s, 16000, 4);
  put(s, 2, 2);
  put(s, 16, 2);
  s += "data";
  put(s, frames * 2, 4);
  s += std::string(frames * 2, '\0');
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be loaded right afterwards.
  std::ofstream(file, std::ios::binary) << s;
}

// Builds a button-like node: an image with its caption on a child named "Text". That child is the
// first one, and the revive test reads the caption through children().front(), so nothing may be
// added before it.
Node* labelled(Node& parent, const std::string& name, const std::string& text) {
  Node* n = parent.createChild(name);
  n->addComponent<eng::Image>();
  n->createChild("Text")->addComponent<eng::Text>(text);
  return n;
}

// Each test starts on the play scene with the start scene beneath it, sets up a finished round
// with play(), opens a panel with show(), calls its handlers and runs frames. The results are read
// from GameData, the analytics records, the events, the sounds and the layers.
class EndPanelsTest : public PlatformTest {
 protected:
  using Rec = std::vector<std::string>;

  // The order matters: modules, hooks and resource directories first, then the scene and panel
  // templates, then startUp() and the scene loads that use them. The event listeners come last, so
  // `events` starts empty once the scenes are up.
  void SetUp() override {
    PlatformTest::SetUp();
    using M = gdk_module_manger;
    M::setModuleTable({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<ScoreBoxModule>(),
                       M::factory<LevelSceneModule>(), M::factory<GameSceneModule>()});
    eng::Tween::install();
    // The lambda reads the selection at the time of the call, so a level chosen later by play() is
    // seen without installing the hook again.
    PlatformHooks::selectIndex = [] { return GameData::selectIndex(); };
    endpanels::installStarSource();
    LevelStartProbe::started.clear();

    // The process id in the name keeps test processes that run at the same time from deleting each
    // other's clips.
    res_ = fs::temp_directory_path() / ("bv-endpanels-" + std::to_string(::getpid()));
    writeWav(res_ / "Audios/Sounds/click.wav");
    writeWav(res_ / "Audios/Sounds/guankafailed.wav");
    // Kept so that TearDown can put the directories back; the setting is global and would
    // otherwise leak into later tests.
    oldRes_ = eng::Resources::resourceDirs();
    eng::Resources::setResourceDirs({res_.string()});
    eng::Audio::clearCache();

    auto& w = eng::World::get();
    // The loop runs over pointers to the SceneID constants and the builder copies the pointer. It
    // stays valid when the builder runs later, long after this loop has ended.
    for (const std::string* name : {&SceneID::START, &SceneID::PLAY}) {
      w.registerScene(*name, [name](Node& root) {
        root.createChild(*name)->addComponent<SceneRoot>();
        root.createChild("Canvas")->setSize({720, 1280});
      });
    }
    w.registerTemplate(PanelID::YULAN, [](Node& root) { root.addComponent<LevelStartProbe>(); });
    w.registerTemplate(PanelID::DIAMONDSHOP, [](Node& root) { root.addComponent<PlainPanel>(); });
    w.registerTemplate(MessageID::TextMessage,
                       [](Node& root) { root.createChild("Bg")->createChild("Text")->addComponent<eng::Text>(); });
    // Builds by hand the fields and the click handler that UseDaoju needs. The caption "200 复活"
    // differs from each caption the revive test expects, so a match there shows that the panel
    // wrote its own text.
    w.registerTemplate(PanelID::USEDAOJU, [](Node& root) {
      auto* p = root.addComponent<UseDaoju>();
      p->btnDiamond = labelled(root, "btnDiamond", "200 复活")->addComponent<eng::Button>();
      p->btnDiamond->onClick.add([p] { p->onDiamondClick(); });
      // btnAd is a plain node without a Button, so the video tests call onAdClick() directly
      // instead of clicking it.
      p->btnAd = labelled(root, "btnAd", "看视频复活");
    });
    w.registerTemplate(PanelID::GAMEEND, [](Node& root) { root.addComponent<GameEndPanel>(); });
    w.registerTemplate(PanelID::STOPLAYER, [](Node& root) { root.addComponent<StopPanel>(); });
    w.registerTemplate(PanelID::GAMEPASS, [](Node& root) {
      auto* p = root.addComponent<GamePassPanel>();
      p->levelText = root.createChild("LevelText")->addComponent<eng::Text>();
      for (int i = 0; i < 3; ++i)
        p->starImgs[size_t(i)] = root.createChild("Star" + std::to_string(i))->addComponent<eng::Image>();
    });
    w.startUp();
    // Loading the start scene before the play scene gives the lobby buttons something to go back
    // to. The restart test with an advert later checks that the scene list is left with the start
    // scene alone.
    gdk_scene_manager::loadScene(SceneID::START);
    frames(1);
    gdk_scene_manager::loadScene(SceneID::PLAY);
    frames(1);

    for (auto* e : {&gp::ev::FUHUO_BOMB3, &gp::ev::HIDE_PLAY_DANGER}) subs.on(*e, [this, e] { events.push_back(*e); });
  }
  void TearDown() override {
    // The listeners capture `this`, so they are dropped first, before the rest of the fixture is
    // taken down.
    subs.clear();
    desk.reset();
    PlatformTest::TearDown();
    eng::Resources::setResourceDirs(oldRes_);
    eng::Audio::clearCache();
    fs::remove_all(res_);
  }

  /// The desktop host, answering from its settings as it does headless.
  DesktopHost& useDesktopHost() {
    // The fixture keeps a share of the host, so the returned reference stays usable until TearDown
    // and a test can change the settings between two videos.
    desk = std::make_shared<DesktopHost>(true);
    attachDesktopHost(desk);
    VelskInterface::resetForTests();
    return *desk;
  }
  // Sets up a round that has just ended: `level` is the one played, `index` the highest one
  // unlocked and `stars` its result. play(7, 8, 3) is a replay of level 7 with level 8 already
  // open. Call it before show(), since the panels read these values.
  void play(int level, int index, int stars) {
    GameData::setIndex(index);
    GameData::setSelectIndex(level);
    GDK::ModuleManger.Module<ScoreBoxModule>()->setStarLevel(stars);
  }
  // Runs one frame after opening, so the panel has started and its first effects can be checked on
  // return. A test that needs the state before that frame must call showPanel itself.
  template <class P>
  P* show(const std::string& path) {
    Node* n = gdk_game_manager::showPanel(path);
    frames(1);
    return n->getComponent<P>();
  }
  /// The views on the panel layer now, by the name of their root.
  std::vector<std::string> panels() {
    // Mask nodes and nodes already marked destroyed are skipped, so a closing panel drops out of
    // the list once it is destroyed, even if the layer still holds it.
    std::vector<std::string> out;
    if (Node* layer = gdk_panelLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (c->name().find("[mask]") == std::string::npos && !c->destroyed()) out.push_back(c->name());
    return out;
  }
  std::string scene() { return gdk_scene_manager::getScene() ? gdk_scene_manager::getScene()->name() : ""; }
  /// Clip paths of the sounds playing now.
  std::vector<std::string> sounds() {
    // Keeps the order of the music object's source list, which the tests rely on when they expect
    // the click before the failure sound. A clip that has ended is not reported, so read this
    // within a few frames.
    std::vector<std::string> out;
    for (auto* s : gdk_music::Instance().usedSoundAudioSourceList)
      if (s->isPlaying() && s->clip()) out.push_back(s->clip()->path());
    return out;
  }
  /// The ids of the analytics records written so far, oldest first, and their values.
  std::vector<Rec> records() {
    std::vector<Rec> out;
    for (const auto& r : analyticsRecords()) out.push_back({r[0], r[5]});
    return out;
  }
  std::vector<std::string> messages() {
    // Follows the Bg/Text path that the message template in SetUp builds. A child of another shape
    // is passed over.
    std::vector<std::string> out;
    if (Node* layer = gdk_messageLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (Node* t = c->findChildDirect("Bg") ? c->findChildDirect("Bg")->findChildDirect("Text") : nullptr)
          out.push_back(t->getComponent<eng::Text>()->text());
    return out;
  }
  // Asks for the whole parent chain, so a star also counts as hidden when its panel is inactive.
  bool shown(eng::Image* img) { return img->node()->activeInHierarchy(); }

  gp::Listeners subs;
  std::vector<std::string> events;
  std::shared_ptr<DesktopHost> desk;
  fs::path res_;
  std::vector<std::string> oldRes_;
};

}  // namespace

// ---- the best-star record

TEST_F(EndPanelsTest, BestStarRecordReadsTheFirstEntryAndWritesEveryEntryOfALevel) {
  // A module of its own is enough here, because the list is read from and written to
  // GameData::levelNote().
  LevelSceneModule record;
  EXPECT_EQ(record.GetLevelStars(4), 0) << "no list yet";
  GameData::setLevelNote("");
  EXPECT_EQ(record.GetLevelStars(4), 0);
  record.OnLevelStar(4, 2);
  EXPECT_EQ(GameData::levelNote(), R"([{"index":4,"stars":2}])");
  // Level 4 is listed twice, with 1 and then 2 stars. Reading must give 1, and the write of 3
  // further down must leave a single entry for it.
  GameData::setLevelNote(R"([{"index":1,"stars":3},{"index":4,"stars":1},{"index":4,"stars":2}])");
  EXPECT_EQ(record.GetLevelStars(4), 1) << "the first entry counts";
  EXPECT_EQ(record.GetLevelStars(9), 0);
  EXPECT_EQ(errors.size(), 1u) << "a level listed twice is reported once";
  record.OnLevelStar(4, 3);
  EXPECT_EQ(GameData::levelNote(), R"([{"index":1,"stars":3},{"index":4,"stars":3}])") << "rewritten whole";
  record.OnLevelStar(2, 1);
  EXPECT_EQ(record.GetLevelStars(2), 1) << "a new level is appended";
}

TEST_F(EndPanelsTest, ACorruptStarRecordIsReportedOnceAndAWinStillSaves) {
  // The text breaks off before the star value of level 1, so it cannot be parsed as JSON.
  const std::string broken = R"([{"index":1,"stars":)";
  GameData::setLevelNote(broken);
  LevelSceneModule record;
  EXPECT_EQ(record.GetLevelStars(1), 0) << "the cut entry is not trusted";
  EXPECT_EQ(GameData::levelNote(), broken) << "reading leaves it as it was";

  // The pass panel saves the win over it, and the player goes on.
  play(1, 1, 3);
  auto* p = show<GamePassPanel>(PanelID::GAMEPASS);
  // Still one error in all, although the same broken text was read above and is met again when the
  // panel saves.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(GameData::levelNote(), R"([{"index":1,"stars":3}])");
  EXPECT_EQ(GameData::stars(), 3);
  EXPECT_EQ(GameData::index(), 2);
  p->onNextClick();
  frames(1);
  EXPECT_EQ(LevelStartProbe::started, std::vector<int>{2});
}

// ---- pass panel

TEST_F(EndPanelsTest, PassPanelUnlocksKeepsTheBestStarsAndCountsOnlyImprovements) {
  // Each row gives the state before the panel opens and what must be stored afterwards.
  // starsBefore and starsAfter are totals over all levels, so only the gain on this level is
  // added: with 2 stars on record, a replay with 3 takes the total from 7 to 7 + (3 - 2) = 8. The
  // rows with record 20005 have no stored entry for the level; the last row shows that this holds
  // even for level 3 with level 9 already unlocked.
  struct Case {
    const char* what;
    int level, index, stars;
    std::string noteBefore;
    int starsBefore;
    int indexAfter;
    std::string noteAfter;
    int starsAfter;
    std::vector<Rec> analytics;
  } cases[] = {
      {"first pass of the highest level",
       7,
       7,
       2,
       "",
       5,
       8,
       R"([{"index":7,"stars":2}])",
       7,
       {{"20001", "7|2"}, {"20005", "7|2"}}},
      {"replay with a better result",
       7,
       8,
       3,
       R"([{"index":7,"stars":2}])",
       7,
       8,
       R"([{"index":7,"stars":3}])",
       8,
       {{"20001", "7|3"}}},
      {"replay with a worse result",
       7,
       8,
       1,
       R"([{"index":7,"stars":2}])",
       7,
       8,
       R"([{"index":7,"stars":2}])",
       7,
       {{"20001", "7|1"}}},
      {"the last level",
       150,
       150,
       1,
       "",
       0,
       150,
       R"([{"index":150,"stars":1}])",
       1,
       {{"20001", "150|1"}, {"20005", "150|1"}}},
      {"no stars on a new level", 3, 9, 0, "", 0, 9, "", 0, {{"20001", "3|0"}, {"20005", "3|0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the analytics afresh, so records() returns this row's entries alone.
    std::filesystem::remove(SDKSendEventManager::file());
    GameData::setLevelNote(c.noteBefore);
    GameData::setStars(c.starsBefore);
    play(c.level, c.index, c.stars);
    auto* p = show<GamePassPanel>(PanelID::GAMEPASS);
    EXPECT_EQ(p->levelText->text(), "关卡:" + std::to_string(c.level));
    EXPECT_EQ(GameData::index(), c.indexAfter);
    EXPECT_EQ(GameData::levelNote(), c.noteAfter);
    EXPECT_EQ(GameData::stars(), c.starsAfter);
    EXPECT_EQ(records(), c.analytics);
    // Long enough for three stars: the first comes within 3 frames and the others 10 frames apart,
    // so the third is out by about frame 23.
    frames(30);
    int lit = 0;
    for (auto* s : p->starImgs) lit += shown(s);
    EXPECT_EQ(lit, c.stars);
    p->close();
    // Lets the closing finish before the next row opens the same panel.
    frames(15);
  }
  // The streamed text is evaluated only when the check fails, and then the list has a first
  // element.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EndPanelsTest, StarsPopInOneAfterAnotherAndGrowToHalfSize) {
  play(7, 7, 2);
  // Does not use show(), which would run a frame before the stars could be seen hidden.
  Node* n = gdk_game_manager::showPanel(PanelID::GAMEPASS);
  auto* p = n->getComponent<GamePassPanel>();
  for (auto* s : p->starImgs) EXPECT_FALSE(shown(s)) << "hidden from the start";
  // The frame on which each star appears, and its scale then and 0.1 s later.
  int appeared[3] = {-1, -1, -1};
  float firstScale[3] = {}, grown[3] = {};
  // Forty frames leave room for a third star to show itself: it would be due by about frame 23,
  // and must not come with two stars earned.
  for (int f = 1; f <= 40; ++f) {
    frames(1);
    for (int i = 0; i < 3; ++i) {
      Node* star = p->starImgs[size_t(i)]->node();
      if (appeared[i] < 0 && shown(p->starImgs[size_t(i)])) {
        appeared[i] = f;
        firstScale[i] = star->localScale().x;
      }
      // Seven frames at sixty per second are about 0.117 s, just past the 0.1 s of growth, so the
      // scale must have settled at exactly half.
      if (appeared[i] > 0 && f == appeared[i] + 7) grown[i] = star->localScale().x;
    }
  }
  EXPECT_LE(appeared[0], 3) << "the first star within the scheduler's first steps";
  EXPECT_EQ(appeared[1] - appeared[0], 10) << "the second 0.2 s (ten framework steps) later";
  EXPECT_EQ(appeared[2], -1) << "two stars earned";
  for (int i = 0; i < 2; ++i) {
    EXPECT_LT(firstScale[i], 0.25f) << "star " << i << " grows from nothing";
    EXPECT_FLOAT_EQ(grown[i], 0.5f) << "star " << i << " reaches half size within 0.1 s";
  }

  // A panel closed before its stars are due leaves nothing running behind it.
  p->close();
  frames(15);
  play(8, 9, 3);
  // Hidden without a frame in between, while three stars are still to come. The 30 frames that
  // follow would reach all of them if their timers had survived.
  gdk_game_manager::hidePanel(gdk_game_manager::showPanel(PanelID::GAMEPASS));
  frames(30);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EndPanelsTest, NextLevelActsOnceAndStartsTheUnlockedLevel) {
  play(7, 7, 2);
  auto* p = show<GamePassPanel>(PanelID::GAMEPASS);
  // Removed after the panel has opened, which drops the records of the pass itself and leaves only
  // those of the button.
  std::filesystem::remove(SDKSendEventManager::file());
  p->onNextClick();
  p->onNextClick();
  // Checked before any frame runs, because the clip lasts only 0.05 s, about three frames.
  EXPECT_EQ(sounds(), std::vector<std::string>{AudioID::click}) << "one click: the second press is ignored";
  frames(15);
  EXPECT_EQ(LevelStartProbe::started, std::vector<int>{8});
  EXPECT_EQ(GameData::selectIndex(), 8);
  EXPECT_EQ(records(), (std::vector<Rec>{{"20000", "8"}}));
  EXPECT_EQ(panels(), std::vector<std::string>{}) << "the pass panel closed";

  // Replaying an older level goes on to the level after it.
  play(3, 8, 1);
  show<GamePassPanel>(PanelID::GAMEPASS)->onNextClick();
  frames(15);
  // The next level is the one played plus one, 3 + 1 = 4, not the highest unlocked one, 8.
  EXPECT_EQ(LevelStartProbe::started, (std::vector<int>{8, 4}));
}

TEST_F(EndPanelsTest, AfterTheLastLevelNextOnlyAsksToWaitForAnUpdate) {
  play(150, 150, 3);
  auto* p = show<GamePassPanel>(PanelID::GAMEPASS);
  EXPECT_EQ(GameData::index(), 150);
  p->onNextClick();
  p->onNextClick();
  frames(2);
  // Two presses, but a single message.
  EXPECT_EQ(messages(), std::vector<std::string>{i18n::text(i18n::tr("toast.moreLevels"))});
  EXPECT_TRUE(LevelStartProbe::started.empty());
  EXPECT_EQ(GameData::selectIndex(), 150);
  EXPECT_EQ(panels(), std::vector<std::string>{"GamePass"}) << "the panel stays";
  p->onLobbyClick();
  frames(2);
  EXPECT_EQ(scene(), SceneID::START) << "the other buttons still work";
}

TEST_F(EndPanelsTest, PassPanelRestartAndLobby) {
  // Below level 10 the advert gate lets the restart through at once.
  play(4, 9, 2);
  auto* p = show<GamePassPanel>(PanelID::GAMEPASS);
  std::filesystem::remove(SDKSendEventManager::file());
  p->onRestartClick();
  p->onLobbyClick();  // too late: the restart is under way
  frames(15);
  EXPECT_EQ(LevelStartProbe::started, std::vector<int>{4});
  EXPECT_EQ(events, std::vector<std::string>{gp::ev::HIDE_PLAY_DANGER});
  EXPECT_EQ(records(), (std::vector<Rec>{{"20002", "4|2"}}));
  EXPECT_EQ(scene(), SceneID::PLAY);

  // The refusal of a second press belongs to one panel: a newly opened one accepts its first press
  // again.
  show<GamePassPanel>(PanelID::GAMEPASS)->onLobbyClick();
  frames(2);
  EXPECT_EQ(scene(), SceneID::START);
}

// ---- revive offer and failure panel

// A level start has two revives, 150 and then 300 coins (the economy table); too few coins
// disable the button and spend nothing; a third loss has none left; a restart brings them back.
TEST_F(EndPanelsTest, RevivesCostMoreEachTimeAndALevelStartHasTwo) {
  struct Case {
    const char* what;
    int used;  // revives taken in this level start before
    int coins;
    bool revives;
    std::string label;
    int paid;
  } cases[] = {
      {"first, exactly the price", 0, 150, true, "150 复活", 150},
      {"first, one coin short", 0, 149, false, "钻石不足", 0},
      {"second costs more", 1, 500, true, "300 复活", 300},
      {"second, short of its price", 1, 299, false, "钻石不足", 0},
      {"none left after two", 2, 5000, false, "复活次数已用完", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SDKSendEventManager::file());
    events.clear();
    GameData::setCoin(c.coins);
    play(7, 7, 0);
    // Set before the panel opens, since the caption, the button state and the video button are
    // checked right after its first frame.
    gp::module<GameSceneModule>().revivesUsed = c.used;
    auto* p = show<UseDaoju>(PanelID::USEDAOJU);
    auto* label = p->btnDiamond->node()->children().front()->getComponent<eng::Text>();
    EXPECT_EQ(p->btnDiamond->isInteractable(), c.revives);
    EXPECT_EQ(label->text(), c.label);
    EXPECT_EQ(p->btnAd->activeSelf(), c.used < 2) << "no video either once the revives are used up";
    // Goes through the button, so a disabled one swallows the click. The direct call to
    // onDiamondClick() further down passes by that check and tests the handler's own conditions.
    p->btnDiamond->click();
    frames(15);
    EXPECT_EQ(GameData::coin(), c.coins - c.paid);
    if (c.revives) {
      EXPECT_EQ(events, std::vector<std::string>{gp::ev::FUHUO_BOMB3});
      EXPECT_EQ(records(), (std::vector<Rec>{{"20004", "7|0"}}));
      EXPECT_EQ(panels(), std::vector<std::string>{});
      EXPECT_EQ(gp::module<GameSceneModule>().revivesUsed, c.used + 1);
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(panels(), std::vector<std::string>{"UserDaojuLayer"}) << "a disabled button does nothing";
      // Should the handler run anyway: the coin shop opens when coins are short, nothing when
      // no revive is left; no revive either way.
      p->onDiamondClick();
      frames(1);
      EXPECT_EQ(panels(), c.used < 2 ? (std::vector<std::string>{"UserDaojuLayer", "ShopPanel"})
                                     : std::vector<std::string>{"UserDaojuLayer"});
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(GameData::coin(), c.coins);
      // The shop is taken away here so that the next row starts from an empty panel layer.
      if (Node* shop = eng::World::get().findAny("ShopPanel")) gdk_game_manager::hidePanel(shop);
      p->close();
      frames(15);
    }
  }
}

TEST_F(EndPanelsTest, ReviveWithAVideoOnlyWhenItWasWatchedToTheEnd) {
  auto& host = useDesktopHost();
  // Exactly the price of a first revive. The amount must be unchanged at the end, which shows that
  // the video route costs no coins.
  GameData::setCoin(150);
  play(12, 12, 0);
  auto* p = show<UseDaoju>(PanelID::USEDAOJU);

  host.settings.set("video-ready", "false");
  p->onAdClick();
  // Six seconds of frames, so that an answer arriving late would still be noticed. The same panel
  // is used for all three attempts and must stay usable after each one that fails.
  frames(6 * 60);
  EXPECT_TRUE(events.empty()) << "no video ready: nothing happens";

  host.settings.set("video-ready", "true");
  host.settings.set("video-result", "0");
  p->onAdClick();
  frames(6 * 60);
  EXPECT_TRUE(events.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VideoCallBack:视频播放失败"), lines.end());
  EXPECT_EQ(panels(), std::vector<std::string>{"UserDaojuLayer"}) << "the player may choose again";

  host.settings.set("video-result", "");
  p->onAdClick();
  frames(6 * 60);
  EXPECT_EQ(events, std::vector<std::string>{gp::ev::FUHUO_BOMB3});
  EXPECT_EQ(records(), (std::vector<Rec>{{"20004", "12|0"}}));
  EXPECT_EQ(GameData::coin(), 150);
  EXPECT_EQ(panels(), std::vector<std::string>{});
  for (const char* line : {"OnAdClick:播放视频广告--复活", "VideoCallBack:视频播放成功"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(EndPanelsTest, AVideoEndingAfterThePanelWentRevivesNothing) {
  useDesktopHost();
  play(12, 12, 0);
  auto* p = show<UseDaoju>(PanelID::USEDAOJU);
  p->onAdClick();
  // Closes the panel ten frames into the video and then runs well past its end, so the result
  // arrives with the revive panel already gone.
  frames(10);
  p->onCloseClick();
  frames(6 * 60);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(panels(), std::vector<std::string>{"GameEndLayer"});
}

TEST_F(EndPanelsTest, DecliningTheReviveOpensTheFailurePanel) {
  play(5, 5, 1);
  auto* p = show<UseDaoju>(PanelID::USEDAOJU);
  frames(10);
  p->onCloseClick();
  // One frame only: both short clips must still be playing when they are read. The panel change is
  // checked after 15 more frames, when the closing is over.
  frames(1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{AudioID::click, AudioID::failed}));
  EXPECT_EQ(records(), (std::vector<Rec>{{"20002", "5|1"}}));
  frames(15);
  EXPECT_EQ(panels(), std::vector<std::string>{"GameEndLayer"});
  EXPECT_TRUE(events.empty());
}

TEST_F(EndPanelsTest, FailurePanelRestartsThroughTheAdvertGate) {
  // Below level 10 no interstitial is due: the level starts again at once.
  play(5, 5, 0);
  auto* p = show<GameEndPanel>(PanelID::GAMEEND);
  std::filesystem::remove(SDKSendEventManager::file());
  p->onRestartClick();
  frames(15);
  EXPECT_EQ(LevelStartProbe::started, std::vector<int>{5});
  EXPECT_EQ(events, std::vector<std::string>{gp::ev::HIDE_PLAY_DANGER});
  EXPECT_EQ(records(), (std::vector<Rec>{{"20000", "5"}}));
  EXPECT_EQ(panels(), std::vector<std::string>{});

  // From level 10 on every second start passes the gate; with no advert provider the request
  // ends through its error about 6 s later, and the player goes back instead.
  play(20, 20, 0);
  // Sets the gate's counter by hand instead of starting levels repeatedly, so that this restart is
  // one that asks for an advert.
  gate().enterLevelTimes = 2;
  p = show<GameEndPanel>(PanelID::GAMEEND);
  p->onRestartClick();
  p->onLobbyClick();  // a second way out while the advert runs is ignored
  // After 300 frames, 5 s, the request is still open and the scene must not have changed. The next
  // 80 frames bring it to about 6.3 s, past the error.
  frames(5 * 60);
  EXPECT_EQ(scene(), SceneID::PLAY);
  frames(60 + 20);
  EXPECT_EQ(scene(), SceneID::START);
  EXPECT_EQ(gdk_scene_manager::sceneList, std::vector<std::string>{SceneID::START}) << "popped once";
  // Still only the first restart: the failed advert led back to the start scene and not into level
  // 20.
  EXPECT_EQ(LevelStartProbe::started, std::vector<int>{5});
}

TEST_F(EndPanelsTest, FailurePanelLobbyGoesBackWhateverTheAdvertDoes) {
  play(5, 5, 0);
  show<GameEndPanel>(PanelID::GAMEEND)->onLobbyClick();
  frames(2);
  EXPECT_EQ(scene(), SceneID::START);
}

// ---- pause panel

TEST_F(EndPanelsTest, PausePanelContinueRestartAndLobby) {
  play(6, 6, 1);
  auto* p = show<StopPanel>(PanelID::STOPLAYER);
  p->onContinueClick();
  frames(15);
  EXPECT_EQ(panels(), std::vector<std::string>{});
  // Continuing leaves no analytics record, unlike the other two buttons, which write 20003 first.
  EXPECT_TRUE(records().empty());

  p = show<StopPanel>(PanelID::STOPLAYER);
  p->onRestartClick();
  // Pressed while the restart is under way: it must not add a record or stop the level start.
  p->onContinueClick();
  frames(15);
  EXPECT_EQ(records(), (std::vector<Rec>{{"20003", "6|1"}, {"20000", "6"}}));
  EXPECT_EQ(events, std::vector<std::string>{gp::ev::HIDE_PLAY_DANGER});
  EXPECT_EQ(LevelStartProbe::started, std::vector<int>{6});

  std::filesystem::remove(SDKSendEventManager::file());
  show<StopPanel>(PanelID::STOPLAYER)->onLobbyClick();
  frames(2);
  EXPECT_EQ(scene(), SceneID::START);
  EXPECT_EQ(records(), (std::vector<Rec>{{"20003", "6|1"}}));
}

TEST_F(EndPanelsTest, NextAfterTheLastShippedLevelAsksToWaitInsteadOfAnEmptyBoard) {
  // A build that ships the first 30 levels only.
  const auto shipped = std::filesystem::path(BV_TEST_DIR) / ".." / "assets" / "StreamingAssets" / "Level";
  const auto dir = std::filesystem::temp_directory_path() / ("bv-thirty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Level");
  for (int n = 1; n <= 30; ++n)
    std::filesystem::copy_file(shipped / ("Level_" + std::to_string(n) + "_cfg.json"),
                               dir / "Level" / ("Level_" + std::to_string(n) + "_cfg.json"),
                               std::filesystem::copy_options::overwrite_existing);
  // Read before the directories are replaced, as the old value cannot be had afterwards.
  const auto savedStreaming = eng::Resources::streamingDirs();
  eng::Resources::setStreamingDirs({dir.string()});
  // Undoes the change in its destructor, so it also happens when one of the ASSERT lines below
  // returns early. remove_all takes an error_code because an exception leaving a destructor would
  // end the process.
  struct Restore {
    std::vector<std::string> dirs;
    std::filesystem::path tmp;
    ~Restore() {
      eng::Resources::setStreamingDirs(dirs);
      std::error_code ec;
      std::filesystem::remove_all(tmp, ec);
    }
  } restore{savedStreaming, dir};
  ASSERT_TRUE(level::exists(30));
  ASSERT_FALSE(level::exists(31));
  // Passing level 30 raises the unlocked index to 31, for which this directory holds no file, so
  // the next button has nothing to start.
  play(30, 30, 2);
  auto* p = show<GamePassPanel>(PanelID::GAMEPASS);
  p->onNextClick();
  frames(2);
  EXPECT_EQ(messages(), std::vector<std::string>{i18n::text(i18n::tr("toast.moreLevels"))});
  EXPECT_TRUE(LevelStartProbe::started.empty());
  EXPECT_EQ(GameData::index(), 31) << "the unlock itself is kept for when the level ships";
  // 31 has no file and falls back to 30, while 12 exists and is returned unchanged.
  EXPECT_EQ(level::lastPlayableUpTo(31), 30);
  EXPECT_EQ(level::lastPlayableUpTo(12), 12);
}
