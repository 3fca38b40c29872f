#include "engine/animation/skeleton_prefetch.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/animation/skeleton_data.h"
#include "engine/core/background_queue.h"

namespace engine {
namespace {

enum class State { Queued, Parsing, Done, Dropped };

struct Entry {
    State state = State::Queued;
    SkeletonPrefetch::Result result;
};

// The files read on a queue of their own (not the libraries' loader, which the sound device waits for).
class Prefetcher {
public:
    static Prefetcher& Instance() {
        static Prefetcher prefetcher;
        return prefetcher;
    }

    void Start(std::string_view path) {
        std::string asked(path);
        {
            std::lock_guard lock(_mutex);
            if (!_entries.try_emplace(asked).second) return;
        }
        // No thread to spare: Load parses it when asked.
        if (!_queue.Post([this, asked] { Read(asked); })) {
            std::lock_guard lock(_mutex);
            _entries.erase(asked);
        }
    }

    std::optional<SkeletonPrefetch::Result> Take(std::string_view path) {
        std::lock_guard lock(_mutex);
        const auto it = _entries.find(std::string(path));
        if (it == _entries.end()) return std::nullopt;
        if (it->second.state != State::Done) {
            // A queued one is forgotten (its job finds nothing to read); one being parsed, when it is done.
            if (it->second.state == State::Parsing)
                it->second.state = State::Dropped;
            else
                _entries.erase(it);
            return std::nullopt;
        }
        SkeletonPrefetch::Result result = std::move(it->second.result);
        _entries.erase(it);
        return result;
    }

    bool Busy() const { return _queue.Busy(); }

    void Clear() {
        std::lock_guard lock(_mutex);
        std::erase_if(_entries, [](const auto& entry) { return entry.second.state == State::Done; });
    }

private:
    void Read(const std::string& path) {
        {
            std::lock_guard lock(_mutex);
            const auto it = _entries.find(path);
            if (it == _entries.end() || it->second.state != State::Queued) return;
            it->second.state = State::Parsing;
        }
        SkeletonPrefetch::Result result;
        result.data = SkeletonData::LoadFile(path, result.error);
        std::lock_guard lock(_mutex);
        const auto it = _entries.find(path);
        if (it == _entries.end()) return;
        if (it->second.state == State::Dropped) {
            _entries.erase(it);
        } else {
            it->second.state = State::Done;
            it->second.result = std::move(result);
        }
    }

    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
    BackgroundQueue _queue;  // last: it finishes its jobs, which use the rest, before the rest goes
};

}  // namespace

void SkeletonPrefetch::Start(std::string_view path) { Prefetcher::Instance().Start(path); }
std::optional<SkeletonPrefetch::Result> SkeletonPrefetch::Take(std::string_view path) {
    return Prefetcher::Instance().Take(path);
}
bool SkeletonPrefetch::Busy() { return Prefetcher::Instance().Busy(); }
void SkeletonPrefetch::Clear() { Prefetcher::Instance().Clear(); }

}  // namespace engine
