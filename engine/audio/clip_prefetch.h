#pragma once
// The samples of the short clips read on a thread of their own as soon as the clips are loaded: a
// sound's first play would otherwise read its file in the middle of a frame (the first piece put down
// played four). The clip takes them at its first play; one not read yet it reads itself.

#include <optional>
#include <string_view>

#include "engine/audio/mono16_wav.h"

namespace engine {

class ClipPrefetch {
public:
    // Queues the file (as the clip names it); nothing when it is queued, being read or done.
    static void Start(std::string_view path);
    // The finished samples for path (empty when it is not a 16-bit mono WAV), handed over once; none
    // when never started or not finished.
    static std::optional<Mono16Wav> Take(std::string_view path);
    // True while any is queued or being read.
    static bool Busy();
    // Frees every finished one nobody took.
    static void Clear();
};

}  // namespace engine
