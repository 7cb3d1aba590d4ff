// The level map: one entry's look for locked, current and passed levels, the 150 entries and
// the jump to the current level, and where a tap on an entry leads.
#include "screens/level_panel.h"

#include <gtest/gtest.h>

#include "engine/ui/selectable.h"
#include "framework/text_table.h"
#include "screens/lobby_fixture.h"

namespace {

using State = LevelItem::State;

/// The entry as the map's template builds it, without the decoration.
void buildItem(eng::Node& root) {
  // References are wired by hand, as LevelItem reads them through its fields. Slot 0 of starssp is
  // the empty star and slot 1 the full one, an order starsOf relies on.
  auto* item = root.addComponent<LevelItem>();
  item->textIndex = root.createChild("TextIndex")->addComponent<eng::Text>();
  item->starssp = {eng::Resources::trySprite("UI/Common/star_empty_s"),
                   eng::Resources::trySprite("UI/Common/star_full_s")};
  for (int i = 0; i < 3; ++i)
    item->stars[size_t(i)] = root.createChild("Star" + std::to_string(i))->addComponent<eng::Image>();
  item->caihong = root.createChild("Caihong");
  // The marker starts hidden and the lock below starts visible, so an open level has to hide its
  // lock and a marked one has to switch its marker on.
  item->caihong->setActive(false);
  item->lockicon = root.createChild("Lock");
}

class LevelPanelTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // The template must be registered before item or openMap instantiates it by name.
    eng::World::get().registerTemplate(LevelPanel::kItemTemplate, buildItem);
    // These are the levels expected to carry the marker, whether locked, current or passed: 10, 20
    // and 150 show it in the table below, while 1, 2 and 4 do not.
    GameData::gameConfig.splitLenArray = {10, 20, 150};
  }
  // Creates one entry in the current scene and fills it at once, with no frame in between.
  // Progress and star record must be set before the call, because OnData works out the look from
  // them. The scene owns the node.
  LevelItem* item(int level) {
    eng::NodePtr n = eng::World::get().instantiate(LevelPanel::kItemTemplate);
    auto* it = gdk_scene_manager::getScene()->addChild(std::move(n))->getComponent<LevelItem>();
    it->OnData(level);
    return it;
  }
  /// The three stars as text: "-" hidden, "o" empty, "*" full; an empty star on a passed
  /// level carries its alpha: "o50".
  std::string starsOf(LevelItem* it) {
    // A hidden star is tested first, as its sprite does not matter. Alpha is written for empty
    // stars alone, so a faded full star would still read "*".
    std::string out;
    for (eng::Image* s : it->stars) {
      if (!out.empty()) out += ' ';
      if (!s->node()->activeSelf()) {
        out += '-';
      } else if (s->sprite() == it->starssp[1]) {
        out += '*';
      } else {
        out += 'o';
        // Adding 0.5 rounds to the nearest step: a stored 50/255 may come back as 49.99 and would
        // otherwise be cut to 49.
        int alpha = static_cast<int>(s->color().a * 255 + 0.5f);
        if (alpha != 255) out += std::to_string(alpha);
      }
    }
    return out;
  }
  // Opens the map for a player whose current level is index. The panel's fields are filled after
  // addComponent but before the first frame, because the panel uses them when it starts.
  LevelPanel* openMap(int index) {
    GameData::setIndex(index);
    eng::Node* n = gdk_scene_manager::getScene()->createChild("LevelPanel");
    auto* p = n->addComponent<LevelPanel>();
    p->scrollContent = n->createChild("ScrollContent");
    p->scrollContent->createChild("Leftover");
    p->rowItemBox = n->addChild(eng::World::get().instantiate(LevelPanel::kItemTemplate));
    p->rowItemBox->setActive(false);
    eng::Node* bar = n->createChild("Scrollbar");
    bar->setSize({16, 400});
    p->sbar = bar->addComponent<eng::ScrollBar>();
    p->sbar->setValue(1);
    p->starsText = n->createChild("Stars")->addComponent<eng::Text>();
    p->zuanshiText = n->createChild("Coins")->addComponent<eng::Text>();
    frames(10);
    return p;
  }
  // Collects the live entries in child order. Destroyed nodes may still be in the list until their
  // frame ends, and children without a LevelItem are passed over.
  std::vector<LevelItem*> entries(LevelPanel* p) {
    std::vector<LevelItem*> out;
    for (auto& c : p->scrollContent->children())
      if (!c->destroyed())
        if (auto* it = c->getComponent<LevelItem>()) out.push_back(it);
    return out;
  }
};

TEST_F(LevelPanelTest, AnEntryShowsItsLockStateAndBestStars) {
  shipLevels(150);
  struct Case {
    const char* what;
    // The state follows from comparing the two: with index 9, level 4 is passed, level 9 would be
    // current and anything above is locked. The current level ignores its star record, so 150 with
    // three stars still shows "o o o".
    int index, level;
    std::string note;
    State state;
    std::string stars;
    bool lock, marker;
  } cases[] = {
      {"a new player's level 1", 1, 1, "", State::Current, "o o o", false, false},
      {"a new player's level 2", 1, 2, "", State::Locked, "- - -", true, false},
      {"a marked locked level", 1, 20, "", State::Locked, "- - -", true, true},
      {"the current last level", 150, 150, R"([{"index":150,"stars":3}])", State::Current, "o o o", false, true},
      {"two best stars", 9, 4, R"([{"index":4,"stars":2}])", State::Passed, "* * o50", false, false},
      {"three best stars", 9, 4, R"([{"index":3,"stars":1},{"index":4,"stars":3}])", State::Passed, "* * *", false,
       false},
      {"a passed level with no record", 9, 4, "", State::Passed, "o50 o50 o50", false, false},
      {"a passed marked level", 30, 10, R"([{"index":10,"stars":1}])", State::Passed, "* o50 o50", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData::setIndex(c.index);
    GameData::setLevelNote(c.note);
    LevelItem* it = item(c.level);
    EXPECT_EQ(it->state(), c.state);
    EXPECT_EQ(starsOf(it), c.stars);
    EXPECT_EQ(it->lockicon->activeSelf(), c.lock);
    EXPECT_EQ(it->caihong->activeSelf(), c.marker);
    EXPECT_EQ(it->textIndex->text(), std::to_string(c.level));
    EXPECT_NE(it->node()->getComponent<eng::Button>(), nullptr) << "the entry takes taps";
  }
}

// Progress alone does not open a level. Index 37 is past both entries, but files exist only up to
// 30, so 30 is passed and 31 falls back to locked.
TEST_F(LevelPanelTest, AnUnlockedLevelWithoutALevelFileShowsLocked) {
  shipLevels(30);
  GameData::setIndex(37);
  LevelItem* shipped = item(30);
  LevelItem* missing = item(31);
  EXPECT_EQ(shipped->state(), State::Passed);
  EXPECT_EQ(missing->state(), State::Locked);
  EXPECT_FALSE(missing->playable());
  EXPECT_EQ(starsOf(missing), "- - -");
  EXPECT_TRUE(missing->lockicon->activeSelf());
}

TEST_F(LevelPanelTest, TheMapListsAllLevelsInOrderAndHidesItsTemplate) {
  shipLevels(150);
  GameData::setCoin(320);
  GameData::setStars(17);
  LevelPanel* p = openMap(37);
  auto list = entries(p);
  ASSERT_EQ(list.size(), 150u) << "the leftover child is gone";
  // An ASSERT stops at the first wrong entry, so one shift in the order does not report 150
  // failures.
  for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i]->level(), int(i) + 1);
  EXPECT_FALSE(p->rowItemBox->activeSelf());
  EXPECT_EQ(p->starsText->text(), "17");
  EXPECT_EQ(p->zuanshiText->text(), "320");
  // Four to a row, the first level at the top left.
  EXPECT_LT(list[0]->node()->localPosition().x, list[3]->node()->localPosition().x);
  // Entries 0 and 3 share a row and entry 4 starts the next, which lies lower and so has the
  // smaller y.
  EXPECT_EQ(list[0]->node()->localPosition().y, list[3]->node()->localPosition().y);
  EXPECT_GT(list[0]->node()->localPosition().y, list[4]->node()->localPosition().y);
  // The list counts from 0, so slot 36 holds level 37.
  EXPECT_EQ(list[36]->state(), State::Current);
}

TEST_F(LevelPanelTest, TheMapJumpsToTheCurrentLevelFromLevelTwentyOn) {
  shipLevels(150);
  struct Case {
    int index;
    float value;
  } cases[] = {{1, 1.0f}, {19, 1.0f}, {20, 32.0f / 37}, {37, 28.0f / 37}, {150, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    LevelPanel* p = openMap(c.index);
    EXPECT_NEAR(p->sbar->value(), c.value, 1e-5) << "1 is the untouched top";
    // Each pass removes its map, so the next one opens on a scene without the old panel.
    p->node()->destroy();
    frames(1);
  }
}

// With index 37 and files up to 30, the taps cover three outcomes: 40 is not yet unlocked, 33 is
// unlocked but has no file, and 5 can be played.
TEST_F(LevelPanelTest, ATapPlaysAnOpenLevelWithoutAnalyticsAndToastsALockedOne) {
  shipLevels(30);
  GameData::setIndex(37);
  item(40)->OnClick();
  frames(1);
  EXPECT_EQ(messages(), std::vector<std::string>{"关卡未解锁"});
  item(33)->OnClick();
  frames(1);
  // The first message may still be on screen, so the newest one is read from the back.
  EXPECT_EQ(messages().back(), i18n::text(i18n::tr("toast.moreLevels"))) << "no file: no free win";
  EXPECT_EQ(sceneName(), SceneID::START);
  EXPECT_EQ(GameData::selectIndex(), 0);

  item(5)->OnClick();
  frames(2);
  // Picking a level to replay sets selectIndex and leaves the player's progress at 37.
  EXPECT_EQ(GameData::selectIndex(), 5);
  EXPECT_EQ(GameData::index(), 37);
  EXPECT_EQ(sceneName(), SceneID::PLAY);
  EXPECT_TRUE(records().empty()) << "the map's way in sends nothing";
  EXPECT_TRUE(host->codes().empty()) << "and asks for no advert";
  EXPECT_TRUE(errors.empty());
}

TEST_F(LevelPanelTest, BackReturnsToTheLobbyAndTheMissingAchievementsPanelOnlyLogs) {
  // The fixture starts in START, so the test moves away first; otherwise the return would change
  // nothing that could be seen.
  gdk_scene_manager::loadScene(SceneID::SELECT);
  frames(1);
  LevelPanel* p = openMap(1);
  p->OnAchieveClick();
  frames(1);
  EXPECT_EQ(warnings(), std::vector<std::string>{"LevelPanel: " + PanelID::ACHIEVE + " is not in this build yet"});
  EXPECT_TRUE(panels().empty());
  p->OnBackClick();
  frames(2);
  EXPECT_EQ(sceneName(), SceneID::START);
  EXPECT_EQ(host->codes(), std::vector<int>{4}) << "the banner on the way back";
}

TEST_F(LevelPanelTest, ACorruptStarRecordIsOneErrorAndTheRestOfTheMapStillOpens) {
  shipLevels(150);
  // The JSON breaks off in the middle of a value. One error is expected for the whole map, not one
  // per entry, and level 1 then looks like a passed level with no record.
  GameData::setLevelNote(R"([{"index":1,"stars":)");
  LevelPanel* p = openMap(3);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(GameData::levelNote(), R"([{"index":1,"stars":)") << "the record is left as it was";
  auto list = entries(p);
  ASSERT_EQ(list.size(), 150u);
  EXPECT_EQ(starsOf(list[0]), "o50 o50 o50");
  EXPECT_EQ(list[2]->state(), State::Current);
}

}  // namespace
