#pragma once
// Image and text label components: what most nodes of the game draw.
#include <string>

#include "engine/node.h"
#include "engine/render.h"

namespace eng {

/// Draws a sprite (or a flat colour when no sprite is set) over its node's rectangle.
class Image : public Component {
 public:
  Image() = default;
  explicit Image(SpritePtr s) : sprite_(std::move(s)) {}
  const SpritePtr& sprite() const { return override_ ? override_ : sprite_; }
  void setSprite(SpritePtr s) { sprite_ = std::move(s); }
  /// Shown instead of the sprite while set (a pressed or selected look).
  void setOverrideSprite(SpritePtr s) { override_ = std::move(s); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  void setAlpha(float a) { color_.a = a; }
  /// Resizes the node's rectangle to the sprite's pixel size.
  void setNativeSize();
  /// Whether this image takes pointer input (and so blocks the views below it).
  bool raycastTarget = true;

  void render(RenderContext& rc) override;
  bool isRenderable() const override { return true; }

 private:
  SpritePtr sprite_, override_;
  Color color_{1, 1, 1, 1};
};

/// A text label drawn inside its node's rectangle. Rich-text tags are shown as they are.
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string s, int size = 28) : text_(std::move(s)) { style_.fontSize = size; }
  const std::string& text() const { return text_; }
  void setText(std::string s) { text_ = std::move(s); }
  TextStyle& style() { return style_; }
  const TextStyle& style() const { return style_; }
  void setColor(Color c) { style_.color = c; }
  Color color() const { return style_.color; }
  void setFontSize(int s) { style_.fontSize = s; }
  /// Whether this label takes pointer input; labels usually let touches through.
  bool raycastTarget = false;
  /// Preferred size for layout: the text measured at the node's width.
  Vec2 preferredSize() const;
  /// How the text sits in the node's rectangle (see fitText); remembered until the text, the
  /// style's size or wrapping, or the rectangle changes.
  TextFit fit() const;

  void render(RenderContext& rc) override;
  bool isRenderable() const override { return true; }

 private:
  std::string text_;
  TextStyle style_;
  // The last fit() and what it was for.
  mutable TextFit fit_;
  mutable std::string fitFor_;
  mutable Vec2 fitBox_{-1, -1};
  mutable int fitSize_ = -1;
  mutable bool fitWrap_ = false, fitShrink_ = false;
};

/// Multiplies the alpha of its node's subtree; with blocksRaycasts false nothing in it
/// takes pointer input.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  void render(RenderContext& rc) override { rc.pushAlpha(alpha); }
  void renderPost(RenderContext& rc) override { rc.popAlpha(); }
  bool isRenderable() const override { return true; }
};

}  // namespace eng
