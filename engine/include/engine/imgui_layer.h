#pragma once
// The immediate-mode GUI pass (Dear ImGui) for debug panels and the level editor.
//
// Once installed, every frame opens an ImGui frame after update() (so lateUpdate() and
// Component::onGui() may call ImGui functions) and closes it at the end of the frame. In a
// window the draw lists are drawn above the game with the game's CJK font, so Chinese titles
// show; headless the same pass runs without drawing (display 720 x 1280, font atlas built), so
// immediate-mode code runs in tests. Screenshots include the last finished ImGui frame.
// Game code includes <imgui.h> itself; the engine only owns the context and the frame.
#include <cstddef>
#include <string>

#include "engine/math.h"

namespace eng {

class ImGuiLayer {
 public:
  /// Adds the ImGui system to the world unless it is there (creates the context with ImGui's
  /// small built-in font). The CJK atlas (tens of milliseconds) is built before the frame
  /// after the first one that draws anything; that first frame is not shown. Call after
  /// World::reset(); in a window, keys and text reach ImGui from the first frame after the
  /// window is up.
  static void install();
  /// Whether the CJK font atlas has been built (tests, start-up measurements).
  static bool fontAtlasBuilt();
  /// Adds the characters of `utf8` to the font atlas. The atlas holds the 2500 common Chinese
  /// characters; for rarer ones call this before install(), or any time after: the atlas is
  /// rebuilt before the next frame when a character was missing (they show from then on).
  static void requireGlyphs(const std::string& utf8);
  /// True while an ImGui context exists (installed and not reset).
  static bool active();
  /// Whether a pointer going down at `worldPos` belongs to ImGui: it is over an ImGui window
  /// of the last frame, or ImGui holds an item. The Ui system then leaves it alone.
  static bool wantsPointer(Vec2 worldPos);
  /// Vertices and draw commands of the last finished frame (tests, benchmarks).
  static size_t lastVertexCount();
  static size_t lastCommandCount();
  /// Whether the font atlas has a glyph for that code point.
  static bool atlasHasGlyph(char32_t codepoint);
};

}  // namespace eng
