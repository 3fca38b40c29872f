#pragma once
// What every fuzz target shares: a quiet log (the log file and stderr would grow for hours), a
// temporary folder made once per process, and a headless engine that lives for the whole run.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/temp_folder.h"

namespace fuzzsupport {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Lines go nowhere unless BLOCKPUZZLE_FUZZ_LOG is set (handy when replaying one crash).
inline void QuietLog() {
    const char* keep = std::getenv("BLOCKPUZZLE_FUZZ_LOG");
    engine::Log::SetStderr(keep && *keep);
}

inline testsupport::TempFolder& Folder(const std::string& tag) {
    static testsupport::TempFolder folder(tag);
    return folder;
}

// The engine booted headless on a data folder of the run's own; the log file is closed right away.
// It is never shut down: libFuzzer ends with exit(), and an engine torn down among the other
// statics would touch registries already gone.
inline testsupport::HeadlessRuntime& Runtime(const std::string& tag) {
    QuietLog();
    static auto* runtime = new testsupport::HeadlessRuntime(Folder(tag).PathOf("data"));
    engine::Log::CloseFile();
    return *runtime;
}

// Aborts with a message: a broken property is a finding like a crash.
[[noreturn]] inline void Fail(const char* what) {
    engine::Log::SetStderr(true);
    engine::Log::Error(std::string("fuzz property broken: ") + what);
    __builtin_trap();
}

}  // namespace fuzzsupport
