#pragma once
// The line-clear tips of the heads-up display. From Eliminate2 on, a value minus 2 is the index of
// its tip animation.

#include <cstdint>

enum class GameShowTipsType : int32_t { None = 1, Eliminate2 = 2, Eliminate3 = 3, EliminateMany = 4, Revival = 5, Over = 6 };
