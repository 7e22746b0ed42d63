// A turn by one angle about any centre, with its cosine and sine worked out once: a glyph's
// outline turns point after point by the same angle (or, for an arc text's adjusted character,
// by the same two angles in turn), so the trigonometry belongs to the character, not the point.
// RotatePoint turns through the same arithmetic, so both give identical points.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "model/geometry.h"

class CRotation {
 public:
  // No turn at all: what cos and sin of 0 give, without working them out.
  constexpr CRotation() = default;
  explicit CRotation(double degrees) : m_degrees(degrees) {
    const double t = degrees * 2 * 3.14159265358979323846 / 360;
    m_cos = std::cos(t);
    m_sin = std::sin(t);
  }

  double Degrees() const { return m_degrees; }
  double Cos() const { return m_cos; }
  double Sin() const { return m_sin; }

  // The turn the constructor works out for `degrees`, taken from the turns of the angles used
  // lately on this thread: texts turn character after character by a few angles over and over,
  // and the cosine and sine cost more than the points they turn.
  // A copy: a later call may reuse the slot.
  static CRotation Of(double degrees) {
    thread_local std::array<CRotation, 512> recent{};  // each slot holds its own angle (0 at first)
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(degrees);
    CRotation& slot = recent[((bits * 0x9E3779B97F4A7C15ull) >> 55) & 511];
    if (std::bit_cast<std::uint64_t>(slot.m_degrees) != bits) slot = CRotation(degrees);
    return slot;
  }

  // (px, py) turned counter-clockwise about (cx, cy).
  CDoublePoint Turn(double cx, double cy, double px, double py) const {
    const double dx = px - cx;
    const double dy = py - cy;
    CDoublePoint out;
    out.x = cx + dx * m_cos - dy * m_sin;
    out.y = cy + dx * m_sin + dy * m_cos;
    return out;
  }

 private:
  double m_degrees = 0.0;
  double m_cos = 1.0;
  double m_sin = 0.0;
};
