#pragma once
// A long text drawn as one label per paragraph, stacked down from the top of its node. The
// node's own eng::Text holds the whole text (what the panels set and read) and is not drawn
// itself: as one label, a legal text takes seconds to lay out and needs a texture taller than
// many graphics cards allow, while its paragraphs are measured and drawn once each, so the
// scroll view that holds them moves smoothly.
#include <string>

#include "engine/node.h"

class ParagraphText : public eng::Component {
 public:
  /// Space between two paragraphs, and the height an empty line adds, in canvas units.
  float paragraphSpacing = 10;
  float blankLine = 14;

  /// Lays the paragraphs out again when the node's text has changed since the last build.
  void lateUpdate() override;
  /// Builds the paragraph labels of the node's text now; returns the stack's height.
  float rebuild();
  /// The stack's height as of the last build.
  float height() const { return height_; }
  /// A heading (a line without a full stop and no longer than 24 characters) is drawn bold.
  static bool isHeading(const std::string& line);

 private:
  std::string built_;
  float height_ = 0;
};
