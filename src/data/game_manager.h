#pragma once
// The game's static facade: the framework's operations plus the game's data operations and
// fixed constants.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "data/level_count.h"
#include "framework/gdk_game_manager.h"

struct CustomModel;

// Every change that reads a saved value and writes it back (addCoin, spendCoin, addStar,
// recordWin, GameData::addTool ...) is one store transaction, so that nothing another write
// does can slip in between. A new change of that kind goes through one of these or through
// gdk_localStorage::transaction; never `setCoin(coin() + n)` by hand.
class GameManager : public gdk_game_manager {
 public:
  /// coin += val (negative takes coins away, held to the int range), as one saved change;
  /// then broadcasts UPDATA_COIN with the new balance.
  static void addCoin(int val);
  /// Pays `price` coins when the balance holds them, as one saved change (the check and the
  /// payment together), then broadcasts UPDATA_COIN. False, and nothing changes, when the
  /// balance is short (or the price negative).
  static bool spendCoin(int price);
  /// stars += val as one saved change, then broadcasts UPDATA_STAR with the new total.
  static void addStar(int val);
  /// Saves a won level as one change: `level` being the newest unlocks the next one, a star
  /// count above the level's best becomes its best and adds the difference to the star total,
  /// and `coins` join the balance. A kill part-way keeps the whole old progress, never half.
  /// UPDATA_STAR and UPDATA_COIN go out after the change is saved. Returns the best stars the
  /// level had before.
  static int recordWin(int level, int stars, int coins = 0);
  /// Records today's date (YYYYMMDD, the game's calendar) as signed, and as the latest date
  /// signed when it is; one saved change. The argument is not used.
  static void OnSignDay(int day);
  /// The signed days, or nothing when none was ever recorded.
  static std::optional<std::vector<int>> GetSignDays();
  /// Forgets every sign-in: the record becomes the empty text.
  static void OnResetSignDays() { GameData::setDailyRecod(""); }

  // ---- reward alerts (defined with the alerts in src/screens/reward_alerts.cpp; callers
  // link bv_screens). A build without the alert's template logs one warning and shows nothing.
  /// Shows the single-reward alert: the icon of reward id `ID` and "x" followed by `coin`.
  /// It grants nothing: grant the reward first (GameSceneModule::OnGainTools).
  static void showAddCoinAlert(int coin, int ID);
  /// Shows the multi-reward alert with up to three of `dayInfo` (rewardType, rewardCount);
  /// its confirm button grants those through GameSceneModule::OnGainTools and runs `alsoSaved`,
  /// in one store transaction. False when this build has no such alert (nothing is shown).
  static bool showRewardsAlert(const std::vector<DayModel>& dayInfo, std::function<void()> alsoSaved = {});

  // ---- configuration tables (start-up loading)
  static void setGameConfig(const GameConfigModel& c) { GameData::gameConfig = c; }
  static void setDaysModelArray(const std::vector<DayModel>& list, const std::vector<DayModel>& list2) {
    GameData::DaysArray = list;
    GameData::Days7Array = list2;
  }
  static void setPifuModelArray(const std::vector<PiFuModel>& a) { GameData::piFuArray = a; }
  static void setGameShopModelArray(const std::vector<GameShopModel>& a) { GameData::gameShopArray = a; }
  static void setEconomy(const EconomyModel& m) { GameData::economy = m; }
  /// Calls `callback` for every non-empty entry of "Jsons/wordInfo.json" whose key equals
  /// `key`, in file order; the file is read the first time it is needed.
  static void getWordInfoItem(const std::string& key, const std::function<void(const WordInfoItemModel&)>& callback);

  // ---- constants
  static int getMaxLevelNum() { return levels::kCount; }
  /// Every optional entry point ("shopad", "pifuad", "yulanad" ...) stays closed.
  static bool getFuncOpen(const std::string&) { return false; }
  static std::string getAdType() { return "2"; }
  static int getStartLevel() { return 10; }
  static int getAllStartLevel() { return 100; }
  static int getJianGe1() { return 2; }
  static int getJianGe2() { return 1; }
  static int getJiangeTime() { return 10; }
  static std::string getOtherAdType(const std::string& adType) { return adType; }
  /// Per-level interstitial odds; nothing asks for them.
  static float getIndexAdSwitchOdds(int) { return 0.0f; }

  // ---- placement adverts and analytics (defined with the advertising service in
  // src/platform/game_manager_platform.cpp; callers link bv_platform)
  /// A placement advert: no provider is attached, so after 6 framework seconds the request
  /// ends through `errCallback` (when given). Each request runs its own timer. Without an
  /// advert network (the desktop edition) `callback` runs at once instead.
  static void PlayAdvert(const std::string& adunitId, const std::string& sendAdType, std::function<void()> callback,
                         std::function<void()> errCallback, std::function<void()> cancelCallback,
                         const std::string& extrainfo = "");
  /// `callback` takes the error role: it runs about 6 seconds later (at once without an
  /// advert network).
  static void PlayAdvert(const std::string& adunitId, const std::string& sendAdType, std::function<void()> callback);
  static void PlayAdvert(const std::string& adunitId, const std::string& sendAdType, std::function<void()> callback,
                         std::function<void()> errCallback);
  static void sendCustomEvent(const CustomModel& customModel, const std::string& value);
  /// Joins the list with "|"; an empty list raises an error and sends nothing.
  static void sendCustomEvent(const CustomModel& customModel, const std::vector<std::string>& value);
  static void startGameEvent(int level);
  static void endGameEvent(int level);
  static void unlockLevelEvent(int level, float score);
  static void sendPlayGameEvent(const std::string& time);
};
