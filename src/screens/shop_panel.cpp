/*
 * Builds the coin shop from the shop and economy tables and turns presses into coins. Video offers
 * go through playShopVideo, which asks the module's advert function for a video, saves the coins
 * on success and then tells the offer how it ended. The module keeps the daily count in saved game
 * data and rolls it over before each read or increment. When the panel starts, the advert switch
 * decides whether it shows video offers or the free daily coins with a price summary.
 */
#include "screens/shop_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "data/economy.h"
#include "data/game_manager.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/number.h"
#include "framework/audio_id.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_local_storage.h"
#include "framework/text_table.h"
#include "platform/sdk_manager.h"

namespace {
const char* const kDayKey = "dayLookAdDay";
void click() { gdk_game_manager::PlaySound(AudioID::click); }
ShopPanelModule& shop() {
  auto* m = GDK::ModuleManger.Module<ShopPanelModule>();
  if (!m) throw eng::Error("the coin shop needs ShopPanelModule in the module table");
  return *m;
}
}  // namespace

// ---- ShopPanelModule

namespace {
bool defaultShopAdOpen() { return GameManager::getFuncOpen("shopad"); }
void defaultPlayAdvert(const std::string& id, const std::string& type, std::function<void()> done,
                       std::function<void()> error, std::function<void()> cancel) {
  GameManager::PlayAdvert(id, type, std::move(done), std::move(error), std::move(cancel));
}
}  // namespace

ShopPanelModule::ShopPanelModule() : shopAdOpen(defaultShopAdOpen), playAdvert(defaultPlayAdvert) {}

std::string ShopPanelModule::today() { return eng::Clock::format(eng::Clock::today()); }

// Compares the stored day with today for equality only, so any different day, or none stored yet,
// restarts the count. With five videos counted yesterday, the first call today stores 0 and
// today's date, and later calls return early.
void ShopPanelModule::rollOver() {
  const std::string day = today();
  if (gdk_localStorage::getString(kDayKey) == day) return;
  // The count and the day it counts are saved together.
  gdk_localStorage::transaction([&] {
    GameData::setDayLookAd(0);
    gdk_localStorage::setString(kDayKey, day);
  });
}

int ShopPanelModule::GetLookAdCount() {
  rollOver();
  return GameData::dayLookAd();
}

void ShopPanelModule::AddLookAdCount() {
  // Rolling over first matters when a video ends after midnight: with 4 counted yesterday, the
  // count goes to 0 and then to 1, not to 5.
  rollOver();
  gdk_localStorage::transaction([] { GameData::setDayLookAd(GameData::dayLookAd() + 1); });
}

void playShopVideo(const GameShopModel& info, std::function<void(bool watched)> settled,
                   std::function<void()> alsoSaved) {
  click();
  // Other records end here with the click alone, and `settled` is never called, so a caller must
  // not wait for it in that case.
  if (info.shopID != ShopPanelModule::kVideoShopID) return;
  // Copied out because the callbacks may run after the caller's record is gone.
  const int coin = info.coin;
  shop().playAdvert(
      Advans::SHOPPLAY, "4",
      [coin, settled, alsoSaved] {
        eng::Log::info("视频完成");
        // The coins and what the offer counts land together: a kill keeps both or neither.
        gdk_localStorage::transaction([&] {
          GameManager::addCoin(coin);
          // The daily offer passes AddLookAdCount here, which opens a transaction of its own, so
          // transactions have to nest.
          if (alsoSaved) alsoSaved();
        });
        // Called after the transaction, so a listener that reads the daily count sees the new
        // value.
        if (settled) settled(true);
      },
      [settled] {
        eng::Log::info("广告遇到其它类型错误失败");
        if (settled) settled(false);
      },
      [settled] {
        eng::Log::info("视频取消");
        if (settled) settled(false);
      });
}

// ---- ShopAdItem

void ShopAdItem::setData(const GameShopModel& info) {
  myGiftInfo = info;
  if (coinText) coinText->setText("+" + std::to_string(info.coin));
  refresh();
}

void ShopAdItem::refresh() {
  const int watched = shop().GetLookAdCount();
  const bool open = watched < ShopPanelModule::kDailyVideos;
  // A running video disables the button but leaves the badge and labels in their open state.
  if (btn) btn->interactable = open && !pending_;
  if (adBtnBG) adBtnBG->setActive(open);
  if (MoneyText) {
    if (open)
      MoneyText->setText("");
    else
      i18n::bind(MoneyText, i18n::tr("shop.nextDay"));
  }
  if (countText)
    i18n::bind(countText, i18n::tr("shop.today", {{"n", std::min(watched, ShopPanelModule::kDailyVideos)},
                                                  {"of", ShopPanelModule::kDailyVideos}}));
}

void ShopAdItem::onClick() {
  if (pending_) return;
  if (shop().GetLookAdCount() >= ShopPanelModule::kDailyVideos) return;
  // Must come before pending_ is set: playShopVideo never settles such a record, so the button
  // would stay disabled.
  if (myGiftInfo.shopID != ShopPanelModule::kVideoShopID) {
    playShopVideo(myGiftInfo, nullptr);  // the click, and nothing more
    return;
  }
  // Set before the request, because a result delivered during the call would otherwise clear the
  // flag too early and leave it stuck at true.
  pending_ = true;
  refresh();
  // The result may come after the panel has closed: the coins and the counter are kept then.
  playShopVideo(
      myGiftInfo,
      [ref = node()->weak()](bool) {
        // The weak reference yields null once the node is gone; only the button update is skipped
        // then, as the coins and count do not depend on this item.
        eng::Node* n = eng::lock(ref);
        auto* self = n ? n->getComponent<ShopAdItem>() : nullptr;
        if (!self) return;
        self->pending_ = false;
        self->refresh();
      },
      [] { shop().AddLookAdCount(); });
}

// ---- ShopPanelItem

std::string ShopPanelItem::bonusText(const std::string& addScale) {
  auto scale = eng::parseNumberTrimmed<double>(addScale);
  if (!scale) {
    if (!addScale.empty()) eng::Log::error("shop record: addScale \"" + addScale + "\" is not a number; no bonus tag");
    return "";
  }
  double v = *scale;
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(v > 0)) return "";
  double pct = v * 100;
  std::ostringstream out;
  // Absorbs binary rounding: 0.07 * 100 gives 7.000000000000001, which is printed as 7. A true
  // fraction takes the other branch, where 0.155 gives "+15.5%" and 0.12345678 is cut to six
  // significant digits, "+12.3457%".
  if (std::fabs(pct - std::round(pct)) < 1e-6) {
    out << static_cast<long long>(std::llround(pct));
  } else {
    out.precision(6);
    out << pct;
  }
  return "+" + out.str() + "%";
}

void ShopPanelItem::setData(const GameShopModel& info) {
  myInfo = info;
  // The parameter hides the label member of the same name, hence `this->`.
  if (this->info) this->info->setText(std::to_string(info.coin));
  if (MoneyText) MoneyText->setText("");
  if (addIcon01) addIcon01->setActive(info.addType == 1);
  if (addIcon02) {
    const std::string tag = bonusText(info.addScale);
    addIcon02->setActive(!tag.empty());
    if (eng::Node* t = addIcon02->findDeep("Text"))
      if (auto* label = t->getComponent<eng::Text>()) label->setText(tag);
  }
  if (iconInfoIcon01) iconInfoIcon01->setActive(true);
  if (iconInfoIcon02) iconInfoIcon02->setActive(false);
  if (adBtnBG) adBtnBG->setActive(true);
  if (iconImage) iconImage->setSprite(eng::Resources::trySprite("UI/Shop/" + info.iconName));
}

void ShopPanelItem::onClick() { playShopVideo(myInfo, nullptr); }

// ---- ShopFreeItem

void ShopFreeItem::refresh() {
  const bool open = economy::shopFreeOpen();
  if (coinText) coinText->setText("+" + std::to_string(GameData::economy.shopDailyCoins));
  if (btnText) i18n::bind(btnText, i18n::tr(open ? "common.claim" : "shop.free.tomorrow"));
  if (btn) btn->interactable = open;
}

void ShopFreeItem::onClick() {
  // Asks the economy again instead of relying on the button, whose state dates from the last
  // refresh.
  if (!economy::shopFreeOpen()) return;
  click();
  const int coins = economy::takeShopFree();
  refresh();
  // The alert only displays the amount. A result of 0 shows none, yet `taken` still runs and the
  // balance is read again.
  if (coins > 0) GameManager::showAddCoinAlert(coins, 2);
  if (taken) taken();
}

// ---- ShopPanel

void ShopPanel::OnStart() {
  if (coinText) coinText->setText(i18n::shortNumber(GameData::coin()));
  // Clears the list before the loop below fills it, so starting again does not double the entries.
  if (content) content->destroyChildren();
  const bool offers = shop().shopAdOpen();
  if (emptyTip) emptyTip->setActive(!offers);
  if (freeItem) {
    freeItem->node()->setActive(!offers);
    freeItem->taken = [this] {
      if (coinText) coinText->setText(i18n::shortNumber(GameData::coin()));
    };
    freeItem->refresh();
  }
  if (usesText) {
    usesText->node()->setActive(!offers);
    // Zero means "no price seen yet" for the two minimums. Tool prices of 30, 10 and 20 end with
    // cheapest 10 and dearest 30; an empty table leaves both at 0.
    int cheapest = 0, dearest = 0, skinFrom = 0;
    for (const auto& t : GameData::economy.toolPrices) {
      cheapest = cheapest == 0 ? t.price : std::min(cheapest, t.price);
      dearest = std::max(dearest, t.price);
    }
    for (const auto& s : GameData::economy.skins)
      if (s.coins > 0) skinFrom = skinFrom == 0 ? s.coins : std::min(skinFrom, s.coins);
    const auto& revives = GameData::economy.revivePrices;
    i18n::bind(
        usesText,
        i18n::tr("shop.uses",
                 {{"a", cheapest}, {"b", dearest}, {"r", revives.empty() ? 0 : revives.front()}, {"s", skinFrom}}));
  }
  for (const GameShopModel& rec : GameData::gameShopArray) {
    // These records share the panel's single daily offer, so if the table holds several, the last
    // one is shown.
    if (rec.itype == 3 && adItem) {
      adItem->setData(rec);
      adItem->node()->setActive(offers);
    } else if (rec.itype == 1 && rec.shopID == ShopPanelModule::kVideoShopID && content) {
      if (!offers) continue;  // the entry would be destroyed at once
      eng::NodePtr made = gdk_game_manager::loadPrefab(ItemID::ShopPanelItem);
      eng::Node* entry = content->addChild(made);
      if (auto* item = entry->getComponent<ShopPanelItem>()) item->setData(rec);
    }
  }
}

void ShopPanel::onSettingClick() {
  click();
  gdk_game_manager::showSetting(SettingID::SETTING);
}

void ShopPanel::closeAndCallBack() {
  if (closed_) return;
  // Set before closing and calling back, so a second press, or a callback that closes the panel
  // again, cannot run the callback twice.
  closed_ = true;
  close();
  if (callback) callback();
}

void ShopPanel::onCloseClick() { closeAndCallBack(); }

void ShopPanel::onBackClick() {
  // Checked here as well as in closeAndCallBack, so that a repeated press makes no click sound.
  if (closed_) return;
  click();
  closeAndCallBack();
}
