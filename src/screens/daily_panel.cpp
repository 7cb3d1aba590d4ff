#include "screens/daily_panel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/game_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_local_storage.h"
#include "framework/text_table.h"
#include "gameplay/gp_modules.h"
#include "platform/sdk_manager.h"
#include "platform/sdk_send_event_manager.h"
#include "platform/velsk_interface.h"
#include "screens/game_scene_module.h"
#include "screens/reward_alerts.h"

namespace {

void click() { gdk_game_manager::PlaySound(AudioID::click); }

// Thrown inside the sign-in's change when it finds the day signed already: nothing is saved.
struct AlreadySigned {};

/// The reward's icon on `img`, fitted to its place; an id without an icon leaves the picture.
void showIcon(eng::Image* img, int rewardType) {
  if (!img) return;
  const std::string path = rewards::icon(rewardType);
  if (path.empty()) return;
  img->setSprite(gdk_game_manager::loadSprite(path));
  alerts::fitIcon(img);
}

void show(eng::Image* img, bool on) {
  if (img) img->node()->setActive(on);
}

}  // namespace

// ---- DailyPanelModule

SignOffer DailyPanelModule::checkSignDay(const std::vector<int>& record, int today, int lastSigned) {
  SignOffer o;
  const int n = static_cast<int>(record.size());
  const int latest = std::max(lastSigned, n ? *std::max_element(record.begin(), record.end()) : 0);
  if (latest == 0) return o;
  if (today <= latest) {
    // Signed today already, or the clock went back. A record holds seven entries at most, so
    // this stays in 1 to 7.
    o.curSignDay = std::clamp(n, 1, kCycle);
    o.bSigned = true;
    return o;
  }
  o.curSignDay = n + 1;
  if (o.curSignDay > kCycle) {
    o.curSignDay = 1;
    o.restartCycle = true;
  }
  return o;
}

SignRecord DailyPanelModule::readRecord() {
  const GameData::StoredList stored = GameData::readDailyRecod();
  SignRecord r;
  r.damaged = stored.damaged;
  const eng::Date now = eng::Clock::today();
  for (int entry : stored.entries) r.days.push_back(GameData::signDate(entry, now));
  return r;
}

int DailyPanelModule::today() { return GameData::dateKey(eng::Clock::today()); }

// ---- DayCardLayer

void DayCardLayer::setSigned(bool on) {
  signed_ = on;
  show(qdImage, on);
  refreshCard();
}

void DayCardLayer::setOffered(bool on) {
  offered_ = on;
  refreshCard();
}

void DayCardLayer::refreshCard() {
  if (!card) return;
  // Signed wins over offered, so a signed day shows cardSigned even while offered_ is still set.
  const std::string& path = signed_ ? cardSigned : offered_ ? cardToday : cardFuture;
  if (!path.empty()) card->setSprite(gdk_game_manager::loadSprite(path));
}

// ---- DailyItem

void DailyItem::OnData(const DayModel& info, bool isSign) {
  dayInfo = info;
  if (textIndex) textIndex->setText("x" + std::to_string(info.rewardCount));
  if (dayText) i18n::bind(dayText, i18n::tr("daily.day", {{"n", info.Day}}));
  showIcon(image, info.rewardType);
  setSigned(isSign);
}

// ---- DailySevenItem

void DailySevenItem::OnData(const std::vector<DayModel>& list, bool isSign) {
  setSigned(isSign);
  // A slot needs both an icon and a text, so the shorter list sets the number: four icons and
  // three texts make three slots.
  const size_t slots = std::min(imageIcons.size(), iconText.size());
  if (list.size() > slots)
    eng::Log::error("the seventh-day box has " + std::to_string(slots) + " slots for " + std::to_string(list.size()) +
                    " rewards; the last ones are not shown");
  for (size_t i = 0; i < slots; ++i) {
    // Slots beyond the rewards are hidden, so with three slots and two rewards the third one
    // disappears.
    const bool used = i < list.size();
    if (imageIcons[i]) imageIcons[i]->node()->setActive(used);
    if (iconText[i]) iconText[i]->node()->setActive(used);
    if (!used) continue;
    showIcon(imageIcons[i], list[i].rewardType);
    if (iconText[i]) iconText[i]->setText("x" + std::to_string(list[i].rewardCount));
  }
}

void DailySevenItem::setOffered(bool on) {
  DayCardLayer::setOffered(on);
  if (glow) glow->setActive(on);
}

// ---- DailyPanel

void DailyPanel::OnLoad() { initData(); }

void DailyPanel::UnLoad() { daysItem.clear(); }

void DailyPanel::initData() {
  if (rowItemBox) rowItemBox->setActive(true);
  if (scrollContent)
    for (auto& c : scrollContent->children())
      if (c.get() != rowItemBox) c->destroy();
  daysItem.clear();

  checkSignDay();
  if (!SDKManager::HasAdverts()) {
    if (signVideoIcon) signVideoIcon->setActive(false);
    if (signText) {
      i18n::bind(signText, i18n::tr(freeSignText));
      signText->node()->setLocalPosition(0, signText->node()->localPosition().y);
    }
  }
  if (bSigned) enableBtn();

  const eng::Vec3 origin = rowItemBox ? rowItemBox->localPosition() : eng::Vec3{};
  const auto& days = GameData::DaysArray;
  for (size_t i = 0; i < days.size() && scrollContent && !itemPath.empty(); ++i) {
    eng::Node* entry = scrollContent->addChild(eng::World::get().instantiate(itemPath));
    const int col = columns > 0 ? static_cast<int>(i) % columns : 0;
    const int row = columns > 0 ? static_cast<int>(i) / columns : static_cast<int>(i);
    entry->setLocalPosition(origin.x + step.x * static_cast<float>(col), origin.y - step.y * static_cast<float>(row));
    entry->setActive(true);
    auto* item = entry->getComponent<DailyItem>();
    if (!item) continue;
    item->OnData(days[i], IsSign(days[i].Day));
    item->setOffered(!bSigned && days[i].Day == curSignDay);
    daysItem.push_back(item);
  }
  if (sevenItemBox) {
    sevenItemBox->OnData(GameData::Days7Array, IsSign(DailyPanelModule::kCycle));
    sevenItemBox->setOffered(!bSigned && curSignDay == DailyPanelModule::kCycle);
  }
  if (rowItemBox) rowItemBox->setActive(false);
}

void DailyPanel::checkSignDay() {
  record_ = DailyPanelModule::readRecord().days;
  const SignOffer o = DailyPanelModule::checkSignDay(record_, DailyPanelModule::today(), GameData::lastSignDate());
  curSignDay = o.curSignDay;
  bSigned = o.bSigned;
  if (o.restartCycle) {
    record_.clear();
    GameData::setDailyRecodList(record_);
  }
}

// Sign-ins fill the cycle from day 1 without gaps, so the length is enough: three entries mean
// days 1 to 3 are signed and day 4 is not.
bool DailyPanel::IsSign(int day) const { return day >= 1 && day <= static_cast<int>(record_.size()); }

void DailyPanel::enableBtn() {
  if (signButton) signButton->interactable = false;
  if (signText) i18n::bind(signText, i18n::tr(signedText));
}

void DailyPanel::OnSignClick() {
  if (bSigned || closing_) return;
  if (Version::IsTest() || !SDKManager::HasAdverts()) {
    signIn();
    return;
  }
  VelskInterface::Instance().OnRewardVideo = [ref = node()->weak()](const std::string& code) {
    if (!rewardVideoWatched(code)) return;
    eng::Node* n = eng::lock(ref);
    auto* p = n ? n->getComponent<DailyPanel>() : nullptr;
    if (p) p->signIn();
  };
  SDKManager::Instance().ShowReward();
}

void DailyPanel::signIn() {
  if (bSigned) return;  // one sign-in a day, however many videos end
  click();
  const auto& days = GameData::DaysArray;
  const DayModel* reward = nullptr;
  if (curSignDay != DailyPanelModule::kCycle) {
    auto it = std::find_if(days.begin(), days.end(), [&](const DayModel& d) { return d.Day == curSignDay; });
    if (it != days.end())
      reward = &*it;
    else
      eng::Log::error("Jsons/Days/Daily.json has no reward for day " + std::to_string(curSignDay));
  }
  // The sign-in and the day's reward are one saved change: a run cut short in between keeps
  // neither. The seventh day's rewards wait for the alert's confirm, so the seventh sign-in is
  // saved there, with them: a run cut short while the alert shows leaves the day on offer.
  const int day = curSignDay;
  auto saveSignIn = [day, reward] {
    // Read again in the change itself: a sign-in saved since the panel opened (another game
    // on this save, a second answer of the video) pays nothing more.
    const SignRecord fresh = DailyPanelModule::readRecord();
    if (DailyPanelModule::checkSignDay(fresh.days, DailyPanelModule::today(), GameData::lastSignDate()).bSigned)
      throw AlreadySigned{};
    // The record is written whole as dates: a damaged text gives way to what of it could be
    // trusted, and the days of the year of an earlier record become their dates.
    if (fresh.damaged)
      eng::Log::warning("dailyRecod: the damaged record is replaced by " + nlohmann::json(fresh.days).dump() +
                        " and today's sign-in");
    GameData::setDailyRecodList(fresh.days);
    GameManager::OnSignDay(day);
    if (reward) gp::module<GameSceneModule>().OnGainTools(reward->rewardType, reward->rewardCount);
  };
  try {
    if (curSignDay != DailyPanelModule::kCycle || !GameManager::showRewardsAlert(GameData::Days7Array, saveSignIn))
      gdk_localStorage::transaction(saveSignIn);
  } catch (const AlreadySigned&) {
    eng::Log::warning("daily sign-in: today is signed already; nothing is granted again");
    bSigned = true;
    enableBtn();
    return;
  }
  record_.push_back(DailyPanelModule::today());
  bSigned = true;
  GameManager::sendCustomEvent(CustomEventID::DAYLY_SIGN, std::to_string(curSignDay));

  if (curSignDay == DailyPanelModule::kCycle) {
    if (sevenItemBox) {
      sevenItemBox->setSigned(true);
      sevenItemBox->setOffered(false);
    }
  } else {
    if (reward) GameManager::showAddCoinAlert(reward->rewardCount, reward->rewardType);
    const size_t i = static_cast<size_t>(curSignDay - 1);
    if (i < daysItem.size()) {
      daysItem[i]->setSigned(true);
      daysItem[i]->setOffered(false);
    }
  }
  enableBtn();
}

void DailyPanel::OnCloseClick() {
  if (closing_) return;
  // Set before close(), so a second click neither closes again nor asks for more adverts;
  // OnSignClick also refuses to start a video from here on.
  closing_ = true;
  click();
  close();
  SDKManager::Instance().ShowBanner("0");
  SDKManager::Instance().ShowInters();
}
