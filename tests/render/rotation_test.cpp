#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/wintypes.h"
#include "render/object_renderer.h"
#include "render/rotation.h"

namespace {

// The turn as every point once worked it out, its own sine and cosine each time.
CDoublePoint TurnedPerPoint(double cx, double cy, double px, double py, double degrees) {
  const double t = degrees * 2 * 3.14159265358979323846 / 360;
  const double c = std::cos(t);
  const double s = std::sin(t);
  const double dx = px - cx;
  const double dy = py - cy;
  CDoublePoint out;
  out.x = cx + dx * c - dy * s;
  out.y = cy + dx * s + dy * c;
  return out;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Angles as the layouts make them: whole degrees of the arc, fractional record angles, zero,
// negative and beyond a full turn.
double AnAngle(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0: return static_cast<int>(rng() % 721) - 360;
    case 1: return std::uniform_real_distribution<double>(-720, 720)(rng);
    case 2: return 0.0;
    default: return (static_cast<int>(rng() % 41) - 20) * 0.5;
  }
}

std::vector<POINT> AGlyph(std::mt19937& rng) {
  std::vector<POINT> pts(1 + rng() % 60);
  std::uniform_int_distribution<int> at(-400000, 400000);
  for (POINT& p : pts) {
    p.x = at(rng);
    p.y = at(rng);
  }
  return pts;
}

}  // namespace

// A character's turn, worked out once, gives each point the very bits the per-point formula
// gave, and so does RotatePoint whatever angles it is handed in turn.
TEST(CharacterRotation, OneTurnPerCharacterGivesThePerPointBits) {
  std::mt19937 rng(2121);
  std::uniform_real_distribution<double> at(-1e6, 1e6);
  for (int k = 0; k < 2000; ++k) {
    const double degrees = AnAngle(rng);
    const CRotation turn(degrees);
    for (int i = 0; i < 8; ++i) {
      const double cx = at(rng), cy = at(rng), px = at(rng), py = at(rng);
      const CDoublePoint want = TurnedPerPoint(cx, cy, px, py, degrees);
      const CDoublePoint got = turn.Turn(cx, cy, px, py);
      ASSERT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y)) << degrees << " at " << k;
      CDoublePoint viaRenderer;
      CObjectRenderer::RotatePoint(&viaRenderer, cx, cy, px, py, i % 2 ? degrees : -degrees);
      const CDoublePoint wantAlternating = TurnedPerPoint(cx, cy, px, py, i % 2 ? degrees : -degrees);
      ASSERT_TRUE(SameBits(viaRenderer.x, wantAlternating.x) && SameBits(viaRenderer.y, wantAlternating.y));
    }
  }
}

// An arc text's glyph turned by its place on the arc and by its record's angle, and a straight
// text's glyph turned about its cell, land on exactly the device points of the per-point formula,
// for every mirror.
TEST(CharacterRotation, GlyphOutlinesLandWhereThePerPointFormulaPutThem) {
  std::mt19937 rng(2120);
  std::uniform_int_distribution<int> anchor(-300000, 300000);
  std::uniform_real_distribution<double> offset(-5000, 5000);
  for (int k = 0; k < 600; ++k) {
    const std::vector<POINT> glyph = AGlyph(rng);
    const int mirror = static_cast<int>(rng() % 4);
    const int arcAngle = static_cast<int>(rng() % 721) - 360;
    const double recordAngle = AnAngle(rng);
    const int ax = anchor(rng), ay = anchor(rng), t = anchor(rng) % 900, u = anchor(rng) % 900;
    const double offX = offset(rng), offY = offset(rng), bx = ax + offset(rng), by = ay + offset(rng);
    const double copyX = anchor(rng), copyY = anchor(rng);

    std::vector<POINT> arc = glyph;
    CObjectRenderer::TransformText2Path(mirror, arcAngle, arc.data(), static_cast<int>(arc.size()), ax, ay, offX,
                                        offY, bx, by, copyX, copyY, recordAngle, t, u);
    const CDoublePoint ref = TurnedPerPoint(ax, ay, bx - t, by + u, arcAngle);
    for (size_t i = 0; i < glyph.size(); ++i) {
      CDoublePoint q = TurnedPerPoint(ax, ay, glyph[i].x - static_cast<double>(t),
                                      glyph[i].y + static_cast<double>(u), arcAngle);
      if (recordAngle != 0) q = TurnedPerPoint(ref.x, ref.y, q.x, q.y, recordAngle);
      double x = offX + q.x, y = offY + q.y;
      if (mirror & 1) x = 2 * copyX - x;
      if (mirror & 2) y = 2 * copyY - y;
      ASSERT_EQ(arc[i].x, DoubleToInt(x)) << "arc glyph " << k << " point " << i;
      ASSERT_EQ(arc[i].y, DoubleToInt(y)) << "arc glyph " << k << " point " << i;
    }

    std::vector<POINT> straight = glyph;
    const double cellAngle = AnAngle(rng);
    CObjectRenderer::TransformText1Path(mirror, cellAngle, straight.data(), static_cast<int>(straight.size()), ax,
                                        ay, copyX, copyY);
    for (size_t i = 0; i < glyph.size(); ++i) {
      double x = glyph[i].x, y = glyph[i].y;
      if (cellAngle != 0) {
        const CDoublePoint p = TurnedPerPoint(ax, ay, x, y, cellAngle);
        x = p.x;
        y = p.y;
      }
      if (mirror & 1) x = 2 * copyX - x;
      if (mirror & 2) y = 2 * copyY - y;
      ASSERT_EQ(straight[i].x, DoubleToInt(x)) << "straight glyph " << k << " point " << i;
      ASSERT_EQ(straight[i].y, DoubleToInt(y)) << "straight glyph " << k << " point " << i;
    }
  }
}
