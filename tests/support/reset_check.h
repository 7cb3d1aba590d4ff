#pragma once
// The check behind every "a reset leaves nothing behind" test: each piece of process state is
// dirtied (and must then read as dirty), eng::ProcessState::reset() runs, and every piece must
// read as clean again.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/process_state.h"

struct ResetPiece {
  const char* what;
  std::function<void()> dirty;
  std::function<bool()> clean;
};

inline void expectAResetCleans(const std::vector<ResetPiece>& pieces) {
  for (const auto& p : pieces) {
    p.dirty();
    EXPECT_FALSE(p.clean()) << p.what << ": the fixture did not dirty it";
  }
  eng::ProcessState::reset();
  for (const auto& p : pieces) EXPECT_TRUE(p.clean()) << p.what << " was left behind";
}
