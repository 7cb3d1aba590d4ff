#pragma once
// The rules of the economy table, "Jsons/economy.json", that its reader checks before the
// game takes it (economy.h is what the game does with it).
#include "data/config_models.h"

namespace economy {

/// Tools 3 to 7 are priced; prices and amounts stop at a million; achievements are 1 to 31.
constexpr int kFirstTool = 3, kLastTool = 7;
constexpr int kMaxAmount = 1000000;
constexpr int kMaxAchievement = 31;

/// The table's rules: four coin amounts by stars, one price for each tool 3 to 7, prices and
/// amounts above 0, skins with exactly one of coins or stars, achievements with an ID from 1
/// to 31 used once, a known kind, a goal above 0 and a reward id from 2 to 7. Raises
/// eng::Error naming the member and what is wrong.
void check(const EconomyModel& m);

}  // namespace economy
