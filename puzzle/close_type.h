#pragma once
// What an effect does with its object when its animation ends.

#include <cstdint>

// Recycle: back to the object pool it came from (hidden at once, parked at the next frame).
enum class CloseType : int32_t { Hide = 0, Destroy = 1, Recycle = 2 };
