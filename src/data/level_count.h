#pragma once
// How many levels the game has: the shipped levels 1 to 150 are the level map's entries and
// the highest level that can be unlocked.
namespace levels {
inline constexpr int kCount = 150;
}  // namespace levels
