// Item cells (type 2), the laser lines and the weakening tool's effect.
#include "gameplay/items.h"

#include "content_gameplay.h"
#include "engine/image.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/template_kit.h"
#include "gameplay/gp_shape.h"
#include "gameplay/level_data.h"
#include "gameplay/tools.h"

namespace content {
namespace {

void buildItem(eng::Node& root, int code) {
  root.setSize({64, 64});
  auto* img = root.addComponent<gp::ShapeImage>(code == 4 ? gp::Shape::RoundRect : gp::Shape::Circle, 10);
  img->setSprite(eng::Resources::trySprite("UI/Item/item_" + std::to_string(code)));
  img->raycastTarget = false;
  if (!img->sprite()) {
    root.setSize(code == 4 ? eng::Vec2{60, 60} : eng::Vec2{40, 40});
    static const eng::Color colours[] = {eng::Color::rgb255(120, 224, 143), eng::Color::rgb255(255, 190, 11),
                                         eng::Color::rgb255(0, 200, 255),   eng::Color::rgb255(0, 200, 255),
                                         eng::Color::rgb255(140, 150, 165), eng::Color::rgb255(255, 0, 110)};
    img->setColor(colours[code % 6]);
  }
  items::addComponents(root, code);
  if (code == 4) {
    // The iron block stands like a wall: balls bounce off it.
    root.setTag("Wall");
    root.addComponent<eng::BoxCollider>(eng::Vec2{62, 62})->setMaterial(eng::PhysicsMaterial::bouncy());
  } else {
    root.addComponent<eng::BoxCollider>(eng::Vec2{44, 44})->setTrigger(true);
  }
}

/// A laser line: a glowing strip across the board with a white core, flaring and fading. A
/// column's beam runs from the top wall to the floor line (892 units), a row's across the
/// board (704 units).
void buildLine(eng::Node& root, bool vertical) {
  const eng::Vec2 size = vertical ? eng::Vec2{48, 892} : eng::Vec2{704, 48};
  root.setSize(size);
  auto* glow = kit::stillImage(&root, vertical ? "UI/Effect/zhixian_shu" : "UI/Effect/zhixian_heng",
                               eng::Color::rgb255(90, 230, 255, 200), eng::Color::rgb255(150, 240, 255));
  eng::Node* core = root.createChild("Core");
  core->stretchToParent();
  // A thin white core along the whole length; the counts under it stay readable.
  core->rect().size = vertical ? eng::Vec2{-40, 0} : eng::Vec2{0, -40};
  kit::stillImage(core, "", {1, 1, 1, 0.7f});
  auto* fx = root.addComponent<LineEffect>();
  fx->beam = glow;
  fx->vertical = vertical;
}

void buildQuake(eng::Node& root) {
  root.setSize({80, 80});
  eng::Node* ring = kit::child(&root, "Ring", {0, 0}, {80, 80});
  kit::stillImage(ring, "UI/Effect/dizhendaoju", eng::Color::rgb255(255, 214, 102, 200));
  for (int i = 0; i < 5; ++i) {
    eng::Node* s = kit::child(&root, "Spark", {0, 0}, {14, 14});
    kit::stillImage(s, "UI/Effect/spark", eng::Color::rgb255(255, 236, 170), eng::Color::rgb255(255, 220, 130));
  }
  root.addComponent<QuakeBurst>();
}

}  // namespace

void registerItems() {
  auto& w = eng::World::get();
  for (int code = 0; code <= level::lastVariant(2); ++code)
    w.registerTemplate(level::templatePath(2, code), [code](eng::Node& root) { buildItem(root, code); });
  w.registerTemplate(LineEffect::kVerticalPath, [](eng::Node& root) { buildLine(root, true); });
  w.registerTemplate(LineEffect::kHorizontalPath, [](eng::Node& root) { buildLine(root, false); });
  w.registerTemplate(QuakeBurst::kPath, buildQuake);
}

}  // namespace content
