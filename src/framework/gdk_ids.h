/*
 * Gives scenes, templates and UI layers one named constant each, so that callers pass a constant
 * and not a typed string. The structs are only scopes for static strings and carry no object
 * state. All the template structs but MessageID keep a private folder prefix, PATH, and join names
 * to it when the program starts, while scene and layer names are bare literals. Paths of this form
 * are what gdk_load::loadPrefab takes; it raises eng::Error for an unknown one, so a mistyped
 * string compiles and fails only when it is loaded.
 */
#pragma once
// Name tables: scenes and the resource paths of every template the framework shows.
#include <string>

// Constant and value often differ, so the scene name cannot be told from the constant: PLAY is
// "GameScene", SELECT is "LevelScene", and MakeLevel swaps its words to "LevelMake".
struct SceneID {
  static inline const std::string LOGO = "LogoScene";
  static inline const std::string START = "StartScene";
  static inline const std::string PLAY = "GameScene";
  static inline const std::string SELECT = "LevelScene";
  static inline const std::string MakeLevel = "LevelMake";
};

struct PanelID {
 private:
  // PATH has to stay above the members that use it. Static members are initialised in the order
  // they are declared, so one placed before PATH would read a string that is not yet constructed.
  // The closing slash belongs here because the members add only the last name.
  static inline const std::string PATH = "Prefabs/Panels/";

 public:
  // Gives "Prefabs/Panels/SettingPanel". SettingID::SETTING is another template,
  // "Prefabs/Settings/GameSetting".
  static inline const std::string SETTING = PATH + "SettingPanel";
  static inline const std::string INFO = PATH + "InfoPanel";
  static inline const std::string COMPLETE_INFO = PATH + "CompleteInfoPanel";
  static inline const std::string COMPLETE_ALL_INFO = PATH + "CompleteAllInfoPanel";
  static inline const std::string BONUS = PATH + "BonusPanel";
  static inline const std::string TIPSKILL = PATH + "TipSkillPanel";
  static inline const std::string TIPSKILLSELECT = PATH + "TipSkillSelectPanel";
  // "Layer" in these template names does not mean a UI layer; those are named in UIBoxType.
  static inline const std::string STOPLAYER = PATH + "StopLayer";
  static inline const std::string CHOICELAYER = PATH + "LevelLayer";
  static inline const std::string DAYLY = PATH + "DailyLayer";
  static inline const std::string SHOP = PATH + "StoreLayer";
  static inline const std::string GAMEPASS = PATH + "GamePass";
  static inline const std::string GAMEEND = PATH + "GameEndLayer";
  static inline const std::string PROP = PATH + "PropLayer";
  static inline const std::string ACHIEVE = PATH + "AchieveLayer";
  static inline const std::string USEDAOJU = PATH + "UserDaojuLayer";
  static inline const std::string YULAN = PATH + "YuLan";
  static inline const std::string QUICKLAYER = PATH + "QuickLayer";
  // Easily mixed up with SHOP: this one is "ShopPanel", while SHOP is "StoreLayer".
  static inline const std::string DIAMONDSHOP = PATH + "ShopPanel";
  static inline const std::string VIDEOPANEL = PATH + "VideoConfirmPanel";
  // This path and the next are written in full because they lie outside Prefabs/Panels/, so a
  // change of PATH does not move them.
  static inline const std::string TESTSPPED = "Prefabs/TEST/debugTest";
  static inline const std::string ADJSON = "Prefabs/AD/AdJsonPrefab";
};

struct AlertID {
 private:
  // Private to the struct, so code elsewhere cannot build an alert path by hand; a new alert needs
  // a member below.
  static inline const std::string PATH = "Prefabs/Alerts/";

 public:
  static inline const std::string REWARD_COIN_ALERT = PATH + "RewardCoinAlert";
  static inline const std::string REWARD_S_ALERT = PATH + "RewardsAlert";
  static inline const std::string WELCOME_REWARD_ALERT = PATH + "WelcomeRewardAlert";
  static inline const std::string WORD_INFO_ALERT = PATH + "WordInfoAlert";
};

struct GuideID {
 private:
  static inline const std::string PATH = "Prefabs/Guides/";

 public:
  // Not interchangeable with SceneID::SELECT, which is a scene name and not a path. Both are plain
  // strings, so the compiler accepts either one.
  static inline const std::string SELECT = PATH + "SelectGuide";
  static inline const std::string SHUFFLE = PATH + "ShuffleGuide";
  static inline const std::string COIN_BONUS = PATH + "CoinBonusGuide";
  static inline const std::string ADD_BONUS = PATH + "AddBonusGuide";
  static inline const std::string SKILL_TWO = PATH + "SkillTwoGuide";
  static inline const std::string SKILL_THREE = PATH + "SkillThreeGuide";
  // Found in the guides folder although the name ends in Alert, so AlertID does not list it.
  static inline const std::string ALERT = PATH + "GuideAlert";
};

struct SettingID {
 private:
  static inline const std::string PATH = "Prefabs/Settings/";

 public:
  static inline const std::string SETTING = PATH + "GameSetting";
};

struct MessageID {
  // The whole path stands here because this struct has no PATH; moving the folder means editing
  // this literal.
  static inline const std::string TextMessage = "Prefabs/Messages/TextMessage";
};

struct DebugID {
 private:
  static inline const std::string PATH = "Prefabs/Debugs/";

 public:
  static inline const std::string GAME_DEBUG = PATH + "GameDebugLayer";
};

// Item templates lie in subfolders of the items folder, so the members go through at() and do not
// add a bare name to PATH.
struct ItemID {
 private:
  static inline const std::string PATH = "Prefabs/Items/";
  // at("BonusPanel", "BonusPanelItemPrefab") gives
  // "Prefabs/Items/BonusPanel/BonusPanelItemPrefab". The folder may hold a slash itself, as in
  // "SelectSelectRowBox/A". The sum has to begin with PATH, a std::string, because two C strings
  // cannot be joined with +.
  static std::string at(const char* folder, const char* name) { return PATH + folder + "/" + name; }

 public:
  // Throughout this struct the constant repeats the second argument letter for letter, including
  // spellings such as LlineItemPrefab and icon101Preafab. The argument must keep the spelling of
  // the resource, whatever the constant is called.
  static inline const std::string CellDisplayCoinIconPrefab = at("PlayPlayDisplayBox", "CellDisplayCoinIconPrefab");
  static inline const std::string CellDisplayItemPrefab = at("PlayPlayDisplayBox", "CellDisplayItemPrefab");
  static inline const std::string CellDisplaySkillItemPrefab = at("PlayPlayDisplayBox", "CellDisplaySkillItemPrefab");
  static inline const std::string SelectCellItemPrefab = at("PlayPlaySelectBox", "SelectCellItemPrefab");
  static inline const std::string LlineItemPrefab = at("PlayPlaySelectBox", "LlineItemPrefab");
  static inline const std::string SelectValueItemPrefab = at("PlayPlaySelectBox", "SelectValueItemPrefab");
  static inline const std::string SelectValueMoveItemPrefab = at("PlayPlaySelectBox", "SelectValueMoveItemPrefab");
  // Row items come in four sets, A to D, each with an On, an Off and a Cur template in a subfolder
  // of its own.
  static inline const std::string AOnSelectRowItemPrefab = at("SelectSelectRowBox/A", "AOnSelectRowItemPrefab");
  static inline const std::string AOffSelectRowItemPrefab = at("SelectSelectRowBox/A", "AOffSelectRowItemPrefab");
  static inline const std::string ACurSelectRowItemPrefab = at("SelectSelectRowBox/A", "ACurSelectRowItemPrefab");
  static inline const std::string BOnSelectRowItemPrefab = at("SelectSelectRowBox/B", "BOnSelectRowItemPrefab");
  static inline const std::string BOffSelectRowItemPrefab = at("SelectSelectRowBox/B", "BOffSelectRowItemPrefab");
  static inline const std::string BCurSelectRowItemPrefab = at("SelectSelectRowBox/B", "BCurSelectRowItemPrefab");
  static inline const std::string COnSelectRowItemPrefab = at("SelectSelectRowBox/C", "COnSelectRowItemPrefab");
  static inline const std::string COffSelectRowItemPrefab = at("SelectSelectRowBox/C", "COffSelectRowItemPrefab");
  static inline const std::string CCurSelectRowItemPrefab = at("SelectSelectRowBox/C", "CCurSelectRowItemPrefab");
  static inline const std::string DOnSelectRowItemPrefab = at("SelectSelectRowBox/D", "DOnSelectRowItemPrefab");
  static inline const std::string DOffSelectRowItemPrefab = at("SelectSelectRowBox/D", "DOffSelectRowItemPrefab");
  static inline const std::string DCurSelectRowItemPrefab = at("SelectSelectRowBox/D", "DCurSelectRowItemPrefab");
  // Column items follow another pattern than rows: one Cur, one Off, and an On for each letter A
  // to D, all in a single folder. The letter therefore comes after On, as in
  // OnASelectColumnItemPrefab against AOnSelectRowItemPrefab.
  static inline const std::string CurSelectColumnItemPrefab = at("SelectSelectColumnBox", "CurSelectColumnItemPrefab");
  static inline const std::string OffSelectColumnItemPrefab = at("SelectSelectColumnBox", "OffSelectColumnItemPrefab");
  static inline const std::string OnASelectColumnItemPrefab = at("SelectSelectColumnBox", "OnASelectColumnItemPrefab");
  static inline const std::string OnBSelectColumnItemPrefab = at("SelectSelectColumnBox", "OnBSelectColumnItemPrefab");
  static inline const std::string OnCSelectColumnItemPrefab = at("SelectSelectColumnBox", "OnCSelectColumnItemPrefab");
  static inline const std::string OnDSelectColumnItemPrefab = at("SelectSelectColumnBox", "OnDSelectColumnItemPrefab");
  static inline const std::string BonusPanelItemPrefab = at("BonusPanel", "BonusPanelItemPrefab");
  static inline const std::string GameDebugItemPrefab = at("GameDebug", "GameDebugItemPrefab");
  static inline const std::string TipSkillSelectItemPrefab = at("TipSkillSelectPanel", "TipSkillSelectItemPrefab");
  static inline const std::string PlayEndCaiDaiPrefab = at("PlayPlayEndBox", "PlayEndCaiDaiPrefab");
  static inline const std::string ShopPanelItemPrefab = at("ShopPanel", "ShopPanelItemPrefab");
  // A separate template from ShopPanelItemPrefab in the same folder; only the ending tells them
  // apart.
  static inline const std::string ShopPanelItem = at("ShopPanel", "ShopPanelItem");
  static inline const std::string CoinXibItemPrefab = at("Xib", "CoinXibItemPrefab");
  static inline const std::string icon101Preafab = at("Xib", "icon101Preafab");
  static inline const std::string icon102Preafab = at("Xib", "icon102Preafab");
  static inline const std::string icon103Preafab = at("Xib", "icon103Preafab");
  static inline const std::string icon104Preafab = at("Xib", "icon104Preafab");
};

struct AnimationID {
 private:
  // This folder is not under Prefabs/, and the constants do not echo the file names: CaiDaiPrefab
  // is "Animations/lihua".
  static inline const std::string PATH = "Animations/";

 public:
  static inline const std::string PlayBtnPrefab = PATH + "play_lizi";
  static inline const std::string Skill01Prefab = PATH + "skill_01";
  static inline const std::string Skill02Prefab = PATH + "skill_02";
  // Carries a suffix that skill_01 and skill_02 lack, so the path cannot be made from the skill's
  // number.
  static inline const std::string Skill03Prefab = PATH + "skill_03mofabang";
  static inline const std::string CaiDaiPrefab = PATH + "lihua";
  static inline const std::string BookPrefab = PATH + "shu_donghua";
  static inline const std::string NextPrefab = PATH + "next_donghua";
};

/// The UI layers of every scene, bottom to top; each value is also its node's name.
struct UIBoxType {
  // The same names stand again as literals in gdk_layers.h, so a renamed or added layer has to be
  // changed in both places. The order of these lines has no effect when running; gdk_allLayers
  // holds the order that counts.
  static inline const std::string floorLayer = "floorLayer";
  static inline const std::string menuLayer = "menuLayer";
  static inline const std::string panelLayer = "panelLayer";
  static inline const std::string popMenuLayer = "popMenuLayer";
  static inline const std::string settingLayer = "settingLayer";
  static inline const std::string alertLayer = "alertLayer";
  static inline const std::string messageLayer = "messageLayer";
  static inline const std::string guideLayer = "guideLayer";
  static inline const std::string tipLayer = "tipLayer";
  static inline const std::string waitingLayer = "waitingLayer";
  static inline const std::string loadingLayer = "loadingLayer";
  static inline const std::string systemPopLayer = "systemPopLayer";
  static inline const std::string debugLayer = "debugLayer";
  static inline const std::string logLayer = "logLayer";
};
