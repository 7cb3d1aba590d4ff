#pragma once
// The game's settings, reached from the lobby (panel "SettingPanel") and from the coin shop
// (setting layer "GameSetting"): music and sound volume, full screen on the desktop, and the
// the language, and the privacy policy, user agreement and contact panels. Every change is stored
// at once, so it holds on the next run: the volumes as "MusicVolume" and "SoundVolume", full
// screen with the window's settings, the language as the player's choice (framework/text_table.h).
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/gdk_behaviour.h"
#include "framework/text_table.h"

/// The controls of a settings card; the same on both templates.
class SettingControls : public eng::Component {
 public:
  eng::Slider* musicSlider = nullptr;
  eng::Slider* soundSlider = nullptr;
  /// Null where there is no window to fill the screen with.
  eng::Toggle* fullscreenToggle = nullptr;
  /// The language row's two buttons (each language's name in its own words); the one shown
  /// now is lit.
  eng::Image* chineseButton = nullptr;
  eng::Image* englishButton = nullptr;
  std::string litSprite, unlitSprite;

  /// Shows the stored values, then listens to the controls.
  void start() override;
  /// Follows full screen switched by the keys (F11, Alt+Enter), and a language changed
  /// elsewhere, while the card is open.
  void update() override;
  /// Shows the game in `lang` at once (every open screen relabels) and keeps the choice.
  void onLanguage(i18n::Language lang);
  void onMusic(float v);
  void onSound(float v);
  void onFullscreen(bool on);
};

/// The settings panel of the lobby.
class SettingPanel : public gdk_base_panel {
 public:
  void onCloseClick();
};

/// The settings layer above the coin shop.
class GameSetting : public gdk_base_setting_layer {
 public:
  void onCloseClick();
};
