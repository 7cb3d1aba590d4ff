/*
 * Turns the economy table and the counters kept in local storage into prices, win pay, the daily
 * shop coins and achievement rewards. A win flows through recordWin, which reads the stored state,
 * lets winPay work out the coins, updates the counters and hands the total to GameManager. The
 * achievement functions later measure progress from those same counters. Daily limits compare a
 * stored day stamp with today's, so nothing has to be reset at midnight.
 */
#include "data/economy.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/game_manager.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "framework/event_id.h"
#include "framework/gdk_local_storage.h"

namespace economy {
namespace {

const EconomyModel& table() { return GameData::economy; }

// A missing key and a negative stored value both read as 0.
int readCount(const char* key) {
  if (!gdk_localStorage::hasKey(key)) return 0;
  return std::max(0, gdk_localStorage::getInt(key));
}
void addCount(const char* key, int n) {
  // Added in 64 bits so that the sum cannot overflow an int before it is clamped.
  const long long v = static_cast<long long>(readCount(key)) + n;
  gdk_localStorage::setInt(key, static_cast<int>(std::clamp<long long>(v, 0, kMaxAmount * 1000LL)));
}

}  // namespace

int toolPrice(int tool) {
  for (const auto& t : table().toolPrices)
    if (t.ID == tool) return t.price;
  return 0;
}

// `used` is the number of revives already taken: with prices {150, 300}, 0 gives 150, 1 gives 300
// and 2 gives nullopt.
std::optional<int> revivePrice(int used) {
  const auto& p = table().revivePrices;
  if (used < 0 || used >= static_cast<int>(p.size())) return std::nullopt;
  return p[static_cast<size_t>(used)];
}

const SkinPriceModel* skinPrice(int index) {
  for (const auto& s : table().skins)
    if (s.index == index) return &s;
  return nullptr;
}

WinPay winPay(const EconomyModel& m, bool firstWin, int stars, int bestBefore, int replayCoinsToday) {
  const size_t s = static_cast<size_t>(std::clamp(stars, 0, 3));
  WinPay p;
  p.firstWin = firstWin;
  if (firstWin) {
    p.coins = s < m.firstWinCoins.size() ? m.firstWinCoins[s] : 0;
  } else {
    // With a daily limit of 60 and 58 already earned, a replay worth 6 pays 2. The three-star
    // bonus below is outside this limit.
    const int left = std::max(0, m.replayCoinsPerDay - replayCoinsToday);
    p.coins = std::min(left, s < m.replayWinCoins.size() ? m.replayWinCoins[s] : 0);
  }
  if (stars >= 3 && bestBefore < 3) p.bonus = m.firstThreeStarBonus;
  return p;
}

int todayStamp() {
  const eng::Date d = eng::Clock::today();
  return d.year * 10000 + d.month * 100 + d.day;
}

// A count left from another day reads as 0; it stays stored until the next paid replay overwrites
// it.
int replayCoinsToday() {
  if (readCount("replayCoinsDay") != todayStamp()) return 0;
  return readCount("replayCoins");
}

WinResult recordWin(int level, int stars, int bricks) {
  WinResult r;
  gdk_localStorage::transaction([&] {
    const bool last = level >= GameManager::getMaxLevelNum();
    // Winning the last level sets a flag, and from then on its wins count as replays whatever the
    // index says.
    const bool firstWin = level >= GameData::index() && !(last && readCount("lastLevelWon") > 0);
    const int best = GameData::levelStars(level);
    const int today = replayCoinsToday();
    r.pay = winPay(table(), firstWin, stars, best, today);
    if (!firstWin && r.pay.coins > 0) {
      gdk_localStorage::setInt("replayCoinsDay", todayStamp());
      // `today` is already 0 on a new day, so this restarts the count as well as extending it.
      gdk_localStorage::setInt("replayCoins", today + r.pay.coins);
    }
    if (last) gdk_localStorage::setInt("lastLevelWon", 1);
    addCount("bricksBroken", std::max(0, bricks));
    // The run counts first three-star results in a row; a replay of a level that had three
    // stars already leaves it as it is, any other win ends it.
    if (stars >= 3 && best < 3) {
      const int run = readCount("threeStarRun") + 1;
      gdk_localStorage::setInt("threeStarRun", run);
      if (run > readCount("threeStarBest")) gdk_localStorage::setInt("threeStarBest", run);
    } else if (best < 3) {
      gdk_localStorage::setInt("threeStarRun", 0);
    }
    r.best = GameManager::recordWin(level, stars, r.pay.total());
  });
  return r;
}

// Ends the current run only; the best run stays for the streak achievement.
void recordLoss() { gdk_localStorage::setInt("threeStarRun", 0); }

void countToolUse() { addCount("toolsUsed", 1); }

int bricksBroken() { return readCount("bricksBroken"); }
int toolsUsed() { return readCount("toolsUsed"); }
int threeStarBest() { return readCount("threeStarBest"); }

bool shopFreeOpen() { return readCount("shopFreeDay") != todayStamp(); }

int takeShopFree() {
  int granted = 0;
  gdk_localStorage::transaction([&] {
    if (!shopFreeOpen()) return;
    // The day is marked even when the table grants 0 coins.
    gdk_localStorage::setInt("shopFreeDay", todayStamp());
    granted = table().shopDailyCoins;
    if (granted > 0) GameManager::addCoin(granted);
  });
  return granted;
}

int progress(const AchievementModel& a) {
  if (a.kind == "stars") return GameData::stars();
  if (a.kind == "levels") return std::max(0, GameData::index() - 1) + (readCount("lastLevelWon") > 0 ? 1 : 0);
  if (a.kind == "bricks") return bricksBroken();
  if (a.kind == "tools") return toolsUsed();
  if (a.kind == "streak") return threeStarBest();
  return 0;
}

bool claimed(int id) {
  if (id < 1 || id > kMaxAchievement) return false;
  // Achievement n is held in bit n-1, so id 3 tests the mask 4.
  return (static_cast<unsigned>(readCount("achieveClaimed")) >> (id - 1)) & 1u;
}

bool claim(int id) {
  const auto& list = table().achievements;
  auto it = std::find_if(list.begin(), list.end(), [id](const AchievementModel& a) { return a.ID == id; });
  if (it == list.end() || claimed(id) || progress(*it) < it->goal) return false;
  const AchievementModel a = *it;
  gdk_localStorage::transaction([&] {
    const unsigned bits = static_cast<unsigned>(readCount("achieveClaimed")) | (1u << (id - 1));
    // The sign bit must stay clear: readCount turns a negative value into 0, which would forget
    // every claim.
    gdk_localStorage::setInt("achieveClaimed", static_cast<int>(bits & 0x7fffffffu));
    if (a.rewardType == 2)
      GameManager::addCoin(a.rewardCount);
    else
      GameData::addTool(a.rewardType, a.rewardCount);
  });
  return true;
}

int claimable() {
  int n = 0;
  for (const auto& a : table().achievements) n += !claimed(a.ID) && progress(a) >= a.goal;
  return n;
}

}  // namespace economy
