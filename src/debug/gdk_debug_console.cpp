/*
 * Collects engine log lines and draws them in a Dear ImGui window. While enabled, the component is
 * subscribed to eng::Log, and add stores each line whether or not the window is open. Every frame
 * update handles the shortcut key and onGui draws the entries picked by shownEntries. windowRect
 * carries the window's place from one opening to the next.
 */
#include "debug/gdk_debug_console.h"

#include <imgui.h>

#include <algorithm>

#include "engine/imgui_layer.h"
#include "engine/input.h"
#include "engine/process_state.h"
#include "framework/gdk_info.h"
#include "framework/text_table.h"

gdk_debugConsole* gdk_debugConsole::Instance = nullptr;

namespace {
// Ids after "##" keep each item the same item whatever its label says.
std::string itemLabel(const char* id, const char* itemId) { return i18n::text(i18n::tr(id)) + "##" + itemId; }
// onEnable requests glyphs for exactly these texts, so a new text in the window belongs in this
// list too.
const char* const kTextIds[] = {"console.title", "console.clear", "console.clearTip", "console.collapse",
                                "console.collapseTip"};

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

std::string gdk_debugConsole::title() { return i18n::text(i18n::tr("console.title")) + "###666"; }

eng::Rect gdk_debugConsole::firstRect(eng::Vec2 display) const {
  const float margin = 20;
  const float top = gdk_info::kLineBottom + 8;
  const float strip = stripBelow ? std::max(0.0f, stripBelow()) : 0.0f;
  // The height has a floor of 100, which wins over the strip: 200 high with top 48 and strip 100
  // leaves 32, so 100 is used.
  return {margin, top, display.x - 2 * margin, std::max(100.0f, display.y - top - strip - margin)};
}

std::vector<size_t> gdk_debugConsole::shownEntries() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < logs.size(); ++i) {
    // Compares with the stored neighbour and ignores the level: A, A, A, B, A gives 0, 3, 4.
    if (collapse && i > 0 && logs[i].Message == logs[i - 1].Message) continue;
    out.push_back(i);
  }
  return out;
}

void gdk_debugConsole::onEnable() {
  sub_ = eng::Log::subscribe([this](eng::LogLevel level, const std::string& text) { add(level, text); });
  Instance = this;
  // Both languages, because the player may switch while the console stays enabled.
  for (i18n::Language lang : {i18n::Language::Chinese, i18n::Language::English})
    for (const char* id : kTextIds) eng::ImGuiLayer::requireGlyphs(i18n::text(i18n::tr(id), lang));
}

void gdk_debugConsole::onDisable() {
  eng::Log::unsubscribe(sub_);
  sub_ = 0;
  // A console enabled later may have taken over Instance, which then has to stay.
  if (Instance == this) Instance = nullptr;
}

void gdk_debugConsole::add(eng::LogLevel level, const std::string& text) {
  logs.push_back({text, "", level});
  // A negative maxLogs means no limit. Lowering it to 10 with 1001 entries held drops the oldest
  // 991 at once.
  if (restrictLogCount && maxLogs >= 0 && logs.size() > static_cast<size_t>(maxLogs))
    logs.erase(logs.begin(), logs.begin() + static_cast<long>(logs.size() - static_cast<size_t>(maxLogs)));
  if (eng::ImGuiLayer::active()) eng::ImGuiLayer::requireGlyphs(text);
}

void gdk_debugConsole::update() {
  // An empty key turns the shortcut off.
  if (!ShortcutKey.empty() && eng::Input::keyPressed(ShortcutKey)) visible = !visible;
}

void gdk_debugConsole::onGui() {
  if (!visible || !eng::ImGuiLayer::active()) return;
  ImVec2 display = ImGui::GetIO().DisplaySize;
  // A negative width marks a window not yet placed.
  if (windowRect.w < 0) windowRect = firstRect({display.x, display.y});
  // Applied only when the window appears, so dragging is not undone on the next frame.
  ImGui::SetNextWindowPos({windowRect.x, windowRect.y}, ImGuiCond_Appearing);
  ImGui::SetNextWindowSize({windowRect.w, windowRect.h}, ImGuiCond_Appearing);
  // Only the title bar drags the window; the list scrolls.
  if (!ImGui::Begin(title().c_str(), &visible, ImGuiWindowFlags_NoCollapse)) {
    // ImGui wants End even when Begin returns false.
    ImGui::End();
    return;
  }
  ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  windowRect = {pos.x, pos.y, size.x, size.y};
  float rowHeight = ImGui::GetFrameHeightWithSpacing();
  // The negative height leaves one row free for the buttons.
  ImGui::BeginChild("logs", {0, -rowHeight}, false);
  for (size_t i : shownEntries()) {
    ImGui::PushStyleColor(ImGuiCol_Text, colourOf(logs[i].LogType));
    // Passed as an argument, since a message may contain percent signs.
    ImGui::TextWrapped("%s", logs[i].Message.c_str());
    ImGui::PopStyleColor();
  }
  // Follows new lines only when already at the bottom, so scrolling up to read holds its place.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  // Clearing after the list is drawn keeps the indexes used above valid.
  if (ImGui::Button(itemLabel("console.clear", "clear").c_str())) logs.clear();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", i18n::text(i18n::tr("console.clearTip")).c_str());
  ImGui::SameLine();
  ImGui::Checkbox(itemLabel("console.collapse", "collapse").c_str(), &collapse);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", i18n::text(i18n::tr("console.collapseTip")).c_str());
  ImGui::End();
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"debug console", eng::ResetStage::Game, eng::Lifetime::Process, [] { gdk_debugConsole::Instance = nullptr; }});
}  // namespace
