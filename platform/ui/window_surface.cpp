/*
 * Keeps a window's client pixels in an RGB32 image together with two regions: the area waiting to
 * be painted and, within it, the part to be erased first. Invalidate, InvalidateAll and Validate
 * grow and shrink the regions, TakePending hands them over and clears them, and Scroll moves
 * pixels and regions together, adding what it uncovers to both.
 */
#include "platform/ui/window_surface.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

void CWindowSurface::Resize(int width, int height) {
  // Negative sizes become 0, which gives a null image; then there are no old pixels to copy and
  // nothing can be invalidated.
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(Qt::white);
  if (!m_image.isNull() && !image.isNull()) {
    QPainter painter(&image);
    painter.drawImage(0, 0, m_image);
  }
  m_image = std::move(image);
  // Whatever was pending before is dropped, so what must be painted after a resize has to be
  // invalidated again.
  m_pending = QRegion();
  m_erase = QRegion();
}

void CWindowSurface::Invalidate(const RECT& rect, BOOL erase) {
  CRect r(rect);
  // A rectangle given with its corners swapped, such as (10,10)-(5,5), counts as (5,5)-(10,10).
  r.NormalizeRect();
  const QRect q = QRect(r.left, r.top, r.Width(), r.Height()) & m_image.rect();
  if (q.isEmpty()) return;
  m_pending += q;
  if (erase) m_erase += q;
}

void CWindowSurface::InvalidateAll(BOOL erase) {
  if (m_image.isNull()) return;
  m_pending = QRegion(m_image.rect());
  if (erase) m_erase = m_pending;
}

void CWindowSurface::TakePending(QRegion& paint, QRegion& erase) {
  paint = m_pending;
  erase = m_erase;
  m_pending = QRegion();
  m_erase = QRegion();
}

void CWindowSurface::Validate(const RECT& rect) {
  const QRect q(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  m_pending -= q;
  m_erase -= q;
}

void CWindowSurface::Scroll(int dx, int dy) {
  if (m_image.isNull() || (dx == 0 && dy == 0)) return;
  const int w = m_image.width(), h = m_image.height();
  const QRect all = m_image.rect();
  // A pending part moves with its pixels and is clipped where it leaves the image.
  m_pending.translate(dx, dy);
  m_erase.translate(dx, dy);
  m_pending &= all;
  m_erase &= all;
  if (std::abs(dx) >= w || std::abs(dy) >= h) {
    InvalidateAll(TRUE);
    return;
  }
  // Row by row, in the order that reads every row before it is written over.
  constexpr int kBytesPerPixel = 4;
  const qsizetype stride = m_image.bytesPerLine();
  uchar* bits = m_image.bits();
  const size_t rowBytes = static_cast<size_t>(w - std::abs(dx)) * kBytesPerPixel;
  const qsizetype fromX = dx < 0 ? -dx * kBytesPerPixel : 0, toX = dx > 0 ? dx * kBytesPerPixel : 0;
  auto moveRow = [&](int to) {
    // memmove, because with dy 0 the source and target overlap in the same row.
    std::memmove(bits + to * stride + toX, bits + (to - dy) * stride + fromX, rowBytes);
  };
  if (dy > 0) {
    // With w 100, h 50, dx -10 and dy 5: rows 49 down to 5 take rows 44 down to 0, each 90 pixels
    // (360 bytes) read from byte 40; rows 0 to 4 and the right 10 columns are uncovered.
    for (int y = h - 1; y >= dy; --y) moveRow(y);
  } else {
    for (int y = 0; y < h + dy; ++y) moveRow(y);
  }
  const QRegion uncovered = QRegion(all).subtracted(QRect(dx, dy, w, h) & all);
  m_pending += uncovered;
  m_erase += uncovered;
}
