#include "gameplay/endless.h"

#include <algorithm>
#include <array>

#include "engine/process_state.h"
#include "engine/random.h"

namespace endless {
namespace {

Run g_run;

// splitmix64: a small, well-mixed generator whose output is fixed by its arithmetic alone.
struct Mix {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// 0 .. n-1 (n > 0).
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int num, int den) { return below(den) < num; }
};

// A cell kind and the turn from which rows may hold it; weights are relative.
struct KindEntry {
  int type, typeID, fromTurn, weight;
};
// Type 3 entries stand for "a coloured brick of this shape"; the colour is drawn apart.
constexpr std::array<KindEntry, 10> kKinds{{
    {1, 0, 1, 6},  // plain brick
    {3, 0, 1, 4},  // coloured square
    {1, 1, 6, 1},  // the four triangles
    {1, 2, 6, 1},
    {1, 3, 6, 1},
    {1, 4, 6, 1},
    {1, 9, 10, 1},   // bomb brick
    {1, 5, 16, 1},   // open/close brick
    {1, 10, 22, 1},  // door brick
    {1, 7, 30, 1},   // plus/minus lock brick
}};

constexpr int kExtraBall = 0, kLauncher = 1, kColumnLaser = 2, kRowLaser = 3, kCrossLaser = 5;

DataItem brickFor(Mix& m, int turn) {
  int total = 0;
  for (const KindEntry& k : kKinds)
    if (turn >= k.fromTurn) total += k.weight;
  int pick = m.below(total);
  const KindEntry* chosen = &kKinds[0];
  for (const KindEntry& k : kKinds) {
    if (turn < k.fromTurn) continue;
    if (pick < k.weight) {
      chosen = &k;
      break;
    }
    pick -= k.weight;
  }
  DataItem d;
  d.type = chosen->type;
  d.typeID = chosen->typeID;
  if (d.type == 3) {
    // A coloured square from the start; from turn 6 any of the five shapes.
    const int shape = turn >= 6 ? m.below(5) : 0;
    d.typeID = m.below(5) * 5 + shape;
  }
  // The count is the turn, doubled now and then (a brick worth aiming at).
  d.num = std::min(level::kMaxCount, m.chance(1, 5) ? 2 * turn : turn);
  if (d.type == 1 && level::hasLock(d.typeID)) d.bOpen = m.chance(1, 2);
  return d;
}

}  // namespace

const Run& current() { return g_run; }
bool active() { return g_run.kind != Kind::None; }
void select(const Run& run) { g_run = run; }
void clear() { g_run = Run{}; }

Run newEndless() { return endlessFrom(eng::Rng::next()); }

std::uint64_t randomSeed(const Run& run) { return Mix{run.seed ^ 0xB0A11CE5ull}.next(); }

Run endlessFrom(std::uint64_t seed) { return Run{Kind::Endless, seed, "", true}; }

Run daily(const eng::Date& date, bool scored) {
  return Run{Kind::Daily, dailySeed(date), eng::Clock::format(date), scored};
}

std::vector<DataItem> Generator::row(int turn, int fileRow) const {
  Mix m{seed_ ^ (static_cast<std::uint64_t>(turn) * 0xD1B54A32D192ED03ull)};
  m.next();
  // Which columns: a shuffled list of the eleven, the first `bricks` take bricks.
  std::array<int, level::kColumns> cols{};
  for (int c = 0; c < level::kColumns; ++c) cols[static_cast<size_t>(c)] = c;
  for (int i = level::kColumns - 1; i > 0; --i)
    std::swap(cols[static_cast<size_t>(i)], cols[static_cast<size_t>(m.below(i + 1))]);
  // Two to five bricks, up to three more as the turns go by; never a full row.
  const int bricks = std::min(level::kColumns - 2, 2 + m.below(4) + std::min(turn / 25, 3));
  std::vector<DataItem> out;
  size_t next = 0;
  for (; next < static_cast<size_t>(bricks); ++next) {
    DataItem d = brickFor(m, turn);
    d.ID = level::id(fileRow, cols[next]);
    out.push_back(d);
  }
  auto item = [&](int code) {
    if (next >= cols.size() - 1) return;  // keep one gap free
    DataItem d;
    d.ID = level::id(fileRow, cols[next++]);
    d.type = 2;
    d.typeID = code;
    out.push_back(d);
  };
  if (m.chance(3, 5)) item(kExtraBall);
  if (turn >= 12 && m.chance(1, 6)) {
    static constexpr int lasers[3] = {kColumnLaser, kRowLaser, kCrossLaser};
    item(lasers[m.below(turn >= 20 ? 3 : 2)]);
  }
  if (turn >= 40 && m.chance(1, 20)) item(kLauncher);
  std::sort(out.begin(), out.end(), [](const DataItem& a, const DataItem& b) { return a.ID < b.ID; });
  return out;
}

std::uint64_t dateSeed(const eng::Date& date) {
  // FNV-1a over the date's text: a seed anyone can recompute from the date alone.
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char ch : "daily " + eng::Clock::format(date)) {
    h ^= static_cast<unsigned char>(ch);
    h *= 0x100000001B3ull;
  }
  return h;
}

bool fair(const Generator& g, int turns) {
  long hits = 0, balls = 0;
  for (int t = 1; t <= turns; ++t) {
    const std::vector<DataItem> cells = g.row(t, kArrivalFileRow);
    int bricks = 0;
    for (const DataItem& d : cells) {
      if (d.type == 1 || d.type == 3) {
        ++bricks;
        hits += d.num;
      }
      // A launcher or a laser this early would decide the start by luck.
      if (d.type == 2 && d.typeID != kExtraBall) return false;
    }
    if (static_cast<int>(cells.size()) >= level::kColumns) return false;
    balls += kStartBalls + (t - 1);
    // A ball meets about three bricks in a volley; a start that asks far more cannot be held.
    if (bricks > 0 && hits > 4 * balls + 8) return false;
  }
  return true;
}

std::uint64_t dailySeed(const eng::Date& date) {
  std::uint64_t seed = dateSeed(date);
  for (int tries = 0; tries < 64 && !fair(Generator(seed)); ++tries) ++seed;
  return seed;
}

namespace {
const bool kProcessState =
    eng::ProcessState::add({"endless mode", eng::ResetStage::Game, eng::Lifetime::Process, [] { clear(); }});
}  // namespace

}  // namespace endless
