#include "gameplay/items.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_load.h"
#include "gameplay/gp_sound.h"

namespace {
const std::string kBeams = "Beams";
}  // namespace

// ---- LineEffect

void LineEffect::Play(const std::string& state) {
  state_ = state;
  elapsed_ = 0;
  applyLook();
}

void LineEffect::update() {
  if (state_.empty()) return;
  elapsed_ += eng::Time::deltaTime();
  applyLook();
}

void LineEffect::applyLook() {
  if (!haveBase_) {
    baseSize_ = node()->rectData().size;
    haveBase_ = true;
  }
  // A quick flare to full thickness, then the beam thins out and fades.
  const float t = std::clamp(normalizedTime(), 0.0f, 1.0f);
  const float across = t < 0.15f ? eng::lerp(0.35f, 1.25f, t / 0.15f) : eng::lerp(1.25f, 0.15f, (t - 0.15f) / 0.85f);
  eng::Vec2 s = baseSize_;
  (vertical ? s.x : s.y) *= across;
  node()->setSize(s);
  if (beam) beam->setAlpha(1 - t * t);
}

// ---- SheXianBase

void SheXianBase::findTrigger() {
  if (!trigger) trigger = node()->getComponent<TiggerBox>();
  if (!trigger) trigger = node()->addComponent<TiggerBox>();
}

void SheXianBase::OnLoad() { findTrigger(); }

void SheXianBase::OnRestart() {
  findTrigger();
  trigger->isTrigger = false;
  isRecive = false;
  // Lines still showing from an earlier level go back to their lists.
  for (const Shown& s : shown_)
    if (eng::Node* n = eng::lock(s.node)) {
      n->setActive(false);
      idleFor(s.vertical).push_back(s.node);
    }
  shown_.clear();
}

void SheXianBase::OnShotStart() {
  findTrigger();
  if (!trigger->isTrigger || isRecive) return;
  trigger->isTrigger = false;
  isRecive = true;
  EnemyPool::GetInstance().RecycleObj(node());
}

std::vector<eng::NodeRef>& SheXianBase::idleFor(bool vertical) {
  if (!vertical)
    if (auto* x = dynamic_cast<SheXianX*>(this)) return x->lineHItems;
  return lineItems;
}

void SheXianBase::onTriggerEnter(eng::Collider*) {
  findTrigger();
  trigger->isTrigger = true;
  EnemyData d{laserType(), 0, 0};
  if (auto* a = node()->getComponent<EnemyArray>()) {
    d.row = a->row;
    d.col = a->col;
  }
  gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, d);
  const int t = laserType();
  if (t == 0 || t == 2) showLine(true, idleFor(true));
  if (t == 1 || t == 2) showLine(false, idleFor(false));
}

eng::Node* SheXianBase::beamLayer() {
  eng::Node* board = node()->parent();
  if (!board) return node();
  if (eng::Node* b = board->findChildDirect(kBeams)) return b;
  // Drawn first: the beams pass under the bricks and their counts.
  eng::Node* b = board->createChild(kBeams);
  b->setSiblingIndex(0);
  return b;
}

void SheXianBase::showLine(bool vertical, std::vector<eng::NodeRef>& idle) {
  eng::Node* layer = beamLayer();
  eng::Node* line = nullptr;
  while (!idle.empty() && !line) {
    line = eng::lock(idle.front());
    idle.erase(idle.begin());
  }
  if (line) {
    if (line->parent() != layer) layer->addChild(line->shared_from_this());
    line->setActive(true);
    if (auto* fx = line->getComponent<LineEffect>()) fx->Play(LineEffect::kState);
  } else {
    line = layer->addChild(gdk_load::loadPrefab(vertical ? LineEffect::kVerticalPath : LineEffect::kHorizontalPath));
  }
  line->setLocalScale(1);
  // Along this cell's column or row, from the board's top edge down: a vertical beam is as
  // long as the play area, a horizontal one as wide as the board.
  const eng::Vec3 at = node()->localPosition();
  const eng::Node* board = node()->parent();
  const float top = board ? board->rectData().size.y / 2 : 0;
  if (vertical)
    line->setLocalPosition(at.x, top - line->rectData().size.y / 2);
  else
    line->setLocalPosition(0, at.y);
  shown_.push_back({line->weak(), vertical});
}

void SheXianBase::OnUpdate() {
  // Lines that have played through once go back to their idle lists.
  for (size_t i = 0; i < shown_.size();) {
    eng::Node* n = eng::lock(shown_[i].node);
    auto* fx = n ? n->getComponent<LineEffect>() : nullptr;
    if (!n) {
      shown_.erase(shown_.begin() + static_cast<long>(i));
    } else if (!fx || (fx->currentState() == LineEffect::kState && fx->normalizedTime() > 1)) {
      n->setActive(false);
      idleFor(shown_[i].vertical).push_back(shown_[i].node);
      shown_.erase(shown_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// ---- Fangshe

void Fangshe::OnLoad() {
  if (!trigger) trigger = node()->getComponent<TiggerBox>();
}

void Fangshe::OnRestart() {
  if (!trigger) trigger = node()->getComponent<TiggerBox>();
  if (trigger) trigger->isTrigger = false;
  isRecive = false;
}

void Fangshe::OnShoot() {
  if (!trigger || !trigger->isTrigger || isRecive) return;
  isRecive = true;
  node()->destroy();
}

eng::Vec2 Fangshe::throwVelocity(int k) {
  switch (k) {
    case 1:
      return {1000, 1000};
    case 2:
      return {-1000, 1000};
    default:
      return {0, 1000};
  }
}

void Fangshe::onTriggerEnter(eng::Collider* other) {
  if (!trigger) trigger = node()->getComponent<TiggerBox>();
  if (trigger) trigger->isTrigger = true;
  if (!other || !other->node()) return;
  eng::Node* ball = other->node();
  auto* body = ball->getComponent<eng::RigidBody>();
  auto* circle = ball->getComponent<eng::CircleCollider>();
  // A recalled ball is a trigger on its way home: it is not thrown.
  if (!body || !circle || circle->isTrigger()) return;
  const int k = eng::Rng::range(0, 3);
  eng::Trace::write("launch", {{"dir", k}});
  body->setVelocity(throwVelocity(k));
}

// ---- CopyBall

void CopyBall::onEnable() {
  if (!trigger) trigger = node()->getComponent<TiggerBox>();
  if (trigger) trigger->isTrigger = false;
  isRecive = false;
}

void CopyBall::onTriggerEnter(eng::Collider*) {
  eng::Log::info("Triger ");
  if (!trigger) trigger = node()->getComponent<TiggerBox>();
  if (GetTrigger() || isRecive) return;
  isRecive = true;
  gp::playSound(AudioID::balladdone);
  if (trigger) trigger->isTrigger = true;
  node()->setLocalPosition(node()->localPosition().x, kDropY);
  // It shrinks away while the ball is on its way.
  eng::Tween::scale(node(), 0.2f, kDelay).ease(eng::EaseKind::InQuad);
  // Runs to its end even when the next turn has begun and the board has hidden the item;
  // a level that was left meanwhile (the node is gone) credits nothing.
  eng::NodeRef self = node()->weak();
  eng::Tween::delayedCall(kDelay, [self] {
    eng::Node* n = eng::lock(self);
    if (!n) return;
    gp::send<int>(gp::ev::GAME_LIT_ADD_BALL, 1);
    n->destroy();
  });
}

// ---- set-up

namespace items {

void addComponents(eng::Node& root, int code) {
  auto* t = root.getComponent<TiggerBox>();
  if (!t) t = root.addComponent<TiggerBox>();
  if (!root.getComponent<EnemyArray>()) root.addComponent<EnemyArray>();
  switch (code) {
    case 0:
      root.addComponent<CopyBall>()->trigger = t;
      break;
    case 1:
      root.addComponent<Fangshe>()->trigger = t;
      break;
    case 2:
      root.addComponent<SheXianV>()->trigger = t;
      break;
    case 3:
      root.addComponent<SheXianH>()->trigger = t;
      break;
    case 5:
      root.addComponent<SheXianX>()->trigger = t;
      break;
    default:
      break;
  }
}

void restart(eng::Node& cell) {
  if (auto* f = cell.getComponent<Fangshe>()) f->OnRestart();
  if (auto* l = cell.getComponent<SheXianBase>()) l->OnRestart();
}

void turnStart(eng::Node& cell) {
  if (auto* f = cell.getComponent<Fangshe>()) f->OnShoot();
  if (auto* l = cell.getComponent<SheXianBase>()) l->OnShotStart();
}

}  // namespace items
