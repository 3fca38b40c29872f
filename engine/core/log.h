#pragma once
// The debug log: every line goes to stderr and to the log file in the data folder.
// Tests add a capture to read the lines back.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Opens (truncating) the log file; the previous run's file is kept as "<name>.old".
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Lines go to stderr unless muted (tests mute it to keep their output readable).
    static void SetStderr(bool enabled);

    // Returns an id for RemoveSink. Sinks are called on the main thread, in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects log lines while it lives; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    int _sinkId;
    std::vector<std::string> _lines;
};

}  // namespace engine
