#pragma once
// The builder kit of the templates (framework/template_kit.h) for the screens built here, and
// the pieces only scenes carry.
#include "framework/template_kit.h"

namespace content {

using kit::button;
using kit::captionBeside;
using kit::cornerClose;
using kit::label;
using kit::outlinedText;
using kit::panelCard;
using kit::picture;
using kit::place;
using kit::showSprite;
using kit::spriteImage;
using kit::textLabel;

/// The background of the lobby and the level map.
inline constexpr const char* kLobbyBackground = "UI/d_lobby";

/// A chip of the player's totals `name`, 200 x 56 at `at` under `parent`: a dark pill, `icon`
/// at its left and the node "Text" (130 x 56) for the figure, which it returns.
eng::Node* iconChip(eng::Node* parent, const char* name, const char* icon, eng::Vec2 at);

/// The node "MusicPlayer" under a scene's `root`, carrying the background music: the first
/// scene's copy plays on across scene changes and every later copy removes itself.
void placeMusicPlayer(eng::Node& root);

}  // namespace content
