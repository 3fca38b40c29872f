#include "tools/game_server/request_log.h"

RequestLog::RequestLog(std::FILE* out, std::string prefix, std::size_t maxPending)
    : _out(out), _prefix(std::move(prefix)), _maxPending(maxPending), _writer([this] { Run(); }) {}

RequestLog::~RequestLog() { Close(); }

void RequestLog::Write(std::string_view line) {
    std::unique_lock lock(_mutex);
    if (_closed) {
        std::fprintf(_out, "%s%.*s\n", _prefix.c_str(), static_cast<int>(line.size()), line.data());
        std::fflush(_out);
        return;
    }
    _drained.wait(lock, [this] { return _pending.size() < _maxPending || _closing; });
    const bool wasEmpty = _pending.empty();
    _pending.append(_prefix).append(line).push_back('\n');
    lock.unlock();
    if (wasEmpty) _wake.notify_one();
}

void RequestLog::Close() {
    {
        std::lock_guard lock(_mutex);
        if (_closing) return;
        _closing = true;
    }
    _wake.notify_one();
    _drained.notify_all();
    _writer.join();
    // Lines handed over between the writer's last look and now.
    std::lock_guard lock(_mutex);
    _closed = true;
    if (!_pending.empty()) {
        std::fwrite(_pending.data(), 1, _pending.size(), _out);
        std::fflush(_out);
        _pending.clear();
    }
}

void RequestLog::Run() {
    std::string batch;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return !_pending.empty() || _closing; });
        if (_pending.empty()) return;  // closing, and everything is written
        batch.clear();
        batch.swap(_pending);
        lock.unlock();
        _drained.notify_all();
        std::fwrite(batch.data(), 1, batch.size(), _out);
        std::fflush(_out);
        lock.lock();
    }
}
