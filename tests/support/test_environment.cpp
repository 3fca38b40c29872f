// Linked into every test program: before any test runs, the game's caches are pointed into the build
// tree, so neither a test nor a game it starts ever writes to the user's home. (Set here rather than
// in ctest's ENVIRONMENT, so running a test program by hand is just as safe.)

#include <stdlib.h>

namespace {

const bool s_cachesInTheBuildTree = [] {
    setenv("BLOCKPUZZLE_CACHE_DIR", TEST_CACHE_ROOT "/blockpuzzle", 1);
    setenv("XDG_CACHE_HOME", TEST_CACHE_ROOT, 1);
    return true;
}();

}  // namespace
