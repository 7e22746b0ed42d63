// A turn by one angle about any centre, with its cosine and sine worked out once: a glyph's
// outline turns point after point by the same angle (or, for an arc text's adjusted character,
// by the same two angles in turn), so the trigonometry belongs to the character, not the point.
// RotatePoint turns through the same arithmetic, so both give identical points.
#pragma once

#include <cmath>

#include "model/geometry.h"

class CRotation {
 public:
  explicit CRotation(double degrees) : m_degrees(degrees) {
    const double t = degrees * 2 * 3.14159265358979323846 / 360;
    m_cos = std::cos(t);
    m_sin = std::sin(t);
  }

  double Degrees() const { return m_degrees; }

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
  double m_degrees;
  double m_cos;
  double m_sin;
};
