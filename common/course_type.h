#pragma once
// The tutorials; a value indexes the profile's tutorial flags.

#include <cstdint>

enum class CourseType : int32_t { FirstGame = 0, FirstPut = 1 };

inline constexpr int COURSE_TYPE_COUNT = 2;
