// The ball and the two pictures of the aiming preview.
#include "gameplay/balls.h"

#include "content_gameplay.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "gameplay/gp_shape.h"
#include "gameplay/muzzle.h"

namespace content {

// Registers the templates for the ball and for the aiming preview's dot and ghost. The ball alone
// gets a body and a collider, so the preview pictures take no part in collisions.
void registerBalls() {
  auto& w = eng::World::get();
  w.registerTemplate(BallBox::kBallPath, [](eng::Node& root) {
    root.setTag("Ball");
    root.setLayer(BallBox::kBallLayer);
    root.setSize({18, 18});
    auto* img = root.addComponent<gp::ShapeImage>(gp::Shape::Circle);
    img->raycastTarget = false;
    auto* bm = root.addComponent<BallMove>();
    // The list of skin names is made once, when the first ball is built, and then shared read-only
    // by every ball, so further balls don't build the strings again.
    static const auto skins = [] {
      auto list = std::make_shared<std::vector<std::string>>();
      for (int i = 0; i < BallMove::kSkins; ++i) list->push_back("UI/Ball/ball_" + std::to_string(i));
      return std::shared_ptr<const std::vector<std::string>>(std::move(list));
    }();
    bm->ballSp = skins;
    bm->ballImg = img;
    auto* rb = root.addComponent<eng::RigidBody>(eng::BodyType::Dynamic);
    rb->setGravityScale(0);
    // Bullet mode asks for continuous collision checks, which keep a fast ball from passing
    // through a thin body between two steps.
    rb->setBullet(true);
    rb->setFixedRotation(true);
    rb->setKeepSpeed(true);
    // The radius is half of the 18 x 18 node, so the ball collides where it is drawn; change both
    // together.
    auto* c = root.addComponent<eng::CircleCollider>(9.0f);
    c->setMaterial(eng::PhysicsMaterial::bouncy());
  });
  w.registerTemplate(LineManager::kDotPath, [](eng::Node& root) {
    root.setSize({10, 10});
    auto* img = root.addComponent<gp::ShapeImage>(gp::Shape::Circle);
    img->setSprite(eng::Resources::trySprite("UI/Ball/dot"));
    img->setColor({1, 1, 1, 0.85f});
    img->raycastTarget = false;
  });
  w.registerTemplate(LineManager::kGhostPath, [](eng::Node& root) {
    // Same size as the ball, so the ghost covers the space a real ball would take up.
    root.setSize({18, 18});
    auto* img = root.addComponent<gp::ShapeImage>(gp::Shape::Circle);
    img->setColor({1, 1, 1, 0.55f});
    img->raycastTarget = false;
  });
}

}  // namespace content
