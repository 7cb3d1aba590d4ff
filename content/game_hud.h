#pragma once
// The play screen's HUD boxes (content/game_hud.cpp).
namespace eng {
class Node;
}
class GameCtolBox;

namespace content {
/// The top bar, level label, totals, the menu with the tool buttons, the slider box and the
/// tool video offer, under the HUD node `hud`; fills the switchboard's menu and slider boxes.
void buildGameHud(eng::Node& hud, GameCtolBox& ctl);
/// The score box above the board (score, bar and stars) under `hud`, and the iron tool's block
/// box on the floor line (y = `floorY`) under the board's parent `game`.
void buildScoreHud(eng::Node& hud, eng::Node& game, float floorY);
/// "Prefabs/Panels/PropLayer" and its row.
void registerGameHud();
}  // namespace content
