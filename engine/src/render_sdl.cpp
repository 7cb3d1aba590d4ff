#include "render_sdl.h"

#include <SDL_ttf.h>
#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/line_break.h"
#include "engine/log.h"

namespace eng {

namespace {
// Kept for the whole process (never destroyed), so sprites released during static
// destruction can still unregister themselves.
std::set<Sprite::Data*>& liveSprites() {
  static auto* s = new std::set<Sprite::Data*>;
  return *s;
}

/// The lines `font` draws `utf8` in within `width` pixels (engine/line_break.h).
std::vector<std::string> layLines(TTF_Font* font, const std::string& utf8, float width) {
  return breakLines(utf8, width, [font](const std::string& piece) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, piece.c_str(), &w, &h);
    return static_cast<float>(w);
  });
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}
}  // namespace

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
Uint8 to8(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.f)); }

Sprite::Data::~Data() {
  for (auto& [r, t] : textures) SDL_DestroyTexture(t);
  // A surface that came from the decoder is owned by `decoded`, so freeing it here as well would
  // free it twice.
  if (surface && !decoded) SDL_FreeSurface(surface);
  liveSprites().erase(this);
}

// The first call after a background decode waits for its result. A future gives its value once, so
// it is emptied afterwards and later calls return the stored pointer, null when decoding failed.
SDL_Surface* Sprite::Data::pixels() {
  if (decoding.valid()) {
    decoded = decoding.get();
    decoding = {};
    surface = decoded.get();
    if (!surface) Log::error("sprite \"" + path + "\" cannot be read: its pixels cannot be decoded");
  }
  return surface;
}

SDL_Texture* Sprite::Data::texture(SDL_Renderer* r) {
  auto it = textures.find(r);
  if (it != textures.end()) return it->second;
  SDL_Surface* px = pixels();
  SDL_Texture* t = px ? SDL_CreateTextureFromSurface(r, px) : nullptr;
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A null texture is stored too, so a picture that failed is not tried and logged again at each
  // draw.
  textures[r] = t;
  liveSprites().insert(this);
  return t;
}

// Must run while the renderer still exists, since its textures are destroyed here. Sprites stay in
// the live set because they may hold textures for another renderer.
void forgetRendererTextures(SDL_Renderer* r) {
  for (Sprite::Data* d : liveSprites()) {
    auto it = d->textures.find(r);
    if (it != d->textures.end()) {
      SDL_DestroyTexture(it->second);
      d->textures.erase(it);
    }
  }
}

// The queue holds shared pointers, so a sprite waiting here stays alive until it is uploaded or
// found to be drawn already.
std::deque<SpritePtr>& pendingUploads() {
  static std::deque<SpritePtr> q;
  return q;
}

void SdlRenderContext::uploadPending() {
  auto& q = pendingUploads();
  while (!q.empty()) {
    Sprite::Data* d = q.front()->data();
    if (d->textures.count(r_)) {  // drawn already
      q.pop_front();
      continue;
    }
    // The zero wait only asks whether decoding is done, so a frame does not stall on it. The queue
    // keeps its order: an unfinished picture at the front holds back those behind it.
    if (d->decoding.valid() && d->decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    d->texture(r_);
    q.pop_front();
    return;  // one picture a frame: a large one takes a few milliseconds
  }
}

// ---------------------------------------------------------------- fonts

Fonts& Fonts::get() {
  static Fonts f;
  return f;
}

namespace {
// A face that covers simplified Chinese (the game's texts are Chinese and English), or the
// one BV_FONT names; "" when there is none.
std::string findFace() {
  if (const char* env = std::getenv("BV_FONT"); env && *env) return env;
#if defined(__EMSCRIPTEN__)
  return "/fonts/game.ttf";  // the browser build packs its own subset of the face
#else
  std::string found;
  if (FcInit()) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found = reinterpret_cast<char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  return found;
#endif
}
}  // namespace

void Fonts::findBeside() {
#if !defined(__EMSCRIPTEN__)  // the browser has no worker threads here, and nothing to look for
  if (!searched_ && !finding_.valid()) finding_ = std::async(std::launch::async, findFace);
#endif
}

const std::string& Fonts::path() {
  if (searched_) return path_;
  // Set before the search so that an empty result counts as an answer and is neither searched for
  // nor logged again.
  searched_ = true;
  path_ = finding_.valid() ? finding_.get() : findFace();
  if (path_.empty()) Log::error("no font found through fontconfig (install fonts-wqy-microhei); text is not drawn");
  return path_;
}

TTF_Font* Fonts::font(int size, bool bold, int outline) {
  size = std::clamp(size, 4, 400);
  // Packs the three choices into one number: size 24, bold, outline 2 gives 24000 + 500 + 2 =
  // 24502. The outline part stays below 100, so it cannot run into the bold part.
  long key = size * 1000L + (bold ? 500 : 0) + std::clamp(outline, 0, 99);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    // The failure is remembered under this key, so the same request returns null at once.
    fonts_[key] = nullptr;
    return nullptr;
  }
  TTF_Font* f = nullptr;
  if (!path().empty()) {
    if (!faceTried_) {
      // The file is mapped once and shared by all sizes. The fonts go on reading from that memory,
      // so face_ must outlive them.
      faceTried_ = true;
      face_ = MappedFile(path_);
    }
    // A file that cannot be mapped is opened by name.
    if (face_.mapped())
      f = TTF_OpenFontIndexRW(SDL_RWFromConstMem(face_.bytes().data(), static_cast<int>(face_.bytes().size())), 1, size,
                              0);
    if (!f) f = TTF_OpenFontIndex(path_.c_str(), size, 0);
    if (!f) Log::error("font \"" + path_ + "\" cannot be opened: " + TTF_GetError());
  }
  if (f) {
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline) TTF_SetFontOutline(f, outline);
  }
  fonts_[key] = f;
  return f;
}

// Call this before SDL_ttf shuts down, as the fonts can only be closed while it runs. Font
// pointers handed out earlier are invalid afterwards.
void Fonts::closeAll() {
  if (TTF_WasInit())
    for (auto& [key, f] : fonts_)
      if (f) TTF_CloseFont(f);
  // Without the library the fonts are gone with it; forget them either way.
  fonts_.clear();
  // The mapping goes after the fonts that read from it. Clearing faceTried_ lets the next font()
  // map the file again.
  face_ = {};
  faceTried_ = false;
}

// ---------------------------------------------------------------- context

SdlRenderContext::SdlRenderContext(SDL_Renderer* r) : r_(r) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The renderer must outlive this context, because both steps destroy textures that belong to it.
SdlRenderContext::~SdlRenderContext() {
  for (auto& [k, t] : textCache_) SDL_DestroyTexture(t.tex);
  forgetRendererTextures(r_);
}

void SdlRenderContext::beginFrame(Color clear) {
  // The stacks start empty each frame, so a push without its pop cannot carry over into the next
  // one.
  calls_ = 0;
  alpha_.clear();
  clip_.clear();
  SDL_RenderSetClipRect(r_, nullptr);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  // The smaller axis decides: a render scale of 2 by 1.5 rasterises text at 1.5.
  float scale = std::clamp(std::min(sx, sy), 0.25f, 8.0f);
  if (std::fabs(scale - pixelScale_) > 0.01f) {
    // The window changed size: the cached text was rasterised for the old one.
    for (auto& [k, t] : textCache_) SDL_DestroyTexture(t.tex);
    textCache_.clear();
    pixelScale_ = scale;
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, to8(clear.r), to8(clear.g), to8(clear.b), 255);
  SDL_RenderClear(r_);
  // Everything drawn after the clear relies on blending being on; fillRect() does not set it
  // itself.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

void SdlRenderContext::drawTree(Node* root) {
  drawNode(root);
  flushBatch();
}

void SdlRenderContext::batchFor(SDL_Texture* texture, bool smooth) {
  smooth = smooth && texture;
  if (batch_.open && batch_.texture == texture && batch_.smooth == smooth) return;
  flushBatch();
  batch_.open = true;
  batch_.texture = texture;
  batch_.smooth = smooth;
}

bool SdlRenderContext::scaled(int w, int h, const SDL_FRect& dst) const {
  // Half a pixel either way is the same size: a copy at its own size takes no filter.
  return std::fabs(dst.w * pixelScale_ - static_cast<float>(w)) > 0.5f ||
         std::fabs(dst.h * pixelScale_ - static_cast<float>(h)) > 0.5f;
}

namespace {
/// Smooth sampling for a picture drawn scaled, exact pixels for one drawn at its own size. The
/// window's renderer is told so by its scale hint already; the headless software renderer is
/// not, and without this its screenshots would pick scaled icons' pixels by nearest neighbour.
void sampleSmoothly(SDL_Texture* t, bool smooth) {
  if (t) SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}
}  // namespace

void SdlRenderContext::flushBatch() {
  Batch& b = batch_;
  if (!b.open) return;
  b.open = false;
  if (b.items == 1 && b.firstIsSprite) {
    // The software renderer draws a turned picture of a run as two triangles, which it samples
    // by nearest pixel whatever the texture says: one drawn alone is not filtered either, so it
    // looks as it does in a run. (Upright ones it copies, filtered when scaled, in both.)
    const bool turned = std::fabs(b.firstAngle) >= 0.01f;
    sampleSmoothly(b.texture, b.smooth && !(software_ && turned));
    SDL_SetTextureColorMod(b.texture, b.firstTint.r, b.firstTint.g, b.firstTint.b);
    SDL_SetTextureAlphaMod(b.texture, b.firstTint.a);
    SDL_RenderCopyExF(r_, b.texture, nullptr, &b.firstDst, b.firstAngle, nullptr, SDL_FLIP_NONE);
  } else if (b.items > 0) {
    sampleSmoothly(b.texture, b.smooth);
    if (b.texture) {
      SDL_SetTextureColorMod(b.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(b.texture, 255);
    }
    SDL_RenderGeometry(r_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
  }
  if (b.items > 0) ++calls_;
  b.items = 0;
  b.vertices.clear();
  b.indices.clear();
}

// A node's own components draw first, its children over them, then renderPost() runs in reverse
// component order, so what render() pushed can be popped innermost first. An inactive or destroyed
// node hides its whole subtree.
void SdlRenderContext::drawNode(Node* n) {
  if (!n->activeSelf() || n->destroyed()) return;
  auto& comps = n->components();
  for (auto& c : comps)
    if (c->isRenderable() && c->enabled() && c->woken()) c->render(*this);
  for (auto& ch : n->children()) drawNode(ch.get());
  for (auto it = comps.rbegin(); it != comps.rend(); ++it)
    if ((*it)->isRenderable() && (*it)->enabled() && (*it)->woken()) (*it)->renderPost(*this);
}

void SdlRenderContext::drawSprite(const Sprite& s, const Rect& wr, float rot, Color tint) {
  SDL_Texture* t = s.data()->texture(r_);
  if (!t) return;
  float a = tint.a * alpha();
  if (a <= 0.001f) return;
  SDL_FRect dst = toScreen(wr);
  const int* b = s.data()->border;
  bool nine = (b[0] || b[1] || b[2] || b[3]) && std::fabs(rot) < 0.01f;
  if (!nine) {
    batchFor(t, scaled(s.width(), s.height(), dst));
    const SDL_Color c{to8(tint.r), to8(tint.g), to8(tint.b), to8(a)};
    if (batch_.items == 0) {
      batch_.firstIsSprite = true;
      batch_.firstDst = dst;
      batch_.firstAngle = -rot;
      batch_.firstTint = c;
    }
    ++batch_.items;
    // The corners turned about the centre as SDL turns a copy (degrees clockwise on screen).
    const float rad = -rot * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2, hw = dst.w / 2, hh = dst.h / 2;
    const float corner[4][4] = {{-hw, -hh, 0, 0}, {hw, -hh, 1, 0}, {hw, hh, 1, 1}, {-hw, hh, 0, 1}};
    const int base = static_cast<int>(batch_.vertices.size());
    for (const auto& k : corner)
      batch_.vertices.push_back(SDL_Vertex{{cx + cs * k[0] - sn * k[1], cy + sn * k[0] + cs * k[1]}, c, {k[2], k[3]}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + i);
    return;
  }
  flushBatch();
  SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
  SDL_SetTextureAlphaMod(t, to8(a));
  // The stretched middle and edges are scaled; a piece copied at its own size takes no filter.
  sampleSmoothly(t, true);
  // Nine-slice: corners keep their size, edges stretch. A rect narrower (or lower) than its
  // two borders shrinks them along that axis only, so a short bar still reads as one pill.
  // The piece edges fall on whole pixels: pieces that meet at a fraction of a pixel would let
  // the background show through a thin seam while a panel scales.
  float W = static_cast<float>(s.width()), H = static_cast<float>(s.height());
  float l = b[0], bo = b[1], r = b[2], tp = b[3];
  float kx = std::min(1.f, dst.w / std::max(1.f, l + r)), ky = std::min(1.f, dst.h / std::max(1.f, tp + bo));
  float sx[4] = {0, l, W - r, W}, sy[4] = {0, tp, H - bo, H};
  float dx[4] = {dst.x, dst.x + l * kx, dst.x + dst.w - r * kx, dst.x + dst.w};
  float dy[4] = {dst.y, dst.y + tp * ky, dst.y + dst.h - bo * ky, dst.y + dst.h};
  for (float& v : dx) v = std::round(v);
  for (float& v : dy) v = std::round(v);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      SDL_Rect src{static_cast<int>(sx[j]), static_cast<int>(sy[i]), static_cast<int>(sx[j + 1] - sx[j]),
                   static_cast<int>(sy[i + 1] - sy[i])};
      SDL_FRect d{dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]};
      if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      SDL_RenderCopyF(r_, t, &src, &d);
      ++calls_;
    }
}

void SdlRenderContext::fillRect(const Rect& wr, Color c) {
  float a = c.a * alpha();
  if (a <= 0.001f) return;
  flushBatch();
  SDL_SetRenderDrawColor(r_, to8(c.r), to8(c.g), to8(c.b), to8(a));
  SDL_FRect dst = toScreen(wr);
  SDL_RenderFillRectF(r_, &dst);
  ++calls_;
}

SdlRenderContext::TextTex SdlRenderContext::textTexture(const std::string& utf8, const TextStyle& st, int wrapPx,
                                                        int outline) {
  std::string key = std::to_string(st.fontSize) + (st.bold ? "b" : "n") + std::to_string(outline) + ":" +
                    std::to_string(wrapPx) + ":" + std::to_string(static_cast<int>(st.align)) + ":" + utf8;
  auto it = textCache_.find(key);
  if (it != textCache_.end()) return it->second;
  if (textCache_.size() > 4096) {
    for (auto& [k, t] : textCache_) SDL_DestroyTexture(t.tex);
    textCache_.clear();
  }
  TextTex out;
  const float px = pixelScale_;
  const bool scaled = std::fabs(px - 1) > 0.01f;
  int size = scaled ? std::max(1, static_cast<int>(std::lround(st.fontSize * px))) : st.fontSize;
  int outlinePx = scaled && outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * px))) : outline;
  TTF_Font* f = Fonts::get().font(size, st.bold, outlinePx);
  if (f && !utf8.empty()) {
    int align = TTF_WRAPPED_ALIGN_CENTER;
    switch (st.align) {
      case TextAlign::UpperLeft:
      case TextAlign::MiddleLeft:
      case TextAlign::LowerLeft:
        align = TTF_WRAPPED_ALIGN_LEFT;
        break;
      case TextAlign::UpperRight:
      case TextAlign::MiddleRight:
      case TextAlign::LowerRight:
        align = TTF_WRAPPED_ALIGN_RIGHT;
        break;
      default:
        break;
    }
    TTF_SetFontWrappedAlign(f, align);
    // Our own line breaks (Chinese punctuation rules, whole Latin words); SDL_ttf then breaks
    // at those line ends only.
    const std::string laid = wrapPx > 0 ? joinLines(layLines(f, utf8, wrapPx * px)) : utf8;
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, laid.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (surf) {
      out.tex = SDL_CreateTextureFromSurface(r_, surf);
      out.w = static_cast<float>(surf->w) / px;
      out.h = static_cast<float>(surf->h) / px;
      SDL_FreeSurface(surf);
      if (out.tex) SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
    }
  }
  textCache_[key] = out;
  return out;
}

Vec2 SdlRenderContext::measureText(const std::string& utf8, const TextStyle& st, float wrapWidth) {
  return eng::measureText(utf8, st, wrapWidth);
}

void SdlRenderContext::drawText(const std::string& utf8, const Rect& wr, const TextStyle& st) {
  if (utf8.empty()) return;
  flushBatch();
  float a = st.color.a * alpha();
  if (a <= 0.001f) return;
  int wrapPx = st.wrap ? std::max(1, static_cast<int>(wr.w)) : 0;
  TextTex tt = textTexture(utf8, st, wrapPx, 0);
  if (!tt.tex) return;
  SDL_FRect box = toScreen(wr);
  float w = tt.w, h = tt.h;
  // Shrink a label that is wider than its box when it cannot wrap (counts on small bricks).
  float k = 1;
  if (!st.wrap && w > box.w && box.w > 0) k = box.w / w;
  w *= k;
  h *= k;
  int col = 1, row = 1;
  switch (st.align) {
    case TextAlign::UpperLeft:
      col = 0;
      row = 0;
      break;
    case TextAlign::UpperCenter:
      row = 0;
      break;
    case TextAlign::UpperRight:
      col = 2;
      row = 0;
      break;
    case TextAlign::MiddleLeft:
      col = 0;
      break;
    case TextAlign::MiddleCenter:
      break;
    case TextAlign::MiddleRight:
      col = 2;
      break;
    case TextAlign::LowerLeft:
      col = 0;
      row = 2;
      break;
    case TextAlign::LowerCenter:
      row = 2;
      break;
    case TextAlign::LowerRight:
      col = 2;
      row = 2;
      break;
  }
  float x = box.x + (box.w - w) * (col / 2.f);
  float y = box.y + (box.h - h) * (row / 2.f);
  bool clip = st.truncate && h > box.h;
  if (clip) pushClip(wr);
  if (st.outline > 0) {
    // An outlined line is two outlines wider: wrapped that much wider it breaks where the text does.
    TextTex ot = textTexture(utf8, st, wrapPx > 0 ? wrapPx + 2 * st.outline : 0, st.outline);
    if (ot.tex) {
      SDL_SetTextureColorMod(ot.tex, to8(st.outlineColor.r), to8(st.outlineColor.g), to8(st.outlineColor.b));
      SDL_SetTextureAlphaMod(ot.tex, to8(st.outlineColor.a * alpha()));
      float o = st.outline * k;
      SDL_FRect d{x - o, y - o, ot.w * k, ot.h * k};
      SDL_RenderCopyF(r_, ot.tex, nullptr, &d);
      ++calls_;
    }
  }
  SDL_SetTextureColorMod(tt.tex, to8(st.color.r), to8(st.color.g), to8(st.color.b));
  SDL_SetTextureAlphaMod(tt.tex, to8(a));
  SDL_FRect d{x, y, w, h};
  SDL_RenderCopyF(r_, tt.tex, nullptr, &d);
  ++calls_;
  if (clip) popClip();
}

void SdlRenderContext::applyClip() {
  flushBatch();
  if (clip_.empty())
    SDL_RenderSetClipRect(r_, nullptr);
  else
    SDL_RenderSetClipRect(r_, &clip_.back());
}

// A new clip is cut to the one around it, so a nested clip can shrink the visible area but not
// widen it. Each push needs its own popClip().
void SdlRenderContext::pushClip(const Rect& wr) {
  SDL_FRect f = toScreen(wr);
  SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)), static_cast<int>(std::ceil(f.w)),
             static_cast<int>(std::ceil(f.h))};
  if (!clip_.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&r, &clip_.back(), &out)) out = SDL_Rect{0, 0, 0, 0};
    r = out;
  }
  // An empty area becomes one pixel off the screen, so nothing inside it shows.
  if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-10, -10, 1, 1};
  clip_.push_back(r);
  applyClip();
}

void SdlRenderContext::popClip() {
  if (!clip_.empty()) clip_.pop_back();
  applyClip();
}

// Each entry is already multiplied by those outside it: 0.5 inside 0.5 stores 0.25, and a pop
// brings the outer value back.
void SdlRenderContext::pushAlpha(float a) { alpha_.push_back(alpha() * a); }
void SdlRenderContext::popAlpha() {
  if (!alpha_.empty()) alpha_.pop_back();
}

void SdlRenderContext::drawGeometry(const Sprite* sprite, const std::vector<Vertex>& v, const std::vector<int>& idx) {
  if (v.empty()) return;
  SDL_Texture* t = sprite ? sprite->data()->texture(r_) : nullptr;
  if (sprite && !t) return;
  batchFor(t, true);  // shapes are drawn at any size: a textured one is filtered
  if (batch_.items == 0) batch_.firstIsSprite = false;
  ++batch_.items;
  const float a = alpha();
  const int base = static_cast<int>(batch_.vertices.size());
  for (const Vertex& x : v)
    batch_.vertices.push_back(SDL_Vertex{
        {x.pos.x, x.pos.y}, {to8(x.color.r), to8(x.color.g), to8(x.color.b), to8(x.color.a * a)}, {x.uv.x, x.uv.y}});
  // Without indices the vertices are taken three by three.
  if (idx.empty())
    for (int i = 0; i < static_cast<int>(v.size()); ++i) batch_.indices.push_back(base + i);
  else
    for (int i : idx) batch_.indices.push_back(base + i);
}

Vec2 measureText(const std::string& utf8, const TextStyle& st, float wrapWidth) {
  if (utf8.empty()) return {0, 0};
  TTF_Font* f = Fonts::get().font(st.fontSize, st.bold, 0);
  if (!f) return {utf8.size() * st.fontSize * 0.5f, static_cast<float>(st.fontSize)};
  if (wrapWidth <= 0) {
    int w = 0, h = 0;
    // Only the widest line counts when the text holds line breaks.
    float maxW = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
      size_t nl = utf8.find('\n', start);
      std::string line = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      TTF_SizeUTF8(f, line.c_str(), &w, &h);
      maxW = std::max(maxW, static_cast<float>(w));
      ++lines;
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return {maxW, static_cast<float>(lines * TTF_FontLineSkip(f))};
  }
  const std::string laid = joinLines(layLines(f, utf8, wrapWidth));
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, laid.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return {0, 0};
  Vec2 out{static_cast<float>(s->w), static_cast<float>(s->h)};
  SDL_FreeSurface(s);
  return out;
}

std::vector<std::string> wrapText(const std::string& utf8, const TextStyle& st, float wrapWidth) {
  TTF_Font* f = Fonts::get().font(st.fontSize, st.bold, 0);
  if (!f) return breakLines(utf8, wrapWidth, [&st](const std::string& s) { return s.size() * st.fontSize * 0.5f; });
  return layLines(f, utf8, wrapWidth);
}

bool fontCovers(char32_t cp) {
  // Which characters a face holds does not depend on the size, so any one size will do.
  TTF_Font* f = Fonts::get().font(24, false, 0);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

std::string fontPath() { return Fonts::get().path(); }

// ---------------------------------------------------------------- image and text components

void Image::setNativeSize() {
  if (auto& s = sprite()) node()->setSize({static_cast<float>(s->width()), static_cast<float>(s->height())});
}

void Image::render(RenderContext& rc) {
  Node* n = node();
  Rect r = n->worldRect();
  float rot = n->worldRotation();
  if (auto& s = sprite()) {
    rc.drawSprite(*s, r, rot, color_);
  } else {
    // Without a sprite the image is a plain coloured rect, and its rotation is not applied.
    rc.fillRect(r, color_);
  }
}

namespace {
bool fitsAt(const std::string& utf8, const TextStyle& st, Vec2 box) {
  Vec2 m = measureText(utf8, st, st.wrap ? box.x : 0);
  return m.x <= box.x + 1 && m.y <= box.y + st.fontSize * 0.2f + 1;
}
}  // namespace

TextFit fitText(const std::string& utf8, const TextStyle& style, Vec2 box) {
  TextFit out{style.fontSize, true};
  if (utf8.empty() || style.fontSize <= 0) return out;
  TextStyle st = style;
  if (fitsAt(utf8, st, box)) return out;
  const int smallest = std::max(1, static_cast<int>(std::ceil(style.fontSize * kMinFitScale)));
  if (style.shrinkToFit) {
    // The largest size that fits, found by halving the range of sizes (one measure each).
    int lo = smallest, hi = style.fontSize - 1, best = -1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      st.fontSize = mid;
      if (fitsAt(utf8, st, box)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (best > 0) return {best, true};
    out.fontSize = smallest;
    st.fontSize = smallest;
  }
  if (st.wrap) return {out.fontSize, false};
  // Drawn squeezed to the box's width: it fits while that keeps it readable and in height.
  Vec2 m = measureText(utf8, st, 0);
  float k = m.x > box.x && m.x > 0 ? box.x / m.x : 1;
  out.fits = st.fontSize * k >= style.fontSize * kMinFitScale - 0.5f && m.y * k <= box.y + st.fontSize * 0.2f + 1;
  return out;
}

TextFit Text::fit() const {
  Vec2 box = node() ? node()->rectSize() : Vec2{0, 0};
  if (fitFor_ != text_ || box.x != fitBox_.x || box.y != fitBox_.y || fitSize_ != style_.fontSize ||
      fitWrap_ != style_.wrap || fitShrink_ != style_.shrinkToFit) {
    fit_ = fitText(text_, style_, box);
    fitFor_ = text_;
    fitBox_ = box;
    fitSize_ = style_.fontSize;
    fitWrap_ = style_.wrap;
    fitShrink_ = style_.shrinkToFit;
  }
  return fit_;
}

Vec2 Text::preferredSize() const {
  // A text on no node has width 0, which measures it unwrapped even when wrapping is on.
  float w = node() ? node()->rectSize().x : 0;
  return eng::measureText(text_, style_, style_.wrap ? w : 0);
}

void Text::render(RenderContext& rc) {
  Node* n = node();
  Rect r = n->worldRect();
  Vec2 ws = n->worldScale();
  const int size = style_.shrinkToFit ? fit().fontSize : style_.fontSize;
  if (std::fabs(ws.x - 1) < 0.001f && std::fabs(ws.y - 1) < 0.001f) {
    if (size == style_.fontSize) {
      rc.drawText(text_, r, style_);
    } else {
      TextStyle st = style_;
      st.fontSize = size;
      rc.drawText(text_, r, st);
    }
    return;
  }
  if (ws.x <= 0.01f || ws.y <= 0.01f) return;
  // Scaled labels (pop-in tweens): draw at the scaled font size.
  TextStyle st = style_;
  st.fontSize = std::max(1, static_cast<int>(std::lround(size * ws.y)));
  st.outline = style_.outline > 0 ? std::max(1, static_cast<int>(std::lround(style_.outline * ws.y))) : 0;
  rc.drawText(text_, r, st);
}

}  // namespace eng
