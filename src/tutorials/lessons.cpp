#include "tutorials/lessons.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/process_state.h"
#include "gameplay/level_data.h"

namespace lessons {
namespace {

bool gEnabled = true;

const bool kProcessState = eng::ProcessState::add(
    {"play tutorial switch", eng::ResetStage::Game, eng::Lifetime::Process, [] { gEnabled = true; }});

struct StepRow {
  Step step;
  int id;
  std::string text;
};

const std::vector<StepRow>& steps() {
  static const std::vector<StepRow> rows = {
      {Step::Aim, 11, "按住棋盘拖动来瞄准，虚线是球飞出的方向"},
      {Step::Fire, 12, "松开手指，一整串球就射出去了"},
      {Step::Recall, 13, "点这个按钮，飞着的球马上全部回来"},
      {Step::SpeedUp, 14, "八成的球回来后，游戏自动加速"},
  };
  return rows;
}

const StepRow& row(Step s) {
  const auto& rows = steps();
  return *std::find_if(rows.begin(), rows.end(), [s](const StepRow& r) { return r.step == s; });
}

std::string brick(int typeID) { return "UI/Brick/tq_brick_" + std::to_string(typeID); }
std::string item(int typeID) { return "UI/Item/item_" + std::to_string(typeID); }

}  // namespace

int stepId(Step s) { return row(s).id; }
const std::string& stepText(Step s) { return row(s).text; }

const std::vector<Card>& cards() {
  // Each card opens the first level that has its kind; the tools come on early levels that
  // bring no new cell. The tool icons are the ones on the tool buttons.
  static const std::vector<Card> all = {
      {2, "UI/Game/dj_1", "增加", "点一下，这一关多 10 个球", 4},
      {3, brick(1), "三角砖", "斜边会把球弹向另一个方向", 0, 1, 1},
      {4, "UI/Game/dj_2", "闪", "所有砖块的数字一下子少三分之一", 3},
      {5, "UI/Game/dj_5", "消除", "最下面一排砖块全部打碎", 5},
      {6, brick(6), "固定砖", "它不随棋盘下沉，打碎它才会消失", 0, 1, 6},
      {7, brick(9), "炸弹砖", "打碎时把周围一圈砖块全部炸掉", 0, 1, 9},
      {8, brick(5), "开关砖", "每回合开合一次，关着的时候打不动", 0, 1, 5},
      {9, brick(10), "门砖", "门每回合开关一次，开着才能打", 0, 1, 10},
      {10, brick(7), "加减砖", "打开时击中减一，合上时击中反而加一", 0, 1, 7},
      {11, level::colouredSprite(5), "彩色砖", "和普通砖块一样，数字打到 0 就碎", 0, 3, 5},
      {12, item(4), "铁块", "打不坏也不下沉，球会从它身上弹开", 0, 2, 4},
      {13, item(0), "加球", "球穿过它，下一回合多一个球", 0, 2, 0},
      {14, item(2), "竖激光", "每有球穿过，这一列的砖块都被击中一次", 0, 2, 2},
      {15, item(3), "横激光", "每有球穿过，这一行的砖块都被击中一次", 0, 2, 3},
      {16, item(5), "十字激光", "每有球穿过，这一行和这一列都被击中", 0, 2, 5},
      {17, item(1), "发射器", "穿过它的球被随机抛向上方", 0, 2, 1},
      {18, "UI/Game/dj_3", "x2", "这一回合每次击中都算两次", 6},
      {19, "UI/Game/dj_4", "铁砖", "在底部摆 5 块铁砖，把落下的球弹回去", 7},
  };
  return all;
}

const Card* cardFor(int level) {
  for (const auto& c : cards())
    if (c.level == level) return &c;
  return nullptr;
}

int cardId(int level) { return 100 + level; }

bool seen(int id) {
  if (!gEnabled) return true;
  const std::vector<int> done = GameGuideData::guideEndList();
  return std::find(done.begin(), done.end(), id) != done.end();
}

void markSeen(int id) {
  if (!gEnabled) return;
  std::vector<int> done = GameGuideData::guideEndList();
  if (std::find(done.begin(), done.end(), id) != done.end()) return;
  done.push_back(id);
  GameGuideData::setGuideEndList(done);
}

void skipAll() {
  if (!gEnabled) return;
  std::vector<int> done = GameGuideData::guideEndList();
  auto add = [&done](int id) {
    if (std::find(done.begin(), done.end(), id) == done.end()) done.push_back(id);
  };
  for (const auto& s : steps()) add(s.id);
  for (const auto& c : cards()) add(cardId(c.level));
  GameGuideData::setGuideEndList(done);
}

bool enabled() { return gEnabled; }
void setEnabled(bool on) { gEnabled = on; }

const Labels& labels() {
  static const Labels l{"跳过教程", "知道了", "第一关"};
  return l;
}

}  // namespace lessons
