#include "screens/start_scene.h"

#include "data/game_data.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"

void StartScene::playCurrentLevel() {
  GameData::setSelectIndex(GameData::index());
  gdk_game_manager::loadScene(SceneID::PLAY);
}
