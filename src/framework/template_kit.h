#pragma once
// The builders every template in code is made of: a node put in place, a picture (a sprite,
// or a flat colour when the sprite is missing), bold labels, labelled buttons, the glossy
// panel card with its ribbon title and the red close cross. The screens' templates (content/)
// and the developer panel's (debug/) build with these, so a card looks the same everywhere.
//
//   eng::Node* card = ...;
//   kit::panelCard(*card, {600, 520}, i18n::tr("settings.title"));
//   kit::label(card, "Tip", i18n::tr("store.tip"), 26, {0, 200}, {560, 44}, kSoft);
//   kit::place(kit::button(card, "BtnOk", i18n::tr("common.ok"), {240, 88}, "UI/Common/btn_green", kGreen, onOk),
//              0, -190);
#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "framework/text_table.h"

namespace kit {

/// Puts `n` at local position (x, y) and returns it.
eng::Node* place(eng::Node* n, float x, float y);

/// The look of every label: a bold one-line text on `n` with a 2-pixel dark outline,
/// `outlineAlpha` its opacity, that shrinks to fit its box.
eng::Text* outlinedText(eng::Node* n, const std::string& text, int size, float outlineAlpha = 0.45f);
eng::Text* outlinedText(eng::Node* n, const i18n::Words& words, int size, float outlineAlpha = 0.45f);

/// Shows `sprite` on `img` in its own colours, or, when `sprite` is null, no picture and a flat
/// `fallback` colour (the look of every picture whose file is missing). Returns `img`.
eng::Image* showSprite(eng::Image* img, eng::SpritePtr sprite, eng::Color fallback);

/// An image on `n` showing `sprite`; a flat `fallback` colour when no such sprite exists.
eng::Image* spriteImage(eng::Node* n, const std::string& sprite, eng::Color fallback);

/// A child `name` of `parent`, `size` big at `at`.
eng::Node* child(eng::Node* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size);

/// An image on `n` that lets taps through to what lies under it: `sprite` tinted `tint`, or a
/// flat `fallback` colour when no such sprite exists.
eng::Image* stillImage(eng::Node* n, const std::string& sprite, eng::Color fallback, eng::Color tint = {1, 1, 1, 1});

/// A child `name` of `parent`, `size` big at `at`, showing `sprite` (or `fallback`); it lets
/// taps through to what lies under it.
eng::Image* picture(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 at, eng::Vec2 size,
                    eng::Color fallback = {1, 1, 1, 1});

/// A bold label with a soft outline on one line, `box` big at `at`.
eng::Text* label(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                 eng::Vec2 box, eng::Color color = {1, 1, 1, 1}, eng::TextAlign align = eng::TextAlign::MiddleCenter);
eng::Text* label(eng::Node* parent, const std::string& name, const i18n::Words& words, int size, eng::Vec2 at,
                 eng::Vec2 box, eng::Color color = {1, 1, 1, 1}, eng::TextAlign align = eng::TextAlign::MiddleCenter);

/// A bold outlined label that wraps inside `box` (titles, notes).
eng::Text* textLabel(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                     eng::Vec2 box, eng::Color color = {1, 1, 1, 1});
eng::Text* textLabel(eng::Node* parent, const std::string& name, const i18n::Words& words, int size, eng::Vec2 at,
                     eng::Vec2 box, eng::Color color = {1, 1, 1, 1});

/// A button node under `parent` with a background image and a bold label "Text" (none when
/// `text` is empty).
eng::Node* button(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick);
eng::Node* button(eng::Node* parent, const std::string& name, const i18n::Words& words, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick);

/// Keeps the caption of a button with an icon at its left end clear of the icon: the label
/// "Text" spans from `left` (the icon's right edge, in the button's local x) to the button's
/// right edge less a margin, so a long caption shrinks there instead of running under the icon.
void captionBeside(eng::Node* button, float left);

/// Makes `root` a panel card of `size`: the glossy background, popping in on its layer (unless
/// `pops` is false: a card inside another view), and the title on a ribbon across the top edge.
void panelCard(eng::Node& root, eng::Vec2 size, const std::string& title, bool pops = true);
void panelCard(eng::Node& root, eng::Vec2 size, const i18n::Words& title, bool pops = true);

/// The red cross button `name` in the top-right corner of a card of `size`.
eng::Node* cornerClose(eng::Node& root, const std::string& name, eng::Vec2 size, std::function<void()> onClick);

}  // namespace kit
