#pragma once
// SkeletonData: a 2D cut-out skeleton read from a JSON asset: parts (a sprite each, or none) in a
// hierarchy with a set-up pose, and named animations of linear keyframe tracks. Immutable once
// loaded, cached per file and shared by every skeleton that uses it.
//
// Asset format (unknown members are ignored; anything else wrong rejects the whole asset):
//
//   {
//     "parts": [                               // a parent before its children
//       { "name": "root" },                    // name: required, unique
//       { "name": "star", "parent": "root",    // parent: an earlier part; absent = the skeleton object
//         "sprite": "sprites/sparkle.svg",     // relative to the assets folder; absent = no visual
//         "position": [0, 0.1],                // local, world units (default [0, 0])
//         "scale": 0.5,                        // a number or [x, y] (default 1)
//         "rotation": 0,                       // degrees counter-clockwise (default 0)
//         "opacity": 1,                        // 0..1, of this part only (default 1)
//         "order": 2 }                         // drawing order among the parts (default 0)
//     ],
//     "animations": [
//       { "name": "animation",                 // required, unique
//         "duration": 0.4,                     // seconds; default: the last key's time
//         "tracks": {
//           "star": {                          // a part's name
//             "position": [[0, 0, 0], [0.2, 0, 0.5]],   // keys [time, x, y]
//             "scale":    [[0, 0.2], [0.4, 1, 1.2]],    // keys [time, s] or [time, x, y]
//             "rotation": [[0, 0], [0.4, 180]],         // keys [time, degrees], no wrap-around
//             "opacity":  [[0, 1], [0.4, 0]] } } }      // keys [time, alpha]
//     ]
//   }
//
// Keys hold values in the part's local space (not offsets from the set-up pose), in time order.
// Between keys a value moves linearly; before the first key it holds the first, after the last it
// holds the last. What an animation does not key stays as the set-up pose left it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/core/math.h"

namespace engine {

class SkeletonData {
public:
    enum class Property { Position, Scale, Rotation, Opacity };

    struct Part {
        std::string name;
        int parent = -1;  // index of an earlier part, or -1
        std::string sprite;
        Vec2 position;
        Vec2 scale{1, 1};
        float rotation = 0;
        float opacity = 1;
        int order = 0;
    };
    // Sixteen bytes, so that counting keys or finding a key's index is a shift, not a division:
    // a skeleton does both for every track every frame.
    struct alignas(16) Key {
        float time = 0;
        Vec2 value;  // rotation and opacity use x
    };
    struct Track {
        int part = 0;
        Property property = Property::Position;
        std::vector<Key> keys;  // never empty, times never decrease
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<Track> tracks;
    };

    // The skeleton of an asset path (relative to the assets folder, or absolute), cached; nullptr
    // with a log line when the file is missing or malformed. Failures are not cached.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
    // From JSON text; nullptr with a log line naming `source` when malformed.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string_view source);
    // Reads and parses the file, past the cache and without a log line (so on any thread); nullptr with
    // the reason in error when it is missing or malformed.
    static std::shared_ptr<const SkeletonData> LoadFile(std::string_view path, std::string& error);
    // Forgets every cached skeleton (assets changed on disk).
    static void ClearCache();

    const std::vector<Part>& Parts() const { return _parts; }
    const std::vector<Animation>& Animations() const { return _animations; }
    // Index of a part, or -1.
    int FindPart(std::string_view name) const;
    // An animation by name, or nullptr.
    const Animation* FindAnimation(std::string_view name) const;
    // The track's value at `time`, interpolated linearly.
    static Vec2 Sample(const Track& track, float time);
    // The same value, found from `segment` (the index of the key that started the segment used
    // last, 0 at first), which it updates. A player moving forwards finds its segment in a step
    // or two instead of searching the keys every frame; any `segment` gives the same value.
    static Vec2 Sample(const Track& track, float time, uint32_t& segment);

private:
    static std::shared_ptr<const SkeletonData> ParseQuietly(std::string_view text, std::string_view source,
                                                            std::string& error);
    bool Read(const Json& root, std::string& error);
    bool ReadPart(const Json& json, std::string& error);
    bool ReadAnimation(const Json& json, std::string& error);

    std::vector<Part> _parts;
    std::vector<Animation> _animations;
};

// Inline: a skeleton samples every track of its animation every frame.
inline Vec2 SkeletonData::Sample(const Track& track, float time, uint32_t& segment) {
    const Key* first = track.keys.data();
    const size_t count = track.keys.size();
    // Most frames find `time` strictly inside the segment used last: the general walk below would stop on
    // the same two keys and work the same sum.
    if (segment + size_t{1} < count) {
        const Key& a = first[segment];
        const Key& b = first[segment + 1];
        if (a.time < time && time < b.time) {
            const float u = (time - a.time) / (b.time - a.time);
            return a.value + (b.value - a.value) * u;
        }
    }
    const Key* end = first + count;
    if (first == end) return {};
    const Key* last = end - 1;
    if (time <= first->time) return first->value;
    if (time >= last->time) return last->value;
    // Here there are two keys at least and first->time < time < last->time. Walking on from a
    // segment that starts at or before `time` stops at the first key after it, the key
    // upper_bound finds, so the value matches Sample's to the bit. A segment past `time` (a loop
    // began again) or out of range starts the walk over.
    const Key* a = first + segment;
    if (segment >= static_cast<size_t>(last - first) || !(a->time <= time)) a = first;
    while (a + 1 < last && !(time < a[1].time)) ++a;
    segment = static_cast<uint32_t>(a - first);
    const Key& b = a[1];
    const float span = b.time - a->time;
    const float u = span > 0 ? (time - a->time) / span : 1;
    return a->value + (b.value - a->value) * u;
}

}  // namespace engine
