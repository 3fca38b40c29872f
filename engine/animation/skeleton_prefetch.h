#pragma once
// Skeleton files read and parsed on a thread of their own before anything plays them: a pooled
// effect's first use (the burst of the first piece put down) would otherwise parse its file in the
// middle of a frame. Load takes a finished one; one still queued or being parsed it parses itself, so
// the game never waits on the thread (the skeletons of the start are built the moment they are made).
// The thread never logs: a failure travels with the result, and Load reports it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SkeletonData;

class SkeletonPrefetch {
public:
    struct Result {
        std::shared_ptr<const SkeletonData> data;  // nullptr when the file is missing or malformed
        std::string error;
    };

    // Queues the asset path (as Load is asked for it); nothing when it is queued, being parsed or done.
    static void Start(std::string_view path);
    // The finished result for path, handed over once; none when it was never started or has not
    // finished (then it is dropped: the caller parses it itself).
    static std::optional<Result> Take(std::string_view path);
    // True while any is queued or being parsed (the harness waits for them, as for the libraries).
    static bool Busy();
    // Forgets every result (assets changed on disk).
    static void Clear();
};

}  // namespace engine
