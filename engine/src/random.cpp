#include "engine/random.h"

#include <chrono>

#include "engine/process_state.h"

namespace eng {
namespace {

// xoshiro256**: small state, fast, and good enough for dice rolls.
struct Gen {
  std::uint64_t s[4];
  std::uint64_t seed;
};

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

Gen fromSeed(std::uint64_t seed) {
  Gen g{};
  g.seed = seed;
  std::uint64_t x = seed;
  for (auto& w : g.s) w = splitmix(x);
  return g;
}

Gen& gen() {
  static Gen g = fromSeed(Rng::kHeadlessSeed);
  return g;
}

}  // namespace

void Rng::seed(std::uint64_t seed) { gen() = fromSeed(seed); }
std::uint64_t Rng::currentSeed() { return gen().seed; }

std::uint64_t Rng::clockSeed() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Kept below 2^53 so the seed survives a trip through JSON numbers in any tool.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) &
         ((1ull << 53) - 1);
}

std::uint64_t Rng::next() {
  auto& s = gen().s;
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int Rng::range(int min, int max) {
  if (min >= max) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely: the lowest 2^64 mod span draws would favour
  // the low values, so they are drawn again.
  const std::uint64_t threshold = (0 - span) % span;
  std::uint64_t r;
  do r = next();
  while (r < threshold);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Rng::uniform(float lo, float hi) {
  const float unit = static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);  // 24 bits: [0, 1)
  const float v = lo + (hi - lo) * unit;
  return v < hi ? v : lo;
}

Rng::State Rng::save() {
  State st{};
  for (int i = 0; i < 4; ++i) st.s[i] = gen().s[i];
  st.seed = gen().seed;
  return st;
}

void Rng::restore(const State& st) {
  for (int i = 0; i < 4; ++i) gen().s[i] = st.s[i];
  gen().seed = st.seed;
}

namespace {
const bool kProcessState =
    ProcessState::add({"random", ResetStage::Engine, Lifetime::Process, [] { Rng::seed(Rng::kHeadlessSeed); }});
}  // namespace

}  // namespace eng
