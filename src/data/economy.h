#pragma once
// What play earns and what coins buy, all by one table, "Jsons/economy.json"
// (GameData::economy): the coins of a win, the prices of the tools, the revives and the skins,
// the coin shop's daily coins, and the achievements with their rewards.
//
// A first win pays by its stars; a level won before pays less, and replays pay at most
// `replayCoinsPerDay` a calendar day, so replaying an easy level earns little; the first
// three-star result of a level adds a bonus once. Achievements are one-off goals.
//
// Beside the progress keys of GameData this keeps its own stored counters (new keys, so a
// save from before keeps its coins, stars, skins and tools and starts these from 0):
//   "replayCoins", "replayCoinsDay"  replay coins paid on the day (a yyyymmdd stamp)
//   "shopFreeDay"                    the day the shop's free coins were last taken
//   "bricksBroken", "toolsUsed"      bricks broken in won levels, tools used
//   "threeStarRun", "threeStarBest"  first three-star results in a row: now, and the best run
//   "achieveClaimed"                 claimed achievements, bit ID-1 set for achievement ID
//   "lastLevelWon"                   1 once the last level has been won (it unlocks nothing)
// Every change of several keys is one store transaction.
#include <optional>

#include "data/config_models.h"
#include "data/economy_table.h"

namespace economy {

/// A tool's price (0 when the table has none, which check() does not let through).
int toolPrice(int tool);
/// The price of the next revive after `used` revives in this level start; nothing once the
/// level's revives are used up.
std::optional<int> revivePrice(int used);
/// How a skin is had, or nullptr when the table does not sell it.
const SkinPriceModel* skinPrice(int index);

/// What a win pays: `coins` by the stars, `bonus` for a first three-star result.
struct WinPay {
  bool firstWin = false;
  int coins = 0;
  int bonus = 0;
  int total() const { return coins + bonus; }
};
/// The rule alone: a first win pays firstWinCoins[stars]; another win replayWinCoins[stars],
/// cut to what is left of the day's replay coins after `replayCoinsToday`; three stars where
/// the best was below three add the bonus.
WinPay winPay(const EconomyModel& m, bool firstWin, int stars, int bestBefore, int replayCoinsToday);

struct WinResult {
  int best = 0;  ///< the level's best stars before this win
  WinPay pay;
};
/// Saves a won level as one change: the unlock, the best stars, the star total
/// (GameManager::recordWin), the coins it pays, the replay coins of the day, the bricks broken
/// and the three-star run.
WinResult recordWin(int level, int stars, int bricks);
/// A lost level ends the three-star run.
void recordLoss();
/// One board tool used.
void countToolUse();

int bricksBroken();
int toolsUsed();
int threeStarBest();
/// Replay coins paid today.
int replayCoinsToday();

/// True when the shop's free coins of today are still there.
bool shopFreeOpen();
/// Takes today's free coins (one change: the coins and the day); the coins granted, 0 when
/// they were taken today already.
int takeShopFree();

/// Where an achievement stands: its measure now (stars, levels won, bricks, tools, best run).
int progress(const AchievementModel& a);
bool claimed(int id);
/// Grants an achievement's reward and marks it claimed, as one change; false (and nothing
/// changes) when it is not reached, already claimed or not in the table.
bool claim(int id);
/// Achievements reached and not claimed yet.
int claimable();

/// Today as yyyymmdd (eng::Clock, which scripts and tests can pin).
int todayStamp();

}  // namespace economy
