/*
 * Places text without a device: line rectangles, blank detection, the character cells of one line
 * under its alignment, arc-text angles, and packing per-line character records. PlaceLineCells
 * sums widths only when centring or spreading, lets ForwardCells place start, centred and spread
 * lines in one forward pass, and places end-aligned lines itself from the end backwards.
 * Coordinates have y growing upward.
 */
#include "render/text_layout.h"

#include <algorithm>
#include <cstring>

#include "model/textutil.h"

namespace textlayout {

CDoubleRect LineRect(int vertical, int i, double left, double top, double right, double bottom,
                     double size, double step) {
  if (vertical == 1) {
    const double l = left + i * step;
    return CDoubleRect(l, top, l + size, bottom);
  }
  // Rows step downward: with top 100, step 10 and i 2, t is 80 and the row reaches down to 80 -
  // size.
  const double t = top - i * step;
  return CDoubleRect(left, t, right, t - size);
}

bool IsBlankCode(UINT code) { return code == 0x20 || code == 0x8140; }

UINT CharCode(const CString& ch) {
  const int len = ch.GetLength();
  if (len <= 0) return 0;
  const UINT first = static_cast<unsigned char>(ch.GetAt(0));
  if (len == 1) return first;
  // Lead byte 0x81 with trail 0x40 gives 0x8140, the full-width blank.
  return first * 256 + static_cast<unsigned char>(ch.GetAt(1));
}

bool IsBlankChar(const CString& ch) { return ch.GetLength() > 0 && IsBlankCode(CharCode(ch)); }

void HalveBlank(float& a, float& b, float& c) {
  // The whole advance is halved into B and the bearings zeroed: a 1, b 8, c 1 becomes a 0, b 5, c
  // 0.
  b = (a + b + c) / 2;
  a = 0;
  c = 0;
}

std::optional<ForwardCells> ForwardCells::Of(int align, int vertical, const CDoubleRect& line, double pitch,
                                             const LineSums& sums, int m) {
  // Alignment 1 gives null along with unknown values, so PlaceLineCells falls through to its
  // end-aligned loops.
  if (align < 0 || align > 3 || align == 1 || (vertical != 0 && vertical != 1)) return std::nullopt;
  if (align == 0) return ForwardCells(vertical, line, pitch);
  const double lx = line.left, ty = line.top;
  const double w = line.right - lx;
  const double d = line.bottom - ty;  // negative
  if (vertical == 0) {
    // The advance counts a pitch after the last character, which centring drops: w 100, two
    // characters of b 10, pitch 5 give advance 30, so the start is lx + (100 - 25) / 2.
    if (align == 2) return ForwardCells(0, line, lx + (w - (sums.advance - pitch)) / 2, pitch);
    // Spreading shares the leftover width among the m - 1 gaps; a single character gets step 0 and
    // sits at the start.
    return ForwardCells(0, line, lx, m > 1 ? (w - sums.sumB) / (m - 1) : 0);
  }
  // d is negative and the extent positive, so the start lies halfway down the leftover height.
  if (align == 2) return ForwardCells(1, line, ty + (d + (sums.extent - pitch)) / 2, pitch);
  return ForwardCells(1, line, ty, m > 1 ? (-d - sums.sumCy) / (m - 1) : 0);
}

bool PlaceLineCells(int align, int vertical, const CDoubleRect& line, double pitch,
                    const CharMetrics* chars, int m, RECT* cells) {
  if (align < 0 || align > 3 || (vertical != 0 && vertical != 1)) return false;
  // An empty line places nothing yet still counts as placed.
  if (m <= 0) return true;
  LineSums sums;
  // Only centring and spreading need the sums, and a long line's cost a pass over every character.
  if (align == 2 || align == 3)
    for (int j = 0; j < m; ++j) sums.Add(chars[j], pitch);
  if (std::optional<ForwardCells> place = ForwardCells::Of(align, vertical, line, pitch, sums, m)) {
    for (int j = 0; j < m; ++j) cells[j] = place->Next(chars[j]);
    return true;
  }
  // Aligned to the end: placed from the line's end back.
  if (vertical == 0) {
    const double middle = line.top + (line.bottom - line.top) / 2;
    double x = line.right;
    for (int j = m - 1; j >= 0; --j) {
      const double c = middle + chars[j].offsetY;
      const int half = chars[j].cy / 2;
      cells[j].top = DoubleToInt(c + half);
      cells[j].bottom = DoubleToInt(c - half);
      cells[j].right = DoubleToInt(chars[j].offsetX + x);
      cells[j].left = DoubleToInt(cells[j].right - chars[j].b);
      // Each earlier character ends its width plus one pitch before the one after it.
      x -= chars[j].b + pitch;
    }
    return true;
  }
  const double lx = line.left, w = line.right - line.left;
  double y = line.bottom;
  for (int j = m - 1; j >= 0; --j) {
    const CharMetrics& ch = chars[j];
    // Centred in the column by the full advance.
    cells[j].left = DoubleToInt(ch.a + ch.offsetX + lx + (w - (ch.a + ch.b + ch.c)) / 2);
    cells[j].right = DoubleToInt(cells[j].left + ch.b);
    cells[j].bottom = DoubleToInt(ch.offsetY + y);
    cells[j].top = sat::Add(cells[j].bottom, ch.cy);
    y += ch.cy + pitch;
  }
  return true;
}

ArcAngles ArcGuideAngles(double start, double span, int lower) {
  const double half = span / 2;
  ArcAngles a;
  if (!lower) {
    // Above the guide the angle falls from first to last: start 0, span 60 gives 120 then 60;
    // below it rises.
    a.first = start + half + 90;
    a.last = a.first - span;
  } else {
    a.first = start + 270 - half;
    a.last = a.first + span;
  }
  return a;
}

double ArcStep(int n, double span, int lower) {
  if (n <= 1) return 0;
  // The step's sign matches the direction ArcGuideAngles chose for the same lower flag.
  return lower ? span / (n - 1) : -span / (n - 1);
}

int ArcPlaceAngle(int i, double step, double first) { return DoubleToInt(i * step + first); }

void PackCharRecords(const CString* lines, int lineCount, int capacity, CTextCharRecord* packed,
                     const CTextCharRecord* records, int recordCount) {
  CTextUtil util;
  int out = 0;
  int src = 0;
  for (int k = 0; k < lineCount; ++k) {
    const int m = util.GetCharCount(lines[k]);
    for (int j = 0; j < m; ++j, ++src) {
      if (out >= capacity) return;
      // Positions past recordCount read as default-constructed records.
      packed[out++] = (src >= 0 && src < recordCount) ? records[src] : CTextCharRecord{};
    }
    // The skip also follows the last line; that is harmless because the loop then ends.
    src += 2;  // CR and LF
  }
}

}  // namespace textlayout
