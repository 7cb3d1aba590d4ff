// Where this build's test sources and game binary are. The paths are compiled into one source
// file (build_paths.cpp) instead of every test's command line, so that the tests compile alike
// in every checkout and a compiler cache serves a clone at another path.
#pragma once

namespace bv::test {
const char* sourceDir();
const char* gameBinary();
}  // namespace bv::test

#define BV_TEST_DIR ::bv::test::sourceDir()
#define BV_GAME_BINARY ::bv::test::gameBinary()
