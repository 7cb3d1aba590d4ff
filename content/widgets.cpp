#include "widgets.h"

#include "engine/resources.h"
#include "engine/ui/selectable.h"

namespace content {

eng::Image* spriteImage(eng::Node* n, const std::string& sprite, eng::Color fallback) {
  auto s = eng::Resources::trySprite(sprite);
  auto* img = n->addComponent<eng::Image>(s);
  if (!s) img->setColor(fallback);
  return img;
}

eng::Node* button(eng::Node* parent, const std::string& name, const std::string& label, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick) {
  eng::Node* n = parent->createChild(name);
  n->setSize(size);
  spriteImage(n, sprite, fallback);
  auto* b = n->addComponent<eng::Button>();
  if (onClick) b->onClick.add(std::move(onClick));
  if (!label.empty()) {
    eng::Node* text = n->createChild("Text");
    text->stretchToParent();
    text->setLocalPosition(0, 3);
    auto* t = text->addComponent<eng::Text>(label, static_cast<int>(size.y * 0.38f));
    t->style().bold = true;
    t->style().outline = 2;
    t->style().outlineColor = eng::Color(0, 0, 0, 0.35f);
    t->style().wrap = false;
  }
  return n;
}

}  // namespace content
