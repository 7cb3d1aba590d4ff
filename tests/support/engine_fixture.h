#pragma once
// A fresh process for each test (eng::ProcessState::reset(): the world, every singleton, hook
// and cache the linked code registers), driven frame by frame without a backend. Saved data is
// not process state: a fixture that wants an empty save deletes it itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/world.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessState::reset();
    logSub_ = eng::Log::subscribe([this](eng::LogLevel lv, const std::string& t) {
      if (lv == eng::LogLevel::Error) errors.push_back(t);
      lines.push_back(t);
    });
  }
  void TearDown() override {
    eng::Log::unsubscribe(logSub_);
    eng::ProcessState::reset();
  }
  /// Runs n headless frames of 1/60 s.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::runFrame(1.0f / 60.0f);
  }
  eng::Node& scene() { return eng::World::get().sceneRoot(); }

  std::vector<std::string> errors, lines;
  /// For probes whose hooks may run during TearDown (the world reset destroys them).
  std::vector<std::string> journal;

 private:
  int logSub_ = 0;
};
