// How a label's text sits in its box: a text that fits is drawn as asked, a longer one shrinks
// when its label may, and one that cannot be read at its box's size is reported as not fitting.
#include <gtest/gtest.h>

#include <string>

#include "engine/image.h"
#include "engine/render.h"
#include "support/engine_fixture.h"

namespace {

// Each style here is bold, so the cases differ only in size, wrapping and leave to shrink.
eng::TextStyle style(int size, bool wrap, bool shrink) {
  eng::TextStyle st;
  st.fontSize = size;
  st.bold = true;
  st.wrap = wrap;
  st.shrinkToFit = shrink;
  return st;
}

TEST(TextFit, SizesByTheLabelsRules) {
  const std::string longer = "Watch a video to unlock a new ball skin today";
  struct Case {
    const char* what;
    std::string text;
    eng::TextStyle st;
    eng::Vec2 box;
    bool fits;
    bool shrunk;  ///< drawn smaller than asked
  };
  // Fitting and shrinking are separate answers: the squeezed "User agreement" fits with its font
  // still at 32, while the last case shrinks and still does not fit.
  const Case cases[] = {
      {"short, one line", "Play", style(32, false, false), {300, 60}, true, false},
      {"empty", "", style(32, true, false), {10, 10}, true, false},
      {"wraps onto the lines the box has", longer, style(24, true, false), {300, 120}, true, false},
      {"too tall and may not shrink", longer, style(32, true, false), {300, 50}, false, false},
      {"too tall, shrinks to fit", longer, style(24, true, true), {420, 40}, true, true},
      {"one line too wide, squeezed a little", "User agreement", style(32, false, false), {200, 60}, true, false},
      {"one line far too wide", longer, style(32, false, false), {120, 60}, false, false},
      {"one line too wide, shrinks to fit", "User agreement", style(32, false, true), {200, 60}, true, true},
      {"cannot be read at the smallest size", longer, style(32, true, true), {120, 40}, false, true},
  };
  for (const Case& c : cases) {
    eng::TextFit f = eng::fitText(c.text, c.st, c.box);
    EXPECT_EQ(f.fits, c.fits) << c.what;
    EXPECT_EQ(f.fontSize < c.st.fontSize, c.shrunk) << c.what << ": " << f.fontSize;
    // The floor also holds for text that does not fit, so shrinking stops there. The cast drops
    // the fraction of the product because font sizes are whole numbers.
    EXPECT_GE(f.fontSize, static_cast<int>(c.st.fontSize * eng::kMinFitScale)) << c.what;
  }
}

class TextFitLabel : public EngineTest {};

TEST_F(TextFitLabel, FollowsTheTextAndTheBox) {
  eng::Node* n = scene().createChild("Label");
  n->setSize({400, 60});
  auto* t = n->addComponent<eng::Text>("Level 3", 32);
  t->style().shrinkToFit = true;
  // No frame is run between the calls in this test, so fit() has to answer for the current text
  // and box right after each change.
  EXPECT_TRUE(t->fit().fits);
  EXPECT_EQ(t->fit().fontSize, 32);
  t->setText("Sign in every day for a gift, a big one on day seven");
  EXPECT_LT(t->fit().fontSize, 32) << "a longer text shrinks";
  // Only the node changes here, not the text component. Getting 32 back shows that fitting starts
  // again from the style's size, not from the last shrunk one.
  n->setSize({1400, 60});
  EXPECT_EQ(t->fit().fontSize, 32) << "a wider box takes it whole";
}

}  // namespace
