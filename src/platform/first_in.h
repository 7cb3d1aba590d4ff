#pragma once
// The start-up component of the lobby: when it is created it sets the login result handlers,
// asks the store for the login, requests the first banner two seconds later and loads the
// legal texts of this build's publisher.
//
// The first one of a run keeps its node across scene loads, so the banner's two seconds are
// not cut short by the first scene change. Once the player is logged in, a FirstIn created
// later (the lobby built again) only loads the texts.
#include "engine/node.h"
#include "framework/gdk_coroutine.h"

class FirstIn : public eng::Component {
 public:
  /// Seconds from the login request to the first banner.
  static constexpr float kBannerDelay = 2.0f;

  void awake() override;
  void onDestroy() override;

  /// Installs the four login result handlers on the bridge interface. The handlers are made
  /// once per run and the same ones are set again by every later call.
  static void setLoginHandlers();

 private:
  gdk_routine_ptr banner_;
};
