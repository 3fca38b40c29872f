#pragma once
// PrefetchTable<Result>: files read on a thread of the table's own before anything asks for them, each
// result handed over once. Take gives a finished one; one still queued or being read is dropped (the
// caller reads it itself, so nobody ever waits on the thread). The reader runs on that thread and
// must not touch the game's state; a failure travels in its Result.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/background_queue.h"

namespace engine {

template <class Result>
class PrefetchTable {
public:
    using Reader = std::function<Result(const std::string& key)>;

    explicit PrefetchTable(Reader reader) : _reader(std::move(reader)) {}
    PrefetchTable(const PrefetchTable&) = delete;
    PrefetchTable& operator=(const PrefetchTable&) = delete;

    // Queues key; nothing when it is queued, being read or done already.
    void Start(std::string_view key) {
        std::string asked(key);
        {
            std::lock_guard lock(_mutex);
            if (!_entries.try_emplace(asked).second) return;
        }
        // No thread to spare: the caller reads it when it needs it.
        if (!_queue.Post([this, asked] { Read(asked); })) {
            std::lock_guard lock(_mutex);
            _entries.erase(asked);
        }
    }

    // The finished result for key, handed over once; none when never started or not finished (and then
    // it is forgotten).
    std::optional<Result> Take(std::string_view key) {
        std::lock_guard lock(_mutex);
        const auto it = _entries.find(std::string(key));
        if (it == _entries.end()) return std::nullopt;
        if (it->second.state != State::Done) {
            // A queued one is forgotten (its job finds nothing to read); one being read, when it is done.
            if (it->second.state == State::Reading)
                it->second.state = State::Dropped;
            else
                _entries.erase(it);
            return std::nullopt;
        }
        std::optional<Result> result(std::move(it->second.result));
        _entries.erase(it);
        return result;
    }

    // True while any is queued or being read.
    bool Busy() const { return _queue.Busy(); }

    // Forgets every finished result.
    void Clear() {
        std::lock_guard lock(_mutex);
        std::erase_if(_entries, [](const auto& entry) { return entry.second.state == State::Done; });
    }

private:
    enum class State { Queued, Reading, Done, Dropped };
    struct Entry {
        State state = State::Queued;
        Result result{};
    };

    void Read(const std::string& key) {
        {
            std::lock_guard lock(_mutex);
            const auto it = _entries.find(key);
            if (it == _entries.end() || it->second.state != State::Queued) return;
            it->second.state = State::Reading;
        }
        Result result = _reader(key);
        std::lock_guard lock(_mutex);
        const auto it = _entries.find(key);
        if (it == _entries.end()) return;
        if (it->second.state == State::Dropped) {
            _entries.erase(it);
        } else {
            it->second.state = State::Done;
            it->second.result = std::move(result);
        }
    }

    Reader _reader;
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
    BackgroundQueue _queue;  // last: it finishes its jobs, which use the rest, before the rest goes
};

}  // namespace engine
