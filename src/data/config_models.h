#pragma once
// The configuration tables read at start-up from StreamingAssets/Jsons, with their JSON
// member names. Defaults live here, in one place.
#include <string>
#include <vector>

#include "framework/json_record.h"

/// One board tool's description: its id and the Chinese and English texts.
struct SplitConfigItem {
  int ID = 0;
  std::string des;
  std::string enDes;
};
JSON_RECORD(SplitConfigItem, ID, des, enDes)

/// "Jsons/gameConfig.json", member "GameConfigModel".
struct GameConfigModel {
  /// When true, the lobby and the play scene offer the developer panel.
  bool isDebug = true;
  bool isUs = true;
  /// Level numbers drawn as "coloured" levels on the level map.
  std::vector<int> splitLenArray;
  std::vector<SplitConfigItem> daojulist;
};
JSON_RECORD(GameConfigModel, isDebug, isUs, splitLenArray, daojulist)

/// One sign-in reward: the day, a reward id (1 stars, 2 coins, 3..7 tools) and an amount.
struct DayModel {
  int Day = 0;
  int rewardType = 0;
  int rewardCount = 0;
};
JSON_RECORD(DayModel, Day, rewardType, rewardCount)

/// "Jsons/Days/Daily.json", member "DailyModel": the first six days, then the seventh's rewards.
struct DaysListModel {
  std::vector<DayModel> list;
  std::vector<DayModel> list2;
};
JSON_RECORD(DaysListModel, list, list2)

/// One ball skin; its position in the table is the skin index. `buyType` and `need` are filled
/// from the economy table at start-up (1: bought for `need` coins, 2: unlocked at a star total
/// of `need`; 0 for skin 0, everyone's).
struct PiFuModel {
  std::string name;
  int index = 0;
  int size = 0;
  int buyType = 0;
  int need = 0;
};
JSON_RECORD(PiFuModel, name, index, size, buyType, need)

/// "Jsons/Balls/PiFu_Chinese.json", member "PiFuModel".
struct PiFuListModel {
  std::vector<PiFuModel> ballArray;
};
JSON_RECORD(PiFuListModel, ballArray)

/// One coin-shop entry. shopID 900 is earned by watching a video; itype 3 is the daily video.
struct GameShopModel {
  int shopID = 0;
  int itype = 0;
  int coin = 0;
  /// A decimal fraction as text; above 0 a badge shows "+<fraction x 100>%".
  std::string addScale;
  int addType = 0;
  std::string iconName;
  std::string name;
  std::string info;
};
JSON_RECORD(GameShopModel, shopID, itype, coin, addScale, addType, iconName, name, info)

/// "Jsons/shop.json", member "GameShopListModel".
struct GameShopListModel {
  std::vector<GameShopModel> list;
};
JSON_RECORD(GameShopListModel, list)

/// What one board tool costs in coins.
struct ToolPriceModel {
  int ID = 0;
  int price = 0;
};
JSON_RECORD(ToolPriceModel, ID, price)

/// How a skin is had: bought for `coins`, or unlocked once the star total reaches `stars`
/// (exactly one of the two is above 0).
struct SkinPriceModel {
  int index = 0;
  int coins = 0;
  int stars = 0;
};
JSON_RECORD(SkinPriceModel, index, coins, stars)

/// One achievement: a goal measured from play (`kind`: "stars" collected, "levels" won,
/// "bricks" broken in won levels, "tools" used, "streak" of first three-star results in a
/// row) and its reward (a reward id 2..7 and a count). `ID` is 1..31. Its words come from the
/// text table by kind ("achieve.<kind>.title", "achieve.<kind>.goal" with the goal as n).
struct AchievementModel {
  int ID = 0;
  std::string kind;
  int goal = 0;
  int rewardType = 0;
  int rewardCount = 0;
};
JSON_RECORD(AchievementModel, ID, kind, goal, rewardType, rewardCount)

/// "Jsons/economy.json", member "EconomyModel": what play earns and what coins buy.
struct EconomyModel {
  /// Coins for the first win of a level, by its stars (0 to 3).
  std::vector<int> firstWinCoins{10, 20, 30, 40};
  /// Coins for winning a level won before, by stars, up to `replayCoinsPerDay` a calendar day.
  std::vector<int> replayWinCoins{0, 2, 4, 6};
  int replayCoinsPerDay = 60;
  /// Once per level, the first time it is won with three stars.
  int firstThreeStarBonus = 20;
  std::vector<ToolPriceModel> toolPrices{{3, 150}, {4, 100}, {5, 120}, {6, 150}, {7, 100}};
  /// The revives of one level start, in order: the n-th revive costs revivePrices[n-1]; there
  /// are as many as prices.
  std::vector<int> revivePrices{150, 300};
  std::vector<SkinPriceModel> skins;
  /// The coin shop's free coins, once a calendar day.
  int shopDailyCoins = 30;
  std::vector<AchievementModel> achievements;
};
JSON_RECORD(EconomyModel, firstWinCoins, replayWinCoins, replayCoinsPerDay, firstThreeStarBonus, toolPrices,
            revivePrices, skins, shopDailyCoins, achievements)

struct WordInfoItemValueModel {
  std::string type;
  std::string str;
};
JSON_RECORD(WordInfoItemValueModel, type, str)

struct WordInfoItemModel {
  std::string key;
  std::vector<WordInfoItemValueModel> value;
};
JSON_RECORD(WordInfoItemModel, key, value)

/// "Jsons/wordInfo.json", member "WordInfoModel", read on first use.
struct WordInfoModel {
  std::vector<WordInfoItemModel> data;
};
JSON_RECORD(WordInfoModel, data)
