#pragma once
// Rect layout: vertical layout groups, content-size fitters and per-child layout settings.
// The Ui system lays out every frame after update(); Ui::layout() does it at once.
#include "engine/node.h"
#include "engine/render.h"

namespace eng {

/// Per-child layout settings; values below 0 mean "not set".
class LayoutElement : public Component {
 public:
  float preferredWidth = -1;
  float preferredHeight = -1;
  /// The layout group leaves this child where it is.
  bool ignoreLayout = false;
};

/// Inner margins of a layout group, in the node's units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Stacks the active children from the top down. Each child is anchored to the group's
/// top-left corner; its height is its preferred height (a LayoutElement's, a nested group's,
/// a label's text height at its width, else its own height).
class VerticalLayoutGroup : public Component {
 public:
  VerticalLayoutGroup();
  ~VerticalLayoutGroup() override;
  Padding padding;
  float spacing = 0;
  /// Where the stack sits when it is smaller than the group (the TextAlign values name the
  /// nine places).
  TextAlign childAlignment = TextAlign::UpperLeft;
  /// Children get the group's inner width.
  bool controlChildWidth = true;
  /// Children get their preferred height (otherwise they keep their own).
  bool controlChildHeight = true;

  /// The stack's height with padding, as of the last layout.
  float preferredHeight() const { return preferredHeight_; }
  float preferredWidth() const { return preferredWidth_; }

 private:
  friend struct LayoutPass;
  float preferredHeight_ = 0, preferredWidth_ = 0;
};

/// Resizes its node to its preferred size (a group's stack, a label's text) on the axes asked.
class ContentSizeFitter : public Component {
 public:
  ContentSizeFitter();
  ~ContentSizeFitter() override;
  enum class Fit { Unconstrained, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::PreferredSize;
};

/// The preferred size of a node as layout groups see it.
Vec2 preferredSize(const Node& n);

}  // namespace eng
