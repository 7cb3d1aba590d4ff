/*
 * Counts the hits that wear bricks down and turns the quiet time since then into a game speed.
 */
#include "gameplay/turn_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/process_state.h"

namespace turns {
namespace {
long wear = 0;
const bool kProcessState =
    eng::ProcessState::add({"turn clock", eng::ResetStage::Game, eng::Lifetime::Process, [] { wear = 0; }});
}  // namespace

void noteWear() { ++wear; }
long wearCount() { return wear; }

float speedFor(float quiet) {
  // The negated test also sends NaN to speed 1. 17 quiet seconds give 2 + floor(7 / 5) = 3.
  if (!(quiet >= kFastAfter)) return 1;
  return std::min(kMaxSpeed, 2 + std::floor((quiet - kFastAfter) / kFasterEvery));
}

}  // namespace turns
