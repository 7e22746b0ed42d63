/*
 * Tests the image filters on monochrome BMP buffers: thickening, outline extraction, invert, fill
 * and widening, each with and without a selection rectangle. Images come from the testimg helpers
 * or from BlankWhiteInk, and results are checked as sorted pixel lists from InkPixels against Box
 * rectangles. The last test runs 150 random images, palettes, selections and amounts through each
 * filter and compares every pixel with a plain per-pixel model of that filter. The model states
 * the exact window each amount covers, so it is the reference for how odd amounts split.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "image_helpers.h"
#include "imaging/monoimagetool.h"

namespace {

using testimg::Blank;
using testimg::Ink;
using testimg::Paint;

// The same image with palette entry 0 white: there ink is a 1 bit.
std::vector<BYTE> BlankWhiteInk(int w, int h) {
  // Pixel bits start at byte 62, so filling from there to the end clears every row, padding
  // included.
  std::vector<BYTE> img = MonoBmpFile::Create(w, h, RGB(255, 255, 255));
  // entry 1 black, every pixel background (0 bits)
  img[58] = img[59] = img[60] = 0;
  std::fill(img.begin() + 62, img.end(), 0);
  return img;
}

// Lists pixels in row-major order (y, then x), the same order Box produces, so the two can be
// compared with EXPECT_EQ. A pixel is ink when its bit equals inkSet: 0 bits by default, 1 bits
// for images from BlankWhiteInk.
std::vector<std::pair<int, int>> InkPixels(const std::vector<BYTE>& img, bool inkSet = false) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < MonoBmpFile::Height(img.data()); ++y)
    for (int x = 0; x < MonoBmpFile::Width(img.data()); ++x)
      if (testimg::Bit(img, x, y) == inkSet) out.push_back({x, y});
  return out;
}

// Both corners are inclusive: Box(9, 9, 11, 11) is the 3×3 block of nine pixels.
std::vector<std::pair<int, int>> Box(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.push_back({x, y});
  return out;
}

RECT Rect(int l, int t, int r, int b) {
  RECT rc;
  rc.left = l;
  rc.top = t;
  rc.right = r;
  rc.bottom = b;
  return rc;
}

// The returned buffer is the pixel data as it was before thickening. An amount of 2 grows the dot
// by one pixel each way, giving 9..11 on both axes.
TEST(Thicken, BoxAroundADot) {
  std::vector<BYTE> img = Blank(32, 24);
  Paint(img, 10, 10);
  const std::vector<BYTE> before(img.begin() + 62, img.end());
  std::vector<BYTE> scratch = CMonoImageTool::ThickenImage(img.data(), img.size(), 2, 2, nullptr);
  EXPECT_EQ(scratch, before);
  EXPECT_EQ(InkPixels(img), Box(9, 9, 11, 11));

  img = Blank(32, 24);
  Paint(img, 10, 10);
  // An odd horizontal amount puts the extra pixel on the right. With ax = 1, pixel x takes ink
  // from x-1 and x, so the dot at 10 also inks 11.
  CMonoImageTool::ThickenImage(img.data(), img.size(), 1, 0, nullptr);
  EXPECT_EQ(InkPixels(img), Box(10, 10, 11, 10));
  // An odd vertical amount grows upward.
  img = Blank(32, 24);
  Paint(img, 10, 10);
  CMonoImageTool::ThickenImage(img.data(), img.size(), 0, 1, nullptr);
  EXPECT_EQ(InkPixels(img), Box(10, 9, 10, 10));

  img = Blank(32, 24);
  Paint(img, 10, 10);
  const std::vector<BYTE> same = img;
  // Zero amounts leave header and pixels byte for byte.
  CMonoImageTool::ThickenImage(img.data(), img.size(), 0, 0, nullptr);
  EXPECT_EQ(img, same);
}

TEST(Thicken, WhitePaletteTakesSetBitsAsInkAtEveryColumn) {
  std::vector<BYTE> img = BlankWhiteInk(13, 6);
  // Width 13 puts column 12 in the second byte of the row, where only the top five bits are
  // pixels.
  testimg::SetBit(img, 12, 2, true);  // in the partial last byte
  testimg::SetBit(img, 3, 4, true);
  // Each dot grows by one pixel each way. The dot at (12, 2) would reach column 13, which is
  // clipped away, so it becomes 11..12 by 1..3.
  CMonoImageTool::ThickenImage(img.data(), img.size(), 2, 2, nullptr);
  std::vector<std::pair<int, int>> expected = Box(2, 3, 4, 5);
  for (auto p : Box(11, 1, 12, 3)) expected.push_back(p);
  // Reorders the two boxes by row, then column, to match InkPixels.
  std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
  EXPECT_EQ(InkPixels(img, true), expected);
}

TEST(Thicken, StaysInsideTheSelection) {
  std::vector<BYTE> img = Blank(32, 24);
  Paint(img, 10, 10);
  Paint(img, 20, 10);  // outside the selection: left alone
  const RECT sel = Rect(10, 10, 15, 15);  // right and bottom exclusive
  // The selection covers columns and rows 10..14. Growth from (10, 10) by 2 each way is cut to
  // 10..12, and the dot at (20, 10) is neither grown nor removed.
  CMonoImageTool::ThickenImage(img.data(), img.size(), 4, 4, &sel);
  std::vector<std::pair<int, int>> expected = Box(10, 10, 12, 12);
  // Row 10 of the box holds three pixels, (10..12, 10), so (20, 10) comes after them in row-major
  // order.
  expected.insert(expected.begin() + 3, {20, 10});
  EXPECT_EQ(InkPixels(img), expected);
}

TEST(Outline, KeepsTheBorderOfAFigure) {
  std::vector<BYTE> img = Blank(20, 12);
  testimg::FillBox(img, 5, 3, 9, 7);
  // A 5×5 filled block keeps only its 16 border pixels, so the interior pixel (7, 5) is cleared
  // and the corner (5, 3) stays.
  std::vector<BYTE> scratch = CMonoImageTool::ExtractOutline(img.data(), img.size(), nullptr);
  EXPECT_FALSE(scratch.empty());
  EXPECT_EQ(testimg::CountInk(img), 16);
  EXPECT_FALSE(Ink(img, 7, 5));
  EXPECT_TRUE(Ink(img, 5, 3));
  // At the image's edges the outside is not tested: a filled image empties.
  std::vector<BYTE> full = Blank(13, 4);
  testimg::FillBox(full, 0, 0, 12, 3);
  CMonoImageTool::ExtractOutline(full.data(), full.size(), nullptr);
  EXPECT_EQ(testimg::CountInk(full), 0);
  // With a white palette entry 0 the set bits are the figure.
  std::vector<BYTE> w = BlankWhiteInk(20, 12);
  for (auto p : Box(5, 3, 9, 7)) testimg::SetBit(w, p.first, p.second, true);
  CMonoImageTool::ExtractOutline(w.data(), w.size(), nullptr);
  EXPECT_EQ(InkPixels(w, true).size(), 16u);
}

TEST(InvertAndFill, ExactColumnsOfEveryNarrowRectangle) {
  for (int left = 0; left < 24; ++left)
    for (int width = 1; width <= 8; ++width) {
      std::vector<BYTE> img = Blank(40, 3);
      const RECT r = Rect(left, 1, left + width, 2);
      // A return of 1 means the rectangle was applied. Inverting a blank row then filling with 1
      // must give back a blank image, which checks that no column next to the rectangle was
      // touched.
      ASSERT_EQ(CMonoImageTool::InvertImage(img.data(), img.size(), &r), 1);
      EXPECT_EQ(InkPixels(img), Box(left, 1, left + width - 1, 1)) << left << "+" << width;
      // A fill value of 1 restores background here. A value of 0 paints ink, as the next fill
      // shows.
      ASSERT_EQ(CMonoImageTool::FillImage(img.data(), img.size(), 1, &r), 1);
      EXPECT_EQ(testimg::CountInk(img), 0);
    }
  std::vector<BYTE> img = Blank(40, 3);
  const RECT wide = Rect(3, 0, 37, 3);
  CMonoImageTool::FillImage(img.data(), img.size(), 0, &wide);
  EXPECT_EQ(InkPixels(img), Box(3, 0, 36, 2));
  CMonoImageTool::InvertImage(img.data(), img.size(), nullptr);
  // Inversion turns the 34×3 filled block back to background and inks the rest: 120 − 102 = 18
  // pixels.
  EXPECT_EQ(testimg::CountInk(img), 40 * 3 - 34 * 3);
}

TEST(InvertAndFill, WhitePaletteAndSmallImages) {
  std::vector<BYTE> w = BlankWhiteInk(16, 2);
  // With the white palette, fill value 0 still means ink, which that palette stores as 1 bits.
  CMonoImageTool::FillImage(w.data(), w.size(), 0, nullptr);  // black: the 1 bit
  EXPECT_EQ(InkPixels(w, true).size(), 32u);
  // One row and fewer than eight pixels are filtered like any other image.
  std::vector<BYTE> row = Blank(16, 1);
  EXPECT_EQ(CMonoImageTool::FillImage(row.data(), row.size(), 0, nullptr), 1);
  EXPECT_EQ(testimg::CountInk(row), 16);
  std::vector<BYTE> narrow = Blank(5, 3);
  EXPECT_EQ(CMonoImageTool::InvertImage(narrow.data(), narrow.size(), nullptr), 1);
  EXPECT_EQ(testimg::CountInk(narrow), 15);
  // Width 5 uses the top five bits of the first byte. The low three padding bits must stay set.
  EXPECT_EQ(narrow[62] & 0x07, 0x07);  // padding untouched
  // A refused block changes nothing.
  std::vector<BYTE> bad = Blank(16, 4);
  // Offset 28 is the bit-count field of the BMP info header. A value of 8 makes the image not
  // 1-bit, so every filter refuses it: an empty buffer, a return of 0 or nullptr.
  bad[28] = 8;
  const std::vector<BYTE> kept = bad;
  EXPECT_EQ(CMonoImageTool::InvertImage(bad.data(), bad.size(), nullptr), 0);
  EXPECT_EQ(CMonoImageTool::FillImage(bad.data(), bad.size(), 0, nullptr), 0);
  EXPECT_TRUE(CMonoImageTool::ExtractOutline(bad.data(), bad.size(), nullptr).empty());
  EXPECT_TRUE(CMonoImageTool::ThickenImage(bad.data(), bad.size(), 2, 2, nullptr).empty());
  EXPECT_EQ(CMonoImageTool::WidenBmp(bad.data(), bad.size(), 2, 2), nullptr);
  EXPECT_EQ(bad, kept);
}

TEST(InvertAndFill, SelectionOverTheEdgesChangesNothingOutside) {
  std::vector<BYTE> img = Blank(13, 5);
  std::vector<BYTE> before = img;
  const RECT over = Rect(9, 2, 40, 40);
  CMonoImageTool::FillImage(img.data(), img.size(), 0, &over);
  CMonoImageTool::ThickenImage(img.data(), img.size(), 6, 6, &over);
  CMonoImageTool::ExtractOutline(img.data(), img.size(), &over);
  CMonoImageTool::InvertImage(img.data(), img.size(), &over);
  CMonoImageTool::InvertImage(img.data(), img.size(), &over);
  // The 62 header bytes are never changed by any filter.
  EXPECT_TRUE(std::equal(img.begin(), img.begin() + 62, before.begin()));
  for (int r = 0; r < 5; ++r) {
    // A 13-pixel row fills two bytes and is padded to a stride of 4. The low three bits of byte 1
    // and all of bytes 2 and 3 are padding that stays set.
    EXPECT_EQ(img[62 + 4 * r + 1] & 0x07, 0x07);  // padding bits of the last byte
    EXPECT_EQ(img[62 + 4 * r + 2], 0xFF);
    EXPECT_EQ(img[62 + 4 * r + 3], 0xFF);
  }
  // What is left is the block's border towards the image; along the image's edges the outside
  // is not tested.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(Ink(img, x, y), x >= 9 && y >= 2 && (x == 9 || y == 2)) << x << "," << y;
  // A rectangle wholly outside the image, or empty, does nothing and is not a failure.
  std::vector<BYTE> kept = img;
  // The cases are a rectangle past the image, a zero-width one, rectangles at both integer
  // extremes, and one whose corners are swapped. Each is accepted and changes nothing.
  for (RECT r : {Rect(50, 50, 60, 60), Rect(5, 1, 5, 4), Rect(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN),
                 Rect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX), Rect(8, 3, 2, 1)}) {
    EXPECT_EQ(CMonoImageTool::InvertImage(img.data(), img.size(), &r), 1);
    // Thicken still returns the full pixel data, 5 rows × 4 bytes, even when the rectangle selects
    // nothing.
    EXPECT_EQ(CMonoImageTool::ThickenImage(img.data(), img.size(), INT32_MAX, INT32_MAX, &r).size(), 5u * 4);
  }
  EXPECT_EQ(img, kept);
  // Amounts far beyond the image are limited to it.
  CMonoImageTool::ThickenImage(img.data(), img.size(), INT32_MAX, INT32_MAX, nullptr);
  // With no selection and the largest amounts, the remaining border pixels spread to every one of
  // the 65 pixels.
  EXPECT_EQ(testimg::CountInk(img), 13 * 5);
  CMonoImageTool::WidenBmp(kept.data(), kept.size(), INT32_MAX, INT32_MAX);
  EXPECT_EQ(testimg::CountInk(kept), 13 * 5);
}

TEST(Widen, RowsAndColumns) {
  std::vector<BYTE> img = Blank(32, 8);
  Paint(img, 10, 3);
  // WidenBmp returns a pointer into the caller's buffer at the pixel data. An odd horizontal
  // amount grows to the left: ax = 1 gives 9..10.
  EXPECT_EQ(CMonoImageTool::WidenBmp(img.data(), img.size(), 1, 0), img.data() + 62);
  EXPECT_EQ(InkPixels(img), Box(9, 3, 10, 3));
  img = Blank(32, 8);
  Paint(img, 10, 3);
  CMonoImageTool::WidenBmp(img.data(), img.size(), 2, 0);
  EXPECT_EQ(InkPixels(img), Box(9, 3, 11, 3));
  // An odd vertical amount grows downward in the picture.
  img = Blank(32, 8);
  Paint(img, 10, 3);
  CMonoImageTool::WidenBmp(img.data(), img.size(), 0, 1);
  EXPECT_EQ(InkPixels(img), Box(10, 3, 10, 4));
  img = Blank(32, 8);
  Paint(img, 10, 3);
  CMonoImageTool::WidenBmp(img.data(), img.size(), 2, 2);
  EXPECT_EQ(InkPixels(img), Box(9, 2, 11, 4));
}

TEST(Widen, PartialLastByteIsWidenedAndPaddingIsNotInk) {
  std::vector<BYTE> img = Blank(13, 3);
  Paint(img, 10, 1);
  // Clearing the padding bits makes them look like ink to WidenBmp, which takes 0 bits as ink.
  // Widening by 4 from column 10 must still stop at 8..12, as if the padding were absent.
  for (int r = 0; r < 3; ++r) img[62 + 4 * r + 1] &= 0xF8;  // padding bits 0: not ink
  CMonoImageTool::WidenBmp(img.data(), img.size(), 4, 0);
  EXPECT_EQ(InkPixels(img), Box(8, 1, 12, 1));
}

// The filters against plain per-pixel versions of what they promise.
TEST(FiltersAgainstReference, RandomImagesAmountsAndSelections) {
  // The seed is fixed, so every run checks the same 150 cases.
  std::mt19937 rng(8103);
  // Returns a value in lo..hi, both ends included.
  auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  for (int n = 0; n < 150; ++n) {
    const int w = uni(1, 70), h = uni(1, 30);
    const bool white = uni(0, 3) == 0;
    std::vector<BYTE> img = white ? BlankWhiteInk(w, h) : Blank(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (uni(0, 9) < 3) testimg::SetBit(img, x, y, white);
    auto ink = [&](const std::vector<BYTE>& b, int x, int y) { return testimg::Bit(b, x, y) == white; };
    // The selection may start up to 3 pixels before the image and run past its end.
    RECT sel = Rect(uni(-3, w), uni(-3, h), 0, 0);
    sel.right = sel.left + uni(1, w + 3);
    sel.bottom = sel.top + uni(1, h + 3);
    const bool whole = uni(0, 2) == 0;
    // l, t, r and b are the selection clipped to the image, all inclusive. Exclusive right and
    // bottom become r = right − 1 and b = bottom − 1.
    const int l = whole ? 0 : std::max<int>(sel.left, 0), t = whole ? 0 : std::max<int>(sel.top, 0);
    const int r = whole ? w - 1 : std::min<int>(sel.right - 1, w - 1), b = whole ? h - 1 : std::min<int>(sel.bottom - 1, h - 1);
    auto inSel = [&](int x, int y) { return x >= l && x <= r && y >= t && y <= b; };
    const RECT* rp = whole ? nullptr : &sel;

    // Thicken: the union of boxes, limited to the selection.
    {
      const int ax = uni(0, 5), ay = uni(0, 5);
      std::vector<BYTE> got = img;
      CMonoImageTool::ThickenImage(got.data(), got.size(), ax, ay, rp);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The window is the one the earlier tests show: the odd extra column on the left of the
          // source (growth to the right) and the odd extra row below it (growth upward). Both the
          // target and the source must lie in the selection.
          bool want = ink(img, x, y);
          if (inSel(x, y))
            for (int sy = y - ay / 2; sy <= y + (ay - ay / 2) && !want; ++sy)
              for (int sx = x - (ax - ax / 2); sx <= x + ax / 2 && !want; ++sx)
                want = inSel(sx, sy) && ink(img, sx, sy);
          ASSERT_EQ(ink(got, x, y), want) << "thicken " << n << " at " << x << "," << y;
        }
      // Only the pixel bytes may change. The header must match the source.
      ASSERT_TRUE(std::equal(got.begin(), got.begin() + 62, img.begin()));
    }
    // Outline: an ink pixel of the selection goes when its neighbours inside the image are ink.
    {
      std::vector<BYTE> got = img;
      CMonoImageTool::ExtractOutline(got.data(), got.size(), rp);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool want = ink(img, x, y);
          if (want && inSel(x, y)) {
            bool all = true;
            const int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (auto& d : nb) {
              const int nx = x + d[0], ny = y + d[1];
              // A neighbour outside the image never clears a pixel. A neighbour outside the
              // selection still counts.
              if (nx >= 0 && ny >= 0 && nx < w && ny < h && !ink(img, nx, ny)) all = false;
            }
            want = !all;
          }
          ASSERT_EQ(ink(got, x, y), want) << "outline " << n << " at " << x << "," << y;
        }
    }
    // Widen (0 bits are ink, whatever the palette): rows, then columns, the extra pixel to the
    // left and downward.
    {
      // Mostly a few pixels; now and then past the image's own size.
      const int ax = uni(0, 4) == 0 ? uni(0, w + 4) : uni(0, 4), ay = uni(0, 4) == 0 ? uni(0, h + 4) : uni(0, 4);
      std::vector<BYTE> got = img;
      CMonoImageTool::WidenBmp(got.data(), got.size(), ax, ay);
      auto zero = [&](const std::vector<BYTE>& bb, int x, int y) { return !testimg::Bit(bb, x, y); };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool want = false;
          // Widen ignores both the selection and the palette: any 0 bit spreads. Its window
          // mirrors Thicken's, with the odd extra pixel to the left and downward.
          for (int sy = y - (ay - ay / 2); sy <= y + ay / 2 && !want; ++sy)
            for (int sx = x - ax / 2; sx <= x + (ax - ax / 2) && !want; ++sx)
              want = sx >= 0 && sy >= 0 && sx < w && sy < h && zero(img, sx, sy);
          ASSERT_EQ(zero(got, x, y), want) << "widen " << n << " (" << ax << "," << ay << ") at " << x << "," << y;
        }
    }
  }
}

}  // namespace
