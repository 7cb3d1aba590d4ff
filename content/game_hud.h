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
/// "Prefabs/Panels/PropLayer" and its row.
void registerGameHud();
}  // namespace content
