#include "support/build_paths.h"

namespace bv::test {
const char* sourceDir() { return BV_TEST_SOURCE_DIR; }
const char* gameBinary() { return BV_TEST_GAME_BINARY; }
}  // namespace bv::test
