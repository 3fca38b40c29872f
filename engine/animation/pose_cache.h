#pragma once
// PoseCache: the values an animation's tracks take at one moment, kept for the other skeletons of the
// same pass that play the same animation at the same moment. A piece's landing flashes, one a block,
// start on the same frame and pose alike until they end: the first works the pose out, the rest take it.
//
// An entry holds the skeleton's data, so the animation it names cannot be freed and its address reused
// while the entry stands; the animation system clears them after each pass. A handful of entries, reused
// in turn; nothing is allocated once they have grown.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/skeleton_data.h"

namespace engine {

class PoseCache {
public:
    static constexpr size_t ENTRIES = 4;

    // One value per track of `animation` (which belongs to `data`) at `time`: kept from an earlier
    // call, or sampled now with `segments` (one per track, see SkeletonData::Sample) and kept.
    const Vec2* Values(const std::shared_ptr<const SkeletonData>& data, const SkeletonData::Animation& animation,
                       float time, uint32_t* segments);
    // Lets go of every entry (and the skeletons they hold).
    void Clear();

private:
    struct Entry {
        std::shared_ptr<const SkeletonData> data;
        const SkeletonData::Animation* animation = nullptr;
        float time = 0;
        std::vector<Vec2> values;
    };
    std::array<Entry, ENTRIES> _entries;
    size_t _next = 0;
};

}  // namespace engine
