#include "screens/hud/level_box.h"

#include <string>

#include "gameplay/endless.h"
#include "gameplay/gp_progress.h"

void LevelBox::OnLoad() {
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int level) { refresh(level); });
}

void LevelBox::OnStart() { refresh(gp::selectedLevel()); }
void LevelBox::UnLoad() { events_.clear(); }

void LevelBox::refresh(int played) {
  // In endless play the label counts turns (EndlessBox).
  if (!text || endless::active()) return;
  const std::string level = std::to_string(played);
  if (levelType == 0) text->setText("LEVEL:" + level);
  if (levelType == 1) text->setText("关卡:" + level);
}
