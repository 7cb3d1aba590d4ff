// Break effects (shards that fly out of a cleared brick, the bomb's blast) and the lock
// effects of the open/close and door bricks.
#include "content_gameplay.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "gameplay/bricks.h"
#include "gameplay/gp_shape.h"
#include "widgets.h"

namespace content {
namespace {

/// An effect's picture has the effect's name.
std::string effectSprite(const std::string& name) { return "UI/Effect/" + name; }

// Builds seven shards that alternate in size: even indices are 22 units and odd ones 16, so four
// large and three small. They get no position here, and all share one picture and one fallback
// shape.
void shards(eng::Node& root, const std::string& sprite, gp::Shape fallback) {
  for (int i = 0; i < 7; ++i) {
    eng::Node* s = root.createChild("Shard");
    s->setSize({i % 2 ? 16.f : 22.f, i % 2 ? 16.f : 22.f});
    auto* img = s->addComponent<gp::ShapeImage>(fallback, 4);
    img->setSprite(eng::Resources::trySprite(sprite));
    img->raycastTarget = false;
  }
  root.addComponent<BreakBurst>();
}

}  // namespace

void registerEffects() {
  auto& w = eng::World::get();
  w.registerTemplate(brickfx::path(brickfx::kSquares),
                     [](eng::Node& root) { shards(root, effectSprite(brickfx::kSquares), gp::Shape::RoundRect); });
  // Each triangle shard's fallback shape, in the order of their names.
  const gp::Shape corners[4] = {gp::Shape::TriangleBL, gp::Shape::TriangleTR, gp::Shape::TriangleTL,
                                gp::Shape::TriangleBR};
  // Index i pairs a name with its shape, so both arrays must be reordered together. The order is
  // not that of brick codes 1 to 4 in bricks.cpp (BL, BR, TR, TL): index 1 is TR here, while code
  // 2 is BR.
  for (int i = 0; i < 4; ++i)
    w.registerTemplate(brickfx::path(brickfx::kTriangles[i]),
                       [name = brickfx::kTriangles[i], shape = corners[i]](eng::Node& root) {
                         shards(root, effectSprite(name), shape);
                       });
  // The blast is one picture instead of shards, 192 units wide or three times a 64-unit brick, and
  // it sets the flash flag on the same BreakBurst component.
  w.registerTemplate(brickfx::path(brickfx::kBlast), [](eng::Node& root) {
    eng::Node* f = root.createChild("Flash");
    f->setSize({192, 192});
    auto* img =
        showSprite(f->addComponent<gp::ShapeImage>(gp::Shape::Circle),
                   eng::Resources::trySprite(effectSprite(brickfx::kBlast)), eng::Color::rgb255(255, 170, 60, 200));
    img->raycastTarget = false;
    root.addComponent<BreakBurst>()->flash = true;
  });
  w.registerTemplate(brickfx::path(brickfx::kSlidingDoor), [](eng::Node& root) {
    auto* k = root.addComponent<KaiheAnim>();
    const char* sides[2] = {"UI/Brick/KaiheLeaf_l", "UI/Brick/KaiheLeaf_r"};
    for (int i = 0; i < 2; ++i) {
      eng::Node* leaf = root.createChild(i ? "Right" : "Left");
      // Each leaf is pivoted on its outer edge, so a change of width keeps that edge at 30.5 from
      // the centre. At width 13 the left leaf spans -30.5 to -17.5 and the right one 17.5 to 30.5,
      // which leaves a gap of 35 between them.
      leaf->rect().pivot = {i ? 1.f : 0.f, 0.5f};
      leaf->setSize({13, 61});
      leaf->setLocalPosition(i ? 30.5f : -30.5f, 0);
      auto* img = showSprite(leaf->addComponent<gp::ShapeImage>(gp::Shape::RoundRect, 3),
                             eng::Resources::trySprite(sides[i]), eng::Color::rgb255(230, 235, 245));
      img->raycastTarget = false;
      (i ? k->rightItem : k->leftItem) = leaf;
    }
  });
  for (const char* name : {brickfx::kDoorOpen, brickfx::kDoorShut})
    w.registerTemplate(brickfx::path(name), [name](eng::Node& root) {
      root.setSize({64, 64});
      // The fallback colour has alpha 0, so a picture that can't be found shows nothing rather
      // than a solid square.
      auto* img = spriteImage(&root, effectSprite(name), {1, 1, 1, 0});
      img->raycastTarget = false;
    });
}

}  // namespace content
