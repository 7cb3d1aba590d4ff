#pragma once
// Every turn ends. The floor keeps a clock of game seconds since the last hit that wore a
// brick down (a hit on a closed lock, a wall, an item or an iron block wears nothing): after
// kFastAfter such seconds the game speeds up, one step faster every kFasterEvery seconds up to
// kMaxSpeed, and after kRecallAfter seconds every ball is called home as by the recall button.
// Balls held in a launcher's pocket or circling an item end the same way. The clock runs on
// game time, so it waits behind the pause panel, and it does not care which engine flies the
// balls: only wear counts.
namespace turns {

inline constexpr float kFastAfter = 10;
inline constexpr float kFasterEvery = 5;
inline constexpr float kMaxSpeed = 4;
inline constexpr float kRecallAfter = 30;

/// A brick's count went down.
void noteWear();
/// How many hits have worn a brick down since start-up (the floor compares it between frames).
long wearCount();
/// The game speed after `quiet` seconds without wear: 1 before kFastAfter, then 2, 3, ... up to
/// kMaxSpeed.
float speedFor(float quiet);

}  // namespace turns
