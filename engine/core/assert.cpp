#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::detail {

void ContractBroken(const char* message, const char* file, int line) {
    // Straight to stderr: the log may be closed, and the process is about to stop.
    std::fprintf(stderr, "contract broken: %s (%s:%d)\n", message, file, line);
    std::fflush(stderr);
    std::abort();
}

void ContractLogged(const char* message, const char* file, int line) {
    Log::Error(std::string("contract broken: ") + message + " (" + file + ":" + std::to_string(line) + ")");
}

}  // namespace engine::detail
