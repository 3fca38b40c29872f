#include "engine/animation/skeleton_prefetch.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/animation/skeleton_data.h"

namespace engine {
namespace {

enum class State { Queued, Parsing, Done, Dropped };

struct Entry {
    State state = State::Queued;
    SkeletonPrefetch::Result result;
};

// One thread, started for a burst of files and ending when it has none left.
class Prefetcher {
public:
    static Prefetcher& Instance() {
        static Prefetcher prefetcher;
        return prefetcher;
    }

    ~Prefetcher() {
        std::thread working;
        {
            std::lock_guard lock(_mutex);
            _queue.clear();
            working = std::move(_thread);
        }
        if (working.joinable()) working.join();
    }

    void Start(std::string_view path) {
        std::lock_guard lock(_mutex);
        if (!_entries.try_emplace(std::string(path)).second) return;
        _queue.emplace_back(path);
        if (_running) return;
        try {
            if (_thread.joinable()) _thread.join();  // it has ended: _running is false
            _thread = std::thread([this] { Run(); });
            _running = true;
        } catch (const std::system_error&) {
            // No thread to spare: Load parses it when asked.
            _queue.pop_back();
            _entries.erase(std::string(path));
        }
    }

    std::optional<SkeletonPrefetch::Result> Take(std::string_view path) {
        std::lock_guard lock(_mutex);
        const auto it = _entries.find(std::string(path));
        if (it == _entries.end()) return std::nullopt;
        if (it->second.state != State::Done) {
            if (it->second.state == State::Parsing) {
                it->second.state = State::Dropped;  // the thread forgets it when done
            } else {
                std::erase(_queue, it->first);
                _entries.erase(it);
            }
            return std::nullopt;
        }
        SkeletonPrefetch::Result result = std::move(it->second.result);
        _entries.erase(it);
        return result;
    }

    bool Busy() {
        std::lock_guard lock(_mutex);
        return _running;
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        std::erase_if(_entries, [](const auto& entry) { return entry.second.state == State::Done; });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (!_queue.empty()) {
            const std::string path = std::move(_queue.front());
            _queue.pop_front();
            _entries[path].state = State::Parsing;
            lock.unlock();
            SkeletonPrefetch::Result result;
            result.data = SkeletonData::LoadFile(path, result.error);
            lock.lock();
            const auto it = _entries.find(path);
            if (it == _entries.end()) continue;
            if (it->second.state == State::Dropped) {
                _entries.erase(it);
            } else {
                it->second.state = State::Done;
                it->second.result = std::move(result);
            }
        }
        _running = false;
    }

    std::mutex _mutex;
    std::deque<std::string> _queue;
    std::unordered_map<std::string, Entry> _entries;
    bool _running = false;
    std::thread _thread;
};

}  // namespace

void SkeletonPrefetch::Start(std::string_view path) { Prefetcher::Instance().Start(path); }
std::optional<SkeletonPrefetch::Result> SkeletonPrefetch::Take(std::string_view path) {
    return Prefetcher::Instance().Take(path);
}
bool SkeletonPrefetch::Busy() { return Prefetcher::Instance().Busy(); }
void SkeletonPrefetch::Clear() { Prefetcher::Instance().Clear(); }

}  // namespace engine
