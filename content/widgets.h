#pragma once
// Small builders shared by the screens: images with a sprite (or a flat colour when the
// sprite is missing) and labelled buttons.
#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/node.h"

namespace content {

/// An image showing `sprite`; a flat `fallback` colour when no such sprite exists.
eng::Image* spriteImage(eng::Node* n, const std::string& sprite, eng::Color fallback);

/// A button node under `parent` with a background image and a bold label.
eng::Node* button(eng::Node* parent, const std::string& name, const std::string& label, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick);

}  // namespace content
