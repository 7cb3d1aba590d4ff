/*
 * Helpers for button handlers: a template lookup gates the opening of a panel, so a button whose
 * screen is absent ends in one warning and a null result that the caller can test before
 * requesting adverts.
 */
#include "screens/screen_links.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "platform/sdk_manager.h"

namespace screens {

bool available(const std::string& path, const std::string& who) {
  if (eng::World::get().hasTemplate(path)) return true;
  eng::Log::warning(who + ": " + path + " is not in this build yet");
  return false;
}

eng::Node* showPanelIfBuilt(const std::string& path, const std::string& who) {
  return available(path, who) ? gdk_game_manager::showPanel(path) : nullptr;
}

void click() { gdk_game_manager::PlaySound(AudioID::click); }

void bannerAndInters() {
  SDKManager::Instance().ShowBanner("0");
  SDKManager::Instance().ShowInters();
}

}  // namespace screens
