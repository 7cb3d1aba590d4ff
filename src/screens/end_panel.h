#pragma once
// The base of the panels that end a level or a game (the revive offer, the failure, pass and
// pause panels, the endless game-over panel).
#include "framework/gdk_behaviour.h"

/// What these panels share: once a way out has begun (an advert may take seconds to end),
/// the other ways out are ignored, so a level never starts twice and the scene history is
/// never popped twice; close() acts once.
class EndPanel : public gdk_base_panel {
 public:
  void close() override;
  /// True once a way out has begun.
  bool isLeaving() const { return leaving_; }

 protected:
  /// Starts a way out; false when one has begun already.
  bool beginLeave();

 private:
  bool leaving_ = false;
  bool closed_ = false;
};
