#include "engine/imgui_layer.h"

namespace eng {
void ImGuiLayer::install() {}
bool ImGuiLayer::active() { return false; }
bool ImGuiLayer::wantsPointer(Vec2) { return false; }
size_t ImGuiLayer::lastVertexCount() { return 0; }
size_t ImGuiLayer::lastCommandCount() { return 0; }
bool ImGuiLayer::atlasHasGlyph(char32_t) { return false; }
}  // namespace eng
