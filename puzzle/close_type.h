#pragma once
// What an effect does with its object when its animation ends.

#include <cstdint>

enum class CloseType : int32_t { Hide = 0, Destroy = 1 };
