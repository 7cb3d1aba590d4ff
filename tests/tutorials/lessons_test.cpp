// What the play tutorial teaches and remembers: the cards against the shipped levels, and the
// finished list.
#include "tutorials/lessons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "support/engine_fixture.h"

namespace {

/// A cell kind as the cards name it: the four triangles are one kind, and so are the colours.
std::pair<int, int> kindOf(int type, int typeID) {
  if (type == 1 && typeID >= 1 && typeID <= 4) return {1, 1};
  if (type == 3) return {3, 5};
  return {type, typeID};
}

TEST(Lessons, EveryCellCardOpensTheFirstLevelThatHasItsKind) {
  // The first level where each kind appears in the shipped level files.
  std::map<std::pair<int, int>, int> first;
  for (int n = 1; n <= 30; ++n) {
    std::ifstream in(std::string(BV_TEST_DIR) + "/../assets/StreamingAssets/Level/Level_" + std::to_string(n) +
                     "_cfg.json");
    ASSERT_TRUE(in) << "level " << n;
    const nlohmann::json level = nlohmann::json::parse(in);
    for (const auto& cell : level["Stage"])
      first.emplace(kindOf(cell["type"].get<int>(), cell["typeID"].get<int>()), n);
  }
  std::set<int> levels;
  for (const auto& c : lessons::cards()) {
    EXPECT_TRUE(levels.insert(c.level).second) << "two cards open level " << c.level;
    EXPECT_FALSE(c.picture.empty() || c.key.empty()) << "the card of level " << c.level;
    if (c.tool) {
      EXPECT_GE(c.tool, 3);
      EXPECT_LE(c.tool, 7);
      continue;
    }
    auto it = first.find({c.type, c.typeID});
    ASSERT_NE(it, first.end()) << "no level has the kind of the card of level " << c.level;
    EXPECT_EQ(it->second, c.level) << c.key;
  }
  for (const auto& [kind, level] : first)
    if (level > 1) EXPECT_NE(lessons::cardFor(level), nullptr) << "level " << level << " brings a kind without a card";
  std::set<int> tools;
  for (const auto& c : lessons::cards())
    if (c.tool) tools.insert(c.tool);
  EXPECT_EQ(tools, (std::set<int>{3, 4, 5, 6, 7})) << "every tool has its card";
}

TEST(Lessons, EveryTextIsInBothLanguages) {
  const auto saved = eng::Resources::streamingDirs();
  eng::Resources::setStreamingDirs({std::string(BV_TEST_DIR) + "/../assets/StreamingAssets"});
  const auto ids = lessons::textIds();
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "no text id twice";
  for (const auto& id : ids)
    for (auto lang : {i18n::Language::Chinese, i18n::Language::English}) EXPECT_TRUE(i18n::has(id, lang)) << id;
  eng::Resources::setStreamingDirs(saved);
}

class LessonsStore : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::get().deleteAll();
  }
};

TEST_F(LessonsStore, WhatIsSeenIsStoredOnceBesideTheOtherGuides) {
  GameGuideData::setGuideEndList({3});
  const int aim = lessons::stepId(lessons::Step::Aim);
  EXPECT_FALSE(lessons::seen(aim));
  lessons::markSeen(aim);
  lessons::markSeen(aim);
  lessons::markSeen(lessons::cardId(7));
  EXPECT_TRUE(lessons::seen(aim));
  EXPECT_FALSE(lessons::seen(lessons::stepId(lessons::Step::Fire)));
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "3,11,107,");
}

TEST_F(LessonsStore, SkippingMarksEveryStepAndCardAndKeepsWhatWasThere) {
  GameGuideData::setGuideEndList({4, 103});
  lessons::skipAll();
  for (auto s : {lessons::Step::Aim, lessons::Step::Fire, lessons::Step::Recall, lessons::Step::SpeedUp})
    EXPECT_TRUE(lessons::seen(lessons::stepId(s)));
  for (const auto& c : lessons::cards()) EXPECT_TRUE(lessons::seen(lessons::cardId(c.level))) << c.level;
  const auto list = GameGuideData::guideEndList();
  EXPECT_EQ(list.front(), 4);
  EXPECT_EQ(std::count(list.begin(), list.end(), 103), 1) << "no id twice";
}

TEST_F(LessonsStore, WithTheTutorialOffEverythingCountsAsSeenAndNothingIsStored) {
  lessons::setEnabled(false);
  EXPECT_TRUE(lessons::seen(lessons::stepId(lessons::Step::Aim)));
  lessons::markSeen(lessons::cardId(3));
  lessons::skipAll();
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "");
  lessons::setEnabled(true);
  EXPECT_FALSE(lessons::seen(lessons::cardId(3)));
}

TEST_F(LessonsStore, ADamagedListStillTakesNewIds) {
  // A piece that is no number is reported and skipped; what the player sees next is kept.
  eng::Prefs::get().setString("guideEndList", "11,x,");
  EXPECT_TRUE(lessons::seen(11));
  lessons::markSeen(12);
  EXPECT_TRUE(lessons::seen(11));
  EXPECT_TRUE(lessons::seen(12));
}

}  // namespace
