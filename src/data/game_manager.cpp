/*
 * Changes the saved coins, stars, level progress and sign-in days, and looks up word entries. Each
 * change does its reads and writes inside one gdk_localStorage::transaction and carries the
 * results out in locals captured by reference. Balance events are sent after that call returns,
 * with the value computed inside it, so no second read is needed.
 */
#include "data/game_manager.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "data/logo_scene_module.h"
#include "engine/clock.h"
#include "framework/event_id.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_module.h"

namespace {
// a + b held to the int range: a balance never wraps round.
int addClamped(int a, int b) {
  // Widened before adding and clamped before narrowing: 2147483000 + 1000 gives 2147484000 here
  // and is held to 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void GameManager::addCoin(int val) {
  int v = 0;
  gdk_localStorage::transaction([&] {
    v = addClamped(GameData::coin(), val);
    GameData::setCoin(v);
  });
  DispachEvent(EventID::UPDATA_COIN, v);
}

bool GameManager::spendCoin(int price) {
  bool paid = false;
  int v = 0;
  gdk_localStorage::transaction([&] {
    v = GameData::coin();
    // This return leaves only the lambda; `paid` stays false, so nothing is written or broadcast.
    // A price equal to the balance passes and leaves 0.
    if (price < 0 || v < price) return;
    v -= price;
    GameData::setCoin(v);
    paid = true;
  });
  if (paid) DispachEvent(EventID::UPDATA_COIN, v);
  return paid;
}

void GameManager::addStar(int val) {
  int v = 0;
  gdk_localStorage::transaction([&] {
    v = addClamped(GameData::stars(), val);
    GameData::setStars(v);
  });
  DispachEvent(EventID::UPDATA_STAR, v);
}

int GameManager::recordWin(int level, int stars, int coins) {
  int best = 0, starTotal = 0, coinTotal = 0;
  gdk_localStorage::transaction([&] {
    // Replaying level 3 while level 7 is the newest leaves the index alone, and winning the last
    // level does not push it past getMaxLevelNum().
    if (level == GameData::index() && GameData::index() < getMaxLevelNum()) GameData::setIndex(level + 1);
    best = GameData::levelStars(level);
    starTotal = GameData::stars();
    if (stars > best) {
      GameData::setLevelStars(level, stars);
      // Only the improvement counts: a best of 1 beaten with 3 turns a total of 40 into 42.
      starTotal += stars - best;
      GameData::setStars(starTotal);
    } else {
      GameData::keepLevelNoteWhole();  // a damaged record is rewritten by any win
    }
    coinTotal = GameData::coin();
    if (coins != 0) {
      coinTotal += coins;
      GameData::setCoin(coinTotal);
    }
  });
  // `best` was read before setLevelStars, so this test still tells whether the record was beaten.
  if (stars > best) DispachEvent(EventID::UPDATA_STAR, starTotal);
  if (coins != 0) DispachEvent(EventID::UPDATA_COIN, coinTotal);
  return best;
}

void GameManager::OnSignDay(int) {
  const int today = GameData::dateKey(eng::Clock::today());
  gdk_localStorage::transaction([&] {
    auto days = GameData::dailyRecodList();
    days.push_back(today);
    GameData::setDailyRecodList(days);
    // Date keys compare in calendar order, so a clock set back never lowers the latest date.
    if (GameData::lastSignDate() < today) GameData::setLastSignDate(today);
  });
}

std::optional<std::vector<int>> GameManager::GetSignDays() {
  if (GameData::dailyRecod().empty()) return std::nullopt;
  return GameData::dailyRecodList();
}

void GameManager::getWordInfoItem(const std::string& key,
                                  const std::function<void(const WordInfoItemModel&)>& callback) {
  // Read once and kept in GameData; if the load throws, wordInfo stays unset and the next call
  // tries again.
  if (!GameData::wordInfo) GameData::wordInfo = GDK::ModuleManger.Module<LogoSceneModule>()->loadWordInfoJson();
  for (auto& item : GameData::wordInfo->data) {
    if (item.key.empty() && item.value.empty()) continue;
    if (item.key == key) callback(item);
  }
}
