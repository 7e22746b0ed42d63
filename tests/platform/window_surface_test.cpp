// A window surface moved as a scrolled window moves: the pixels that stay land where the move
// puts them, the pending regions move with them, and exactly the uncovered part is pending.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <random>

#include "platform/gdi/painter_backend.h"
#include "platform/ui/window_surface.h"

namespace {

// A colour of its own for every pixel.
QRgb Mark(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)); }

void Fill(CWindowSurface& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Image().setPixel(x, y, Mark(x, y));
}

TEST(WindowSurface, AScrollKeepsThePixelsThatStayAndLeavesTheUncoveredPending) {
  std::mt19937 rng(17);
  for (int round = 0; round < 200; ++round) {
    const int w = 1 + static_cast<int>(rng() % 90), h = 1 + static_cast<int>(rng() % 70);
    CWindowSurface s;
    s.Resize(w, h);
    Fill(s);
    // Something was pending before the move: it moves with the pixels.
    const RECT was{static_cast<LONG>(rng() % w), static_cast<LONG>(rng() % h), static_cast<LONG>(rng() % w) + 5,
                   static_cast<LONG>(rng() % h) + 5};
    const bool erase = rng() % 2;
    s.Invalidate(was, erase);
    const int dx = static_cast<int>(rng() % (2 * w + 3)) - w - 1, dy = static_cast<int>(rng() % (2 * h + 3)) - h - 1;
    s.Scroll(dx, dy);
    const QRect all(0, 0, w, h);
    const QRect kept = all.translated(dx, dy) & all;
    const QRegion uncovered = QRegion(all).subtracted(kept);
    const QRegion moved = QRegion(QRect(was.left, was.top, was.right - was.left, was.bottom - was.top) & all)
                              .translated(dx, dy) & all;
    SCOPED_TRACE(testing::Message() << w << "x" << h << " by " << dx << "," << dy);
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
      EXPECT_EQ(s.Pending(), QRegion(all));
      EXPECT_EQ(s.PendingErase(), QRegion(all));
      continue;
    }
    EXPECT_EQ(s.Pending(), uncovered + moved);
    EXPECT_EQ(s.PendingErase(), erase ? uncovered + moved : uncovered);
    long wrong = 0;
    for (int y = kept.top(); y <= kept.bottom(); ++y)
      for (int x = kept.left(); x <= kept.right(); ++x) wrong += s.Image().pixel(x, y) != Mark(x - dx, y - dy);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(WindowSurface, AResizeKeepsTheOldPixelsAtTheTopLeftAndIsWhiteBeyond) {
  CWindowSurface s;
  s.Resize(40, 30);
  Fill(s);
  s.Invalidate(RECT{0, 0, 10, 10}, TRUE);
  s.Resize(60, 20);
  EXPECT_FALSE(s.HasPending());
  EXPECT_EQ(s.Image().pixel(39, 19), Mark(39, 19));
  EXPECT_EQ(s.Image().pixel(40, 0), qRgb(255, 255, 255));
  EXPECT_EQ(s.Image().dotsPerMeterX(), CWindowSurface::kDotsPerMetre);
}

// Draws figures through a window surface's DC with the viewport origin at `origin`: flat and
// curved Beziers whose rows fall on half pixels (2500 units of 0.01 mm are 94.5 pixels), stroked
// and filled, and polygons with such corners.
void DrawFigures(QImage& image, POINT origin, unsigned seed) {
  image.fill(Qt::white);
  QPainter painter(&image);
  CPainterDC dc(painter, &image);
  dc.SetMapMode(MM_HIMETRIC);
  dc.SetViewportOrg(origin.x, origin.y);
  CPen pen(PS_SOLID, 1, 0x000000);
  CBrush brush(0x808080);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  std::mt19937 rng(seed);
  auto half = [&] { return -2500 * (2 * static_cast<int>(rng() % 8) + 1); };
  auto any = [&](int from, int span) { return from + static_cast<int>(rng() % static_cast<unsigned>(span)); };
  for (int k = 0; k < 60; ++k) {
    const int y = half(), x = any(0, 20000);
    dc.BeginPath();
    dc.MoveTo(x, y);
    const POINT flat[3] = {{x + any(100, 3000), y}, {x + any(3000, 3000), y}, {x + any(6000, 3000), y}};
    dc.PolyBezierTo(flat, 3);
    const POINT bent[3] = {{x + any(6000, 4000), half()}, {x + any(0, 9000), y + any(-3000, 6000)}, {x, half()}};
    dc.PolyBezierTo(bent, 3);
    dc.CloseFigure();
    dc.EndPath();
    if (k % 2) dc.StrokePath(); else dc.StrokeAndFillPath();
    const POINT corners[4] = {{any(0, 20000), half()}, {any(0, 20000), half()}, {any(0, 20000), any(-40000, 40000)},
                              {any(0, 20000), half()}};
    dc.Polygon(corners, 4);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

// A scroll moves the surface's pixels and paints only the uncovered strip: a figure must cover
// the same pixels, moved, at any viewport origin, or the pixels a scroll kept differ from a repaint.
TEST(WindowSurface, AFigureCoversTheSamePixelsMovedWhateverTheViewportOrigin) {
  std::mt19937 rng(5);
  constexpr int w = 900, h = 700;
  QImage a(w, h, QImage::Format_RGB32), b(w, h, QImage::Format_RGB32);
  for (QImage* i : {&a, &b}) {
    i->setDotsPerMeterX(CWindowSurface::kDotsPerMetre);
    i->setDotsPerMeterY(CWindowSurface::kDotsPerMetre);
  }
  long wrong = 0;
  for (int round = 0; round < 40 && wrong == 0; ++round) {
    const POINT from{-static_cast<LONG>(rng() % 300), -static_cast<LONG>(rng() % 400)};
    const POINT to{-static_cast<LONG>(rng() % 300), -static_cast<LONG>(rng() % 400)};
    const unsigned seed = static_cast<unsigned>(rng());
    DrawFigures(a, from, seed);
    DrawFigures(b, to, seed);
    const int dx = to.x - from.x, dy = to.y - from.y;
    for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y)
      for (int x = std::max(0, dx); x < std::min(w, w + dx); ++x) wrong += b.pixel(x, y) != a.pixel(x - dx, y - dy);
    SCOPED_TRACE(testing::Message() << "origin " << from.x << "," << from.y << " and " << to.x << "," << to.y);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
