#pragma once
// The game's sound names. A value's name is its sound key in the sound map. The list itself is
// assets/sound_keys.def, shared with the synthesiser and checked against the registry.

#include <cstdint>
#include <string_view>

enum class SoundType : int32_t {
#define SOUND_KEY(key, value) key = value,
#include "assets/sound_keys.def"
#undef SOUND_KEY
};

inline constexpr int SOUND_TYPE_COUNT = 0
#define SOUND_KEY(key, value) +1
#include "assets/sound_keys.def"
#undef SOUND_KEY
    ;

// The sound key of a value; empty outside the enumeration.
constexpr std::string_view SoundKey(SoundType type) {
    // Listed in value order, so a value is its key's index (checked below).
    constexpr std::string_view keys[SOUND_TYPE_COUNT] = {
#define SOUND_KEY(key, value) #key,
#include "assets/sound_keys.def"
#undef SOUND_KEY
    };
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < SOUND_TYPE_COUNT ? keys[index] : std::string_view();
}

#define SOUND_KEY(key, value) static_assert(SoundKey(SoundType::key) == #key, "sound_keys.def lists values in order");
#include "assets/sound_keys.def"
#undef SOUND_KEY
