#pragma once
// The request log, written off the request path. Write only hands the line over; a thread of the log's
// own writes whatever has gathered since its last write in one go, so a burst of requests costs one
// write, not one each. Close (and the destructor) returns once every line handed over is written and
// flushed. When the writer falls more than `maxPending` bytes behind, Write waits for it, so no line
// is ever dropped.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class RequestLog {
public:
    static constexpr std::size_t MAX_PENDING = 1 << 20;

    // Lines go to out (not closed here), each as prefix + line + '\n'.
    RequestLog(std::FILE* out, std::string prefix, std::size_t maxPending = MAX_PENDING);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Thread-safe. Lines written after Close are written at once, in the caller's thread.
    void Write(std::string_view line);
    void Close();

private:
    void Run();

    std::FILE* _out;
    const std::string _prefix;
    const std::size_t _maxPending;
    std::mutex _mutex;
    std::condition_variable _wake;     // lines are pending, or closing
    std::condition_variable _drained;  // the writer took what was pending
    std::string _pending;
    bool _closing = false;
    bool _closed = false;
    std::thread _writer;
};
