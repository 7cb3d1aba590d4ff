#pragma once
// Engine-private hooks into the frame loop for the window-side systems (ImGui, host overlays).
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/render.h"

namespace eng {
/// Draws the current scene and the persistent nodes, then the overlays.
void drawWorld(RenderContext& rc);
/// Drawn above the game in every frame and screenshot (host overlays, ImGui).
std::vector<std::function<void(RenderContext&)>>& overlayDrawers();
/// Every SDL event is offered to these after the engine read it (ImGui's platform backend).
std::vector<std::function<void(const SDL_Event*)>>& sdlEventHooks();
/// Called in the window build just before presenting.
std::vector<std::function<void()>>& presentHooks();
SDL_Window* appWindow();
/// Where the design's 720 x 1280 lands in a w x h pixel target: as large as it fits, centred,
/// exactly where the renderer's logical size puts it.
SDL_Rect designViewport(int w, int h);
SDL_Renderer* appRenderer();
}  // namespace eng
