#include "content.h"

#include "engine/image.h"
#include "engine/world.h"

namespace content {

void registerAll() {
  auto& w = eng::World::get();
  w.registerScene("LogoScene", [](eng::Node& root) {
    eng::Node* bg = root.createChild("Background");
    bg->stretchToParent();
    bg->addComponent<eng::Image>()->setColor(eng::Color::rgb255(30, 34, 56));
    eng::Node* title = root.createChild("Title");
    title->setSize({600, 120});
    title->addComponent<eng::Text>("Brick Volley 弹球", 64);
  });
}

}  // namespace content
