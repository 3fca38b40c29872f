#pragma once
// The difficulty class of a piece shape. The normal deal draws A to E; F is never dealt by it.

#include <cstdint>

enum class BlockGroupHardType : int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };
