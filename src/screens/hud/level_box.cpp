#include "screens/hud/level_box.h"

#include <string>

#include "data/game_data.h"

void LevelBox::OnLoad() {
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int) { refresh(); });
}

void LevelBox::OnStart() { refresh(); }
void LevelBox::UnLoad() { events_.clear(); }

void LevelBox::refresh() {
  if (!text) return;
  const std::string level = std::to_string(GameData::index());
  if (levelType == 0) text->setText("LEVEL:" + level);
  if (levelType == 1) text->setText("关卡:" + level);
}
