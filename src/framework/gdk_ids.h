/*
 * Holds scene names and template resource paths as strings built during static initialization,
 * most of them by joining a private folder prefix to a template name.
 */
#pragma once
// Name tables: scenes and the resource paths of every template the framework shows.
#include <string>

// Bare scene names without a folder, in the form gdk_game_manager::loadScene takes by name.
struct SceneID {
  static inline const std::string LOGO = "LogoScene";
  static inline const std::string START = "StartScene";
  static inline const std::string PLAY = "GameScene";
  static inline const std::string SELECT = "LevelScene";
  static inline const std::string MakeLevel = "LevelMake";
};

struct PanelID {
 private:
  // Must stay above the members that use it: they are initialized in order of definition, and one
  // placed earlier would read a string not yet constructed.
  static inline const std::string PATH = "Prefabs/Panels/";

 public:
  // Joins to "Prefabs/Panels/SettingPanel"; the prefix already ends in a slash, so names start
  // without one.
  static inline const std::string SETTING = PATH + "SettingPanel";
  static inline const std::string STOPLAYER = PATH + "StopLayer";
  static inline const std::string DAYLY = PATH + "DailyLayer";
  static inline const std::string SHOP = PATH + "StoreLayer";
  static inline const std::string GAMEPASS = PATH + "GamePass";
  static inline const std::string GAMEEND = PATH + "GameEndLayer";
  static inline const std::string PROP = PATH + "PropLayer";
  static inline const std::string ACHIEVE = PATH + "AchieveLayer";
  static inline const std::string USEDAOJU = PATH + "UserDaojuLayer";
  static inline const std::string YULAN = PATH + "YuLan";
  static inline const std::string DIAMONDSHOP = PATH + "ShopPanel";
  // Written in full because it lies outside the panel folder, so a change to PATH does not move
  // it.
  static inline const std::string TESTSPPED = "Prefabs/TEST/debugTest";
};

struct AlertID {
 private:
  static inline const std::string PATH = "Prefabs/Alerts/";

 public:
  static inline const std::string REWARD_COIN_ALERT = PATH + "RewardCoinAlert";
  static inline const std::string REWARD_S_ALERT = PATH + "RewardsAlert";
  static inline const std::string WELCOME_REWARD_ALERT = PATH + "WelcomeRewardAlert";
};

// Uses its own prefix, so ALERT here is a template in the guide folder and not one of AlertID's.
struct GuideID {
 private:
  static inline const std::string PATH = "Prefabs/Guides/";

 public:
  static inline const std::string SELECT = PATH + "SelectGuide";
  static inline const std::string SHUFFLE = PATH + "ShuffleGuide";
  static inline const std::string COIN_BONUS = PATH + "CoinBonusGuide";
  static inline const std::string ADD_BONUS = PATH + "AddBonusGuide";
  static inline const std::string SKILL_TWO = PATH + "SkillTwoGuide";
  static inline const std::string SKILL_THREE = PATH + "SkillThreeGuide";
  static inline const std::string ALERT = PATH + "GuideAlert";
};

// SETTING here and PanelID::SETTING share a name but lead to different templates.
struct SettingID {
 private:
  static inline const std::string PATH = "Prefabs/Settings/";

 public:
  static inline const std::string SETTING = PATH + "GameSetting";
};

// gdk_game_manager::message shows this template for both plain and translated text.
struct MessageID {
  static inline const std::string TextMessage = "Prefabs/Messages/TextMessage";
};

struct DebugID {
 private:
  static inline const std::string PATH = "Prefabs/Debugs/";

 public:
  static inline const std::string GAME_DEBUG = PATH + "GameDebugLayer";
};

struct ItemID {
 private:
  static inline const std::string PATH = "Prefabs/Items/";
  // Adds the subfolder level: at("ShopPanel", "ShopPanelItem") gives
  // "Prefabs/Items/ShopPanel/ShopPanelItem". It reads PATH while the members below are
  // initialized, so PATH has to come first.
  static std::string at(const char* folder, const char* name) { return PATH + folder + "/" + name; }

 public:
  static inline const std::string GameDebugItemPrefab = at("GameDebug", "GameDebugItemPrefab");
  static inline const std::string ShopPanelItem = at("ShopPanel", "ShopPanelItem");
  // The spelling "Preafab" is part of the path; correcting it here alone would name another
  // resource.
  static inline const std::string icon101Preafab = at("Xib", "icon101Preafab");
  static inline const std::string icon102Preafab = at("Xib", "icon102Preafab");
  static inline const std::string icon103Preafab = at("Xib", "icon103Preafab");
  static inline const std::string icon104Preafab = at("Xib", "icon104Preafab");
};
