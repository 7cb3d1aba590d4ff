#pragma once
// The level label of the play screen.
#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "gameplay/gp_events.h"

/// "LEVEL:" (levelType 0) or "关卡:" (levelType 1) and the level being played: the chosen one
/// before the first frame, then the one each level start names.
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
