#pragma once
// Whether a piece has a target placement from its last fit test.

#include <cstdint>

enum class PutStatus : int32_t { Vaild = 0, NoVaild = 1 };
