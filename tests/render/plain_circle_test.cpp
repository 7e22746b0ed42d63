// A circle whose ring width is 0 is a plain circle: its one boundary, filled or outlined, on the
// screen and in the engraving bitmap alike, as the outline output captures it; a ring is a band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

  struct Box {
    int x0 = kPage, y0 = kPage, x1 = -1, y1 = -1;
  };
  static Box InkBox(const Page& page) {
    Box b;
    for (int py = 0; py < kPage; ++py)
      for (int px = 0; px < kPage; ++px)
        if (page.IsInk(px, py)) {
          b.x0 = std::min(b.x0, px);
          b.x1 = std::max(b.x1, px);
          b.y0 = std::min(b.y0, py);
          b.y1 = std::max(b.y1, py);
        }
    return b;
  }

  static long long Differing(const Page& x, const Page& y) {
    long long n = 0;
    for (int py = 0; py < kPage; ++py)
      for (int px = 0; px < kPage; ++px) n += x.IsInk(px, py) != y.IsInk(px, py);
    return n;
  }

  FakeDocument doc;
  Page scratch{kPage, kPage};
  CObjectRenderer r;
};

TEST_F(PlainCircle, RingWidthZeroDrawsItsOneBoundaryFilledOrNot) {
  for (const int mode : {RENDER_SCREEN, RENDER_ENGRAVE}) {
    r.SetMode(mode);
    const BOOL screen = mode == RENDER_SCREEN;
    SCOPED_TRACE(screen ? "screen" : "engraving");
    const std::unique_ptr<Page> filled = Draw(0, TRUE, screen);
    const std::unique_ptr<Page> outlined = Draw(0, FALSE, screen);
    EXPECT_GT(filled->InkCount(), 0);
    EXPECT_EQ(Differing(*filled, *outlined), 0);
    // Nothing inside the circle is ink: no disc.
    const Box box = InkBox(*filled);
    ASSERT_LT(box.x0 + 4, box.x1);
    EXPECT_FALSE(filled->IsInk((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2));
    EXPECT_FALSE(filled->IsInk((box.x0 + box.x1) / 2 + (box.x1 - box.x0) / 4, (box.y0 + box.y1) / 2));
    // A ring of 1 mm is a band: more ink filled, a second boundary outlined.
    const std::unique_ptr<Page> band = Draw(1, TRUE, screen);
    const std::unique_ptr<Page> rings = Draw(1, FALSE, screen);
    EXPECT_GT(band->InkCount(), rings->InkCount());
    EXPECT_GT(rings->InkCount(), outlined->InkCount());
  }
}

TEST_F(PlainCircle, ItsOutlineIsOneFigure) {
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
  // The circle itself: 10 mm across, 400 machine units.
  long minX = f.points.front().x, maxX = minX;
  for (const POINT& p : f.points) {
    minX = std::min<long>(minX, p.x);
    maxX = std::max<long>(maxX, p.x);
  }
  EXPECT_NEAR(maxX - minX, 400, 3);
}

}  // namespace
