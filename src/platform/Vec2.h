#pragma once
// A 2D vector: UI sizes and positions, texture offsets and scales, scroll speeds.
#include <cmath>

#include "platform/Fields.h"

namespace truck {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
};

// Scene data: [x, y].
template <>
struct FieldTraits<Vec2> {
  static void Read(FieldReader& r, Vec2& v);
};

}  // namespace truck
