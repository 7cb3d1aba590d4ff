#pragma once
// The level label of the play screen.
#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "gameplay/gp_events.h"

/// The level being played after the word for level in the player's language ("关卡:12",
/// "Level 12"): the chosen one before the first frame, then the one each level start names.
/// levelType 0 and 1 read the same; any other leaves the label alone.
class LevelBox : public gdk_base_UI {
 public:
  eng::Text* text = nullptr;
  int levelType = 0;
  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;
  void refresh(int played);

 private:
  gp::Listeners events_;
};
