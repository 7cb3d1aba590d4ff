#pragma once
// The coin shop: the player's balance, the free coins of the day and what coins buy, and
// coins for rewarded videos while the "shopad" switch is on (instead of the free coins). The daily offer allows five
// videos a day; its counter "dayLookAd" starts again at 0 the first time it is read on a new calendar day (of the
// game's clock), which is stored beside it as "dayLookAdDay". The panel is rebuilt from the shop table each time it
// opens.
#include <functional>
#include <string>

#include "data/config_models.h"
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

class ShopPanelModule : public gdk_base_Imodule {
 public:
  /// Videos the daily offer allows per day.
  static constexpr int kDailyVideos = 5;
  /// The shop id of the records that are paid for by watching a video.
  static constexpr int kVideoShopID = 900;

  /// Videos watched through the daily offer today ("dayLookAd"; 0 on a new day).
  int GetLookAdCount();
  /// One more video watched today.
  void AddLookAdCount();
  /// The day the counter counts, "YYYY-MM-DD" of the game's calendar (eng::Clock).
  static std::string today();

  /// Whether the video offers are open: GameManager::getFuncOpen("shopad"), which answers
  /// off in this build. Replaced by tests; the module is rebuilt with its defaults.
  std::function<bool()> shopAdOpen;
  /// Plays a rewarded video for the shop: GameManager::PlayAdvert, which has no provider in
  /// this build and ends every request through `error` about 6 seconds later.
  std::function<void(const std::string& adunitId, const std::string& sendAdType, std::function<void()> done,
                     std::function<void()> error, std::function<void()> cancel)>
      playAdvert;

  ShopPanelModule();

 private:
  void rollOver();
};

/// What a video offer does when pressed: the click, then, for a video record (shop id 900),
/// the shop's rewarded video; watched, it adds the record's coins and runs `alsoSaved` (may be
/// empty) in the same saved change. `settled` (may be empty) hears how the video ended, after
/// the coins.
void playShopVideo(const GameShopModel& info, std::function<void(bool watched)> settled,
                   std::function<void()> alsoSaved = nullptr);

/// The daily video offer of the panel.
class ShopAdItem : public gdk_base_layer {
 public:
  eng::Button* btn = nullptr;
  eng::Text* MoneyText = nullptr;
  eng::Node* adBtnBG = nullptr;
  /// The record's coins, and today's count out of five (this game's own labels).
  eng::Text* coinText = nullptr;
  eng::Text* countText = nullptr;
  GameShopModel myGiftInfo;

  void setData(const GameShopModel& info);
  /// Interactive with the video badge while fewer than five videos were watched today;
  /// otherwise "next day" and disabled. Also while a video of this offer is playing the
  /// button waits, so one video is never counted twice.
  void refresh();
  void onClick();

 private:
  bool pending_ = false;
};

/// An entry of the list: coins for one video.
class ShopPanelItem : public gdk_base_layer {
 public:
  eng::Text* info = nullptr;
  eng::Text* MoneyText = nullptr;
  eng::Node* addIcon01 = nullptr;
  eng::Node* addIcon02 = nullptr;
  eng::Node* iconInfoIcon01 = nullptr;
  eng::Node* iconInfoIcon02 = nullptr;
  eng::Button* btn = nullptr;
  eng::Image* iconImage = nullptr;
  eng::Node* adBtnBG = nullptr;
  GameShopModel myInfo;

  void setData(const GameShopModel& info);
  void onClick();
  /// The bonus tag's text for an addScale: "+20%" for "0.2"; "" when it is not above 0 (or
  /// not a number), and then the tag hides.
  static std::string bonusText(const std::string& addScale);
};

/// The free coins of the day, shown while the video offers are off: the economy table's
/// `shopDailyCoins`, once a calendar day (economy::takeShopFree), no video.
class ShopFreeItem : public gdk_base_layer {
 public:
  eng::Button* btn = nullptr;
  /// "+30", and the button's label: "领取" while today's coins are there, "明天再来" after.
  eng::Text* coinText = nullptr;
  eng::Text* btnText = nullptr;
  /// Runs after the coins were taken (the panel shows the new balance).
  std::function<void()> taken;

  void refresh();
  void onClick();
};

class ShopPanel : public gdk_base_panel {
 public:
  eng::Text* coinText = nullptr;
  eng::Node* content = nullptr;
  ShopAdItem* adItem = nullptr;
  /// Shown instead of the video offers while the "shopad" switch is off (each may be null):
  /// where coins come from, the free coins of the day, and what coins buy (by the economy
  /// table).
  eng::Node* emptyTip = nullptr;
  ShopFreeItem* freeItem = nullptr;
  eng::Text* usesText = nullptr;
  /// Runs after the panel closes (none by default).
  std::function<void()> callback;

  void OnData(std::function<void()> cb) { callback = std::move(cb); }
  /// The balance, then the offers of the shop table.
  void OnStart() override;
  void onSettingClick();
  void onCloseClick();
  void onBackClick();

 private:
  void closeAndCallBack();
  bool closed_ = false;
};
