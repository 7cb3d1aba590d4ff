#pragma once
// The game's one random source. It is seeded once per run (headless from a fixed seed unless
// --seed N is given, in the window from the clock) and every random draw of the game goes
// through it, so a run is reproduced by its seed and its inputs. The generator and the ways
// of turning its bits into numbers are our own, so a seed plays the same on every compiler
// and standard library.
#include <cstdint>

namespace eng {

class Rng {
 public:
  /// The seed a headless run uses when none is given.
  static constexpr std::uint64_t kHeadlessSeed = 20240601;

  /// Restarts the sequence from `seed`.
  static void seed(std::uint64_t seed);
  /// The seed of the current sequence.
  static std::uint64_t currentSeed();
  /// A seed from the wall clock, for play in the window.
  static std::uint64_t clockSeed();

  /// 64 random bits.
  static std::uint64_t next();
  /// A whole number in [min, max): the upper bound is never drawn. min >= max gives min.
  static int range(int min, int max);
  /// A number in [lo, hi).
  static float uniform(float lo, float hi);

  /// The whole generator state, to put a run back where it was.
  struct State {
    std::uint64_t s[4];
    std::uint64_t seed;
  };
  static State save();
  static void restore(const State& state);
};

}  // namespace eng
