// Text through a device context: glyphs into paths, placement by the text alignment, metrics of
// the selected font and painted text on the raster back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_text.h"

namespace {

// A negative height asks for the character height without internal leading, so -1000 gives
// tmHeight - tmInternalLeading of 1000, which MetricsOfTheSelectedFont checks.
LOGFONT Mincho(LONG height, LONG width = 0) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::string face = CString::FromUtf8("ＭＳ 明朝").str();
  std::memcpy(lf.lfFaceName, face.data(), face.size());
  return lf;
}

// The text functions take these multibyte bytes, so a length is a byte count: each two-byte
// character counts 2, which is why "明明" is measured with length 4.
std::string Sjis(const char* utf8) { return CString::FromUtf8(utf8).str(); }

struct PathData {
  std::vector<POINT> pts;
  std::vector<BYTE> types;
  RECT Bounds() const {
    // The box starts inverted so that the first point sets every side; with no points it stays
    // inverted.
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (POINT p : pts) {
      r.left = std::min(r.left, p.x);
      r.right = std::max(r.right, p.x);
      r.top = std::min(r.top, p.y);
      r.bottom = std::max(r.bottom, p.y);
    }
    return r;
  }
};

PathData ReadPath(const CDC& dc) {
  PathData d;
  // The first call passes null buffers and a count of 0 to ask only for the number of points; a
  // result of zero or less leaves both vectors empty.
  int n = dc.GetPath(nullptr, nullptr, 0);
  if (n <= 0) return d;
  d.pts.resize(n);
  d.types.resize(n);
  EXPECT_EQ(dc.GetPath(d.pts.data(), d.types.data(), n), n);
  return d;
}

PathData TextPath(CDC& dc, int x, int y, const std::string& text, bool flatten = false) {
  dc.BeginPath();
  gditext::TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
  dc.EndPath();
  // Flattening turns each Bezier into line segments before the points are read.
  if (flatten) dc.FlattenPath();
  return ReadPath(dc);
}

class TextOnDc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // MM_HIMETRIC makes a logical unit a hundredth of a millimetre with y growing upward, so the
    // -1000 font is 10 mm high; the previous font is kept so TearDown can select it back.
    dc.SetMapMode(MM_HIMETRIC);
    LOGFONT lf = Mincho(-1000);
    font.CreateFontIndirect(&lf);
    old = dc.SelectObject(&font);
  }
  void TearDown() override { dc.SelectObject(old); }
  CFont font;
  CDC dc;
  CFont* old = nullptr;
};

}  // namespace

TEST_F(TextOnDc, GlyphsInAPathAreClosedFiguresThatFlattenToMovesAndLines) {
  const std::string text = Sjis("明A");
  PathData curves = TextPath(dc, 0, 0, text);
  ASSERT_FALSE(curves.pts.empty());
  EXPECT_EQ(curves.types.front(), PT_MOVETO);
  EXPECT_TRUE(curves.types.back() & PT_CLOSEFIGURE);
  int figures = 0;
  bool bezier = false;
  for (size_t i = 0; i < curves.types.size(); ++i) {
    // Figures are counted by their move-to points, and every move-to after the first must follow a
    // point that closes the previous figure.
    if (curves.types[i] == PT_MOVETO) {
      ++figures;
      if (i > 0) {
        EXPECT_TRUE(curves.types[i - 1] & PT_CLOSEFIGURE) << "every figure is closed";
      }
    }
    // The close flag is masked off so that a closing Bezier point still counts as a Bezier.
    if ((curves.types[i] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) bezier = true;
  }
  EXPECT_TRUE(bezier);

  PathData flat = TextPath(dc, 0, 0, text, true);
  int moves = 0;
  for (size_t i = 0; i < flat.types.size(); ++i) {
    const BYTE t = flat.types[i];
    // After flattening, only a move, a line, or a closing line may appear.
    ASSERT_TRUE(t == PT_MOVETO || t == PT_LINETO || t == (PT_LINETO | PT_CLOSEFIGURE)) << int(t);
    if (t == PT_MOVETO) {
      ++moves;
      if (i > 0) {
        EXPECT_EQ(flat.types[i - 1], PT_LINETO | PT_CLOSEFIGURE);
      }
    }
  }
  EXPECT_EQ(flat.types.back(), PT_LINETO | PT_CLOSEFIGURE);
  EXPECT_EQ(moves, figures);
  // Flattening keeps the outline where it was.
  RECT a = curves.Bounds(), b = flat.Bounds();
  // A tolerance of 3 hundredths of a millimetre allows for the chords of the flattened curves.
  EXPECT_NEAR(a.left, b.left, 3);
  EXPECT_NEAR(a.right, b.right, 3);
  EXPECT_NEAR(a.top, b.top, 3);
  EXPECT_NEAR(a.bottom, b.bottom, 3);
}

TEST_F(TextOnDc, TextAlignmentPlacesTheGlyphsAsGdiDoes) {
  TEXTMETRIC tm;
  ASSERT_TRUE(gditext::GetTextMetrics(dc, &tm));
  const std::string text = "H";
  // Default TA_TOP | TA_LEFT in MM_HIMETRIC (y up): the cell hangs below the point.
  RECT top = TextPath(dc, 1000, 5000, text).Bounds();
  // With y up, Bounds().bottom is the glyph's highest point and top its lowest. The glyph must sit
  // below 5000 by at least the internal leading and no lower than the ascent, give or take 2.
  EXPECT_LE(top.bottom, 5000 - tm.tmInternalLeading + 2);
  EXPECT_GE(top.top, 5000 - tm.tmAscent - 2);
  EXPECT_GE(top.left, 1000);

  dc.SetTextAlign(TA_BASELINE | TA_LEFT);
  RECT base = TextPath(dc, 1000, 5000, text).Bounds();
  // The glyph's own height above its baseline, as the font engine gives it.
  struct Lowest : fontengine::OutlineSink {
    int y = INT_MAX;
    void MoveTo(POINT p) override { y = std::min<int>(y, p.y); }
    void LineTo(POINT p) override { y = std::min<int>(y, p.y); }
    void BezierTo(POINT a, POINT b, POINT c) override { y = std::min<int>({y, a.y, b.y, c.y}); }
    void CloseFigure() override {}
  } lowest;
  // The outline is taken at the origin on the baseline at scale {1, 1}, so lowest.y is the glyph's
  // lowest point relative to its baseline.
  font.Instance()->Outline(text.data(), 1, 0, 0, fontengine::HAlign::Left, fontengine::VAlign::Baseline,
                           {1, 1}, lowest);
  EXPECT_EQ(base.top, 5000 + lowest.y) << "the reference point is on the baseline";
  // Moving the reference point from the top of the cell to the baseline shifts the glyph by
  // exactly the ascent.
  EXPECT_EQ(base.top - top.top, tm.tmAscent);

  dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
  RECT right = TextPath(dc, 1000, 5000, text).Bounds();
  SIZE ext;
  ASSERT_TRUE(gditext::GetTextExtentPoint32(dc, text.data(), 1, &ext));
  // Bottom alignment puts the reference point tmDescent below the baseline, so with y up the glyph
  // rises by tmDescent. Right alignment moves it left by the whole advance ext.cx.
  EXPECT_EQ(right.top, base.top + tm.tmDescent);
  EXPECT_EQ(right.left, base.left - ext.cx);

  dc.SetTextAlign(TA_TOP | TA_CENTER);
  RECT centre = TextPath(dc, 1000, 5000, text).Bounds();
  // Centring moves the glyph left by half the advance; the tolerance of 1 covers rounding an odd
  // width.
  EXPECT_NEAR(centre.left, base.left - ext.cx / 2.0, 1);

  // MM_TEXT (y down): the cell lies below the point on the device, so at larger y.
  dc.SetMapMode(MM_TEXT);
  dc.SetTextAlign(TA_TOP | TA_LEFT);
  RECT down = TextPath(dc, 0, 0, text).Bounds();
  EXPECT_GT(down.top, 0);
  EXPECT_LE(down.bottom, tm.tmAscent);
}

TEST_F(TextOnDc, UpdateCpStartsAtAndMovesTheCurrentPosition) {
  // With TA_UPDATECP the x and y given to TextOut are ignored: drawing starts at the current
  // position (300, 700), and x then advances by the text's extent while y stays put.
  dc.SetTextAlign(TA_UPDATECP | TA_BASELINE);
  dc.MoveTo(300, 700);
  const std::string text = Sjis("明明");
  SIZE ext;
  gditext::GetTextExtentPoint32(dc, text.data(), 4, &ext);
  RECT r = TextPath(dc, 0, 0, text).Bounds();
  EXPECT_GE(r.left, 300);
  // The first glyph's left edge lies within its left bearing of the start.
  EXPECT_LT(r.left, 300 + 200);
  EXPECT_EQ(dc.GetCurrentPosition().x, 300 + ext.cx);
  EXPECT_EQ(dc.GetCurrentPosition().y, 700);
}

TEST_F(TextOnDc, OutlinePointsAreThePathTextOutRecordsAndMoveTheCurrentPositionAlike) {
  // Texts of curves and lines, blanks and two-byte characters, in every alignment, in both
  // directions of y and in an italic, bold face: the points read without a path are those the
  // path records, and the current position ends where the path leaves it.
  LOGFONT italic = Mincho(-700, 300);
  italic.lfItalic = 1;
  italic.lfWeight = FW_BOLD;
  CFont slanted;
  slanted.CreateFontIndirect(&italic);
  const std::string texts[] = {Sjis("明A"), "Hg", " ", Sjis("あ い"), "o"};
  const UINT aligns[] = {TA_TOP | TA_LEFT, TA_BASELINE | TA_CENTER, TA_BOTTOM | TA_RIGHT, TA_UPDATECP | TA_BASELINE,
                         TA_UPDATECP | TA_CENTER};
  for (int mode : {MM_HIMETRIC, MM_TEXT})
    for (CFont* f : {&font, &slanted})
      for (UINT align : aligns)
        for (const std::string& text : texts) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << " align " << align << " text '" << text << "'");
          dc.SetMapMode(mode);
          dc.SelectObject(f);
          dc.SetTextAlign(align);
          // Each run starts from the same current position, so the TA_UPDATECP cases compare like
          // with like.
          dc.MoveTo(310, -720);
          const PathData path = TextPath(dc, 1001, 4999, text);
          // AbortPath discards the recorded path before the second run.
          dc.AbortPath();
          const CPoint afterPath = dc.GetCurrentPosition();
          dc.MoveTo(310, -720);
          // The outputs start with a stray entry, so the size check shows that TextOutlinePoints
          // replaces their contents rather than appending.
          std::vector<POINT> pts{POINT{1, 2}};
          std::vector<BYTE> types{PT_LINETO};
          const bool got = gditext::TextOutlinePoints(dc, 1001, 4999, text.data(), static_cast<int>(text.size()),
                                                      pts, types);
          EXPECT_EQ(got, !path.pts.empty());
          ASSERT_EQ(pts.size(), path.pts.size());
          for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].x, path.pts[i].x) << i;
            EXPECT_EQ(pts[i].y, path.pts[i].y) << i;
          }
          EXPECT_EQ(types, path.types);
          EXPECT_EQ(dc.GetCurrentPosition().x, afterPath.x);
          EXPECT_EQ(dc.GetCurrentPosition().y, afterPath.y);
        }
  // The fixture font is selected again so the local slanted font is not left in the DC when it
  // goes out of scope.
  dc.SelectObject(&font);
}

TEST_F(TextOnDc, MetricsOfTheSelectedFont) {
  TEXTMETRIC tm;
  ASSERT_TRUE(gditext::GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 1000);
  ABC abc[3];
  ASSERT_TRUE(gditext::GetCharABCWidths(dc, 'A', 'C', abc));
  ABCFLOAT abcf[1];
  const UINT mei = 0x96BE;  // 明
  ASSERT_TRUE(gditext::GetCharABCWidthsFloat(dc, mei, mei, abcf));
  // The advance A + B + C of this character equals the em height of 1000, within 0.5.
  EXPECT_NEAR(abcf[0].abcfA + abcf[0].abcfB + abcf[0].abcfC, 1000, 0.5);
  const std::string abcText = "ABC";
  CSize ext = gditext::GetTextExtent(dc, abcText.data(), 3);
  int sum = 0;
  // abcB is unsigned, so it is cast before being added to the signed A and C; their sum over A to
  // C must equal the width of "ABC".
  for (const ABC& w : abc) sum += w.abcA + static_cast<int>(w.abcB) + w.abcC;
  EXPECT_EQ(ext.cx, sum);
  EXPECT_EQ(ext.cy, tm.tmHeight);
  // A reversed range and a null metrics pointer both fail.
  EXPECT_FALSE(gditext::GetCharABCWidths(dc, 'C', 'A', abc));
  EXPECT_FALSE(gditext::GetTextMetrics(dc, nullptr));
}

TEST(TextDefaults, WithoutASelectedFontTheStockFontHasASixteenPixelCell) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  TEXTMETRIC tm;
  ASSERT_TRUE(gditext::GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  dc.SetMapMode(MM_HIMETRIC);
  ASSERT_TRUE(gditext::GetTextMetrics(dc, &tm));
  // The 16-pixel cell converted to hundredths of a millimetre: 16 × 100000 / pixels per metre,
  // within 2 units of rounding.
  EXPECT_NEAR(tm.tmHeight, 16 * 100000.0 / SCREEN_PIXELS_PER_METRE, 2);
  LOGFONT lf;
  EXPECT_GT(gditext::StockSystemFont()->GetLogFont(&lf), 0);
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
}

TEST(TextPainting, OutsideAPathTheGlyphsArePaintedInTheTextColour) {
  CBitmap bmp;
  CFont font;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bmp.CreateBitmap(200, 100, 1, 32, nullptr));
  dc.SelectObject(&bmp);
  // The bitmap starts all white, so any pixel that is neither white nor red shows a blended
  // colour.
  dc.PatBlt(0, 0, 200, 100, WHITENESS);
  LOGFONT lf = Mincho(-60);
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  dc.SetTextColor(RGB(255, 0, 0));
  // In transparent mode only the glyph's own pixels change; other == 0 means they are painted in
  // the text colour only, with no intermediate shades.
  dc.SetBkMode(TRANSPARENT);
  const std::string mei = Sjis("明");
  // The length 2 is the byte count of one two-byte character.
  gditext::TextOut(dc, 10, 10, mei.data(), 2);
  int red = 0, other = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      COLORREF c = dc.GetPixel(x, y);
      if (c == RGB(255, 0, 0)) ++red;
      else if (c != RGB(255, 255, 255)) ++other;
    }
  EXPECT_GT(red, 300);
  EXPECT_EQ(other, 0);
  // The point (5, 5) lies above and to the left of the reference point (10, 10), so the glyph cell
  // never covers it.
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));

  // An opaque background fills the text's cell.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.SetTextAlign(TA_TOP | TA_LEFT);
  gditext::TextOut(dc, 100, 10, mei.data(), 2);
  // The pixel (101, 11) is just inside the top-left of the cell, where the glyph leaves the opaque
  // background showing; (99, 11) lies left of the cell and stays white.
  EXPECT_EQ(dc.GetPixel(101, 11), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(99, 11), RGB(255, 255, 255));
}
