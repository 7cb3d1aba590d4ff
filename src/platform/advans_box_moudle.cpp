/*
 * Decides whether a placement request reaches GameManager::PlayAdvert or is finished at once
 * through cbBack. Rewarded placements skip the level, frequency and interval checks and leave
 * their state untouched. The others must pass each check in turn, and only then update the time
 * and type remembered for the next request.
 */
#include "platform/advans_box_moudle.h"

#include "platform/game_manager_platform.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_manager.h"

void AdvansBoxMoudle::PlayAD(const std::string& ID, std::string type, Callback cbBack, Callback failBack) {
  using GM = GameManager;
  // No advert network (the desktop edition): every placement is done at once.
  if (!SDKManager::Instance().IsAdOpen || !SDKManager::HasAdverts()) {
    if (cbBack) cbBack();
    return;
  }
  bool rewarded = ID == Advans::YULANADDBALL || ID == Advans::STOREPLAY || ID == Advans::SHOPPLAY ||
                  ID == Advans::FUHUOGAME || ID == Advans::SIGNDOUBLE;
  if (!rewarded) {
    if (PlatformHooks::closeAD()) {
      if (cbBack) cbBack();
      return;
    }
    int level = PlatformHooks::selectIndex();
    if (level < GM::getStartLevel()) {
      if (cbBack) cbBack();
      return;
    }
    int n = enterLevelTimes;
    int k = level < GM::getAllStartLevel() ? GM::getJianGe1() : GM::getJianGe2();
    // With k = 2, starts 2, 4 and 6 pass. Zero needs its own test because 0 % k is 0 as well.
    if (n % k != 0 || n == 0) {
      if (cbBack) cbBack();
      return;
    }
    auto now = PlatformHooks::now();
    if (lastXPplaytime && now - *lastXPplaytime <= std::chrono::seconds(GM::getJiangeTime())) {
      PlatformHooks::debugText(i18n::tr("debug.said.tooSoon"), 2);
      if (cbBack) cbBack();
      return;
    }
    // Stored before the advert runs, so a failed one also starts the waiting interval.
    lastXPplaytime = now;
    if (type == lastAdType) {
      playAdTimes += 1;
      // The third request in a row for one type is switched to the other; lastAdType then holds
      // the type actually sent.
      if (playAdTimes >= 2) type = GM::getOtherAdType(type);
    } else {
      playAdTimes = 0;
    }
    lastAdType = type;
  }
  GM::PlayAdvert(
      ID, type,
      [cbBack] {
        PlatformHooks::debugText(i18n::tr("debug.said.videoDone"), 2);
        if (cbBack) cbBack();
      },
      [failBack] {
        PlatformHooks::debugText(i18n::tr("debug.said.adError"), 2);
        if (failBack) failBack();
      },
      [failBack] {
        PlatformHooks::debugText(i18n::tr("debug.said.videoCancelled"), 2);
        if (failBack) failBack();
      },
      "");
}
