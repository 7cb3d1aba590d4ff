#pragma once
// The panels that decide what happens when a level stops: the revive offer (UseDaoju), the
// failure panel (GameEndPanel), the pass panel (GamePassPanel) and the pause panel
// (StopPanel). Each is a fresh copy of its template on the panel layer, destroyed on close.
//
// Every way out ends in one of three places: the level goes on (a revive), the level start
// panel starts this level or the next one again, or the previous scene (lobby or level map)
// comes back. Interstitials between levels pass through AdvansBoxMoudle::PlayAD.
#include <array>

#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"
#include "screens/end_panel.h"

/// The revive offer, shown when a cell passes the loss line: coins (or, with an advert network,
/// a rewarded video) clear the bottom rows and play goes on; declining opens the failure panel.
/// A level start has as many revives as the economy table has revive prices, each dearer than
/// the one before (economy::revivePrice).
class UseDaoju : public EndPanel {
 public:
  /// The revive-with-coins button; its first child carries the label.
  eng::Button* btnDiamond = nullptr;
  /// The revive-with-video button's node.
  eng::Node* btnAd = nullptr;
  /// Optional: how many revives this level start has left.
  eng::Text* priceText = nullptr;

  /// Shows the price of the next revive on the coin button; disables it with "钻石不足" when
  /// the player cannot pay, and with "no revives left" (the video too) when none is left.
  void OnStart() override;
  /// Pays and revives, or opens the coin shop when the coins do not reach the price.
  void onDiamondClick();
  /// Asks for a rewarded video; only a video watched to the end revives.
  void onAdClick();
  /// Gives up: the failure panel takes over.
  void onCloseClick();
  /// The back key gives up too.
  void onBack() override { onCloseClick(); }

 private:
  void revive();
  int price_ = 0;
};

/// The failure panel: back to the previous scene, or the same level again.
class GameEndPanel : public EndPanel {
 public:
  /// The failed sound and the failure analytics.
  void OnStart() override;
  void onLobbyClick();
  void onRestartClick();
  /// The back key leads back, as the lobby button.
  void onBack() override { onLobbyClick(); }
};

/// The pass panel: shows the level and its stars, unlocks the next level, keeps the best star
/// count, and offers the next level, the same level again or the previous scene.
class GamePassPanel : public EndPanel {
 public:
  /// Seconds between two stars popping in, and the scale they grow to in kStarGrow seconds.
  static constexpr float kStarStep = 0.2f;
  static constexpr float kStarScale = 0.5f;
  static constexpr float kStarGrow = 0.1f;

  eng::Text* levelText = nullptr;
  /// Optional: what the win paid.
  eng::Text* coinText = nullptr;
  std::array<eng::Image*, 3> starImgs{};
  /// Set by the first press of the next-level button; later presses do nothing.
  bool onceEffect = false;

  /// Hides the stars.
  void OnLoad() override;
  /// Banner and interstitial, the title, the unlock, the best stars and the star total, the
  /// stars popping in, and the pass analytics.
  void OnStart() override;
  void onNextClick();
  void onRestartClick();
  void onLobbyClick();
  /// The back key leads back, as the lobby button (the level stays won).
  void onBack() override { onLobbyClick(); }

 private:
  void hideStars();
  void popStar(int i);
};

/// The pause panel of the play scene's top bar. While it is up the game stands still: its
/// clock is held (eng::Time::setPaused), so balls, physics, the board's tweens and the turn's
/// timers wait, while the panel and its own animation run on real time. Closing it lets the
/// game go on exactly where it stopped.
class StopPanel : public EndPanel {
 public:
  void OnLoad() override;
  void UnLoad() override;
  void close() override;
  void onLobbyClick();
  void onRestartClick();
  void onContinueClick();
  /// The back key goes on playing, as the continue button.
  void onBack() override { onContinueClick(); }
  /// True while a pause panel is up.
  static bool isOpen();

 private:
  void release();
  bool holding_ = false;
};

namespace endpanels {
/// Lets the analytics read the play's star level from the score module.
void installStarSource();
}  // namespace endpanels
