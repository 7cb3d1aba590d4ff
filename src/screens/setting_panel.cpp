/*
 * Ties the controls of a settings card to the music, window and language services. Opening the
 * card copies the services' values into the controls and only then subscribes to them; after that
 * each handler passes its change to the service and writes a trace record of the resulting state.
 * The services own the values, so the per-frame update can correct the card when something else
 * changes them.
 */
#include "screens/setting_panel.h"

#include "engine/app.h"
#include "engine/resources.h"
#include "engine/trace.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_music.h"

namespace {
// {"kind": "settings", "music": …, "sound": …, "fullscreen": …} when the card opens and after
// each change.
void traceSettings() {
  if (!eng::Trace::enabled()) return;
  auto& music = gdk_music::Instance();
  eng::Trace::write("settings", {{"music", music.GetMusicVolume()},
                                 {"sound", music.GetSoundVolume()},
                                 {"fullscreen", eng::App::fullscreen()},
                                 {"language", std::string(i18n::code(i18n::language()))}});
}
}  // namespace

void SettingControls::start() {
  auto& music = gdk_music::Instance();
  if (musicSlider) {
    // Filled without notifying, so that merely opening the card does not run a change handler.
    musicSlider->setValueWithoutNotify(music.GetMusicVolume());
    musicSlider->onValueChanged.add([this](float v) { onMusic(v); });
  }
  if (soundSlider) {
    soundSlider->setValueWithoutNotify(music.GetSoundVolume());
    soundSlider->onValueChanged.add([this](float v) { onSound(v); });
  }
  if (fullscreenToggle) {
    fullscreenToggle->setIsOnWithoutNotify(eng::App::fullscreen());
    fullscreenToggle->onValueChanged.add([this](bool on) { onFullscreen(on); });
  }
  traceSettings();
}

void SettingControls::update() {
  // Correcting the toggle silently keeps onFullscreen from answering a switch that has already
  // happened.
  if (fullscreenToggle && fullscreenToggle->isOn() != eng::App::fullscreen())
    fullscreenToggle->setIsOnWithoutNotify(eng::App::fullscreen());
  const bool chinese = i18n::language() == i18n::Language::Chinese;
  for (auto [img, lit] : {std::pair{chineseButton, chinese}, std::pair{englishButton, !chinese}}) {
    if (!img) continue;
    const std::string& want = lit ? litSprite : unlitSprite;
    // Runs every frame, so the sprite is set only when its path differs; an empty sprite name
    // leaves the button's picture alone.
    if (!want.empty() && (!img->sprite() || img->sprite()->path() != want))
      img->setSprite(eng::Resources::trySprite(want));
  }
}

void SettingControls::onLanguage(i18n::Language lang) {
  gdk_game_manager::PlaySound(AudioID::click);
  // Pressing the current language still clicks and traces, but does not set it again.
  if (lang != i18n::language()) i18n::setLanguage(lang);
  traceSettings();
}

void SettingControls::onMusic(float v) {
  gdk_music::Instance().ChangeMusicVolume(v);
  traceSettings();
}
void SettingControls::onSound(float v) {
  gdk_music::Instance().ChangeSoundVolume(v);
  traceSettings();
}
void SettingControls::onFullscreen(bool on) {
  eng::App::setFullscreen(on);
  traceSettings();
}

void SettingPanel::onCloseClick() {
  gdk_game_manager::PlaySound(AudioID::click);
  close();
}

void GameSetting::onCloseClick() {
  gdk_game_manager::PlaySound(AudioID::click);
  close();
}
