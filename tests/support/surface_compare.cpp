/*
 * Checks that the canvas's incremental painting leaves the same pixels as a full repaint.
 * CompareWithFullRepaint captures the shown surface, repaints everything with both layout caches
 * off, restores their previous state and diffs the two images. DifferingPixels is a plain pixel
 * diff of two given images.
 */
#include "surface_compare.h"

#include <QApplication>
#include <QImage>
#include <QRect>
#include <sstream>

#include "canvas/leftview.h"
#include "platform/gdi/path_cells_cache.h"
#include "render/screen_glyphs.h"

StalePixels CompareWithFullRepaint(CLeftView& view) {
  QApplication::processEvents();
  view.UpdateWindow();
  // copy() detaches the snapshot, because the repaint below draws into the same surface that
  // SurfaceImage() returns.
  const QImage shown = view.SurfaceImage().copy();
  // The full repaint lays everything out afresh: nothing kept by earlier paints takes part.
  textlayout::ScreenGlyphs& kept = textlayout::ScreenGlyphs::Instance();
  gdi::PathCellsCache& cells = gdi::PathCellsCache::Instance();
  // Each cache gets back the exact state it had, so a test that had one disabled keeps it so.
  const bool keptWas = kept.Enabled(), cellsWere = cells.Enabled();
  kept.SetEnabled(false);
  cells.SetEnabled(false);
  view.Invalidate(TRUE);
  view.UpdateWindow();
  kept.SetEnabled(keptWas);
  cells.SetEnabled(cellsWere);
  const QImage& fresh = view.SurfaceImage();
  StalePixels out;
  if (shown.size() != fresh.size()) {
    out.count = -1;
    return out;
  }
  QRect box;
  std::ostringstream first;
  for (int y = 0; y < fresh.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
    for (int x = 0; x < fresh.width(); ++x) {
      if (a[x] == b[x]) continue;
      // Every differing pixel is counted and added to the box, but only the first six are listed
      // in `first`.
      if (++out.count <= 6) first << " (" << x << "," << y << ")";
      box |= QRect(x, y, 1, 1);
    }
  }
  // With no difference the box stays an empty QRect, so width and height come out as 0.
  out.x = box.x();
  out.y = box.y();
  out.width = box.width();
  out.height = box.height();
  out.first = first.str();
  return out;
}

long DifferingPixels(const QImage& a, const QImage& b, std::string* where) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      // Each entry reads x,y:colourA/colourB, with both colours in decimal and alpha masked off;
      // only the first eight are listed, while n counts them all.
      if (n++ < 8 && where)
        *where += " " + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(a.pixel(x, y) & 0xFFFFFF) +
                  "/" + std::to_string(b.pixel(x, y) & 0xFFFFFF);
    }
  return n;
}
