/*
 * Sends each message to stderr, then to the open file, then to the registered sinks, all through
 * Write. One state object behind the static methods holds these destinations, and a missing file
 * or a muted stderr is skipped. LogCapture joins the same route as a sink and keeps its own copy
 * of each line.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool toStderr = true;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so code that runs before main can log too.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // A string_view need not end in a zero byte, so %.*s is given the length, which printf takes
    // as an int.
    const int len = static_cast<int>(message.size());
    if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), len, message.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelTag(level), len, message.data());
        std::fflush(s.file);
    }
    // A sink may remove itself; run on a copy of the list.
    if (!s.sinks.empty()) {
        // A sink removed by an earlier one in this loop still gets this line.
        auto sinks = s.sinks;
        for (auto& [id, sink] : sinks) sink(level, message);
    }
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    std::error_code ec;
    // The rename comes before fopen, whose "w" mode would empty the previous file. A failed rename
    // only sets ec.
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".old", ec);
    State().file = std::fopen(path.c_str(), "w");
    if (!State().file) {
        Warning("log: cannot open the log file " + path);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetStderr(bool enabled) { State().toStderr = enabled; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids are not reused, so removing one twice does nothing.
    const int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : _sinkId(Log::AddSink([this](LogLevel, std::string_view line) { _lines.emplace_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_sinkId); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : _lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
