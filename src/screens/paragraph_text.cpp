/*
 * Splits the node's text at line breaks and stacks one measured label per line, giving the first a
 * larger, centred style. built_ remembers the text last laid out, so lateUpdate rebuilds only
 * after a change.
 */
#include "screens/paragraph_text.h"

#include "engine/image.h"

namespace {
size_t codepoints(const std::string& s) {
  size_t n = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx), so a three-byte Chinese character counts as one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

bool ParagraphText::isHeading(const std::string& line) {
  return !line.empty() && line.find("。") == std::string::npos && codepoints(line) <= 24;
}

void ParagraphText::lateUpdate() {
  auto* text = node()->getComponent<eng::Text>();
  if (text && text->text() != built_) rebuild();
}

float ParagraphText::rebuild() {
  auto* text = node()->getComponent<eng::Text>();
  node()->destroyChildren();
  height_ = 0;
  if (!text) return 0;
  built_ = text->text();
  text->setEnabled(false);
  const float width = node()->rectSize().x;
  float y = 0;
  size_t start = 0, index = 0;
  // Using <= lets a text that ends in a line break yield one last empty line; start then passes
  // the size and the loop ends.
  while (start <= built_.size()) {
    size_t end = built_.find('\n', start);
    if (end == std::string::npos) end = built_.size();
    std::string line = built_.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.empty()) {
      y += blankLine;
      continue;
    }
    eng::Node* p = node()->createChild("Paragraph" + std::to_string(index++));
    p->rect().anchorMin = {0.5f, 1};
    p->rect().anchorMax = {0.5f, 1};
    p->rect().pivot = {0.5f, 1};
    // Wrapping needs the width before measuring; the height is provisional and replaced below.
    p->setSize({width, 10});
    auto* t = p->addComponent<eng::Text>(line);
    t->style() = text->style();
    t->style().wrap = true;
    t->style().align = eng::TextAlign::UpperLeft;
    // index was already incremented, so 1 means the first non-empty line.
    if (index == 1) {
      t->style().fontSize = text->style().fontSize + 6;
      t->style().align = eng::TextAlign::UpperCenter;
    }
    if (isHeading(line)) t->style().bold = true;
    const float h = t->preferredSize().y;
    p->setSize({width, h});
    p->setLocalPosition(0, -y);
    y += h + paragraphSpacing;
  }
  height_ = y;
  return height_;
}
