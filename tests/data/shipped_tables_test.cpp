// The tables the game ships: they load, and what the screens rely on is in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "data/game_manager.h"
#include "data/logo_scene_module.h"
#include "engine/resources.h"
#include "framework/gdk_module.h"
#include "support/engine_fixture.h"

using ShippedTables = EngineTest;

TEST_F(ShippedTables, LoadAndHoldWhatTheScreensNeed) {
  // The module table must be set before Module<LogoSceneModule>() is asked for. No table folders
  // are changed, so the loaders read the shipped files.
  gdk_module_manger::setModuleTable({gdk_module_manger::factory<LogoSceneModule>()});
  auto* m = GDK::ModuleManger.Module<LogoSceneModule>();

  auto config = m->loadGameConfigJson();
  EXPECT_FALSE(config.isDebug) << "the shipped game has no developer panel";
  // Comparing whole sets catches a missing tool as well as an unknown one; two descriptions of the
  // same tool would count as one.
  std::set<int> described;
  for (auto& d : config.daojulist) {
    described.insert(d.ID);
    EXPECT_FALSE(d.des.empty());
    EXPECT_FALSE(d.enDes.empty());
  }
  EXPECT_EQ(described, (std::set<int>{3, 4, 5, 6, 7})) << "every board tool is described";

  auto days = m->loadDaysJson();
  EXPECT_EQ(days.list.size(), 6u);
  EXPECT_GE(days.list2.size(), 1u);
  EXPECT_LE(days.list2.size(), 3u);
  // Both day lists are held to the same reward rules.
  for (auto* list : {&days.list, &days.list2})
    for (auto& d : *list) {
      EXPECT_GE(d.rewardType, 1);
      EXPECT_LE(d.rewardType, 7);
      EXPECT_GT(d.rewardCount, 0);
    }

  auto skins = m->loadPiFuJson().ballArray;
  ASSERT_EQ(skins.size(), 6u);
  for (size_t i = 0; i < skins.size(); ++i) {
    EXPECT_FALSE(skins[i].name.empty());
    // A skin's sprite is found by its position in the table, not by a stored name: the third entry
    // needs ball_2. Reordering the skins therefore changes which picture each one shows.
    EXPECT_NE(eng::Resources::trySprite("UI/Ball/ball_" + std::to_string(i)), nullptr) << "skin " << i;
  }

  auto shop = m->loadGameShopJson().list;
  // Gathered over the whole list, so the entries may stand in any order.
  bool video = false, daily = false;
  for (auto& e : shop) {
    video |= e.shopID == 900;
    if (e.itype == 3) {
      daily = true;
      EXPECT_EQ(e.shopID, 900) << "the daily offer is a video offer, or it could never grant its coins";
    }
    EXPECT_NE(eng::Resources::trySprite("UI/Shop/" + e.iconName), nullptr) << e.iconName;
  }
  EXPECT_TRUE(video);
  EXPECT_TRUE(daily);

  int ads = 0;
  GameManager::getWordInfoItem("ADS", [&](const WordInfoItemModel&) { ++ads; });
  // The lookup calls back once for every match, so a duplicated ADS entry fails here just as a
  // missing one does.
  EXPECT_EQ(ads, 1);
}

namespace {
// Puts ", " between the parts, so "1" and "2" give "1, 2"; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += (s.empty() ? "" : ", ") + p;
  return s;
}
std::string joined(const std::vector<int>& v) {
  std::vector<std::string> parts;
  for (int x : v) parts.push_back(std::to_string(x));
  return joined(parts);
}
}  // namespace

// The economy table passes its checks, sells every skin but the first, and the README's table
// says what the file says, row for row.
TEST_F(ShippedTables, TheEconomyTableIsWhatTheReadmeSays) {
  gdk_module_manger::setModuleTable({gdk_module_manger::factory<LogoSceneModule>()});
  auto* m = GDK::ModuleManger.Module<LogoSceneModule>();
  const EconomyModel e = m->loadEconomyJson();
  const auto skins = m->loadPiFuJson().ballArray;
  // The first skin needs no row because it is owned from the start; six skins make five rows here.
  EXPECT_EQ(e.skins.size(), skins.size() - 1) << "every skin but the first is sold or unlocked by stars";

  std::ifstream in(std::string(BV_TEST_DIR) + "/../README.md");
  // Whole lines in a set: file order and repeats are lost, which is fine for looking rows up. If
  // the README cannot be opened the set stays empty, and the first row lookup fails the test.
  std::set<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.insert(l);
  std::vector<std::string> tools, skinRows;
  for (auto& t : e.toolPrices) tools.push_back(std::to_string(t.ID) + ": " + std::to_string(t.price));
  // A coin price above 0 decides the wording; otherwise the star count is written. Index 4 with 0
  // coins and 30 stars reads "4: 30 stars".
  for (auto& s : e.skins)
    skinRows.push_back(std::to_string(s.index) + ": " +
                       (s.coins > 0 ? std::to_string(s.coins) + " coins" : std::to_string(s.stars) + " stars"));
  const std::pair<std::string, std::string> rows[] = {
      {"firstWinCoins", joined(e.firstWinCoins)},
      {"replayWinCoins", joined(e.replayWinCoins)},
      {"replayCoinsPerDay", std::to_string(e.replayCoinsPerDay)},
      {"firstThreeStarBonus", std::to_string(e.firstThreeStarBonus)},
      {"toolPrices", joined(tools)},
      {"revivePrices", joined(e.revivePrices)},
      {"skins", joined(skinRows)},
      {"shopDailyCoins", std::to_string(e.shopDailyCoins)},
  };
  for (const auto& [member, value] : rows) {
    // The member name in backticks with its closing bar must open the line, so a longer name with
    // the same beginning does not match.
    const std::string head = "| `" + member + "` |";
    const auto it =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(it, lines.end()) << "README has no row for " << member;
    // Takes what follows the last inner " | ", which is the value cell with its closing bar. A row
    // ending in "| 20 |" yields "20 |", so columns between name and value are free text, but a
    // trailing space breaks the match.
    EXPECT_EQ(it->substr(it->rfind(" | ", it->size() - 3) + 3), value + " |") << *it;
  }
  for (const auto& a : e.achievements) {
    // Reward type 2 means coins; any other type is printed as a tool ID, so type 3 with count 2
    // reads "2 of tool 3".
    const std::string reward = a.rewardType == 2
                                   ? std::to_string(a.rewardCount) + " coins"
                                   : std::to_string(a.rewardCount) + " of tool " + std::to_string(a.rewardType);
    const std::string row =
        "| " + std::to_string(a.ID) + " | `" + a.kind + "` | " + std::to_string(a.goal) + " | " + reward + " |";
    // The complete line is compared, so any change to spacing or wording in the README row fails,
    // not just a changed number.
    EXPECT_EQ(lines.count(row), 1u) << "README lacks the achievement row " << row;
  }
}
