/*
 * Runs the brick grid, where row 0 is the bottom and each cell weakly refers to a pooled node.
 * Showing a level lays its cells out hidden, reveals the rows below endL and then sends the
 * turn-start event that this class itself listens to. That handler drives each later turn: it
 * drops used cells from the grid, sinks the rest, reports danger or loss, and otherwise schedules
 * a delayed win check. Area effects arrive as events between turns and match cells by the labels
 * in EnemyArray, not by grid index, because sinking changes the index but leaves the labels alone.
 */
#include "gameplay/enemy_box.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/enemy_pool.h"
#include "gameplay/endless.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_sound.h"
#include "gameplay/items.h"

// ---- EnemyBoxModule

std::optional<LevelData> EnemyBoxModule::loadGameConfigJson(int lvl) {
  try {
    curGameCfg = level::load(lvl);
  } catch (const std::exception& e) {
    // A failed load also drops the previous level's record, so the star queries below answer 0
    // instead of using stale thresholds.
    eng::Log::error(std::string("level ") + std::to_string(lvl) + " not loaded: " + e.what());
    curGameCfg.reset();
  }
  return curGameCfg;
}

int EnemyBoxModule::getStarLevel(int starIndex) const {
  if (!curGameCfg || starIndex < 1 || starIndex > static_cast<int>(curGameCfg->Star.size())) return 0;
  return curGameCfg->Star[starIndex - 1];
}

int EnemyBoxModule::getStar(int score) const {
  if (!curGameCfg) return 0;
  // Tests the highest threshold first, so it relies on Star ascending: with {100, 200, 300} a
  // score of 250 fails k = 3, passes k = 2 and earns 2. Entries past the third are not looked at.
  for (int k = 3; k >= 1; --k)
    if (k <= static_cast<int>(curGameCfg->Star.size()) && score >= curGameCfg->Star[k - 1]) return k;
  return 0;
}

// ---- EnemyBox

bool EnemyBox::isBrick(const eng::Node* n) {
  // The kind is read from the node name, which placeCell sets to the template path, so renaming a
  // cell's node changes how the board treats it.
  const std::string& s = n->name();
  return s.find("type_1") != std::string::npos || s.find("type_3") != std::string::npos;
}

bool EnemyBox::isFixed(const eng::Node* n) {
  const std::string& s = n->name();
  // A type_1_6 cell is both a brick and fixed, while type_2_4 is fixed only; isStuck depends on
  // that difference.
  return s.find("type_1_6") != std::string::npos || s.find("type_2_4") != std::string::npos;
}

void EnemyBox::OnLoad() {
  gp::module<EnemyBoxModule>().board = node()->weak();
  events_.on(gp::ev::GAME_SHOOP_START, [this] { setCanShoting(); });
  events_.on<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, [this](EnemyData d) { onElimate(d); });
  events_.on(gp::ev::DOWNMENUE_LIMATE20, [this] { onElimateTweenty(); });
  events_.on(gp::ev::DOWNMENUE_LIMATELINE, [this] { onElimateBottom(); });
  events_.on(gp::ev::FUHUO_BOMB3, [this] { onElimateBottomWith3(); });
  events_.on(gp::ev::DOWNMENUE_ELIMATEEFF2, [this] { onEffectTwo(); });
}

void EnemyBox::UnLoad() {
  events_.clear();
  auto& m = gp::module<EnemyBoxModule>();
  // Another board may have registered itself since, so the reference is cleared only while it
  // still points to this node.
  if (eng::lock(m.board) == node()) m.board = {};
}

eng::Node* EnemyBox::cell(int row, int col) const {
  if (row < 0 || row >= maxLine || col < 0 || col >= level::kColumns) return nullptr;
  return eng::lock(enemys[row][col]);
}

// Row -1 counts as empty, which lets a cell in row 0 sink below the board and reach the danger and
// loss heights.
bool EnemyBox::isEmpty(int row, int col) const { return row < 0 || cell(row, col) == nullptr; }

void EnemyBox::onShowEvent(int lvl) {
  isGameEnd = false;
  curLevel = lvl;
  curShotTimes = 0;
  endL = 11;
  rowFeed = nullptr;
  // rowFeed must be settled before initData, which picks between the generator and the level file
  // by testing it.
  if (endless::active()) {
    rowFeed = [g = endless::Generator(endless::current().seed)](int turn) {
      return g.row(turn, turn == 1 ? endless::kStartFileRow : endless::kArrivalFileRow);
    };
  }
  initData(lvl);
  node()->setActive(true);
  // Sent only after the cells are laid out. The handler raises curShotTimes from 0 to 1, so this
  // first turn neither reveals nor sinks anything.
  gp::send(gp::ev::GAME_SHOOP_START);
  eng::Log::info("onShowEvent:" + std::to_string(lvl));
}

void EnemyBox::onHideEvent() { node()->setActive(false); }

void EnemyBox::initData(int lvl) {
  RemoveAllChild();
  std::optional<LevelData> data;
  if (rowFeed) {
    // No stars in endless play: thresholds no score reaches.
    data = LevelData{"endless", {INT_MAX - 2, INT_MAX - 1, INT_MAX}, rowFeed(1)};
    gp::module<EnemyBoxModule>().curGameCfg = data;
  } else {
    data = gp::module<EnemyBoxModule>().loadGameConfigJson(lvl);
  }
  _GameConfigData = data;  // none: this board can never be won
  if (data) {
    for (auto& row : enemys) row.fill({});
    hasGrid = true;
    for (const DataItem& item : data->Stage) placeCell(item, level::row(item.ID), level::labelRow(item.ID));
  }
  showEnemy();
}

eng::Node* EnemyBox::placeCell(const DataItem& item, int r, int labelRow) {
  const std::string path = level::templatePath(item.type, item.typeID);
  eng::NodePtr n;
  // A template the pool cannot supply costs the level that one cell; the rest of the layout goes
  // on.
  try {
    n = EnemyPool::GetInstance().GetObj(path, path);
  } catch (const eng::Error& e) {
    eng::Log::warning(std::string("cell ") + std::to_string(item.ID) + " skipped: " + e.what());
  }
  if (!n) return nullptr;
  n->setName(path);
  eng::Node* raw = node()->addChild(n);
  const int c = level::column(item.ID);
  const eng::Vec2 pos = level::position(r, c);
  raw->setLocalScale(1);
  raw->setLocalPosition(pos.x, pos.y);
  if (item.type == 1 || item.type == 3) {
    if (auto* im = raw->getComponent<itemMake>()) im->initData(item.type, item.typeID);
    if (auto* z = raw->getComponent<ZhangAiWu>()) {
      z->setNum(item.num);
      z->OnReciev();
    } else if (auto* im = raw->getComponent<itemMake>()) {
      im->setNum(item.num);
    }
    if (item.type == 3)
      if (auto* im = raw->getComponent<itemMake>()) im->ResetImage();
  } else if (item.type == 2) {
    if (auto* t = raw->getComponent<TiggerBox>()) t->isTrigger = false;
    items::restart(*raw);  // the launcher and the lasers
    follow(*raw);
  }
  // A node reused from the pool may already carry an EnemyArray, so one is added only if missing
  // and its fields are overwritten either way.
  auto* arr = raw->getComponent<EnemyArray>();
  if (!arr) arr = raw->addComponent<EnemyArray>();
  arr->col = c;
  arr->row = labelRow;
  // aimPos is the resting place that downOneLine steps from, so it has to match the local position
  // set above.
  arr->aimPos = pos;
  enemys[r][c] = raw->weak();
  // Cells start hidden; showEnemy decides which rows appear.
  raw->setActive(false);
  if (item.type == 1 && level::hasLock(item.typeID)) {
    if (auto* lock = raw->getComponent<LockLock>()) {
      lock->SetCanChange(true);
      if (item.typeID == level::kPlusMinusBrick) lock->SetJiaJian(true);
      // The reveal toggles every lock once.
      lock->SetOpen(!item.bOpen);
    }
  }
  return raw;
}

void EnemyBox::arriveRow() {
  // Row labels keep counting upward past the start board's (row 10 is label 4), so the row and
  // column tools and the bomb never mistake two rows for one.
  const int r = 11, label = curShotTimes + 3;
  for (const DataItem& item : rowFeed(curShotTimes)) {
    const int c = level::column(item.ID);
    // A column stacked up to row 11 is about to be lost; its new cell waits no place.
    if (cell(r, c)) continue;
    placeCell(item, r, label);
  }
}

void EnemyBox::showEnemy() {
  if (!hasGrid) return;
  for (int r = 0; r <= 20; ++r) {
    for (int c = 0; c < level::kColumns; ++c) {
      eng::Node* n = cell(r, c);
      if (!n) continue;
      const bool brick = isBrick(n);
      auto* z = brick ? n->getComponent<ZhangAiWu>() : nullptr;
      // Rows still waiting are hidden and skipped before the checks below, so their locks do not
      // toggle until they are revealed.
      if (r >= endL) {
        n->setActive(false);
        if (z) z->ResetEffect();
        continue;
      }
      n->setActive(true);
      if (z) z->ResetEffect();
      // Cleared bricks and used items give up their grid place here, not when they are hit, so the
      // sinking that follows finds the place free.
      if (z && z->GetRecive()) {
        n->setActive(false);
        enemys[r][c] = {};
      } else if (auto* t = n->getComponent<TiggerBox>(); t && t->isTrigger) {
        enemys[r][c] = {};
        n->setActive(false);
      } else if (auto* lock = n->getComponent<LockLock>()) {
        lock->OnChangeState();
        if (z) lock->GetOpen() ? z->OpenState() : z->CloseState();
      }
    }
  }
}

void EnemyBox::follow(eng::Node& cell) {
  const eng::NodeRef ref = cell.weak();
  // The pool can hand the same node out again. Dropping its old entry keeps it from being told of
  // a turn start twice, and dead references are swept out in the same pass.
  std::erase_if(items_, [&](const eng::NodeRef& r) { return !eng::lock(r) || eng::lock(r) == &cell; });
  items_.push_back(ref);
}

void EnemyBox::setCanShoting() {
  ++curShotTimes;
  if (curShotTimes > 1) {
    // With endL at 12, row 11 is revealed and then sinks into row 10. An arriving endless row must
    // therefore be placed before showEnemy, and showEnemy must run before downOneLine.
    endL = 12;
    if (rowFeed && hasGrid) arriveRow();
    showEnemy();
    downOneLine();
  }
  // Only now, with the flags read: the launchers and lasers used in the last flight leave.
  const std::vector<eng::NodeRef> laidOut = items_;
  // This runs on the first turn too: items used just before a level was left are skipped by
  // RemoveAllChild but remain in items_, and they leave now. The loop walks a copy, so a change to
  // items_ on the way cannot invalidate it.
  for (const eng::NodeRef& r : laidOut)
    if (eng::Node* n = eng::lock(r)) items::turnStart(*n);
}

void EnemyBox::downOneLine() {
  bool danger = false, loss = false;
  // Rows go bottom up so that each one vacates its place before the row above tests it; top down,
  // a full column would hardly move.
  for (int r = 0; r <= 20; ++r) {
    for (int c = 0; c < level::kColumns; ++c) {
      eng::Node* n = cell(r, c);
      if (!n) continue;
      if (r < endL && isFixed(n)) {
        // A fixed cell that came down from the waiting rows stops in the top row for good,
        // above the board and under the HUD: it is not drawn there.
        if (r == endL - 1) n->setActive(false);
        continue;
      }
      if (isEmpty(r - 1, c)) {
        auto* arr = n->getComponent<EnemyArray>();
        if (!arr) arr = n->addComponent<EnemyArray>();
        const float y = arr->aimPos.y - level::kBoard.step.y;  // one row down
        n->setLocalPosition(n->localPosition().x, y);
        arr->aimPos = {n->localPosition().x, y};
        if (y <= kDangerY) danger = true;
        if (y <= kLossY) loss = true;
        // A cell in row 0 keeps its grid place while its node goes on sinking: the first step
        // reaches kDangerY and the next kLossY. Meanwhile it blocks the cell in row 1.
        if (r > 0) {
          enemys[r - 1][c] = enemys[r][c];
          enemys[r][c] = {};
        }
      } else if (r == endL - 1) {
        n->setActive(false);
      }
    }
  }
  // Loss returns before OnSkillEnd, so a turn that loses schedules no win check.
  if (loss) {
    gp::playSound(AudioID::fuhuo);
    gp::send(gp::ev::GAME_OVER_DAOJU);
    return;
  }
  if (danger) {
    gp::playSound(AudioID::danger);
    gp::send(gp::ev::SHOW_PLAY_DANGER);
  } else {
    gp::send(gp::ev::HIDE_PLAY_DANGER);
  }
  OnSkillEnd();
}

bool EnemyBox::checkOver() const {
  // Depth-first over the board's subtree; a shown brick anywhere means not over.
  std::vector<const eng::Node*> stack{node()};
  while (!stack.empty()) {
    const eng::Node* n = stack.back();
    stack.pop_back();
    // A hidden node is skipped with its whole subtree, so bricks hidden in row 11 do not count
    // here; checkMore accounts for those.
    if (!n->activeSelf() || n->destroyed()) continue;
    if (isBrick(n)) return false;
    for (const auto& ch : n->children()) stack.push_back(ch.get());
  }
  return true;
}

bool EnemyBox::isStuck(int row, int col) const {
  // Bottom up: a cell is stuck on a permanent cell, or on a stuck one right below it.
  bool stuck = false;
  for (int r = 0; r <= row; ++r) {
    const eng::Node* n = cell(r, col);
    if (!n) {
      stuck = false;
      continue;
    }
    // A type_1_6 brick in a lower row does not count as permanent, while type_2_4 does in any row.
    // With type_2_4 in row 5 and row 8 empty, rows 6 and 7 are stuck but row 9 is not, since the
    // gap resets the flag.
    const bool permanent = isFixed(n) && (r >= 11 || n->name().find("type_2_4") != std::string::npos);
    stuck = stuck || permanent;
  }
  return stuck;
}

bool EnemyBox::checkMore() const {
  // Everything from row 11 up still waits: after a sinking the cells that came down from row 12
  // sit in row 11 hidden until the next reveal, and a brick there must keep the level going.
  // A cell that can never come down (isStuck) keeps nothing going.
  for (int r = std::min(endL, 11); r <= 20; ++r)
    for (int c = 0; c < level::kColumns; ++c)
      if (cell(r, c) && !isStuck(r, c)) return true;
  return false;
}

void EnemyBox::OnSkillEnd() {
  eng::Tween::delayedCall(0.5f, [this] {
    // The conditions are read when the delay ends, not when it is scheduled. Several calls can be
    // pending at once, and isGameEnd lets only one of them send GAME_WIN.
    if (_GameConfigData && !rowFeed && checkOver() && !checkMore() && !isGameEnd) {
      isGameEnd = true;
      gp::send(gp::ev::GAME_WIN);
    }
  }).bind(node());
}

void EnemyBox::RemoveAllChild() {
  if (!hasGrid) return;
  for (auto& row : enemys) {
    for (auto& ref : row) {
      if (eng::Node* n = eng::lock(ref)) {
        auto* t = n->getComponent<TiggerBox>();
        auto* z = n->getComponent<ZhangAiWu>();
        // Used items leave by their own route: lasers recycle themselves at the turn start, and a
        // CopyBall destroys its node after a delay. Recycling them here as well would put a node
        // in the pool that is still due to leave.
        if (!(t && t->isTrigger) && !(z && z->GetRecive())) EnemyPool::GetInstance().RecycleObj(n);
      }
      ref = {};
    }
  }
}

void EnemyBox::onElimate(const EnemyData& d) {
  // Bricks cleared earlier in this frame are still in their cells and take the hit again.
  auto brickAt = [this](int r, int c) -> ZhangAiWu* {
    auto p = enemys[r][c].lock();
    if (!p || !isBrick(p.get())) return nullptr;
    return p->getComponent<ZhangAiWu>();
  };
  auto labels = [this](int r, int c) -> EnemyArray* {
    auto p = enemys[r][c].lock();
    return p ? p->getComponent<EnemyArray>() : nullptr;
  };
  const int shown = std::min(endL, 21);
  switch (d.type) {
    case 0:
    case 2:
      for (int r = 0; r < shown; ++r)
        for (int c = 0; c < level::kColumns; ++c)
          if (auto* z = brickAt(r, c)) {
            auto* a = labels(r, c);
            // The two tests are joined by "or", so for type 2 a brick that matches both column and
            // row takes one hit, not two.
            if (a && (a->col == d.col || (d.type == 2 && a->row == d.row))) z->OnHitOnce();
          }
      gp::playSheXianSound();
      break;
    case 1:
      for (int r = 0; r < shown; ++r) {
        bool found = false;
        for (int c = 0; c < level::kColumns; ++c)
          if (auto* a = labels(r, c); a && a->row == d.row) found = true;
        if (!found) continue;
        for (int c = 0; c < level::kColumns; ++c)
          if (auto* z = brickAt(r, c); z && labels(r, c)->row == d.row) z->OnHitOnce();
        break;
      }
      gp::playSheXianSound();
      break;
    case 3:
      for (int r = 0; r < shown; ++r)
        for (int c = 0; c < level::kColumns; ++c)
          if (auto* z = brickAt(r, c)) {
            auto* a = labels(r, c);
            if (!a || (a->row == d.row && a->col == d.col)) continue;
            // For a bomb labelled row 6, column 4, this reaches labels 5 to 7 and columns 3 to 5,
            // without the bomb's own cell.
            if (std::abs(a->row - d.row) <= 1 && std::abs(a->col - d.col) <= 1) z->OnBomb();
          }
      gp::playSound(AudioID::bomb);
      break;
    default:
      break;
  }
}
