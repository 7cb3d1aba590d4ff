/*
 * Gathers engine log lines in memory while the component is enabled and draws them in a Dear ImGui
 * window. Lines arrive through add whether or not the window is open, so opening it shows what
 * came before. Collapsing filters only what is drawn; the stored list stays whole.
 */
#include "debug/gdk_debug_console.h"

#include <imgui.h>

#include "engine/imgui_layer.h"
#include "engine/input.h"
#include "engine/process_state.h"

gdk_debugConsole* gdk_debugConsole::Instance = nullptr;

namespace {
// ImGui takes the window's identity from the part after "###" and does not display it.
const char* kTitle = "Pellam-控制台###666";

ImVec4 colourOf(eng::LogLevel level) {
  switch (level) {
    case eng::LogLevel::Error:
      return {1, 0, 0, 1};
    case eng::LogLevel::Warning:
      return {1, 0.92f, 0.016f, 1};
    default:
      return {1, 1, 1, 1};
  }
}
}  // namespace

// Compares with the stored neighbour, not with the last line shown: A A B A gives 0, 2, 3.
std::vector<size_t> gdk_debugConsole::shownEntries() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < logs.size(); ++i) {
    if (collapse && i > 0 && logs[i].Message == logs[i - 1].Message) continue;
    out.push_back(i);
  }
  return out;
}

void gdk_debugConsole::onEnable() {
  sub_ = eng::Log::subscribe([this](eng::LogLevel level, const std::string& text) { add(level, text); });
  Instance = this;
  eng::ImGuiLayer::requireGlyphs("Pellam-控制台清空合并信息隐藏重复内容");
}

void gdk_debugConsole::onDisable() {
  eng::Log::unsubscribe(sub_);
  sub_ = 0;
  // A console enabled later may have taken over Instance, and it must keep it.
  if (Instance == this) Instance = nullptr;
}

void gdk_debugConsole::add(eng::LogLevel level, const std::string& text) {
  logs.push_back({text, "", level});
  // With maxLogs 1000, a list of 1001 loses its first entry. Zero keeps nothing, and a negative
  // limit switches trimming off.
  if (restrictLogCount && maxLogs >= 0 && logs.size() > static_cast<size_t>(maxLogs))
    logs.erase(logs.begin(), logs.begin() + static_cast<long>(logs.size() - static_cast<size_t>(maxLogs)));
  if (eng::ImGuiLayer::active()) eng::ImGuiLayer::requireGlyphs(text);
}

void gdk_debugConsole::update() {
  if (!ShortcutKey.empty() && eng::Input::keyPressed(ShortcutKey)) visible = !visible;
}

void gdk_debugConsole::onGui() {
  if (!visible || !eng::ImGuiLayer::active()) return;
  ImVec2 display = ImGui::GetIO().DisplaySize;
  // A negative width means not placed yet.
  if (windowRect.w < 0) windowRect = {20, 20, display.x - 40, display.y - 40};
  ImGui::SetNextWindowPos({windowRect.x, windowRect.y}, ImGuiCond_Appearing);
  ImGui::SetNextWindowSize({windowRect.w, windowRect.h}, ImGuiCond_Appearing);
  // Only the title bar drags the window; the list scrolls.
  if (!ImGui::Begin(kTitle, &visible, ImGuiWindowFlags_NoCollapse)) {
    // ImGui requires End even when Begin returns false.
    ImGui::End();
    return;
  }
  ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  windowRect = {pos.x, pos.y, size.x, size.y};
  float rowHeight = ImGui::GetFrameHeightWithSpacing();
  // The negative height leaves one row free for the controls below.
  ImGui::BeginChild("logs", {0, -rowHeight}, false);
  for (size_t i : shownEntries()) {
    ImGui::PushStyleColor(ImGuiCol_Text, colourOf(logs[i].LogType));
    // The "%s" keeps percent signs in a message from being read as a format.
    ImGui::TextWrapped("%s", logs[i].Message.c_str());
    ImGui::PopStyleColor();
  }
  // Follows new lines only when already at the bottom, so scrolling up holds its place.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  if (ImGui::Button("清空")) logs.clear();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("清空控制台内容");
  ImGui::SameLine();
  ImGui::Checkbox("合并信息", &collapse);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("隐藏重复信息");
  ImGui::End();
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"debug console", eng::ResetStage::Game, eng::Lifetime::Process, [] { gdk_debugConsole::Instance = nullptr; }});
}  // namespace
