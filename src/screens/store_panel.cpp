/*
 * Fills the skin store with one entry per configured skin and carries a press on an entry through
 * to the saved data. The panel hands each entry its skin number and the number in use, and the
 * entry shows itself as locked, owned or in use. An unlock saves ownership first, then puts the
 * skin in use, which broadcasts BALLCHANGE; the panel hears that and lets the entry that was in
 * use step back. OnData has to fill an entry before its buttons are pressed, since the handlers
 * work from the skin number it stores.
 */
#include "screens/store_panel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/economy.h"
#include "data/game_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_local_storage.h"
#include "framework/text_table.h"
#include "platform/sdk_manager.h"
#include "platform/velsk_interface.h"

namespace {

void click() { gdk_game_manager::PlaySound(AudioID::click); }

void show(eng::Node* n, bool on) {
  if (n) n->setActive(on);
}

StorePanelModule& store() { return *GDK::ModuleManger.Module<StorePanelModule>(); }

}  // namespace

// ---- StorePanelModule

GameData::StoredList StorePanelModule::readOwned() const { return GameData::readPifuballs(); }

bool StorePanelModule::haveBall(int index) const {
  if (index == 0) return true;
  // The list is read anew on each call, so a skin unlocked a moment ago counts as owned without
  // any refresh.
  const auto owned = readOwned().entries;
  return std::find(owned.begin(), owned.end(), index) != owned.end();
}

void StorePanelModule::OnGavinBall(int index) {
  gdk_localStorage::transaction([&] {
    GameData::StoredList o = readOwned();
    if (o.damaged)
      eng::Log::warning("pifuballs: the damaged list is replaced by " + nlohmann::json(o.entries).dump() +
                        " and skin " + std::to_string(index));
    // The new number goes at the end: with 2 and 5 owned, skin 7 is saved as "[2,5,7]".
    o.entries.push_back(index);
    GameData::setPifuballs(nlohmann::json(o.entries).dump());
  });
}

// ---- StoreItem

void StoreItem::OnData(int index, const PiFuModel& info, const std::string& sizeText, int useBallIndex) {
  // All three are hidden first, so that exactly one of them shows whichever branch follows, even
  // when an entry is filled again.
  show(unUse, false);
  show(buttonUse, false);
  show(gaivn, false);
  pfInfo = info;
  ballIndex = index;
  // Ownership is asked before the number in use: a skin that is stored as in use but not owned
  // still shows as locked.
  if (!store().haveBall(index)) {
    show(gaivn, true);
    showPrice();
    isUsed = 0;
  } else if (index == useBallIndex) {
    show(unUse, true);
    isUsed = 1;
  } else {
    show(buttonUse, true);
    isUsed = 0;
  }
  storeName = info.name;
  textDecript = sizeText;
  // The skin's name in the player's language; a skin the text table does not know yet shows the
  // name its table gives.
  const std::string nameId = "skin." + std::to_string(index);
  if (textName) {
    if (i18n::has(nameId, i18n::language()))
      i18n::bind(textName, i18n::tr(nameId));
    else
      textName->setText(storeName);
  }
  if (textSize) i18n::bind(textSize, i18n::tr(textDecript));
  // A skin beyond the picture list keeps the image it has: with 5 pictures, skin 4 gets the last
  // one and skin 5 gets none.
  if (imageBall && ballIndex >= 0 && ballIndex < static_cast<int>(images.size()))
    imageBall->setSprite(gdk_game_manager::loadSprite(images[static_cast<size_t>(ballIndex)]));
  // Comes last because the card's picture follows the isUsed chosen above.
  setCard();
}

// The number is saved before the broadcast because onBallChange reads it back from storage; sent
// earlier, the old number would keep the old entry marked as in use.
void StoreItem::use() {
  isUsed = 1;
  GameData::setUseBallIndex(ballIndex);
  show(buttonUse, false);
  show(unUse, true);
  setCard();
  gp::send(gp::ev::BALLCHANGE);
}

void StoreItem::OnUseClick() {
  click();
  use();
}

void StoreItem::refreshUse(int useBallIndex) {
  // Only the entry that was in use passes. Going from skin 3 to 5, entry 5 matches the new number,
  // locked and idle entries have isUsed 0, and entry 3 alone gets its use button back.
  if (ballIndex == useBallIndex || isUsed != 1) return;
  isUsed = 0;
  show(buttonUse, true);
  show(unUse, false);
  setCard();
}

void StoreItem::unlock() {
  // The skin is owned and put in use as one saved change: a run cut short keeps both or neither.
  gdk_localStorage::transaction([&] {
    store().OnGavinBall(ballIndex);
    // use() switches only the use button and the marker, so the unlock button has to be hidden
    // here.
    show(gaivn, false);
    use();
  });
}

void StoreItem::showPrice() {
  if (SDKManager::HasAdverts()) return;  // the template's video button
  const SkinPriceModel* price = economy::skinPrice(ballIndex);
  if (!price) {
    // Not for sale: the button stays, out of use.
    if (auto* b = gaivn ? gaivn->getComponent<eng::Button>() : nullptr) b->interactable = false;
    if (unlockText) unlockText->setText("-");
    return;
  }
  // A coin price wins over a star need: 200 coins and 30 stars shows 200 coins, while 0 coins and
  // 30 stars shows 30 stars. buyWithoutVideo makes the same choice, and the two must stay in step.
  const bool coins = price->coins > 0;
  if (unlockText)
    i18n::bind(unlockText, i18n::tr(coins ? "store.buy" : "store.stars", {{"n", coins ? price->coins : price->stars}}));
  if (unlockIcon) unlockIcon->setSprite(gdk_game_manager::loadSprite(coins ? coinIcon : starIcon));
}

void StoreItem::buyWithoutVideo() {
  const SkinPriceModel* price = economy::skinPrice(ballIndex);
  // The ownership check keeps a second press from paying twice for one skin.
  if (!price || store().haveBall(ballIndex)) return;
  click();
  if (price->coins > 0) {
    // Having exactly the price is enough: 200 coins buy a skin priced at 200.
    if (GameData::coin() < price->coins) {
      gdk_game_manager::message(i18n::text(i18n::tr("economy.coins.short")));
      return;
    }
    // The coins, the skin and the skin in use are one saved change.
    gdk_localStorage::transaction([&] {
      GameManager::addCoin(-price->coins);
      unlock();
    });
    return;
  }
  if (GameData::stars() < price->stars) {
    // The message names what is still missing: with 22 stars of 30 it says 8.
    gdk_game_manager::message(i18n::text(i18n::tr("store.stars.short", {{"n", price->stars - GameData::stars()}})));
    return;
  }
  unlock();  // stars are a total reached, not spent
}

void StoreItem::OnBuyClick() {
  if (!SDKManager::HasAdverts()) {
    buyWithoutVideo();
    return;
  }
  if (Version::IsTest()) {
    eng::Log::info("VideoCallBack:视频播放成功");
    unlock();
    return;
  }
  eng::Log::info("OnBuyClick：购买事件 -- 改为看视频广告事件");
  // Set before the video is asked for, so the handler is in place when a result comes. It holds a
  // weak reference and the skin number instead of the entry itself, which may be gone by then.
  VelskInterface::Instance().OnRewardVideo = [ref = node()->weak(), skin = ballIndex](const std::string& code) {
    if (!rewardVideoWatched(code)) return;
    if (store().haveBall(skin)) return;  // a second result of the same video
    eng::Node* n = eng::lock(ref);
    if (auto* item = n ? n->getComponent<StoreItem>() : nullptr) {
      item->unlock();
      return;
    }
    // The store closed while the video played: the watched video still unlocks the skin.
    gdk_localStorage::transaction([&] {
      store().OnGavinBall(skin);
      GameData::setUseBallIndex(skin);
    });
    gp::sendIfHeard(gp::ev::BALLCHANGE);
  };
  SDKManager::Instance().ShowReward();
}

void StoreItem::setCard() {
  if (!card) return;
  const std::string& path = isUsed == 1 ? cardUsed : cardNormal;
  // An empty path leaves the card's picture as it is.
  if (!path.empty()) card->setSprite(gdk_game_manager::loadSprite(path));
}

// ---- StorePanel

void StorePanel::OnLoad() {
  if (tipText && !SDKManager::HasAdverts()) i18n::bind(tipText, i18n::tr("store.tip.free"));
  initList();
  events_.on(gp::ev::BALLCHANGE, [this] { onBallChange(); });
}

// The listener holds a bare pointer to this panel, so it must not outlive it.
void StorePanel::UnLoad() { events_.clear(); }

void StorePanel::initList() {
  if (rowItemBox) rowItemBox->setActive(true);
  if (scrollContent)
    for (auto& c : scrollContent->children())
      if (c.get() != rowItemBox) c->destroy();
  const int inUse = GameData::useBallIndex();
  const auto& skins = GameData::piFuArray;
  // The position in the configuration becomes the skin number that is saved as owned or in use, so
  // reordering the skins would change what existing saves mean.
  for (size_t i = 0; i < skins.size() && scrollContent && !itemPath.empty(); ++i) {
    eng::Node* entry = scrollContent->addChild(eng::World::get().instantiate(itemPath));
    entry->setActive(true);
    if (auto* item = entry->getComponent<StoreItem>()) item->OnData(static_cast<int>(i), skins[i], sizeText, inUse);
  }
  if (rowItemBox) rowItemBox->setActive(false);
}

// Leaves out the template row and entries already destroyed, so that a rebuilt list is not mixed
// with the one before it.
std::vector<StoreItem*> StorePanel::items() const {
  std::vector<StoreItem*> out;
  if (!scrollContent) return out;
  for (auto& c : scrollContent->children())
    if (c.get() != rowItemBox && !c->destroyed())
      if (auto* item = c->getComponent<StoreItem>()) out.push_back(item);
  return out;
}

void StorePanel::onBallChange() {
  const int inUse = GameData::useBallIndex();
  for (StoreItem* item : items()) item->refreshUse(inUse);
}

void StorePanel::OnCloseClick() {
  // A second press during closing does nothing, so the interstitial is asked for once.
  if (closing_) return;
  closing_ = true;
  click();
  close();
  SDKManager::Instance().ShowInters();
  eng::Log::info("OnCloseClick");
}
