/*
 * Gives bricks their count, look, locks and breaking effects. A ball's contact reaches
 * ZhangAiWu::OnHitCount(), which asks LockLock whether and in which direction the hit works and
 * writes the new count through itemMake. At zero the Bomb, if there is one, sends its message,
 * AddSui() leaves an effect on the board and the node is destroyed. BreakBurst animates the pieces
 * of such an effect whenever it is enabled. The components sit on the same node and some may be
 * absent, so lookUp() results are tested before use.
 */
#include "gameplay/bricks.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_load.h"
#include "framework/template_kit.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_sound.h"
#include "gameplay/level_data.h"
#include "gameplay/turn_clock.h"

namespace bricks {
eng::Color colourFor(int n) {
  // Green for the weakest bricks, then teal, blue, violet, pink, orange and amber, one step
  // each time the count doubles.
  static const eng::Color ramp[] = {eng::Color::rgb255(72, 199, 116), eng::Color::rgb255(46, 196, 182),
                                    eng::Color::rgb255(58, 134, 255), eng::Color::rgb255(131, 56, 236),
                                    eng::Color::rgb255(230, 30, 120), eng::Color::rgb255(251, 100, 20),
                                    eng::Color::rgb255(255, 190, 11)};
  constexpr int steps = static_cast<int>(std::size(ramp));
  // max(n, 1) keeps the logarithm defined for 0. A count of 6 gives t of about 2.58: a little over
  // halfway from blue (step 2) to violet (step 3).
  float t = std::clamp(std::log2(static_cast<float>(std::max(n, 1))), 0.0f, static_cast<float>(steps - 1));
  // Stops at the last pair so that ramp[i + 1] exists. From 64 up t is 6, i is 5 and f is 1, which
  // is exactly amber.
  int i = std::min(static_cast<int>(t), steps - 2);
  float f = t - i;
  const eng::Color &a = ramp[i], &b = ramp[i + 1];
  return {eng::lerp(a.r, b.r, f), eng::lerp(a.g, b.g, f), eng::lerp(a.b, b.b, f), 1};
}
}  // namespace bricks

// ---- itemMake

void itemMake::setNum(int n) {
  if (n < 0) n = 0;
  num = n;
  if (text) {
    const std::string digits = std::to_string(n);
    // The original size is kept from the first call; shrinking the current size instead would make
    // the figures smaller with every hit.
    if (baseFontSize == 0) baseFontSize = text->style().fontSize;
    // Indexed by the number of digits, with five or more sharing the last entry. At a base size of
    // 40, "1200" has four digits and is drawn at 40 * 0.65 = 26.
    static constexpr float kShrink[] = {1, 1, 1, 0.8f, 0.65f, 0.55f};
    text->setFontSize(std::max(8, int(std::lround(baseFontSize * kShrink[std::min<size_t>(digits.size(), 5)]))));
    text->setText(digits);
    text->setEnabled(n != 0);
  }
  // Numbered bricks take their colour from the count; coloured and plus/minus bricks keep
  // the colours of their pictures.
  if (image && type == 1 && typeID != level::kPlusMinusBrick) image->setColor(bricks::colourFor(n));
}

void itemMake::setImage(eng::SpritePtr sprite) {
  if (image && sprite) image->setSprite(std::move(sprite));
}

// Belongs before setNum(), which looks at both values to decide whether the count colours the
// brick.
void itemMake::initData(int t, int tid) {
  type = t;
  typeID = tid;
}

void itemMake::ResetImage() {
  if (!image) return;
  if (auto sp = eng::Resources::trySprite(level::colouredSprite(typeID))) {
    image->setSprite(sp);
    image->setColor({1, 1, 1, 1});
  } else {
    // Without the picture the colour code still shows: one flat colour per code.
    static const eng::Color colours[] = {eng::Color::rgb255(239, 71, 111), eng::Color::rgb255(255, 209, 102),
                                         eng::Color::rgb255(6, 214, 160), eng::Color::rgb255(17, 138, 178),
                                         eng::Color::rgb255(155, 93, 229)};
    // Five neighbouring ids share a colour and the list wraps: 10 / 5 = 2 picks the third one, and
    // so does 35 / 5 = 7, as 7 % 5 = 2.
    image->setColor(colours[(typeID / 5) % 5]);
  }
}

void itemMake::OpenState() {
  if (!image) return;
  auto sprite = eng::Resources::trySprite("UI/Brick/tq_brick_7");
  // Read before the sprite is moved away in the next call, and set before showDigits(), which
  // picks the figures' colours by it.
  lightBody = sprite != nullptr;  // without it, the flat green takes white figures
  kit::showSprite(image, std::move(sprite), eng::Color::rgb255(82, 183, 136));
  showDigits();
}

void itemMake::CloseState() {
  if (!image) return;
  lightBody = false;
  kit::showSprite(image, eng::Resources::trySprite("UI/Brick/tq_brick_7B"), eng::Color::rgb255(230, 57, 70));
  showDigits();
}

// Combines two independent flags, the brightness of the body and double damage, so whoever changes
// either one calls this again.
void itemMake::showDigits() {
  if (!text) return;
  if (lightBody) {
    text->setColor(doubled ? eng::Color::rgb255(150, 70, 0) : eng::Color::rgb255(34, 38, 64));
    text->style().outlineColor = eng::Color(1, 1, 1, 0.55f);
  } else {
    text->setColor(doubled ? eng::Color::rgb255(255, 214, 92) : eng::Color{1, 1, 1, 1});
    text->style().outlineColor = eng::Color(0, 0, 0, 0.55f);
  }
}

void itemMake::setID(int id) {
  ID = id;
  if (textID) textID->setText(std::to_string(id));
}

// ---- LockLock

void LockLock::SetOpen(bool b) {
  // With canChange off, the lock keeps its state whatever is asked. For an isJiaJian lock the sign
  // of the damage follows the open state.
  if (!canChange) return;
  isOpen = b;
  if (isJiaJian) isZheng = b;
}

// Flips each flag by itself instead of copying one to the other, so if the two differ beforehand
// they still differ afterwards.
void LockLock::OnChangeState() {
  if (!canChange) return;
  isOpen = !isOpen;
  if (isJiaJian) isZheng = !isZheng;
}

// ---- Bomb

void Bomb::OnBomb() {
  if (haveBomb) return;
  // Set before the message goes out: if a listener's blast hits this brick again, the second call
  // returns at once instead of looping.
  haveBomb = true;
  EnemyData d{3, 0, 0};
  if (auto* a = node()->getComponent<EnemyArray>()) {
    d.row = a->row;
    d.col = a->col;
  }
  gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, d);
}

// ---- KaiheAnim

void KaiheAnim::setWidth(int w) {
  for (eng::Node* leaf : {leftItem, rightItem})
    if (leaf) leaf->setSize({static_cast<float>(w), 61});
}

// Narrows the leaves over one second. The closing OpenState() then sets minSize exactly, whatever
// width the last step gave.
void KaiheAnim::OpenAnim() {
  eng::Tween::integer(99, 1, 1.0f, [this](int x) { setWidth(widthFor(x)); }).bind(node()).onComplete([this] {
    OpenState();
  });
}

void KaiheAnim::CloseAnim() {
  eng::Tween::integer(10, 99, 1.0f, [this](int x) { setWidth(widthFor(x)); }).bind(node()).onComplete([this] {
    CloseState();
  });
}

void KaiheAnim::OpenState() { setWidth(minSize); }
void KaiheAnim::CloseState() { setWidth(maxSize); }

// ---- ZhangAiWu

void ZhangAiWu::SetEffectTwo() {
  effectHitNum = 2;
  showDouble(true);
}

void ZhangAiWu::ResetEffect() {
  effectHitNum = 1;
  showDouble(false);
}

void ZhangAiWu::showDouble(bool on) {
  if (!itemMakeObj) lookUp();
  eng::Text* t = itemMakeObj ? itemMakeObj->text : nullptr;
  if (!t) return;
  itemMakeObj->doubled = on;
  itemMakeObj->showDigits();
  eng::Node* label = t->node();
  // Ends a pop still running from an earlier call, which would otherwise go on changing the scale
  // set here.
  eng::Tween::killAll(label);
  label->setLocalScale(1);
  if (on) {
    label->setLocalScale(1.6f);
    eng::Tween::scale(label, 1.0f, 0.35f).ease(eng::EaseKind::OutBack);
  }
}

void ZhangAiWu::flashShut() {
  if (!itemMakeObj) lookUp();
  eng::Image* img = itemMakeObj ? itemMakeObj->image : nullptr;
  if (!img) return;
  // The running flash is ended before the colour is read. Otherwise quick hits would take a
  // half-faded tint as the base and leave the brick paler each time.
  if (shutFlash_) shutFlash_.kill(true);
  const eng::Color base = img->color();
  // Halfway to white: a channel of 0.2 becomes 0.6. Alpha is unchanged.
  img->setColor({0.5f + base.r * 0.5f, 0.5f + base.g * 0.5f, 0.5f + base.b * 0.5f, base.a});
  shutFlash_ = eng::Tween::color(img, base, 0.2f);
}

void ZhangAiWu::lookUp() {
  itemMakeObj = node()->getComponent<itemMake>();
  myBomb = node()->getComponent<Bomb>();
  curLock = node()->getComponent<LockLock>();
}

void ZhangAiWu::OnStart() {
  lookUp();
  isRecive = false;
  haveBreakColour_ = false;
}

void ZhangAiWu::setNum(int n) {
  if (!itemMakeObj) lookUp();
  if (itemMakeObj) itemMakeObj->setNum(n);
  haveBreakColour_ = false;  // laid out again: a new brick
}

// The new count is num - n * m, where m is the damage factor with its sign. At num = 10 and double
// damage a hit leaves 8, or 12 when GetZheng() is false. A lock that is not open stops the hit
// after the sound and a flash.
void ZhangAiWu::OnHitCount(int n) {
  gp::playHitSound();
  if (!itemMakeObj) lookUp();
  int m = effectHitNum;
  if (curLock) {
    if (!curLock->GetOpen()) {
      flashShut();
      return;
    }
    if (!curLock->GetZheng()) m = -m;
  }
  // In 64 bits and kept within the counts a level may hold: a closed plus/minus brick grows,
  // double damage doubles, and neither may overflow.
  const long long wanted = static_cast<long long>(itemMakeObj ? itemMakeObj->num : 0) - static_cast<long long>(n) * m;
  const int left = static_cast<int>(std::clamp<long long>(wanted, 0, level::kMaxCount));
  // The brick's colour as it was first hit (its count's colour when the level laid it out)
  // is the one its shards fly in: worn down to its last hit, every brick would look alike.
  if (itemMakeObj && itemMakeObj->image && !haveBreakColour_) {
    breakColour_ = itemMakeObj->image->color();
    haveBreakColour_ = true;
  }
  // Compared before setNum() overwrites the old count. Only a real decrease is noted, so hits that
  // make a brick grow do not hold off the floor's turn clock.
  if (itemMakeObj && left < itemMakeObj->num) turns::noteWear();
  if (itemMakeObj) itemMakeObj->setNum(left);
  if (eng::Trace::enabled()) {
    auto* a = node()->getComponent<EnemyArray>();
    const level::Cell at = level::cellOf(a ? a->aimPos : node()->localPosition().xy());
    eng::Trace::write("hit", {{"row", at.row}, {"col", at.col}, {"num", left}});
  }
  // A node without itemMake counts as 0, so an ordinary hit breaks it at once.
  if (left <= 0) {
    // The bomb goes first, as it reads its row and column from the node that cleanItem() destroys.
    if (myBomb) myBomb->OnBomb();
    cleanItem();
    // The score box listens during play; the editor and bare boards have none.
    gp::sendIfHeard(gp::ev::GAME_SCORE_ADD);
  }
}

// A blast is a hit as large as the whole count: 37 drops to 0. The lock still applies, so a brick
// that is not open only flashes, and a reversed one goes from 37 to 74.
void ZhangAiWu::OnBomb() { OnHitCount(itemMakeObj ? itemMakeObj->num : 0); }

std::string ZhangAiWu::breakEffect() const {
  if (!itemMakeObj || itemMakeObj->type != 1) return brickfx::kSquares;
  switch (itemMakeObj->typeID) {
    case 1:
      return brickfx::kTriangles[0];
    case 2:
      return brickfx::kTriangles[3];
    case 3:
      return brickfx::kTriangles[1];
    case 4:
      return brickfx::kTriangles[2];
    case 9:
      return brickfx::kBlast;
    default:
      return brickfx::kSquares;
  }
}

void ZhangAiWu::cleanItem() {
  // A second call before the node is gone must not spawn a second effect.
  if (!isRecive) {
    isRecive = true;
    AddSui(breakEffect());
  }
  node()->destroy();
}

void ZhangAiWu::AddSui(const std::string& name) {
  // The effect hangs on the brick's parent because the brick itself is about to be destroyed;
  // without a parent there is no effect.
  eng::Node* board = node()->parent();
  if (!board) return;
  eng::NodePtr fx = EnemyPool::GetInstance().GetObj(name, brickfx::path(name));
  if (!fx) return;
  fx->setActive(true);
  eng::Node* raw = board->addChild(fx);
  raw->setLocalScale(1);
  raw->setLocalPosition(node()->localPosition());
  // The shards take the brick's colour.
  if (itemMakeObj && itemMakeObj->image && name != brickfx::kBlast) {
    std::vector<eng::Image*> shards;
    raw->getComponentsInChildren<eng::Image>(shards, true);
    // Falls back to the present colour for a brick removed without ever being hit.
    const eng::Color c = haveBreakColour_ ? breakColour_ : itemMakeObj->image->color();
    for (auto* s : shards) s->setColor(c);
  }
  // A weak reference, since the board may be torn down before the timer fires. Two seconds exceed
  // BreakBurst's longest animation of 0.5 s, so the pieces are done when the node returns to the
  // pool.
  eng::NodeRef ref = raw->weak();
  gdk_runTime::setTimeOut(
      [ref] {
        eng::Log::info("回收资源!");
        if (eng::Node* n = eng::lock(ref)) EnemyPool::GetInstance().RecycleObj(n);
      },
      2, raw);
}

void ZhangAiWu::AddOpenClose(const std::string& name, eng::NodeRef& slot) {
  // While the earlier object lives nothing is loaded, so repeated state changes do not stack up
  // copies. As a child of the brick it goes when the brick goes.
  if (eng::lock(slot)) return;
  eng::NodePtr fx = gdk_load::loadPrefab(brickfx::path(name));
  eng::Node* raw = node()->addChild(fx);
  raw->setLocalScale(1);
  raw->setLocalPosition(0, 0);
  slot = raw->weak();
  // Door leaves, bars and padlock go under the count: it stays readable in every state.
  if (itemMakeObj && itemMakeObj->text && itemMakeObj->text->node()->parent() == node())
    itemMakeObj->text->node()->setSiblingIndex(static_cast<int>(node()->children().size()) - 1);
  // The count stays readable above the lock's picture.
  if (itemMakeObj && itemMakeObj->text) itemMakeObj->text->node()->setAsLastSibling();
}

void ZhangAiWu::OpenState() { showDoor(true); }
void ZhangAiWu::CloseState() { showDoor(false); }

void ZhangAiWu::showDoor(bool open) {
  if (!itemMakeObj) lookUp();
  if (!itemMakeObj || itemMakeObj->type != 1) return;
  // Type 5 slides one pair of leaves both ways, 7 swaps the brick's own picture, and 10 has a
  // separate object for each state. Other ids show no change.
  switch (itemMakeObj->typeID) {
    case 5:
      AddOpenClose(brickfx::kSlidingDoor, openObject);
      if (auto* n = eng::lock(openObject))
        if (auto* k = n->getComponent<KaiheAnim>()) open ? k->OpenAnim() : k->CloseAnim();
      break;
    case 7:
      open ? itemMakeObj->OpenState() : itemMakeObj->CloseState();
      break;
    case 10:
      if (open) {
        AddOpenClose(brickfx::kDoorOpen, openObject);
      } else {
        AddOpenClose(brickfx::kDoorShut, closeObject);
      }
      break;
    default:
      break;
  }
}

void ZhangAiWu::onCollisionEnter(const eng::Collision& c) {
  if (eng::Node* other = c.otherNode(); other && other->tag() == "Ball") OnHitCount(1);
}

// When either collider is a trigger the contact arrives here rather than as a collision, and it
// counts the same single hit.
void ZhangAiWu::onTriggerEnter(eng::Collider* other) {
  if (other && other->node() && other->node()->tag() == "Ball") OnHitCount(1);
}

// ---- BreakBurst

void BreakBurst::onEnable() {
  // Flash pieces swell from 0.3 to 1.3 while fading out. Scale and alpha are reset first because a
  // pooled effect still has the end values of its last run.
  if (flash) {
    for (const auto& child : node()->children()) {
      eng::Node* s = child.get();
      eng::Tween::killAll(s);
      s->setLocalScale(0.3f);
      eng::Tween::scale(s, 1.3f, 0.35f).ease(eng::EaseKind::OutCubic);
      if (auto* img = s->getComponent<eng::Image>()) {
        img->setAlpha(1);
        eng::Tween::fade(img, 0.0f, 0.45f);
      }
    }
    return;
  }
  for (const auto& child : node()->children()) {
    eng::Node* s = child.get();
    eng::Tween::killAll(s);
    // Brings every piece back to the centre, full size and unrotated, since the last run left it
    // scattered and shrunk to nothing.
    s->setLocalPosition(0, 0);
    s->setLocalScale(1);
    s->setLocalRotation(0);
    float a = eng::Rng::uniform(0, 6.2831853f), d = eng::Rng::uniform(40, 110);
    // The end point lies on a random ray, 20 units lower to suggest falling: angle 0 and distance
    // 100 end at (100, -20).
    eng::Tween::moveXY(s, {std::cos(a) * d, std::sin(a) * d - 20}, 0.45f).ease(eng::EaseKind::OutCubic);
    eng::Tween::rotate(s, eng::Rng::uniform(-360, 360), 0.45f);
    // Ends 0.05 s after the movement, so a piece reaches its end point before it vanishes.
    eng::Tween::scale(s, 0.0f, 0.5f).ease(eng::EaseKind::InQuad);
  }
}
