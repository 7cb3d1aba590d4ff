/*
 * Turns a tool id into its board event, with the ball count as payload for the one tool that needs
 * it, then counts and reports the use.
 */
#include "screens/hud/tool_effect.h"

#include "data/economy.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "gameplay/gp_events.h"
#include "platform/level_info_box_module.h"
#include "platform/sdk_manager.h"
#include "screens/game_scene_module.h"

namespace hud {

void click() { gdk_game_manager::PlaySound(AudioID::click); }

void applyTool(int tool) {
  const RewardInfo r = rewards::info(tool);
  if (r.boardEvent.empty()) return;
  if (tool == rewards::kAddBalls) {
    gdk_game_manager::PlaySound(AudioID::daojuaddball);
    gp::send<int>(r.boardEvent, rewards::kExtraBalls);
  } else {
    gp::send(r.boardEvent);
  }
  economy::countToolUse();
  // Without the module the use is still counted, just not reported.
  if (auto* a = GDK::ModuleManger.Module<LevelInfoBoxModule>()) a->sendUseToolCustomEvent(r.analyticsId);
}

}  // namespace hud
