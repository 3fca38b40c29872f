// Linked into every test program: before any test runs, the game's caches are pointed into the build
// tree, so neither a test nor a game it starts ever writes to the user's home, and SDL gets its dummy
// drivers, so no test opens a window or reaches a sound card whatever the shell says. (Set here rather than
// in ctest's ENVIRONMENT, so running a test program by hand is just as safe.)

#include <stdlib.h>

namespace {

const bool s_cachesInTheBuildTree = [] {
    setenv("BLOCKPUZZLE_CACHE_DIR", TEST_CACHE_ROOT "/blockpuzzle", 1);
    setenv("XDG_CACHE_HOME", TEST_CACHE_ROOT, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

}  // namespace
