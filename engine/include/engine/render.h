#pragma once
// Drawing. Components draw themselves in tree order (later siblings above earlier ones)
// through a RenderContext; the backend behind it is SDL_Renderer in a window or, headless,
// the software renderer on an offscreen 720 x 1280 target.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"

namespace eng {

/// The design space: 720 x 1280 units, origin at the screen centre, y up.
inline constexpr float kDesignWidth = 720;
inline constexpr float kDesignHeight = 1280;

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  int fontSize = 28;
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = true;       ///< wrap at the rectangle's width
  bool truncate = false;  ///< cut lines that overflow the rectangle's height
  /// A text too big for its rectangle is drawn at a smaller size that fits, down to
  /// kMinFitScale of fontSize (a longer translation shrinks instead of running out).
  bool shrinkToFit = false;
  /// Outline thickness in pixels (0 = none) and its colour.
  int outline = 0;
  Color outlineColor{0, 0, 0, 1};
};

struct Vertex {
  Vec2 pos;  ///< screen pixels of the 720 x 1280 target, y down
  Color color;
  Vec2 uv;
};

class RenderContext {
 public:
  virtual ~RenderContext() = default;
  /// Draws a sprite filling `worldRect`, rotated by `rotationDeg` about the rect's centre,
  /// tinted; the current alpha multiplies the tint's alpha. Nine-slice borders are honoured.
  virtual void drawSprite(const Sprite& s, const Rect& worldRect, float rotationDeg, Color tint) = 0;
  /// Fills a rectangle with a flat colour.
  virtual void fillRect(const Rect& worldRect, Color c) = 0;
  /// Draws text inside `worldRect` with the style's alignment.
  virtual void drawText(const std::string& utf8, const Rect& worldRect, const TextStyle& style) = 0;
  /// Measures text in world units (width, height) for a given wrap width (0 = no wrap).
  virtual Vec2 measureText(const std::string& utf8, const TextStyle& style, float wrapWidth) = 0;
  /// Clip to the intersection of the current clip and `worldRect` until popClip().
  virtual void pushClip(const Rect& worldRect) = 0;
  virtual void popClip() = 0;
  /// Multiplies the alpha of everything drawn until popAlpha().
  virtual void pushAlpha(float a) = 0;
  virtual void popAlpha() = 0;
  virtual float alpha() const = 0;
  /// Raw triangles in target pixels; `sprite` may be null for untextured triangles.
  virtual void drawGeometry(const Sprite* sprite, const std::vector<Vertex>& v, const std::vector<int>& indices) = 0;
  /// Number of draw calls issued this frame (benchmarks, tests).
  virtual long drawCalls() const = 0;
};

/// How far a label may shrink to fit its box and still be read.
inline constexpr float kMinFitScale = 0.6f;

/// How a text sits in a box: the font size it is drawn at (smaller than the style's when it
/// shrinks to fit) and whether it fits at that size: wrapped or on its lines, no wider than the
/// box and no taller than the box plus a fifth of a line (a line's height includes the
/// font's own spacing above and below). A text that does not wrap is squeezed to the box's
/// width when drawn; it fits while that keeps it at kMinFitScale of its size or more.
struct TextFit {
  int fontSize = 0;
  bool fits = true;
};
TextFit fitText(const std::string& utf8, const TextStyle& style, Vec2 box);

/// Text measuring without a frame in progress (layout code).
Vec2 measureText(const std::string& utf8, const TextStyle& style, float wrapWidth);
/// The lines a wrapped label shows `utf8` in at `wrapWidth` (engine/line_break.h's rules, the
/// game's font's widths).
std::vector<std::string> wrapText(const std::string& utf8, const TextStyle& style, float wrapWidth);
/// Whether the game's font has a glyph for that code point (Chinese needs a CJK face).
bool fontCovers(char32_t codepoint);
/// The font file found through fontconfig, or "" when none.
std::string fontPath();

}  // namespace eng
