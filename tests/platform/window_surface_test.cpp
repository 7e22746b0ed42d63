// A window surface moved as a scrolled window moves: the pixels that stay land where the move
// puts them, the pending regions move with them, and exactly the uncovered part is pending.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <random>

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

}  // namespace
