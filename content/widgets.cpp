#include "widgets.h"

#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_layers.h"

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

eng::Text* textLabel(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 at,
                     eng::Vec2 box, eng::Color color) {
  eng::Node* n = parent->createChild(name);
  n->setSize(box);
  n->setLocalPosition(at.x, at.y);
  auto* t = n->addComponent<eng::Text>(text, size);
  t->setColor(color);
  t->style().bold = true;
  t->style().outline = 2;
  t->style().outlineColor = eng::Color(0, 0, 0, 0.4f);
  return t;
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
  ribbon->setSize({200, 80});
  ribbon->setLocalScale(eng::Vec3{2.2f, 1.25f, 1});
  spriteImage(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 110))->raycastTarget = false;
  textLabel(&root, "Title", title, 40, {0, size.y / 2}, {400, 80});
}

eng::Node* cornerClose(eng::Node& root, const std::string& name, eng::Vec2 size, std::function<void()> onClick) {
  eng::Node* x =
      button(&root, name, "", {72, 72}, "UI/Common/btn_close", eng::Color::rgb255(220, 60, 60), std::move(onClick));
  x->setLocalPosition(size.x / 2 - 30, size.y / 2 - 30);
  return x;
}

}  // namespace content

#include "engine/audio.h"
#include "framework/audio_id.h"
#include "framework/gdk_music.h"
#include "framework/music_box.h"

namespace content {

void placeMusicPlayer(eng::Node& root) {
  eng::Node* n = root.createChild("MusicPlayer");
  n->addComponent<MusicPlayer>();  // first, so a later copy's music never wakes
  auto* music = n->addComponent<eng::AudioSource>(eng::Audio::tryClip(AudioID::music_startandmenu));
  music->setLoop(true);
  music->setStreamed(true);
  music->setVolume(gdk_music::Instance().GetMusicVolume());
  music->playOnAwake = true;
}

}  // namespace content
