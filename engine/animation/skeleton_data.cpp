/*
 * Turns skeleton JSON into read-only data and samples animation tracks from it. Load tries the
 * cache, then a prefetched result, then LoadFile, which reads the text and passes it to
 * ParseQuietly; Parse joins at that last step with text already in hand. Reading is all or
 * nothing: the first fault fills the error string and the half-built object is dropped. Parts are
 * read before animations, because tracks refer to parts by index. The cache has no lock, so Load
 * and ClearCache must not run on two threads at once; LoadFile itself uses neither the cache nor
 * the log.
 */
#include "engine/animation/skeleton_data.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/animation/skeleton_prefetch.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/json.h"

namespace engine {
namespace {

// Keyed by the full path, so two asset folders never share an entry.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

// An empty file gives an empty string rather than nullopt, so it goes on to the parser instead of
// being reported as unreadable.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// No part moves, turns or lasts anywhere near this; past it a number is a broken asset (and a double
// past a float's range would not even convert).
constexpr double MAX_MAGNITUDE = 1e6;

// A number within the range parts use.
bool AsFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(d >= -MAX_MAGNITUDE && d <= MAX_MAGNITUDE)) return false;
    out = static_cast<float>(d);
    return true;
}

// The member's number, `fallback` when absent; false when present but not a number in range.
bool ReadNumber(const Json& object, const char* key, float fallback, float& out) {
    out = fallback;
    auto it = object.find(key);
    if (it == object.end()) return true;
    return AsFloat(*it, out);
}

// [x, y], or a single number for both when `uniform` allows it.
bool ReadVec2(const Json& value, bool uniform, Vec2& out) {
    if (uniform && value.is_number()) {
        if (!AsFloat(value, out.x)) return false;
        out.y = out.x;
        return true;
    }
    // The size is checked before indexing. x may already be written when y fails, so after a false
    // the caller must drop the value.
    return value.is_array() && value.size() == 2 && AsFloat(value[0], out.x) && AsFloat(value[1], out.y);
}

bool PropertyOf(const std::string& name, SkeletonData::Property& out) {
    using P = SkeletonData::Property;
    if (name == "position") out = P::Position;
    else if (name == "scale") out = P::Scale;
    else if (name == "rotation") out = P::Rotation;
    else if (name == "opacity") out = P::Opacity;
    else return false;
    return true;
}

// The layout depends on the property: for scale, [0.5, 2] means (2, 2) at 0.5 seconds, while for
// rotation [0.5, 90] means (90, 0), and a position needs both x and y.
bool ReadKey(const Json& json, SkeletonData::Property property, SkeletonData::Key& out) {
    using P = SkeletonData::Property;
    // The upper limit keeps the loop below inside numbers[3]. A lone [time] gets past this test
    // but is refused by every case of the switch.
    if (!json.is_array() || json.empty() || json.size() > 3) return false;
    float numbers[3] = {0, 0, 0};
    for (size_t i = 0; i < json.size(); ++i)
        if (!AsFloat(json[i], numbers[i])) return false;
    out.time = numbers[0];
    if (out.time < 0) return false;
    const size_t n = json.size();
    switch (property) {
        case P::Position:
            if (n != 3) return false;
            out.value = {numbers[1], numbers[2]};
            return true;
        case P::Scale:
            if (n == 2) out.value = {numbers[1], numbers[1]};
            else if (n == 3) out.value = {numbers[1], numbers[2]};
            else return false;
            return true;
        case P::Rotation:
        case P::Opacity:
            if (n != 2) return false;
            // Single-value properties travel in x with y at 0, so Sample can blend all four kinds
            // as a Vec2.
            out.value = {numbers[1], 0};
            return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    // Kept under the path as asked for: finding the file (assets or generated) is a file system look-up,
    // and every pooled effect's skeleton asks when it is made.
    const std::string asked(path);
    if (auto it = Cache().find(asked); it != Cache().end()) return it->second;
    // A prefetched result may itself be a failure, with no data and an error text; it is then
    // reported below without reading the file again here.
    std::optional<SkeletonPrefetch::Result> read = SkeletonPrefetch::Take(asked);
    if (!read) {
        read.emplace();
        read->data = LoadFile(asked, read->error);
    }
    // Failures are not cached, so a later Load of the same path tries again, and logs again if it
    // still fails.
    if (!read->data) {
        Log::Error(read->error);
        return nullptr;
    }
    Cache()[asked] = read->data;
    return read->data;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(std::string_view path, std::string& error) {
    // The empty test must come first, since front() on an empty view is undefined. A path starting
    // with '/' is used as it stands.
    const std::string full = !path.empty() && path.front() == '/' ? std::string(path) : Resources::PathOf(path);
    std::optional<std::string> text = ReadFile(full);
    if (!text) {
        error = "skeleton: cannot read " + std::string(path);
        return nullptr;
    }
    return ParseQuietly(*text, path, error);
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view source) {
    std::string error;
    auto data = ParseQuietly(text, source, error);
    if (!data) Log::Error(error);
    return data;
}

// The error string doubles as the failure flag, so it must be empty on entry: text left from an
// earlier call would turn a good parse into nullptr. A failure reads like "skeleton: fx/a.json:
// not valid JSON".
std::shared_ptr<const SkeletonData> SkeletonData::ParseQuietly(std::string_view text, std::string_view source,
                                                              std::string& error) {
    std::optional<Json> root = ParseJson(text);
    auto data = std::make_shared<SkeletonData>();
    if (!root) error = "not valid JSON";
    else if (!data->Read(*root, error) && error.empty()) error = "malformed";
    if (!error.empty()) {
        error = "skeleton: " + std::string(source) + ": " + error;
        return nullptr;
    }
    return data;
}

// Data still held through a shared_ptr lives on, so a later Load of its path makes a second,
// separate object.
void SkeletonData::ClearCache() {
    Cache().clear();
    SkeletonPrefetch::Clear();
}

// The parts list is required but may be empty; the animations list may be left out, but must be a
// list when present.
bool SkeletonData::Read(const Json& root, std::string& error) {
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto parts = root.find("parts");
    if (parts == root.end() || !parts->is_array()) {
        error = "no \"parts\" list";
        return false;
    }
    for (const Json& part : *parts)
        if (!ReadPart(part, error)) return false;
    auto animations = root.find("animations");
    if (animations == root.end()) return true;
    if (!animations->is_array()) {
        error = "\"animations\" is not a list";
        return false;
    }
    for (const Json& animation : *animations)
        if (!ReadAnimation(animation, error)) return false;
    return true;
}

bool SkeletonData::ReadPart(const Json& json, std::string& error) {
    Part part;
    auto name = json.is_object() ? json.find("name") : json.end();
    // The tests run in this order so that name is dereferenced only once it is known to exist.
    if (!json.is_object() || name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "part " + std::to_string(_parts.size()) + " has no name";
        return false;
    }
    part.name = name->get<std::string>();
    const std::string where = "part '" + part.name + "'";
    // Names must be unique because parents and tracks find a part by name, and FindPart stops at
    // the first match.
    if (FindPart(part.name) >= 0) {
        error = where + " is declared twice";
        return false;
    }
    if (auto parent = json.find("parent"); parent != json.end()) {
        // The part itself is not in the list yet, so FindPart sees only earlier ones. A parent's
        // index is therefore always below its child's, which rules out cycles and self-parenting.
        part.parent = parent->is_string() ? FindPart(parent->get<std::string>()) : -1;
        if (part.parent < 0) {
            error = where + ": the parent must be a part listed before it";
            return false;
        }
    }
    if (auto sprite = json.find("sprite"); sprite != json.end()) {
        if (!sprite->is_string()) {
            error = where + ": \"sprite\" is not a path";
            return false;
        }
        part.sprite = sprite->get<std::string>();
    }
    if (auto position = json.find("position"); position != json.end() && !ReadVec2(*position, false, part.position)) {
        error = where + ": \"position\" is not [x, y]";
        return false;
    }
    if (auto scale = json.find("scale"); scale != json.end() && !ReadVec2(*scale, true, part.scale)) {
        error = where + ": \"scale\" is not a number or [x, y]";
        return false;
    }
    float order = 0;
    if (!ReadNumber(json, "rotation", 0, part.rotation) || !ReadNumber(json, "opacity", 1, part.opacity) ||
        !ReadNumber(json, "order", 0, order)) {
        error = where + ": rotation, opacity and order must be numbers";
        return false;
    }
    // The fraction is cut towards zero (2.7 becomes 2, -2.7 becomes -2); the limit in AsFloat
    // keeps the value well inside an int.
    part.order = static_cast<int>(order);
    _parts.push_back(std::move(part));
    return true;
}

bool SkeletonData::ReadAnimation(const Json& json, std::string& error) {
    Animation animation;
    auto name = json.is_object() ? json.find("name") : json.end();
    if (!json.is_object() || name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "animation " + std::to_string(_animations.size()) + " has no name";
        return false;
    }
    animation.name = name->get<std::string>();
    const std::string where = "animation '" + animation.name + "'";
    if (FindAnimation(animation.name)) {
        error = where + " is declared twice";
        return false;
    }
    // The latest key time over all tracks: tracks ending at 0.4 and 0.9 give 0.9, and no tracks
    // leave 0.
    float lastKey = 0;
    if (auto tracks = json.find("tracks"); tracks != json.end()) {
        if (!tracks->is_object()) {
            error = where + ": \"tracks\" is not an object of parts";
            return false;
        }
        for (auto partTracks = tracks->begin(); partTracks != tracks->end(); ++partTracks) {
            const int part = FindPart(partTracks.key());
            if (part < 0) {
                error = where + ": no part '" + partTracks.key() + "'";
                return false;
            }
            if (!partTracks->is_object()) {
                error = where + ", part '" + partTracks.key() + "': not an object of properties";
                return false;
            }
            for (auto keys = partTracks->begin(); keys != partTracks->end(); ++keys) {
                const std::string what = where + ", part '" + partTracks.key() + "', " + keys.key();
                Track track;
                track.part = part;
                if (!PropertyOf(keys.key(), track.property)) {
                    error = what + ": unknown property (position, scale, rotation or opacity)";
                    return false;
                }
                // Refusing an empty list here is what makes the back() call after the key loop
                // valid.
                if (!keys->is_array() || keys->empty()) {
                    error = what + ": not a list of keys";
                    return false;
                }
                for (const Json& k : *keys) {
                    Key key;
                    if (!ReadKey(k, track.property, key)) {
                        error = what + ": a key is not [time, value...] of the right size";
                        return false;
                    }
                    // Equal times are allowed and make a step: with keys at 0, 0.5, 0.5 and 1,
                    // sampling at 0.5 gives the second of the pair, and just before it the value
                    // nears the first.
                    if (!track.keys.empty() && key.time < track.keys.back().time) {
                        error = what + ": keys are out of time order";
                        return false;
                    }
                    track.keys.push_back(key);
                }
                lastKey = std::max(lastKey, track.keys.back().time);
                animation.tracks.push_back(std::move(track));
            }
        }
    }
    // An explicit duration wins even if it is shorter or longer than the last key; zero is
    // accepted.
    if (!ReadNumber(json, "duration", lastKey, animation.duration) || animation.duration < 0) {
        error = where + ": \"duration\" is not a number of seconds";
        return false;
    }
    _animations.push_back(std::move(animation));
    return true;
}

// The index is stored as a part's parent and a track's target, so the order of _parts must not
// change once read.
int SkeletonData::FindPart(std::string_view name) const {
    for (size_t i = 0; i < _parts.size(); ++i)
        if (_parts[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into _animations, so it lasts only as long as this object and would dangle if
// the vector grew.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Outside the keys the nearest end value holds; between two keys the value moves linearly. With
// (0, 0) at 0 and (10, 0) at 0.5, time 0.2 gives u = 0.4 and so (4, 0).
Vec2 SkeletonData::Sample(const Track& track, float time) {
    const std::vector<Key>& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; its predecessor starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // The early returns leave time strictly between the first and last keys, so next is neither
    // begin() nor end() and both references are valid.
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1;
    return a.value + (b.value - a.value) * u;
}

}  // namespace engine
