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

/// A bold outlined label named `name` under `parent`, `box` big, centred at `at`.
eng::Text* textLabel(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                     eng::Vec2 box, eng::Color color = {1, 1, 1, 1});

/// Makes `root` a panel card of `size`: the glossy background, popping in on its layer (unless
/// `pops` is false: a card inside another view), and the title on a ribbon across the top edge.
void panelCard(eng::Node& root, eng::Vec2 size, const std::string& title, bool pops = true);

/// The red cross button `name` in the top-right corner of a card of `size`.
eng::Node* cornerClose(eng::Node& root, const std::string& name, eng::Vec2 size, std::function<void()> onClick);

}  // namespace content

namespace content {

/// The node "MusicPlayer" under a scene's `root`, carrying the background music: the first
/// scene's copy plays on across scene changes and every later copy removes itself.
void placeMusicPlayer(eng::Node& root);

}  // namespace content
