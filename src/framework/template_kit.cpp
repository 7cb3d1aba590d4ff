/*
 * Builds the nodes and components of the screens' templates in layers, so one look is set in one
 * place. Text goes down through boldText() to outlinedText(), and pictures go down to
 * showSprite(), which chooses between sprite and fallback colour. The overloads taking Words build
 * the same thing with an empty string first and then hand the label to i18n::bind(), which writes
 * the text and rewrites it when the language changes. The larger builders (button, card, close
 * cross) are made from these pieces and find each other's parts by child name, "Text" and "Title",
 * so those names must stay in step.
 */
#include "framework/template_kit.h"

#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_layers.h"

namespace kit {
namespace {

/// A label node `box` big at `at` under `parent`.
eng::Text* boldText(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                    eng::Vec2 box, eng::Color color, float outlineAlpha) {
  eng::Node* n = place(parent->createChild(name), at.x, at.y);
  n->setSize(box);
  auto* t = outlinedText(n, text, size, outlineAlpha);
  t->setColor(color);
  return t;
}

}  // namespace

eng::Text* outlinedText(eng::Node* n, const std::string& text, int size, float outlineAlpha) {
  auto* t = n->addComponent<eng::Text>(text, size);
  t->style().bold = true;
  t->style().outline = 2;
  t->style().outlineColor = eng::Color(0, 0, 0, outlineAlpha);
  // One line is the default here; textLabel() turns wrapping back on after the label is built.
  t->style().wrap = false;
  t->style().shrinkToFit = true;  // a longer translation shrinks instead of running out of its box
  return t;
}

eng::Text* outlinedText(eng::Node* n, const i18n::Words& words, int size, float outlineAlpha) {
  // The empty text is a placeholder: bind() writes the real words at once.
  auto* t = outlinedText(n, std::string(), size, outlineAlpha);
  i18n::bind(t, words);
  return t;
}

eng::Node* place(eng::Node* n, float x, float y) {
  n->setLocalPosition(x, y);
  return n;
}

eng::Image* showSprite(eng::Image* img, eng::SpritePtr sprite, eng::Color fallback) {
  // The colour is chosen before the next line moves `sprite` away; a test after the move could
  // take a loaded picture for a missing one.
  img->setColor(sprite ? eng::Color{1, 1, 1, 1} : fallback);
  img->setSprite(std::move(sprite));
  return img;
}

eng::Image* spriteImage(eng::Node* n, const std::string& sprite, eng::Color fallback) {
  return showSprite(n->addComponent<eng::Image>(), eng::Resources::trySprite(sprite), fallback);
}

eng::Node* child(eng::Node* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size) {
  eng::Node* n = place(parent->createChild(name), at.x, at.y);
  n->setSize(size);
  return n;
}

eng::Image* stillImage(eng::Node* n, const std::string& sprite, eng::Color fallback, eng::Color tint) {
  auto* img = spriteImage(n, sprite, fallback);
  // Tinted only when a sprite was found: otherwise the tint, white by default, would replace the
  // fallback colour that spriteImage() has just set.
  if (img->sprite()) img->setColor(tint);
  img->raycastTarget = false;
  return img;
}

eng::Image* picture(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 at, eng::Vec2 size,
                    eng::Color fallback) {
  return stillImage(child(parent, name, at, size), sprite, fallback);
}

eng::Text* label(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                 eng::Vec2 box, eng::Color color, eng::TextAlign align) {
  auto* t = boldText(parent, name, text, size, at, box, color, 0.45f);
  t->style().align = align;
  return t;
}

eng::Text* label(eng::Node* parent, const std::string& name, const i18n::Words& words, int size, eng::Vec2 at,
                 eng::Vec2 box, eng::Color color, eng::TextAlign align) {
  auto* t = label(parent, name, std::string(), size, at, box, color, align);
  i18n::bind(t, words);
  return t;
}

eng::Text* textLabel(eng::Node* parent, const std::string& name, const i18n::Words& words, int size, eng::Vec2 at,
                     eng::Vec2 box, eng::Color color) {
  // std::string() picks the string overload below, so this is no call to itself; bind() then fills
  // in the words.
  auto* t = textLabel(parent, name, std::string(), size, at, box, color);
  i18n::bind(t, words);
  return t;
}

eng::Text* textLabel(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                     eng::Vec2 box, eng::Color color) {
  auto* t = boldText(parent, name, text, size, at, box, color, 0.4f);
  t->style().wrap = true;
  return t;
}

// The node gets no position here: callers move the returned node, as cornerClose() does.
eng::Node* button(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick) {
  eng::Node* n = parent->createChild(name);
  n->setSize(size);
  spriteImage(n, sprite, fallback);
  auto* b = n->addComponent<eng::Button>();
  // An empty std::function throws when it is called, so a button without an action gets no
  // listener at all.
  if (onClick) b->onClick.add(std::move(onClick));
  // Without a caption no "Text" child is made. The Words overload counts on this to add its own,
  // and captionBeside() then finds nothing to move.
  if (!text.empty()) {
    eng::Node* child = n->createChild("Text");
    child->stretchToParent();
    child->setLocalPosition(0, 3);
    // The font follows the button's height: 88 high gives 88 * 0.38 = 33.44, cut to 33.
    outlinedText(child, text, static_cast<int>(size.y * 0.38f), 0.35f);
  }
  return n;
}

eng::Node* button(eng::Node* parent, const std::string& name, const i18n::Words& words, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick) {
  // The empty string keeps the other overload from making a "Text" child; passing a caption here
  // would leave two children of that name.
  eng::Node* n = button(parent, name, std::string(), size, sprite, fallback, std::move(onClick));
  eng::Node* child = n->createChild("Text");
  child->stretchToParent();
  child->setLocalPosition(0, 3);
  outlinedText(child, words, static_cast<int>(size.y * 0.38f), 0.35f);
  return n;
}

// Works in the button's local x, where 0 is its middle. For a button 240 wide and `left` = -60,
// `right` is 120 - 14 = 106, the label is 106 + 60 - 6 = 160 wide and its centre lies at (-60 + 6
// + 106) / 2 = 26, so it covers -54 to 106. A button without a caption is left as it is.
void captionBeside(eng::Node* button, float left) {
  eng::Node* t = button->findChildDirect("Text");
  if (!t) return;
  const eng::Vec2 size = button->rectSize();
  const float right = size.x / 2 - 14;
  // Replaces the stretched anchors that button() gave the label with the button's centre, the
  // point from which the size and position below are worked out.
  t->rect().anchorMin = t->rect().anchorMax = {0.5f, 0.5f};
  t->setSize({right - left - 6, size.y});
  t->setLocalPosition((left + 6 + right) / 2, 3);
}

void panelCard(eng::Node& root, eng::Vec2 size, const i18n::Words& title, bool pops) {
  panelCard(root, size, std::string(), pops);
  // Relies on the string overload having made a direct child "Title" that carries a Text, even for
  // an empty title.
  i18n::bind(root.findChildDirect("Title")->getComponent<eng::Text>(), title);
}

void panelCard(eng::Node& root, eng::Vec2 size, const std::string& title, bool pops) {
  root.setSize(size);
  if (pops) root.addComponent<gdk_tweenStyle>()->showType = gdk_tweenStyle_type::CENTER;
  eng::Node* bg = root.createChild("Bg");
  bg->stretchToParent();
  spriteImage(bg, "UI/Common/panel", eng::Color::rgb255(34, 30, 72));
  // The ribbon is scaled whole rather than stretched by its slices: its tails stay in shape.
  eng::Node* ribbon = root.createChild("Ribbon");
  ribbon->setLocalPosition(0, size.y / 2 - 6);
  // With the scale on the next line this shows as 440 by 100, a little larger than the title's 400
  // by 80 box.
  ribbon->setSize({200, 80});
  ribbon->setLocalScale(eng::Vec3{2.2f, 1.25f, 1});
  spriteImage(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 110))->raycastTarget = false;
  // The title is a child of the card and not of the ribbon, whose uneven scale would distort the
  // letters.
  textLabel(&root, "Title", title, 40, {0, size.y / 2}, {400, 80});
}

eng::Node* cornerClose(eng::Node& root, const std::string& name, eng::Vec2 size, std::function<void()> onClick) {
  eng::Node* x =
      button(&root, name, "", {72, 72}, "UI/Common/btn_close", eng::Color::rgb255(220, 60, 60), std::move(onClick));
  // On a 600 by 520 card the centre lands at (270, 230). Half of the 72-wide cross is 36, so it
  // reaches 306 and 266, 6 past the card's right and top edges.
  x->setLocalPosition(size.x / 2 - 30, size.y / 2 - 30);
  return x;
}

}  // namespace kit
