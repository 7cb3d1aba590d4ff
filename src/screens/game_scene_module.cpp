/*
 * Maps reward ids to their data and changes the player's holdings. Each gain is routed by id:
 * stars and coins go to GameManager, everything else goes to the stored tool stock through
 * GameData::addTool. Using a tool takes the same path with a negative amount.
 */
#include "screens/game_scene_module.h"

#include <algorithm>

#include "data/game_manager.h"
#include "gameplay/gp_events.h"

RewardInfo rewards::info(int id) {
  using ev = gp::ev;
  // Stars (id 1) have no case, so they get the same empty entry as an unknown id.
  switch (id) {
    case kCoins:
      return {id, "UI/Common/common_zs_big", "", "", false};
    case 3:
      return {id, "UI/Game/dj_2", ev::DOWNMENUE_LIMATE20, ToolsID::TOOL_ELIMATE3ONE, false};
    case kAddBalls:
      return {id, "UI/Game/dj_1", ev::GAME_ADD_BALL, ToolsID::TOOL_ADDBALL, false};
    case 5:
      return {id, "UI/Game/dj_5", ev::DOWNMENUE_LIMATELINE, ToolsID::TOOL_ELIMATEONELINE, false};
    case 6:
      return {id, "UI/Game/dj_3", ev::DOWNMENUE_ELIMATEEFF2, ToolsID::TOOL_EFFECT2, true};
    case 7:
      return {id, "UI/Game/dj_4", ev::DOWNMENUE_ADDIRON5, ToolsID::TOOL_ADDIRON, true};
    default:
      return {id, "", "", "", false};
  }
}

std::optional<ToolsData> GameSceneModule::getToolsNum(int toolsID) const {
  for (const ToolsData& t : GameData::toolsList())
    if (t.ID == toolsID) return t;
  return std::nullopt;
}

void GameSceneModule::OnGainTools(int id, int num) {
  if (id == rewards::kStars) {
    GameManager::addStar(num);
  } else if (id == rewards::kCoins) {
    GameManager::addCoin(num);
  } else {
    OnGainTools(ToolsData{id, num});
  }
}

void GameSceneModule::OnGainTools(const ToolsData& td) { GameData::addTool(td.ID, td.num); }

// Using tool 5 adds {5, -1}. This method does not look at the stock itself; GameBtnBox::pay()
// checks for more than zero first.
void GameSceneModule::OnUseTool(int id) { OnGainTools(ToolsData{id, -1}); }

std::optional<SplitConfigItem> GameSceneModule::getToolsDes(int toolsID) const {
  const auto& list = GameData::gameConfig.daojulist;
  auto it = std::find_if(list.begin(), list.end(), [&](const SplitConfigItem& d) { return d.ID == toolsID; });
  if (it == list.end()) return std::nullopt;
  return *it;
}
