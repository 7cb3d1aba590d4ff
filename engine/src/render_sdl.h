#pragma once
// The SDL_Renderer backend behind RenderContext. Engine private.
#include <SDL.h>
#include <SDL_ttf.h>

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "mapped_file.h"
#include "resources_internal.h"

namespace eng {

/// Opens fonts found through fontconfig (a face that covers Chinese).
class Fonts {
 public:
  static Fonts& get();
  /// The TTF font for a pixel size; bold is synthesised. Returns null when no font exists.
  TTF_Font* font(int size, bool bold, int outline);
  const std::string& path();
  /// Starts looking for the face on a worker thread (fontconfig reads its whole configuration
  /// first, which takes a while); path() waits for the answer.
  void findBeside();
  /// Closes every open font; the next font() opens it again. Called before SDL_ttf shuts down,
  /// so no font outlives the library that made it.
  void closeAll();

 private:
  std::string path_;
  // The face's file, mapped once: every size opens from memory, so FreeType's glyph loads are
  // plain reads, not a seek and a read call on the file for each glyph.
  MappedFile face_;
  bool faceTried_ = false;
  bool searched_ = false;
  std::future<std::string> finding_;
  std::unordered_map<long, TTF_Font*> fonts_;
};

class SdlRenderContext : public RenderContext {
 public:
  explicit SdlRenderContext(SDL_Renderer* r);
  ~SdlRenderContext() override;
  SDL_Renderer* sdl() const { return r_; }

  void beginFrame(Color clear);
  /// Puts the first preloaded sprite whose pixels are decoded on this renderer; for the time
  /// after a frame is presented.
  void uploadPending();
  /// Draws the whole tree under `root`.
  void drawTree(Node* root);

  void drawSprite(const Sprite& s, const Rect& worldRect, float rotationDeg, Color tint) override;
  void fillRect(const Rect& worldRect, Color c) override;
  void drawText(const std::string& utf8, const Rect& worldRect, const TextStyle& style) override;
  Vec2 measureText(const std::string& utf8, const TextStyle& style, float wrapWidth) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;
  void pushAlpha(float a) override;
  void popAlpha() override;
  float alpha() const override { return alpha_.empty() ? 1.f : alpha_.back(); }
  void drawGeometry(const Sprite* sprite, const std::vector<Vertex>& v, const std::vector<int>& idx) override;
  long drawCalls() const override { return calls_; }
  /// Draws what waits in the batch (called at the end of the world's drawing; every other
  /// kind of drawing flushes it first, so the order of the picture is kept).
  void flushBatch();

  static SDL_FRect toScreen(const Rect& r) {
    return {r.x + kDesignWidth / 2, kDesignHeight / 2 - (r.y + r.h), r.w, r.h};
  }

 private:
  // Text is rasterised at the output's pixel scale and drawn at its design size, so labels
  // stay sharp in a large window; w and h are in design units.
  struct TextTex {
    SDL_Texture* tex = nullptr;
    float w = 0, h = 0;
  };
  TextTex textTexture(const std::string& utf8, const TextStyle& style, int wrapPx, int outline);
  void drawNode(Node* n);
  void applyClip();

  // Sprites and shapes of one texture drawn one after the other (the balls of a volley,
  // shards, the aim dots) wait here and go to SDL as one geometry call. A batch of a single
  // sprite is drawn as a plain copy, exactly as it would have been alone. Pictures drawn at
  // their own pixel size are copied pixel for pixel; scaled ones are filtered (smooth), so
  // the two kinds never share a batch.
  struct Batch {
    bool open = false;
    SDL_Texture* texture = nullptr;  // null for untextured shapes
    bool smooth = false;             // the texture is sampled linearly (it is drawn scaled)
    int items = 0;
    bool firstIsSprite = false;
    SDL_FRect firstDst{};  // the first sprite, for a batch of one
    float firstAngle = 0;
    SDL_Color firstTint{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  /// Makes the batch the one for `texture` sampled smoothly or not, drawing another that waits.
  void batchFor(SDL_Texture* texture, bool smooth);
  /// Whether a picture `w` x `h` pixels big lands on the output scaled (drawn into `dst`).
  bool scaled(int w, int h, const SDL_FRect& dst) const;
  Batch batch_;

  SDL_Renderer* r_;
  std::vector<float> alpha_;
  std::vector<SDL_Rect> clip_;
  std::unordered_map<std::string, TextTex> textCache_;
  long calls_ = 0;
  float pixelScale_ = 1;   ///< output pixels per design unit, read at each frame's start
  bool software_ = false;  ///< SDL's software renderer (headless): its triangles are never filtered
};

/// A colour component from 0..1 as a byte, clamped and rounded.
Uint8 to8(float v);

/// Registers a renderer's textures for release when it goes away.
void forgetRendererTextures(SDL_Renderer* r);

}  // namespace eng
