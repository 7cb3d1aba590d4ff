// Board cells: numbered bricks (type 1 codes 0 to 10, coloured bricks share their shapes);
// the item cells are in content/items.cpp.
#include "gameplay/bricks.h"

#include "content_gameplay.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "gameplay/gp_shape.h"
#include "gameplay/level_data.h"
#include "widgets.h"

namespace content {
namespace {

gp::Shape shapeOf(int code) {
  switch (code) {
    case 1:
      return gp::Shape::TriangleBL;
    case 2:
      return gp::Shape::TriangleBR;
    case 3:
      return gp::Shape::TriangleTR;
    case 4:
      return gp::Shape::TriangleTL;
    default:
      return gp::Shape::RoundRect;
  }
}

/// Where the count sits: inside a triangle towards its right angle, where the body is widest;
/// on a bomb brick beside the bomb.
eng::Vec2 labelOffset(int code) {
  switch (code) {
    case 1:
      return {-10, -10};
    case 2:
      return {10, -10};
    case 3:
      return {10, 10};
    case 4:
      return {-10, 10};
    case 9:  // the bomb fills the upper left
      return {9, -11};
    default:
      return {0, 0};
  }
}

/// The corners of a triangle brick's collider (empty for the other codes).
std::vector<eng::Vec2> triangleCorners(int code) {
  constexpr float h = 31;
  switch (code) {
    case 1:
      return {{-h, -h}, {h, -h}, {-h, h}};
    case 2:
      return {{-h, -h}, {h, -h}, {h, h}};
    case 3:
      return {{h, -h}, {h, h}, {-h, h}};
    case 4:
      return {{-h, -h}, {h, h}, {-h, h}};
    default:
      return {};
  }
}

void buildBrick(eng::Node& root, int code) {
  root.setTag("Enemy");
  root.setSize({64, 64});
  auto* img = root.addComponent<gp::ShapeImage>(shapeOf(code), 12);
  img->setSprite(eng::Resources::trySprite("UI/Brick/tq_brick_" + std::to_string(code)));
  img->raycastTarget = false;
  if (!img->sprite()) root.setSize({60, 60});
  auto* im = root.addComponent<itemMake>();
  im->image = img;
  im->type = 1;
  im->typeID = code;
  if (code == level::kBombBrick && !img->sprite()) {
    eng::Node* core = root.createChild("BombCore");
    core->setSize({30, 30});
    core->setLocalPosition(0, 12);
    core->addComponent<gp::ShapeImage>(gp::Shape::Circle)->setColor(eng::Color::rgb255(255, 80, 60));
  }
  eng::Node* label = root.createChild("Num");
  label->setSize({60, 40});
  const eng::Vec2 off = labelOffset(code);
  label->setLocalPosition(off.x, off.y);
  auto* text = outlinedText(label, "1", (code >= 1 && code <= 4) || code == level::kBombBrick ? 20 : 26, 0.55f);
  im->text = text;
  root.addComponent<EnemyArray>();
  if (level::hasLock(code)) root.addComponent<LockLock>();
  if (code == level::kBombBrick) root.addComponent<Bomb>();
  root.addComponent<ZhangAiWu>();
  // Triangles bounce balls off their long side; everything else is a square.
  const std::vector<eng::Vec2> triangle = triangleCorners(code);
  if (triangle.empty())
    root.addComponent<eng::BoxCollider>(eng::Vec2{62, 62});
  else
    root.addComponent<eng::PolygonCollider>(triangle);
}

}  // namespace

void registerBricks() {
  auto& w = eng::World::get();
  for (int code = 0; code <= level::lastVariant(1); ++code)
    w.registerTemplate(level::templatePath(1, code), [code](eng::Node& root) { buildBrick(root, code); });
}

}  // namespace content
