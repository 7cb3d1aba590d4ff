#include "screens/hud/level_box.h"

#include <string>

#include "framework/text_table.h"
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
  // One label in both looks: the level in the player's language.
  if (levelType == 0 || levelType == 1) i18n::bind(text, i18n::tr("hud.level", {{"n", played}}));
}
