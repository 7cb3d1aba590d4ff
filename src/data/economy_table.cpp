/*
 * Validates a loaded economy table by reading it once from top to bottom and throwing eng::Error
 * at the first value that breaks a rule, so one message reports one fault. The table is never
 * changed, and a normal return is the only sign of success. The scalar amounts and star lists come
 * first, then tools, revives, skins and achievements, with list entries named by their position in
 * the error text.
 */
#include "data/economy_table.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/error.h"

namespace economy {
namespace {

const char* const kKinds[] = {"stars", "levels", "bricks", "tools", "streak"};

// Both ends are allowed. `member` is the path without the "EconomyModel." prefix, which is added
// here; `low` is 0 where an amount may be absent and 1 where it must count.
void checkAmount(int v, const std::string& member, int low) {
  if (v < low || v > kMaxAmount)
    throw eng::Error("EconomyModel." + member + " is " + std::to_string(v) + "; it must be between " +
                     std::to_string(low) + " and " + std::to_string(kMaxAmount));
}

// The size is checked first because the star count is the index: entry 0 is for no stars, entry 3
// for three.
void checkByStars(const std::vector<int>& v, const std::string& member) {
  if (v.size() != 4)
    throw eng::Error("EconomyModel." + member + " has " + std::to_string(v.size()) +
                     " amounts; it needs four, for 0, 1, 2 and 3 stars");
  for (size_t i = 0; i < v.size(); ++i) checkAmount(v[i], member + "[" + std::to_string(i) + "]", 0);
}

}  // namespace

void check(const EconomyModel& m) {
  checkByStars(m.firstWinCoins, "firstWinCoins");
  checkByStars(m.replayWinCoins, "replayWinCoins");
  checkAmount(m.replayCoinsPerDay, "replayCoinsPerDay", 0);
  checkAmount(m.firstThreeStarBonus, "firstThreeStarBonus", 0);
  checkAmount(m.shopDailyCoins, "shopDailyCoins", 0);
  for (int tool = kFirstTool; tool <= kLastTool; ++tool) {
    // Counting catches a missing tool (0) and a repeated one (2) alike.
    const auto n = std::count_if(m.toolPrices.begin(), m.toolPrices.end(),
                                 [tool](const ToolPriceModel& t) { return t.ID == tool; });
    if (n != 1)
      throw eng::Error("EconomyModel.toolPrices lists tool " + std::to_string(tool) + " " + std::to_string(n) +
                       " times; every tool 3 to 7 needs one price");
  }
  // The count above looks only for known IDs, so an extra entry with ID 9 would pass it; this loop
  // rejects it.
  for (size_t i = 0; i < m.toolPrices.size(); ++i) {
    const std::string at = "toolPrices[" + std::to_string(i) + "]";
    if (m.toolPrices[i].ID < kFirstTool || m.toolPrices[i].ID > kLastTool)
      throw eng::Error("EconomyModel." + at + ".ID is " + std::to_string(m.toolPrices[i].ID) +
                       ", which is no tool (3 to 7)");
    checkAmount(m.toolPrices[i].price, at + ".price", 1);
  }
  // An empty list passes: it simply prices no revive.
  for (size_t i = 0; i < m.revivePrices.size(); ++i)
    checkAmount(m.revivePrices[i], "revivePrices[" + std::to_string(i) + "]", 1);
  std::set<int> skins;
  for (size_t i = 0; i < m.skins.size(); ++i) {
    const auto& s = m.skins[i];
    const std::string at = "skins[" + std::to_string(i) + "]";
    if (s.index < 1 || !skins.insert(s.index).second)
      throw eng::Error("EconomyModel." + at + ".index is " + std::to_string(s.index) +
                       "; skins are numbered from 1 (skin 0 is everyone's) and listed once");
    checkAmount(s.coins, at + ".coins", 0);
    checkAmount(s.stars, at + ".stars", 0);
    // Equal answers mean both or neither are set: 500 coins with 0 stars passes, 0 with 0 and 500
    // with 20 throw.
    if ((s.coins > 0) == (s.stars > 0))
      throw eng::Error("EconomyModel." + at + " needs exactly one of coins or stars above 0");
  }
  std::set<int> ids;
  for (size_t i = 0; i < m.achievements.size(); ++i) {
    const auto& a = m.achievements[i];
    const std::string at = "achievements[" + std::to_string(i) + "]";
    // Claims are stored as bit ID-1, so the top ID, 31, uses bit 30 and stays clear of a 32-bit
    // int's sign bit.
    if (a.ID < 1 || a.ID > kMaxAchievement || !ids.insert(a.ID).second)
      throw eng::Error("EconomyModel." + at + ".ID is " + std::to_string(a.ID) + "; IDs are 1 to " +
                       std::to_string(kMaxAchievement) + ", each used once");
    if (std::find(std::begin(kKinds), std::end(kKinds), a.kind) == std::end(kKinds))
      throw eng::Error("EconomyModel." + at + ".kind is \"" + a.kind +
                       "\"; it must be stars, levels, bricks, tools or streak");
    checkAmount(a.goal, at + ".goal", 1);
    if (a.rewardType < 2 || a.rewardType > kLastTool)
      throw eng::Error("EconomyModel." + at + ".rewardType is " + std::to_string(a.rewardType) +
                       "; it must be 2 (coins) or a tool 3 to 7");
    checkAmount(a.rewardCount, at + ".rewardCount", 1);
  }
}

}  // namespace economy
