#pragma once
// A world with the Ui system and helpers that tap and drag the pointer frame by frame.
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ui/ui.h"
#include "support/engine_fixture.h"

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Ui::install();
  }
  /// A node with a flat-colour image, `size` units, centred at `pos` under `parent`.
  eng::Node* box(eng::Node& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
    eng::Node* n = parent.createChild(name);
    n->setSize(size);
    n->setLocalPosition(pos.x, pos.y);
    n->addComponent<eng::Image>()->setColor(eng::Color(0.3f, 0.5f, 0.9f, 1));
    return n;
  }
  void tap(eng::Vec2 p) {
    eng::Input::injectPointer(eng::PointerEvent::Down, p);
    eng::Input::injectPointer(eng::PointerEvent::Up, p);
    frames(1);
  }
  /// Down at `from`, `steps` moves (one per frame) to `to`; released there unless asked not to.
  void drag(eng::Vec2 from, eng::Vec2 to, int steps = 6, bool release = true) {
    eng::Input::injectPointer(eng::PointerEvent::Down, from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      eng::Input::injectPointer(eng::PointerEvent::Move, from + (to - from) * t);
      frames(1);
    }
    if (release) {
      eng::Input::injectPointer(eng::PointerEvent::Up, to);
      frames(1);
    }
  }
  std::string hitName(eng::Vec2 p) {
    eng::Node* n = eng::Ui::raycast(p);
    return n ? n->name() : "none";
  }
};
