#pragma once
// Column-major 4x4 matrices for the renderer (the layout OpenGL takes without transposing).
#include <cmath>

#include "platform/Math.h"

namespace truck::render {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  Vec3 TransformPoint(const Vec3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return std::fabs(w) > 1e-12f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
  }

  // Translation, rotation and scale, applied scale first.
  static Mat4 TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r;
    const Vec3 ax = q.Rotate({1, 0, 0}) * s.x, ay = q.Rotate({0, 1, 0}) * s.y,
               az = q.Rotate({0, 0, 1}) * s.z;
    r.at(0, 0) = ax.x; r.at(1, 0) = ax.y; r.at(2, 0) = ax.z;
    r.at(0, 1) = ay.x; r.at(1, 1) = ay.y; r.at(2, 1) = ay.z;
    r.at(0, 2) = az.x; r.at(1, 2) = az.y; r.at(2, 2) = az.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }
  // View matrix of a camera at `eye` with rotation `q`. Scene space is left-handed (+Z forward,
  // +X right); OpenGL's view space looks down -Z, so only Z is mirrored.
  static Mat4 View(const Vec3& eye, const Quat& q) {
    const Quat inv = q.Conjugate();
    const Vec3 t = inv.Rotate(-eye);
    Mat4 r = TRS(t, inv, {1, 1, 1});
    for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
    return r;
  }
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Mat4 r;
    const float f = 1.0f / std::tan(fovYDeg * 3.14159265f / 360.0f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
  }
  static Mat4 Ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (r_ - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = -2 / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
  }
};

}  // namespace truck::render
