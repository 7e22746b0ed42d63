// A circle whose ring width is 0 is a plain circle: filled it is the whole disc, outlined its one
// boundary, on the screen and in the engraving bitmap alike, and a click inside it hits it; a
// ring keeps its hole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/drawobject.h"
#include "render_fixture.h"

using render_test::Capture;
using render_test::FakeDocument;
using render_test::Figure;
using render_test::Page;

namespace {

constexpr int kPage = 800;  // 20 x 20 mm at 40 dots per mm

class PlainCircle : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.drawX = doc.drawY = 800;
    r.Init(scratch.dc(), &doc);
  }

  // A 10 mm circle of the ring width at the centre, drawn on a page of its own.
  std::unique_ptr<Page> Draw(double ring, BOOL fill, BOOL screen) {
    auto page = std::make_unique<Page>(kPage, kPage);
    CCircleObject obj;
    InitNewObject(obj, TYPE_CIRCLE);
    obj.m_dEdgeSize = ring;
    CDoubleRect rc;
    r.MmRectToLogical(10, 10, 0, 0, &rc);
    r.DrawCircle(page->dc(), rc.left, rc.top, rc.right, rc.bottom, &obj, 0, fill, nullptr, screen);
    return page;
  }

  static long long Differing(const Page& x, const Page& y) {
    long long n = 0;
    for (int py = 0; py < kPage; ++py)
      for (int px = 0; px < kPage; ++px) n += x.IsInk(px, py) != y.IsInk(px, py);
    return n;
  }

  BOOL Hit(double mmx, double mmy, CDrawObject& obj) {
    CDoubleRect rc;
    r.MmRectToLogical(0, 0, mmx, mmy, &rc);
    POINT p;
    r.LogicalToDevice(&p, scratch.dc(), rc.left, rc.top);
    return r.HitTest(scratch.dc(), p.x, p.y, &obj);
  }

  FakeDocument doc;
  Page scratch{kPage, kPage};
  CObjectRenderer r;
};

TEST_F(PlainCircle, RingWidthZeroDrawsWhatARingWithoutAHoleDraws) {
  for (const int mode : {RENDER_SCREEN, RENDER_ENGRAVE}) {
    r.SetMode(mode);
    const BOOL screen = mode == RENDER_SCREEN;
    for (const BOOL fill : {TRUE, FALSE}) {
      SCOPED_TRACE(std::string(screen ? "screen" : "engraving") + (fill ? ", filled" : ", outlined"));
      const std::unique_ptr<Page> plain = Draw(0, fill, screen);
      // A ring wider than the radius leaves no hole: the plain circle.
      const std::unique_ptr<Page> wide = Draw(6, fill, screen);
      EXPECT_GT(plain->InkCount(), 0);
      EXPECT_EQ(Differing(*plain, *wide), 0);
      // A ring of 1 mm has a hole when filled and a second boundary when outlined.
      const std::unique_ptr<Page> ring = Draw(1, fill, screen);
      if (fill) {
        EXPECT_LT(ring->InkCount(), plain->InkCount());
      } else {
        EXPECT_GT(ring->InkCount(), plain->InkCount());
      }
    }
  }
}

TEST_F(PlainCircle, ItsOutlineIsOneFigureAndAClickInsideHitsIt) {
  CCircleObject obj;
  InitNewObject(obj, TYPE_CIRCLE);
  obj.m_dEdgeSize = 0;
  CDoubleRect rc;
  r.MmRectToLogical(10, 10, 0, 0, &rc);
  const Figure f =
      Capture(r, scratch.dc(), [&] { r.GetCirclePoints(scratch.dc(), rc.left, rc.top, rc.right, rc.bottom, &obj); });
  int moves = 0;
  for (const BYTE t : f.types) moves += t == 6;
  EXPECT_EQ(moves, 1);

  r.DrawCircle(scratch.dc(), rc.left, rc.top, rc.right, rc.bottom, &obj, 0, TRUE, nullptr, TRUE);
  EXPECT_TRUE(Hit(0, 0, obj));
  EXPECT_TRUE(Hit(0, 4.5, obj));
  EXPECT_FALSE(Hit(4.5, 4.5, obj));
  // A ring is hit on its band, not in its hole.
  CCircleObject ring;
  InitNewObject(ring, TYPE_CIRCLE);
  ring.m_dEdgeSize = 1;
  r.DrawCircle(scratch.dc(), rc.left, rc.top, rc.right, rc.bottom, &ring, 0, TRUE, nullptr, TRUE);
  EXPECT_FALSE(Hit(0, 0, ring));
  EXPECT_TRUE(Hit(0, 4.5, ring));
}

}  // namespace
