#pragma once
// Every sound of the game by key (the file name without ".wav"), each made by a function of its own.

#include <vector>

#include "tools/sound_synth/clip.h"

namespace synth {

struct Sound {
    const char* key;
    Clip (*make)();
};

// All of them, in a fixed order.
const std::vector<Sound>& Catalog();

}  // namespace synth
