#include "gameplay/tools.h"

#include <cmath>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/gdk_load.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/bricks.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_sound.h"
#include "gameplay/level_data.h"

// ---- the bricks' side of the weakening tool

void ZhangAiWu::OnHitTweenty() {
  if (!itemMakeObj) lookUp();
  // A brick of count 10 takes 10 / 3 + 1 = 4 hits; without item data the count is taken as 0,
  // which still gives one hit.
  OnHitCount(tools::weakenHits(itemMakeObj ? itemMakeObj->num : 0));
  if (node()->destroyed()) return;  // cleared: the effect would go with it
  // dizhenGO is a weak reference, so an effect that is gone locks to null and a new one is made
  // below. The new one needs no Play() call, since its start() does that.
  if (eng::Node* fx = eng::lock(dizhenGO)) {
    if (auto* q = fx->getComponent<QuakeBurst>()) q->Play();
    return;
  }
  eng::NodePtr made = gdk_load::loadPrefab(QuakeBurst::kPath);
  eng::Node* raw = node()->addChild(made);
  raw->setLocalScale(1);
  raw->setLocalPosition(0, 0);
  dizhenGO = raw->weak();
}

// ---- the board's tools

namespace {
/// The shown bricks of one grid row, skipping those already cleared in this frame.
std::vector<ZhangAiWu*> bricksOfRow(const EnemyBox& board, int r) {
  std::vector<ZhangAiWu*> out;
  for (int c = 0; c < level::kColumns; ++c)
    if (eng::Node* n = board.cell(r, c); n && EnemyBox::isBrick(n))
      if (auto* z = n->getComponent<ZhangAiWu>()) out.push_back(z);
  return out;
}
bool rowHoldsCell(const EnemyBox& board, int r) {
  for (int c = 0; c < level::kColumns; ++c)
    if (board.cell(r, c)) return true;
  return false;
}
/// A brick that a tool can reach: shown, and not cleared in this frame.
bool inPlay(const ZhangAiWu* z) { return z->node()->activeInHierarchy() && !z->node()->destroyed(); }
/// Rows below endL (never the waiting rows, never the hidden rows 21 to 24).
int shownRows(const EnemyBox& board) { return std::min(board.endL, 21); }
}  // namespace

void EnemyBox::onElimateTweenty() {
  gp::playSound(AudioID::dizhen);
  for (int r = 0; r < shownRows(*this); ++r)
    for (ZhangAiWu* z : bricksOfRow(*this, r))
      if (!z->node()->destroyed()) z->OnHitTweenty();
  OnSkillEnd();
}

int EnemyBox::lowestBrickRow() const {
  for (int r = 0; r < shownRows(*this); ++r)
    for (ZhangAiWu* z : bricksOfRow(*this, r))
      if (inPlay(z)) return r;
  return -1;
}

bool EnemyBox::hasShownBrick() const { return lowestBrickRow() >= 0; }

void EnemyBox::onElimateBottom() {
  // The lowest row with a brick: a row of items only (which the tool cannot clear) is passed
  // over, so the tool never clears nothing while bricks stand above.
  if (const int r = lowestBrickRow(); r >= 0)
    for (ZhangAiWu* z : bricksOfRow(*this, r))
      if (!z->node()->destroyed()) z->OnBomb();
  gp::send(gp::ev::HIDE_PLAY_DANGER);
  OnSkillEnd();
}

void EnemyBox::onElimateBottomWith3() {
  // The lowest occupied row and the three above it; empty rows below it are passed over.
  int since = 0;
  bool found = false;
  // since grows only once a row has been found: with the first occupied row at 2, rows 2, 3, 4 and
  // 5 are bombed and the loop ends at since = 4. Empty rows after the first one count too.
  for (int r = 0; r < shownRows(*this) && since <= 3; ++r) {
    if (!found && rowHoldsCell(*this, r)) found = true;
    eng::Log::info("Num:" + std::to_string(since));
    if (!found) continue;
    for (ZhangAiWu* z : bricksOfRow(*this, r))
      if (!z->node()->destroyed()) z->OnBomb();
    ++since;
  }
  gp::send(gp::ev::HIDE_PLAY_DANGER);
  OnSkillEnd();
}

void EnemyBox::onEffectTwo() {
  // Runs to maxLine instead of shownRows(), so the reach is not cut at endL or row 21.
  for (int r = 0; r < maxLine; ++r)
    for (int c = 0; c < level::kColumns; ++c)
      if (eng::Node* n = cell(r, c); n && isBrick(n))
        if (auto* z = n->getComponent<ZhangAiWu>()) z->SetEffectTwo();
}

std::string tools::refusal(int tool) {
  if (tool == 7) return {};
  if (tool == 4) {
    const auto& b = gp::module<BallBoxModule>();
    if (b.curBallNums + b.curAddBallNums >= BallBox::kMaxBalls) return "tool.launcherFull";
    return {};
  }
  if (tool < 3 || tool > 7) return "tool.unknown";
  const eng::Node* n = eng::lock(gp::module<EnemyBoxModule>().board);
  const auto* board = n ? n->getComponent<EnemyBox>() : nullptr;
  if (!board || !board->hasShownBrick()) return "tool.nothingToDo";
  return {};
}

// ---- QuakeBurst

void QuakeBurst::Play() {
  for (const auto& child : node()->children()) {
    eng::Node* s = child.get();
    // Play() may come while an earlier run is still going; its tweens are stopped so that they
    // don't fight the values set below.
    eng::Tween::killAll(s);
    auto* img = s->getComponent<eng::Image>();
    if (s->name() == "Ring") {
      s->setLocalScale(0.4f);
      eng::Tween::scale(s, 1.2f, 0.45f).ease(eng::EaseKind::OutCubic);
      if (img) {
        img->setAlpha(1);
        eng::Tween::fade(img, 0.0f, 0.5f);
      }
      continue;
    }
    s->setLocalPosition(0, 0);
    s->setLocalScale(1);
    // The angle covers a full turn in radians, and the spark comes to rest 26 to 46 units from the
    // centre.
    const float a = eng::Rng::uniform(0, 6.2831853f), d = eng::Rng::uniform(26, 46);
    eng::Tween::moveXY(s, {std::cos(a) * d, std::sin(a) * d}, 0.4f).ease(eng::EaseKind::OutCubic);
    if (img) {
      img->setAlpha(1);
      eng::Tween::fade(img, 0.0f, 0.45f);
    }
  }
}

// ---- BottomIronBox

void BottomIronBox::OnLoad() {
  events_.on(gp::ev::DOWNMENUE_ADDIRON5, [this] { onAddIron(); });
  events_.on(gp::ev::GAME_SHOOP_START, [this] { setCanShoting(); });
}

void BottomIronBox::UnLoad() { events_.clear(); }

void BottomIronBox::onAddIron() {
  const float muzzleX = gp::module<BallFindWayModule>().getShootPos().x;
  // The blocks stand on the half away from the muzzle.
  const float side = muzzleX < 0 ? 1.0f : -1.0f;
  for (int k = 0; k < kBlocks; ++k) {
    eng::NodePtr made = gdk_load::loadPrefab(level::templatePath(2, level::kIronItem));
    eng::Node* raw = node()->addChild(made);
    raw->setLocalScale(1);
    // With the muzzle at x = -50 the blocks stand at 329, 268, 207, 146 and 85; with it at 0 or
    // further right, at the same distances on the negative side.
    raw->setLocalPosition(side * (kOuterX - kStep * static_cast<float>(k)), kY);
  }
}

// Removes every child, so anything else parented to this node would go with the blocks.
void BottomIronBox::setCanShoting() { node()->destroyChildren(); }
