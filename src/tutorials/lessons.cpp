/*
 * Keeps track of which tutorial steps and cards have been seen, from two fixed tables and one
 * stored list of finished ids. The step rows and the cards supply the ids and text ids; the list
 * itself is held by GameGuideData and read afresh on each query. Recording reads, extends and
 * writes back the list inside one storage transaction. A process-wide switch stands before reading
 * and recording: while it is off, every id counts as seen and the list is left alone.
 */
#include "tutorials/lessons.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/process_state.h"
#include "framework/gdk_local_storage.h"
#include "gameplay/level_data.h"

namespace lessons {
namespace {

bool gEnabled = true;

// Initialised for the registration: it hands the engine's process state a callback that turns the
// switch back on.
const bool kProcessState = eng::ProcessState::add(
    {"play tutorial switch", eng::ResetStage::Game, eng::Lifetime::Process, [] { gEnabled = true; }});

struct StepRow {
  Step step;
  int id;
  std::string text;  // its text id
};

const std::vector<StepRow>& steps() {
  static const std::vector<StepRow> rows = {
      {Step::Aim, 11, "tutorial.step.aim"},
      {Step::Fire, 12, "tutorial.step.fire"},
      {Step::Recall, 13, "tutorial.step.recall"},
      {Step::SpeedUp, 14, "tutorial.step.speedUp"},
  };
  return rows;
}

// The search result is dereferenced without an end check, so each Step enumerator must have a row
// in steps().
const StepRow& row(Step s) {
  const auto& rows = steps();
  return *std::find_if(rows.begin(), rows.end(), [s](const StepRow& r) { return r.step == s; });
}

std::string brick(int typeID) { return "UI/Brick/tq_brick_" + std::to_string(typeID); }
std::string item(int typeID) { return "UI/Item/item_" + std::to_string(typeID); }

}  // namespace

int stepId(Step s) { return row(s).id; }
i18n::Words stepWords(Step s) { return i18n::tr(row(s).text); }

// The fields are level, picture, key, tool, type, typeID. A tool's row stops after its tool id, so
// type and typeID stay 0; a cell's row puts 0 in the tool place.
const std::vector<Card>& cards() {
  // Each card opens the first level that has its kind; the tools come on early levels that
  // bring no new cell. The tool icons are the ones on the tool buttons.
  static const std::vector<Card> all = {
      {2, "UI/Game/dj_1", "addBalls", 4},    {3, brick(1), "triangle", 0, 1, 1},
      {4, "UI/Game/dj_2", "weaken", 3},      {5, "UI/Game/dj_5", "bottomRow", 5},
      {6, brick(6), "fixed", 0, 1, 6},       {7, brick(9), "bomb", 0, 1, 9},
      {8, brick(5), "openClose", 0, 1, 5},   {9, brick(10), "door", 0, 1, 10},
      {10, brick(7), "plusMinus", 0, 1, 7},  {11, level::colouredSprite(5), "coloured", 0, 3, 5},
      {12, item(4), "iron", 0, 2, 4},        {13, item(0), "extraBall", 0, 2, 0},
      {14, item(2), "columnLaser", 0, 2, 2}, {15, item(3), "rowLaser", 0, 2, 3},
      {16, item(5), "crossLaser", 0, 2, 5},  {17, item(1), "launcher", 0, 2, 1},
      {18, "UI/Game/dj_3", "double", 6},     {19, "UI/Game/dj_4", "ironTool", 7},
  };
  return all;
}

// The pointer leads into the static table, so it stays valid after the call. Level 1 and levels
// above 19 give null.
const Card* cardFor(int level) {
  for (const auto& c : cards())
    if (c.level == level) return &c;
  return nullptr;
}

// The offset keeps cards (102 to 119) clear of the step ids 11 to 14, which share the same list.
int cardId(int level) { return 100 + level; }

bool seen(int id) {
  if (!gEnabled) return true;
  const std::vector<int> done = GameGuideData::guideEndList();
  return std::find(done.begin(), done.end(), id) != done.end();
}

void markSeen(int id) {
  if (!gEnabled) return;
  gdk_localStorage::transaction([&] {
    std::vector<int> done = GameGuideData::guideEndList();
    // Leaves only the lambda; an id already in the list causes no write.
    if (std::find(done.begin(), done.end(), id) != done.end()) return;
    done.push_back(id);
    GameGuideData::setGuideEndList(done);
  });
}

void skipAll() {
  if (!gEnabled) return;
  gdk_localStorage::transaction([] {
    std::vector<int> done = GameGuideData::guideEndList();
    auto add = [&done](int id) {
      if (std::find(done.begin(), done.end(), id) == done.end()) done.push_back(id);
    };
    // Ids already present keep their place, and the list is written once, after all are added.
    for (const auto& s : steps()) add(s.id);
    for (const auto& c : cards()) add(cardId(c.level));
    GameGuideData::setGuideEndList(done);
  });
}

bool enabled() { return gEnabled; }
void setEnabled(bool on) { gEnabled = on; }

// With the present tables this gives 3 + 4 + 18 × 2 = 43 ids.
std::vector<std::string> textIds() {
  std::vector<std::string> ids = {"tutorial.skip", "tutorial.ok", "tutorial.firstLevel"};
  for (const auto& s : steps()) ids.push_back(s.text);
  for (const auto& c : cards()) {
    ids.push_back(c.title().id);
    ids.push_back(c.text().id);
  }
  return ids;
}

}  // namespace lessons
