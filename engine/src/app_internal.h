#pragma once
// Engine-private hooks into the frame loop for the window-side systems (ImGui, host overlays).
#include <SDL.h>

#include <functional>
#include <optional>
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

/// The smallest window the game opens or remembers.
inline constexpr int kMinWindowW = 180, kMinWindowH = 320;
/// What the store remembers of the window from the last run.
struct StoredWindow {
  std::optional<SDL_Point> size, corner;
  bool fullscreen = false;
};
/// Where the window opens: its size, its top-left corner (none: centred) and full screen.
struct WindowPlace {
  int w = 0, h = 0;
  std::optional<SDL_Point> corner;
  bool fullscreen = false;
};
/// The first run sizes the window to the screen (92 % of the usable height, the design's
/// shape, 1280 pixels high at most); later runs take the remembered size (180 x 320 to
/// 8192 x 8192), and the remembered corner while it is still on one of `screens`.
WindowPlace chooseWindowPlace(const StoredWindow& stored, const SDL_Rect& usable, const std::vector<SDL_Rect>& screens);
}  // namespace eng
