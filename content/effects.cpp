// Break effects (shards that fly out of a cleared brick, the bomb's blast) and the lock
// effects of the open/close and door bricks.
#include "content_gameplay.h"
#include "engine/world.h"
#include "gameplay/bricks.h"
#include "gameplay/gp_shape.h"

namespace content {
namespace {

void shards(eng::Node& root, const std::string& sprite, gp::Shape fallback) {
  for (int i = 0; i < 7; ++i) {
    eng::Node* s = root.createChild("Shard");
    s->setSize({i % 2 ? 16.f : 22.f, i % 2 ? 16.f : 22.f});
    auto* img = s->addComponent<gp::ShapeImage>(fallback, 4);
    img->setSprite(gp::optionalSprite(sprite));
    img->raycastTarget = false;
  }
  root.addComponent<BreakBurst>();
}

}  // namespace

void registerEffects() {
  auto& w = eng::World::get();
  w.registerTemplate("Prefabs/effect/fangkuai",
                     [](eng::Node& root) { shards(root, "UI/Effect/fangkuai", gp::Shape::RoundRect); });
  const std::pair<const char*, gp::Shape> triangles[] = {{"sanjiao_suikuai01", gp::Shape::TriangleBL},
                                                         {"sanjiao_suikuai02", gp::Shape::TriangleTR},
                                                         {"sanjiao_suikuai03", gp::Shape::TriangleTL},
                                                         {"sanjiao_suikuai04", gp::Shape::TriangleBR}};
  for (const auto& t : triangles) {
    const char* name = t.first;  // plain copies: clang 14 cannot capture a structured binding
    const gp::Shape shape = t.second;
    w.registerTemplate(std::string("Prefabs/effect/") + name,
                       [name, shape](eng::Node& root) { shards(root, std::string("UI/Effect/") + name, shape); });
  }
  w.registerTemplate("Prefabs/effect/zhadanbaozha", [](eng::Node& root) {
    eng::Node* f = root.createChild("Flash");
    f->setSize({192, 192});
    auto* img = f->addComponent<gp::ShapeImage>(gp::Shape::Circle);
    img->setSprite(gp::optionalSprite("UI/Effect/zhadanbaozha"));
    if (!img->sprite()) img->setColor(eng::Color::rgb255(255, 170, 60, 200));
    img->raycastTarget = false;
    root.addComponent<BreakBurst>()->flash = true;
  });
  w.registerTemplate("Prefabs/effect/KaiheAnimator", [](eng::Node& root) {
    auto* k = root.addComponent<KaiheAnim>();
    const char* sides[2] = {"UI/Brick/KaiheLeaf_l", "UI/Brick/KaiheLeaf_r"};
    for (int i = 0; i < 2; ++i) {
      eng::Node* leaf = root.createChild(i ? "Right" : "Left");
      leaf->rect().pivot = {i ? 1.f : 0.f, 0.5f};
      leaf->setSize({13, 61});
      leaf->setLocalPosition(i ? 30.5f : -30.5f, 0);
      auto* img = leaf->addComponent<gp::ShapeImage>(gp::Shape::RoundRect, 3);
      img->setSprite(gp::optionalSprite(sides[i]));
      if (!img->sprite()) img->setColor(eng::Color::rgb255(230, 235, 245));
      img->raycastTarget = false;
      (i ? k->rightItem : k->leftItem) = leaf;
    }
  });
  for (const char* name : {"tanqiu_men02_zhang", "tanqiu_men02_he"})
    w.registerTemplate(std::string("Prefabs/effect/") + name, [name](eng::Node& root) {
      root.setSize({64, 64});
      auto* img = root.addComponent<eng::Image>(gp::optionalSprite(std::string("UI/Effect/") + name));
      if (!img->sprite()) img->setColor({1, 1, 1, 0});
      img->raycastTarget = false;
    });
}

}  // namespace content
