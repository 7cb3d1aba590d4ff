#pragma once
// Endless play and the daily challenge: a board that starts with one row and keeps arriving,
// one row a turn, from a generator seeded per game (endless) or by the calendar date (the
// daily challenge).
//
// A row depends only on the seed and the turn it arrives at, never on how the game went, so a
// seed gives the same rows on every machine, compiler and standard library (the mixing below is
// our own integer arithmetic), and a replay or a second run of the same date meets the same
// board. Counts rise with the turn; new cell kinds join at fixed turns. Cells that never sink
// (the fixed brick, the iron block) are never generated: they would stop a column for good.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "gameplay/level_data.h"

namespace endless {

enum class Kind { None, Endless, Daily };

/// The game being played when the play scene opens in endless or daily mode.
struct Run {
  Kind kind = Kind::None;
  std::uint64_t seed = 0;
  /// The daily challenge's date ("YYYY-MM-DD"), empty for endless play.
  std::string date;
  /// False for a practice try of the daily challenge (its result is not kept).
  bool scored = true;
};

/// The balls of the first turn; one more joins at every later turn start.
inline constexpr int kStartBalls = 1;
/// The most balls the launcher holds in endless play (levels stop at 500).
inline constexpr int kMaxBalls = 5000;
/// The file row of the start board's row (board row 10, the top row shown) and of every row that
/// arrives later (board row 11, revealed and sunk at the same turn start).
inline constexpr int kStartFileRow = 13;
inline constexpr int kArrivalFileRow = 12;

/// The current mode (Kind::None outside endless and daily play).
const Run& current();
bool active();
/// Chooses the mode for the next opening of the play scene; Kind::None ends it.
void select(const Run& run);
void clear();
/// A new endless game: a fresh seed drawn from the game's random source.
Run newEndless();
/// Endless play from a given seed (scripts, tests, replays).
Run endlessFrom(std::uint64_t seed);
/// The daily challenge of `date`; `scored` false for practice.
Run daily(const eng::Date& date, bool scored);

/// The random source's seed for a game of `run`: its throws and pushes draw from it, so two
/// games of a seed with the same input play alike.
std::uint64_t randomSeed(const Run& run);

/// The rows of one game.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : seed_(seed) {}
  /// The cells of the row that arrives at turn `turn` (1 = the start board), with IDs in file
  /// row `fileRow`, left to right.
  std::vector<DataItem> row(int turn, int fileRow) const;
  std::uint64_t seed() const { return seed_; }

 private:
  std::uint64_t seed_;
};

/// The daily challenge's seed for a date: the first seed from the date's own that passes
/// `fair()`. The same on every machine.
std::uint64_t dailySeed(const eng::Date& date);
/// The raw seed of a date, before the fairness check.
std::uint64_t dateSeed(const eng::Date& date);
/// Whether the first `turns` rows of a seed give a fair start: every row leaves a gap to shoot
/// through and the first rows' hit counts stay within what the balls of those turns can clear.
bool fair(const Generator& g, int turns = 12);

}  // namespace endless
