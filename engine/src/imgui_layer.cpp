// The immediate-mode GUI pass: context, CJK font atlas, frame, pointer capture, and drawing
// ImGui's draw lists through the RenderContext (SDL_RenderGeometry).
//
// Checklist
// - Platform: Dear ImGui's SDL2 backend reads keys, text and the wheel in a window; the
//   pointer is fed from eng::Input (logical 720 x 1280 units), so injected input works too.
// - Renderer: our own, below (overlay drawer); the atlas is an engine sprite.
// - Headless: the same frame with no platform backend; nothing is drawn unless a screenshot
//   is taken.
#include "engine/imgui_layer.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "app_internal.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/world.h"
#include "render_sdl.h"

namespace eng {

namespace {

constexpr float kFontPixels = 24;

std::string& extraGlyphs() {
  static std::string s;
  return s;
}
bool g_glyphsAdded = false;  // requireGlyphs() found characters the atlas lacks
// Every character asked for once: one the font lacks must not rebuild the atlas each frame.
std::set<unsigned>& askedGlyphs() {
  static std::set<unsigned> s;
  return s;
}
// A fresh process asked for no characters yet.
const bool kProcessState = ProcessState::add({"imgui glyphs", ResetStage::Engine, Lifetime::Process, [] {
                                                extraGlyphs().clear();
                                                askedGlyphs().clear();
                                                g_glyphsAdded = false;
                                              }});

ImVec2 toScreen(Vec2 w) { return {w.x + kDesignWidth / 2, kDesignHeight / 2 - w.y}; }

class ImGuiSystem;
ImGuiSystem* g_sys = nullptr;

class ImGuiSystem : public System {
 public:
  ImGuiSystem() {
    IMGUI_CHECKVERSION();
    ctx_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // panels never write files next to the game
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(kDesignWidth, kDesignHeight);
    ImGui::StyleColorsDark();
    // ImGui's small built-in font until the GUI is first used: the CJK atlas of thousands of
    // glyphs takes tens of milliseconds, which start-up does not pay for panels nobody opened.
    io.Fonts->AddFontDefault();  // rasterised with the first frame, not while the game starts
    g_glyphsAdded = false;
    if (appWindow()) platform_ = ImGui_ImplSDL2_InitForSDLRenderer(appWindow());
    g_sys = this;
  }
  ~ImGuiSystem() override {
    ImGui::SetCurrentContext(ctx_);
    if (open_) ImGui::EndFrame();
    if (platform_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(ctx_);
    if (g_sys == this) g_sys = nullptr;
  }

  // Opens the frame after update(), so lateUpdate() and onGui() may use ImGui.
  void afterUpdate() override {
    ImGui::SetCurrentContext(ctx_);
    if (open_) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (g_glyphsAdded || (used_ && !cjk_)) buildCjkAtlas();  // between frames only
    if (!atlas_) buildAtlas();
    // Installed before the window was up: the platform side starts with the first frame.
    if (!platform_ && appWindow()) platform_ = ImGui_ImplSDL2_InitForSDLRenderer(appWindow());
    if (platform_) ImGui_ImplSDL2_NewFrame();
    io.DisplaySize = ImVec2(kDesignWidth, kDesignHeight);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(1e-4f, Time::unscaledDeltaTime());
    io.MousePos = toScreen(Input::pointer());
    // A tap within one frame still shows ImGui one frame of the button held.
    io.MouseDown[0] = Input::pointerHeld() || Input::pointerDownThisFrame();
    ImGui::NewFrame();
    open_ = true;
  }
  // Closes it after the GUI pass and the end-of-frame flush.
  void endFrame() override {
    if (!open_) return;
    ImGui::SetCurrentContext(ctx_);
    ImGui::Render();
    open_ = false;
    ImDrawData* dd = ImGui::GetDrawData();
    verts_ = cmds_ = 0;
    if (dd && dd->Valid)
      for (int i = 0; i < dd->CmdListsCount; ++i) {
        verts_ += static_cast<size_t>(dd->CmdLists[i]->VtxBuffer.Size);
        cmds_ += static_cast<size_t>(dd->CmdLists[i]->CmdBuffer.Size);
      }
    // The first frame that drew anything was laid out in the stand-in font: it is not shown,
    // and the next frame has the real atlas.
    if (verts_ > 0) used_ = true;
    standInFrame_ = !cjk_;
  }

  /// The game's CJK font with the common characters and every one asked for.
  void buildCjkAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    g_glyphsAdded = false;
    io.Fonts->Clear();
    loadFont();
    buildAtlas();
    cjk_ = true;
  }

  /// Builds the real atlas now unless an ImGui frame is open (tests asking about glyphs).
  bool ensureCjkAtlas() {
    if (!cjk_ && !open_) {
      ImGui::SetCurrentContext(ctx_);
      buildCjkAtlas();
    }
    return cjk_;
  }
  bool cjk() const { return cjk_; }

  void draw(RenderContext& rc) {
    if (open_ || standInFrame_) return;  // no finished frame yet, or one in the stand-in font
    ImGui::SetCurrentContext(ctx_);
    ImDrawData* dd = ImGui::GetDrawData();
    if (!dd || !dd->Valid) return;
    for (int l = 0; l < dd->CmdListsCount; ++l) {
      const ImDrawList* list = dd->CmdLists[l];
      verts.resize(static_cast<size_t>(list->VtxBuffer.Size));
      for (int i = 0; i < list->VtxBuffer.Size; ++i) {
        const ImDrawVert& v = list->VtxBuffer[i];
        ImU32 c = v.col;
        verts[static_cast<size_t>(i)] = {
            {v.pos.x, v.pos.y},
            Color(((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.f, ((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.f,
                  ((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.f, ((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.f),
            {v.uv.x, v.uv.y}};
      }
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback) {
          if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
          continue;
        }
        const ImVec4& cr = cmd.ClipRect;
        if (cr.z <= cr.x || cr.w <= cr.y) continue;
        idx.resize(cmd.ElemCount);
        for (unsigned i = 0; i < cmd.ElemCount; ++i)
          idx[i] = static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset);
        rc.pushClip(Rect{cr.x - kDesignWidth / 2, kDesignHeight / 2 - cr.w, cr.z - cr.x, cr.w - cr.y});
        rc.drawGeometry(static_cast<const Sprite*>(cmd.GetTexID()), verts, idx);
        rc.popClip();
      }
    }
  }

  bool wantsPointer(Vec2 world) const {
    ImGuiContext& g = *ctx_;
    if (g.ActiveId != 0 || g.OpenPopupStack.Size > 0) return true;
    ImVec2 p = toScreen(world);
    for (ImGuiWindow* w : g.Windows)
      if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoMouseInputs) && w->OuterRectClipped.Contains(p))
        return true;
    return false;
  }

  bool platform() const { return platform_; }
  ImGuiContext* context() const { return ctx_; }
  size_t verts_ = 0, cmds_ = 0;

 private:
  void loadFont() {
    ImGuiIO& io = ImGui::GetIO();
    std::string path = Fonts::get().path();
    if (path.empty() || !std::ifstream(path, std::ios::binary).good()) {
      Log::warning("ImGui: no readable CJK font was found; Chinese shows as \"?\"");
      io.Fonts->AddFontDefault();
      return;
    }
    ImFontGlyphRangesBuilder b;
    b.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    if (!extraGlyphs().empty()) b.AddText(extraGlyphs().c_str());
    ranges_.clear();  // BuildRanges appends
    b.BuildRanges(&ranges_);
    ImFontConfig cfg;
    cfg.OversampleH = cfg.OversampleV = 1;  // thousands of glyphs: keep the atlas small
    cfg.PixelSnapH = true;
    io.Fonts->TexDesiredWidth = 2048;
    if (!io.Fonts->AddFontFromFileTTF(path.c_str(), kFontPixels, &cfg, ranges_.Data)) {
      Log::warning("ImGui: font \"" + path + "\" cannot be read; Chinese shows as \"?\"");
      io.Fonts->AddFontDefault();
    }
  }

  void buildAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    auto d = std::make_shared<Sprite::Data>();
    d->path = "imgui-font-atlas";
    d->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (d->surface) {
      for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<unsigned char*>(d->surface->pixels) + y * d->surface->pitch, px + y * w * 4,
                    static_cast<size_t>(w) * 4);
    } else {
      Log::error(std::string("ImGui: font atlas surface cannot be made: ") + SDL_GetError());
    }
    atlas_ = std::make_shared<Sprite>(d);
    io.Fonts->SetTexID(static_cast<ImTextureID>(atlas_.get()));
    io.Fonts->ClearTexData();  // the sprite keeps the pixels
  }

  ImGuiContext* ctx_ = nullptr;
  ImVector<ImWchar> ranges_;  // must outlive the atlas
  SpritePtr atlas_;
  bool platform_ = false;
  bool open_ = false;
  bool cjk_ = false;           // the CJK atlas is built
  bool used_ = false;          // some frame drew something
  bool standInFrame_ = false;  // the last finished frame used the stand-in font
  std::vector<Vertex> verts;
  std::vector<int> idx;
};

void installHooks() {
  static bool done = false;
  if (done) return;
  done = true;
  sdlEventHooks().push_back([](const SDL_Event* e) {
    if (g_sys && g_sys->platform()) {
      ImGui::SetCurrentContext(g_sys->context());
      ImGui_ImplSDL2_ProcessEvent(e);
    }
  });
  overlayDrawers().push_back([](RenderContext& rc) {
    if (g_sys) g_sys->draw(rc);
  });
}

}  // namespace

void ImGuiLayer::install() {
  World& w = World::get();
  if (w.system<ImGuiSystem>()) return;
  installHooks();
  w.addSystem(std::make_unique<ImGuiSystem>());
}

void ImGuiLayer::requireGlyphs(const std::string& utf8) {
  if (!g_sys) {
    extraGlyphs() += utf8;
    return;
  }
  // Only characters the atlas lacks cause a rebuild (before the next frame). Before the GUI
  // is first used they only join the list the atlas will be built from.
  ImGui::SetCurrentContext(g_sys->context());
  const bool built = g_sys->cjk();
  ImFont* f = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    if (f && c > 0x7F && (!built || !f->FindGlyphNoFallback(static_cast<ImWchar>(c))) &&
        askedGlyphs().insert(c).second) {
      extraGlyphs().append(p, static_cast<size_t>(n));
      if (built) g_glyphsAdded = true;
    }
    p += n;
  }
}
bool ImGuiLayer::active() { return g_sys != nullptr; }
bool ImGuiLayer::fontAtlasBuilt() { return g_sys && g_sys->cjk(); }
bool ImGuiLayer::wantsPointer(Vec2 p) { return g_sys && g_sys->wantsPointer(p); }
size_t ImGuiLayer::lastVertexCount() { return g_sys ? g_sys->verts_ : 0; }
size_t ImGuiLayer::lastCommandCount() { return g_sys ? g_sys->cmds_ : 0; }

bool ImGuiLayer::atlasHasGlyph(char32_t cp) {
  if (!g_sys || !g_sys->ensureCjkAtlas()) return false;
  ImGui::SetCurrentContext(g_sys->context());
  ImFont* f = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
  return f && f->FindGlyphNoFallback(static_cast<ImWchar>(cp)) != nullptr;
}

}  // namespace eng
