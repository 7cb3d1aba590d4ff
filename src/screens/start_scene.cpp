#include "screens/start_scene.h"

#include "data/game_data.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "gameplay/level_data.h"
#include "screens/debug_entry.h"

void StartScene::playCurrentLevel() {
  // The highest unlocked level that ships: past the last level file the newest one is replayed.
  GameData::setSelectIndex(level::lastPlayableUpTo(GameData::index()));
  gdk_game_manager::loadScene(SceneID::PLAY);
}

void StartScene::OnStart() { addDebugEntry(); }
