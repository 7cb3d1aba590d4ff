// Framework templates: the floating text message.
#include "content.h"
#include "engine/image.h"
#include "framework/gdk_ids.h"
#include "widgets.h"

namespace content {

// Registers a builder under MessageID::TextMessage that sizes the root and nests a stretched panel
// with an empty bold label inside it.
void registerMessages() {
  eng::World::get().registerTemplate(MessageID::TextMessage, [](eng::Node& root) {
    root.setSize({560, 88});
    root.setLocalPosition(0, 120);
    eng::Node* bg = root.createChild("Bg");
    bg->stretchToParent();
    auto* img = spriteImage(bg, "UI/Common/panel", eng::Color(0.05f, 0.06f, 0.12f, 0.85f));
    // Only a panel that got its sprite is set to 0.92 alpha here.
    if (img->sprite()) img->setAlpha(0.92f);
    img->raycastTarget = false;
    eng::Node* text = bg->createChild("Text");
    text->stretchToParent();
    auto* t = text->addComponent<eng::Text>("", 30);
    t->style().bold = true;
  });
}

}  // namespace content
