/*
 * Keeps sampled track values in a small ring of slots: a lookup matches the animation's address,
 * the exact time and the data, and a miss overwrites the slot whose turn it is.
 */
#include "engine/animation/pose_cache.h"

namespace engine {

const Vec2* PoseCache::Values(const std::shared_ptr<const SkeletonData>& data,
                              const SkeletonData::Animation& animation, float time, uint32_t* segments) {
    for (const Entry& entry : _entries)
        if (entry.animation == &animation && entry.time == time && entry.data == data) return entry.values.data();
    Entry& entry = _entries[_next];
    _next = (_next + 1) % ENTRIES;
    entry.data = data;
    entry.animation = &animation;
    entry.time = time;
    const size_t count = animation.tracks.size();
    entry.values.resize(count);
    for (size_t i = 0; i < count; ++i) entry.values[i] = SkeletonData::Sample(animation.tracks[i], time, segments[i]);
    // The pointer holds these values only until the slot is reused, at the ENTRIES-th miss after
    // this one.
    return entry.values.data();
}

void PoseCache::Clear() {
    for (Entry& entry : _entries) {
        entry.data.reset();
        entry.animation = nullptr;
    }
}

}  // namespace engine
