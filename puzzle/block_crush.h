#pragma once
// What the last drop's clear found and scored. A new zeroed record replaces it at every drop; the
// heads-up display reads it in between.

#include <cstdint>

class BlockCrush {
public:
    int32_t row = 0;    // full rows found
    int32_t col = 0;    // full columns found
    int32_t score = 0;  // the drop's score
};
