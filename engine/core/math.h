/*
 * Supplies the float arithmetic for vectors, colours and rectangles as plain values with no shared
 * state. The arithmetic operators return new values, except += on Vec3, which changes its left
 * side. A Vec2 converts to a Vec3 implicitly with z at 0, so 2D points can go straight into
 * Distance, and XY drops z again.
 */
#pragma once
// Small value types of the 2D world: vectors, colours, rectangles.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares exactly: results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Component-wise product and quotient, as scales combine.
    constexpr Vec3 Scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
    // A zero divisor gives 0 on its axis instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) is (3,
    // 0, 5).
    constexpr Vec3 Divided(Vec3 s) const {
        return {s.x != 0 ? x / s.x : 0, s.y != 0 ? y / s.y : 0, s.z != 0 ? z / s.z : 0};
    }
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    // t is not clamped: from 2 to 6, 0.25 gives 3 and 1.5 gives 8.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // From 0xRRGGBB and an opacity.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 gives r = 1, g = 128 / 255 and b = 0; bits above the low 24 are ignored.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Edges count as inside, so a point on the border of two touching rectangles is in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    constexpr Vec2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    constexpr float Width() const { return xMax - xMin; }
    constexpr float Height() const { return yMax - yMin; }
};

}  // namespace engine
