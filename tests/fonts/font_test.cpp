// Fonts without a device context: face mapping, metrics, ABC widths, outlines and the caches.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/cstring.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_engine.h"
#include "ttf_reader.h"
#include "outside_tool.h"

namespace {

// Builds a LOGFONT for the engine. A negative height asks for that em height and a positive one
// for that cell height, as the Metrics tests check. The face name goes from UTF-8 to the narrow
// bytes CString holds.
LOGFONT MakeLogFont(const char* faceUtf8, LONG height, LONG width = 0, BYTE charset = SHIFTJIS_CHARSET) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfCharSet = charset;
  lf.lfQuality = PROOF_QUALITY;
  std::string face = CString::FromUtf8(faceUtf8).str();
  // At most LF_FACESIZE - 1 bytes are copied, so a longer name is cut to fit the field.
  std::memcpy(lf.lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
  return lf;
}

// The narrow bytes of a UTF-8 literal, in the form Split, TextExtent and Outline take them.
std::string Sjis(const char* utf8) { return CString::FromUtf8(utf8).str(); }

// Packs one or two bytes into the code that the per-character calls take. The bytes 0x82 and 0xA0
// of あ give 0x82A0, and the single byte 0xB1 of ｱ gives 0xB1, as TwoByteCodesAndStrings checks.
UINT CodeOf(const std::string& s) {
  if (s.size() == 2)
    return (static_cast<unsigned char>(s[0]) << 8) | static_cast<unsigned char>(s[1]);
  return static_cast<unsigned char>(s[0]);
}

// Records what Outline emits: pts holds every point in order and kinds holds one tag per event. A
// Bezier adds three 'B' entries and a close adds a 'C' with no point, so the two vectors are not
// index-aligned.
struct Recorder : fontengine::OutlineSink {
  std::vector<POINT> pts;
  std::vector<char> kinds;  // 'M', 'L', 'B', 'C'
  void MoveTo(POINT p) override { pts.push_back(p); kinds.push_back('M'); }
  void LineTo(POINT p) override { pts.push_back(p); kinds.push_back('L'); }
  void BezierTo(POINT a, POINT b, POINT c) override {
    for (POINT p : {a, b, c}) { pts.push_back(p); kinds.push_back('B'); }
  }
  void CloseFigure() override { kinds.push_back('C'); }
  // The smallest rectangle around every recorded point. Its top is the least y and its bottom the
  // greatest, so in a y-up outline top is the glyph's lowest point. With no points it stays
  // inverted at INT_MAX / INT_MIN.
  RECT Bounds() const {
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

// Outline of a string with its baseline origin at (0, 0), y upward as in MM_HIMETRIC.
Recorder OutlineAtBaseline(const fontengine::FontInstance& f, const std::string& s) {
  Recorder r;
  // Both signs are 1, the y-up case; the tests below use {1, -1} for a y-down mapping.
  fontengine::Orientation up{1, 1};
  f.Outline(s.data(), static_cast<int>(s.size()), 0, 0, fontengine::HAlign::Left,
            fontengine::VAlign::Baseline, up, r);
  return r;
}

}  // namespace

// Each legacy name, whether full-width, half-width, lower case or with a trailing space, must
// reach the same family through MapFaceName and through a created font.
TEST(FaceMapping, SystemNamesMapToInstalledFaces) {
  struct Case { const char* name; const char* family; };
  const Case cases[] = {
      {"ＭＳ 明朝", "IPAMincho"},        {"MS Mincho", "IPAMincho"},
      {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"MS UI Gothic", "IPAPGothic"},    {"MS UI Gothic ", "IPAPGothic"},
      {"Arial", "Liberation Sans"},      {"arial", "Liberation Sans"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fontengine::MapFaceName(Sjis(c.name)).toStdString(), c.family) << c.name;
    auto f = fontengine::CreateFont(MakeLogFont(c.name, -100));
    EXPECT_EQ(f->FamilyName().toStdString(), c.family) << c.name;
  }
}

TEST(FaceMapping, UnknownFaceFallsBackToAnInstalledFaceWithGlyphs) {
  // An unknown name maps to nothing, yet creating the font still succeeds for both charsets, with
  // some installed family.
  EXPECT_TRUE(fontengine::MapFaceName("No Such Face 42").isEmpty());
  for (BYTE charset : {ANSI_CHARSET, SHIFTJIS_CHARSET}) {
    CFont font;
    LOGFONT lf = MakeLogFont("No Such Face 42", -1000, 0, charset);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    const fontengine::FontInstance* f = font.Instance();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->FamilyName().isEmpty());
    // The asked-for em of 1000 plus the internal leading makes the cell taller than 1000.
    EXPECT_GT(f->Metrics().tmHeight, 1000);
    Recorder a = OutlineAtBaseline(*f, "A");
    // More than three points shows that the fallback face draws an actual outline for A.
    EXPECT_GT(a.pts.size(), 3u);
  }
  // A Japanese font without a known face still shows Japanese.
  CFont font;
  LOGFONT lf = MakeLogFont("No Such Face 42", -1000);
  font.CreateFontIndirect(&lf);
  // Under the default SHIFTJIS_CHARSET the fallback must carry this kanji, with a black box wider
  // than half the 1000 em.
  ABCFLOAT abc = font.Instance()->CharABCFloat(CodeOf(Sjis("明")));
  EXPECT_GT(abc.abcfB, 500.0f);
}

TEST(FaceMapping, FaceNameFillingTheWholeFieldIsReadSafely) {
  LOGFONT lf = MakeLogFont("", -100);
  // All LF_FACESIZE bytes are non-NUL, so the font must bound its read of the name by the field
  // size.
  std::memset(lf.lfFaceName, 'Z', LF_FACESIZE);  // no terminating NUL
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  LOGFONT back;
  // GetLogFont returns the number of bytes it copied; the name comes back cut to LF_FACESIZE - 1
  // characters and terminated.
  EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(std::strlen(back.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
  EXPECT_EQ(back.lfHeight, -100);
  EXPECT_TRUE(font.DeleteObject());
  // After DeleteObject the font holds nothing: GetLogFont copies 0 bytes, a second delete fails
  // and a null LOGFONT is refused.
  EXPECT_EQ(font.GetLogFont(&back), 0);
  EXPECT_FALSE(font.DeleteObject());
  EXPECT_FALSE(font.CreateFontIndirect(nullptr));
}

// The outline agrees with the glyph box stored in the font file itself.
TEST(GlyphOutline, BoundsAgreeWithTheFontFile) {
  const char* file = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
  // The test needs this font file; the second argument names the package that installs it.
  REQUIRE_OUTSIDE_TOOL(QFile::exists(file), "IPAMincho (fonts-ipafont-mincho)");
  TtfReader ttf(file);
  ASSERT_TRUE(ttf.ok());
  auto f = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -1000));
  struct Case { const char* text; char32_t cp; };
  for (Case c : {Case{"A", U'A'}, Case{"明", U'明'}}) {
    auto box = ttf.Box(c.cp);
    ASSERT_TRUE(box.has_value());
    // Scales font units to the asked-for em of 1000. With 2048 units per em, k is about 0.488, so
    // an xMax of 1024 units must show near 500.
    const double k = 1000.0 / box->upm;
    Recorder r = OutlineAtBaseline(*f, Sjis(c.text));
    RECT b = r.Bounds();
    EXPECT_NEAR(b.left, box->xMin * k, 1.0) << c.text;
    EXPECT_NEAR(b.right, box->xMax * k, 1.0) << c.text;
    // The Recorder's top is the least y, which in the y-up outline matches the font box's yMin;
    // its bottom matches yMax.
    EXPECT_NEAR(b.top, box->yMin * k, 1.0) << c.text;
    EXPECT_NEAR(b.bottom, box->yMax * k, 1.0) << c.text;
    // The advance is scaled the same way and checked within a unit of rounding.
    EXPECT_NEAR(f->CharAdvance(CodeOf(Sjis(c.text))), box->advance * k, 1.0) << c.text;
  }
}

TEST(GlyphOutline, ContoursAreClosedFiguresOfMovesLinesAndBezierTriplets) {
  auto f = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -1000));
  // Each of the three characters has at least one contour, so at least three figures are expected,
  // along with Bezier segments from the curved glyphs.
  Recorder r = OutlineAtBaseline(*f, Sjis("Aあ明"));
  ASSERT_FALSE(r.kinds.empty());
  EXPECT_EQ(r.kinds.front(), 'M');
  EXPECT_EQ(r.kinds.back(), 'C');
  int figures = 0, beziers = 0;
  for (size_t i = 0; i < r.kinds.size(); ++i) {
    if (r.kinds[i] == 'M') {
      ++figures;
      // Every move except the first must directly follow a close, so no figure is left open when
      // the next one starts.
      if (i > 0) {
        EXPECT_EQ(r.kinds[i - 1], 'C') << "a figure starts only after the last one closed";
      }
    }
    if (r.kinds[i] == 'B') {
      ++beziers;
      // A Bezier is three consecutive 'B' entries; i += 2 skips the other two so that the next
      // check starts after the triplet.
      ASSERT_LT(i + 2, r.kinds.size());
      EXPECT_EQ(r.kinds[i + 1], 'B');
      EXPECT_EQ(r.kinds[i + 2], 'B');
      i += 2;
    }
  }
  EXPECT_GE(figures, 3);
  EXPECT_GT(beziers, 0) << "curved glyphs keep their curves";
}

TEST(GlyphOutline, ReferencePointAndDirectionFollowTheMapping) {
  auto f = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -1000));
  const TEXTMETRIC& tm = f->Metrics();
  std::string a = "A";
  Recorder base = OutlineAtBaseline(*f, a);
  // Top alignment in a y-up mapping: the glyph hangs below the reference point.
  Recorder top;
  // Top alignment at (100, 5000) in y-up space puts the baseline at 5000 - tmAscent, so every y
  // shifts by that amount and every x by 100.
  f->Outline(a.data(), 1, 100, 5000, fontengine::HAlign::Left, fontengine::VAlign::Top, {1, 1}, top);
  EXPECT_EQ(top.Bounds().bottom, base.Bounds().bottom + 5000 - tm.tmAscent);
  EXPECT_EQ(top.Bounds().left, base.Bounds().left + 100);
  // The same in a y-down mapping: the glyph stands below the point, upright on the device.
  Recorder down;
  // With y negated, a y-up coordinate Y becomes tmAscent - Y. The old greatest y therefore becomes
  // the new least, so base bottom maps to down top and base top to down bottom.
  f->Outline(a.data(), 1, 0, 0, fontengine::HAlign::Left, fontengine::VAlign::Top, {1, -1}, down);
  EXPECT_EQ(down.Bounds().top, tm.tmAscent - base.Bounds().bottom);
  EXPECT_EQ(down.Bounds().bottom, tm.tmAscent - base.Bounds().top);
  // Right and centre alignment measure the string's extent.
  std::string ab = "AB";
  SIZE ext = f->TextExtent(ab.data(), 2);
  Recorder left, right, centre;
  f->Outline(ab.data(), 2, 0, 0, fontengine::HAlign::Left, fontengine::VAlign::Baseline, {1, 1}, left);
  f->Outline(ab.data(), 2, 0, 0, fontengine::HAlign::Right, fontengine::VAlign::Baseline, {1, 1}, right);
  f->Outline(ab.data(), 2, 0, 0, fontengine::HAlign::Center, fontengine::VAlign::Baseline, {1, 1}, centre);
  // Right alignment moves the string left by its whole extent and centre alignment by half of it,
  // within 1 for rounding an odd half.
  EXPECT_EQ(right.Bounds().left, left.Bounds().left - ext.cx);
  EXPECT_NEAR(centre.Bounds().left, left.Bounds().left - ext.cx / 2.0, 1.0);
  // Bottom alignment puts the descent under the reference point.
  Recorder bottom;
  f->Outline(a.data(), 1, 0, 0, fontengine::HAlign::Left, fontengine::VAlign::Bottom, {1, 1}, bottom);
  // Bottom alignment raises the baseline tmDescent above the reference point.
  EXPECT_EQ(bottom.Bounds().bottom, base.Bounds().bottom + tm.tmDescent);
}

// Points kept scaled per font must be exactly those computed from the outline, for every size,
// slant, width, orientation, alignment and reference point, up to where the int range ends.
TEST(GlyphOutline, KeptScaledPointsEqualComputedOnes) {
  // Six Latin bytes plus two two-byte characters, mixing straight and curved outlines in both byte
  // widths.
  const std::string text = "AgQ%8W" + Sjis("あ漢");
  const int n = static_cast<int>(text.size());
  // The origins run from zero to within 10 of INT_MAX and INT_MIN, so translated points reach the
  // ends of the int range.
  const POINT origins[] = {{0, 0}, {12345, -678}, {-(1 << 29), 1 << 29}, {(1 << 29) + 1, -7},
                           {INT_MAX - 10, INT_MIN + 10}};
  const fontengine::Orientation orients[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // Count of points kept scaled, compared at the end to show that the kept path was taken.
  const long long before = fontengine::ScaledGlyphPoints();
  int compared = 0;
  // 2 faces x 9 heights x 2 widths x 4 styles gives 144 fonts, each outlined at 4 x 5 x 3 x 2 =
  // 120 placements, for 17280 comparisons. Positive heights are cell heights and negative ones em
  // heights.
  for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック"})
    for (LONG height : {-7, -13, -100, -333, 77, 1000, -1000, 2049, -40000})
      for (LONG width : {0, 37})
        for (int style = 0; style < 4; ++style) {
          LOGFONT lf = MakeLogFont(face, height, width);
          // Bit 0 of style asks for italic and bit 1 for bold, so all four combinations run.
          lf.lfItalic = (style & 1) != 0;
          lf.lfWeight = (style & 2) != 0 ? FW_BOLD : FW_NORMAL;
          auto f = fontengine::CreateFont(lf);
          for (const fontengine::Orientation& o : orients)
            for (POINT at : origins)
              for (auto h : {fontengine::HAlign::Left, fontengine::HAlign::Center, fontengine::HAlign::Right})
                for (auto v : {fontengine::VAlign::Top, fontengine::VAlign::Baseline}) {
                  Recorder kept, again, computed;
                  // The first outline may fill the kept points and the second must read them back.
                  // Keeping is then off for one outline computed from scratch, and back on so that
                  // later fonts keep again.
                  f->Outline(text.data(), n, at.x, at.y, h, v, o, kept);
                  f->Outline(text.data(), n, at.x, at.y, h, v, o, again);
                  fontengine::KeepScaledGlyphs(false);
                  f->Outline(text.data(), n, at.x, at.y, h, v, o, computed);
                  fontengine::KeepScaledGlyphs(true);
                  ASSERT_EQ(kept.kinds, computed.kinds);
                  ASSERT_EQ(again.kinds, computed.kinds);
                  ASSERT_EQ(kept.pts.size(), computed.pts.size());
                  for (size_t i = 0; i < computed.pts.size(); ++i) {
                    ASSERT_EQ(kept.pts[i].x, computed.pts[i].x) << face << " " << height << " " << i;
                    ASSERT_EQ(kept.pts[i].y, computed.pts[i].y) << face << " " << height << " " << i;
                    ASSERT_EQ(again.pts[i].x, computed.pts[i].x);
                    ASSERT_EQ(again.pts[i].y, computed.pts[i].y);
                  }
                  ++compared;
                }
        }
  EXPECT_GT(compared, 0);
  // The points were kept, not all computed anew (or the comparison above proves nothing).
  EXPECT_GT(fontengine::ScaledGlyphPoints(), before);
}

TEST(GlyphOutline, AThreadThatKeepsNoScaledPointsOutlinesAlikeAndLeavesOthersKeeping) {
  const std::string text = "Kj" + Sjis("明");
  const int n = static_cast<int>(text.size());
  // Sizes no other case asks for: fonts of their own, with nothing kept yet.
  auto unkept = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -4321));
  auto kept = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -4322));
  Recorder without, with;
  long long before = fontengine::ScaledGlyphPoints();
  {
    // UnkeptScaledGlyphs turns keeping off on this thread for its scope. The inner guard nests in
    // the outer one, and its end must not turn keeping back on.
    fontengine::UnkeptScaledGlyphs outer;
    {
      fontengine::UnkeptScaledGlyphs inner;
    }
    // Still without after an inner one ends.
    unkept->Outline(text.data(), n, 3, 5, fontengine::HAlign::Left, fontengine::VAlign::Baseline, {1, 1}, without);
  }
  // Nothing was kept while the outer guard lived, so the global count has not moved.
  EXPECT_EQ(fontengine::ScaledGlyphPoints(), before);
  // The same outline with keeping restored adds points and must give identical output.
  unkept->Outline(text.data(), n, 3, 5, fontengine::HAlign::Left, fontengine::VAlign::Baseline, {1, 1}, with);
  EXPECT_GT(fontengine::ScaledGlyphPoints(), before) << "kept again once the scope ends";
  EXPECT_EQ(without.kinds, with.kinds);
  ASSERT_EQ(without.pts.size(), with.pts.size());
  for (size_t i = 0; i < with.pts.size(); ++i) {
    EXPECT_EQ(without.pts[i].x, with.pts[i].x) << i;
    EXPECT_EQ(without.pts[i].y, with.pts[i].y) << i;
  }
  // Another thread keeps its points meanwhile.
  fontengine::UnkeptScaledGlyphs here;
  before = fontengine::ScaledGlyphPoints();
  std::thread other([&] {
    Recorder r;
    kept->Outline(text.data(), n, 0, 0, fontengine::HAlign::Left, fontengine::VAlign::Baseline, {1, 1}, r);
  });
  other.join();
  EXPECT_GT(fontengine::ScaledGlyphPoints(), before);
}

TEST(Metrics, CellHeightAgainstEmHeight) {
  for (const char* face : {"ＭＳ 明朝", "Arial", "ＭＳ Ｐゴシック"}) {
    auto em = fontengine::CreateFont(MakeLogFont(face, -1000));
    const TEXTMETRIC& e = em->Metrics();
    // A negative height fixes the em: the cell height minus the internal leading is exactly 1000,
    // and ascent plus descent make up the cell.
    EXPECT_EQ(e.tmHeight - e.tmInternalLeading, 1000) << face;
    EXPECT_EQ(e.tmHeight, e.tmAscent + e.tmDescent);
    EXPECT_GT(e.tmInternalLeading, 0);

    auto cell = fontengine::CreateFont(MakeLogFont(face, 1000));
    const TEXTMETRIC& c = cell->Metrics();
    // A positive height fixes the cell, within a unit of rounding.
    EXPECT_NEAR(c.tmHeight, 1000, 1) << face;
    // The cell-height font is the em-height font scaled by em / cell.
    const double ratio = 1000.0 / e.tmHeight;
    EXPECT_NEAR(cell->EmHeight(), 1000 * ratio, 1.0);
    RECT be = OutlineAtBaseline(*em, "H").Bounds();
    RECT bc = OutlineAtBaseline(*cell, "H").Bounds();
    // Glyph heights scale by the same ratio, within 2 for rounding.
    EXPECT_NEAR(bc.bottom - bc.top, (be.bottom - be.top) * ratio, 2.0) << face;
  }
  // Mincho: 1802 + 455 font units of cell over an em of 2048.
  auto m = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -2048));
  EXPECT_EQ(m->Metrics().tmAscent, 1802);
  EXPECT_EQ(m->Metrics().tmDescent, 455);
}

TEST(Metrics, WidthFieldScalesAdvancesProportionally) {
  for (const char* face : {"ＭＳ 明朝", "Arial"}) {
    auto natural = fontengine::CreateFont(MakeLogFont(face, -1000));
    const int avg = natural->Metrics().tmAveCharWidth;
    // Half, double and negative double the natural average width. Only the magnitude counts, so -2
    // * avg acts like 2 * avg; for Mincho, with avg 500, these ask for 250, 1000 and 1000.
    for (LONG w : {avg / 2, 2 * avg, -2 * avg}) {
      auto scaled = fontengine::CreateFont(MakeLogFont(face, -1000, w));
      const double k = std::abs(w) / static_cast<double>(avg);
      EXPECT_NEAR(scaled->Metrics().tmAveCharWidth, std::abs(w), 1) << face;
      EXPECT_NEAR(scaled->Metrics().tmMaxCharWidth, natural->Metrics().tmMaxCharWidth * k, 2) << face;
      EXPECT_EQ(scaled->Metrics().tmHeight, natural->Metrics().tmHeight) << "height stays";
      for (const char* text : {"A", "W", "i", "明"}) {
        UINT code = CodeOf(Sjis(text));
        // Advances and glyph widths scale by k, while glyph heights and tmHeight stay as they
        // were.
        EXPECT_NEAR(scaled->CharAdvance(code), natural->CharAdvance(code) * k, 1.5) << face << text;
        RECT bn = OutlineAtBaseline(*natural, Sjis(text)).Bounds();
        RECT bs = OutlineAtBaseline(*scaled, Sjis(text)).Bounds();
        EXPECT_NEAR(bs.right - bs.left, (bn.right - bn.left) * k, 2.0) << face << text;
        EXPECT_EQ(bs.bottom - bs.top, bn.bottom - bn.top);
      }
    }
  }
}

TEST(Metrics, MaxCharWidthIsTheWidestCharacterOfTheCharacterSet) {
  // In a full-width face every two-byte character is one em wide; the widest is exactly that.
  auto f = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", -1000));
  // At an em of 1000 the widest character is one em, and the average is the half-width 500.
  EXPECT_EQ(f->Metrics().tmMaxCharWidth, 1000);
  EXPECT_EQ(f->Metrics().tmAveCharWidth, 500);
  // The layout's width factor k = width / tmMaxCharWidth makes a full-width glyph as wide as asked.
  const LONG w0 = 600;
  // Width 600 makes the average 600, and this face's maximum is twice its average, about 1200.
  // That makes k about 0.5, so the redrawn font gets width 300, and its full-width advance is the
  // 600 asked for.
  auto base = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", 800, w0));
  const double k = w0 / static_cast<double>(base->Metrics().tmMaxCharWidth);
  auto drawn = fontengine::CreateFont(MakeLogFont("ＭＳ 明朝", 800, DoubleToInt(w0 * k)));
  EXPECT_NEAR(drawn->CharAdvance(CodeOf(Sjis("明"))), w0, 1);
}

TEST(Metrics, AbcWidthsSumToTheAdvance) {
  for (const char* face : {"ＭＳ 明朝", "ＭＳ Ｐゴシック", "Arial"}) {
    for (LONG w : {0, 333}) {
      auto f = fontengine::CreateFont(MakeLogFont(face, -777, w));
      for (const char* text : {"A", "j", "f", " ", "明", "　", "ｱ", "g"}) {
        UINT code = CodeOf(Sjis(text));
        ABC abc = f->CharABC(code);
        ABCFLOAT abcf = f->CharABCFloat(code);
        const int advance = f->CharAdvance(code);
        // A + B + C must equal the advance exactly as integers, and within 0.51 of rounding as
        // floats.
        EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, advance) << face << text;
        EXPECT_NEAR(abcf.abcfA + abcf.abcfB + abcf.abcfC, advance, 0.51) << face << text;
        // The integer black box covers the exact one.
        EXPECT_LE(abc.abcA, abcf.abcfA + 1e-3);
        EXPECT_GE(abc.abcA + static_cast<double>(abc.abcB), abcf.abcfA + abcf.abcfB - 1e-3);
        std::string s = Sjis(text);
        SIZE ext = f->TextExtent(s.data(), static_cast<int>(s.size()));
        // A single character's extent is its advance across and the cell height down.
        EXPECT_EQ(ext.cx, advance);
        EXPECT_EQ(ext.cy, f->Metrics().tmHeight);
      }
      // The space has no ink, so the width of its black box is zero.
      ABCFLOAT blank = f->CharABCFloat(0x20);
      EXPECT_EQ(blank.abcfB, 0.0f);
    }
  }
}

TEST(Metrics, TwoByteCodesAndStrings) {
  auto f = fontengine::CreateFont(MakeLogFont("ＭＳ ゴシック", -1000));
  std::string s = Sjis("Aあ明ｱ");
  std::vector<fontengine::TextChar> chars = f->Split(s.data(), static_cast<int>(s.size()));
  ASSERT_EQ(chars.size(), 4u);
  // あ is a lead and a trail byte read as the one code 0x82A0 of length 2; half-width ｱ is the
  // single byte 0xB1.
  EXPECT_EQ(chars[1].code, 0x82A0u);
  EXPECT_EQ(chars[1].length, 2);
  EXPECT_EQ(chars[3].code, 0xB1u);
  SIZE ext = f->TextExtent(s.data(), static_cast<int>(s.size()));
  // In this Gothic face at em 1000, the half-width A and ｱ advance 500 each and the full-width あ
  // and 明 1000 each, 3000 in all.
  EXPECT_EQ(ext.cx, 500 + 1000 + 1000 + 500);
  // A lead byte at the end of the text stands alone and does not read past it.
  std::string cut = s.substr(0, 2) + s.substr(4, 1);
  EXPECT_EQ(f->Split(cut.data(), static_cast<int>(cut.size())).size(), 2u);
  // Under a Latin character set every byte is a character of its own.
  auto latin = fontengine::CreateFont(MakeLogFont("Arial", -1000, 0, ANSI_CHARSET));
  // Under ANSI_CHARSET each of the six bytes becomes a character of its own.
  EXPECT_EQ(latin->Split(s.data(), static_cast<int>(s.size())).size(), s.size());
  EXPECT_GT(latin->CharABCFloat(0xE9).abcfB, 0.0f);  // é
}

TEST(Metrics, SyntheticStylesOnlyWhereTheFaceHasNone) {
  LOGFONT lf = MakeLogFont("ＭＳ 明朝", -1000);
  auto plain = fontengine::CreateFont(lf);
  lf.lfWeight = FW_BOLD;
  auto bold = fontengine::CreateFont(lf);
  // Mincho has no bold face, so bold is synthesized: the weight reads FW_BOLD, the advance and
  // black box grow, and the left bearing stays.
  EXPECT_TRUE(bold->SyntheticBold());
  EXPECT_EQ(bold->Metrics().tmWeight, FW_BOLD);
  UINT mei = CodeOf(Sjis("明"));
  EXPECT_GT(bold->CharAdvance(mei), plain->CharAdvance(mei));
  EXPECT_GT(bold->CharABCFloat(mei).abcfB, plain->CharABCFloat(mei).abcfB + 20);
  EXPECT_NEAR(bold->CharABCFloat(mei).abcfA, plain->CharABCFloat(mei).abcfA, 1.0) << "left bearing stays";

  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = 1;
  auto italic = fontengine::CreateFont(lf);
  // Italic is synthesized as a slant: the right edge of "I" moves more than 100 units while the
  // advance is unchanged.
  EXPECT_TRUE(italic->SyntheticItalic());
  RECT up = OutlineAtBaseline(*plain, "I").Bounds();
  RECT slanted = OutlineAtBaseline(*italic, "I").Bounds();
  EXPECT_GT(slanted.right, up.right + 100) << "the top leans right";
  EXPECT_EQ(italic->CharAdvance('I'), plain->CharAdvance('I'));

  LOGFONT arial = MakeLogFont("Arial", -1000, 0, ANSI_CHARSET);
  arial.lfWeight = FW_BOLD;
  arial.lfItalic = 1;
  // Arial maps to Liberation Sans, which has its own bold italic, so neither style is synthesized.
  auto real = fontengine::CreateFont(arial);
  EXPECT_FALSE(real->SyntheticBold());
  EXPECT_FALSE(real->SyntheticItalic());
  EXPECT_EQ(real->FamilyName().toStdString(), "Liberation Sans");
}

TEST(FontCache, AFontPerCharacterReusesFacesAndOutlines) {
  LOGFONT lf = MakeLogFont("ＭＳ 明朝", -500);
  // Creates the face once so that the count taken next already includes it.
  fontengine::CreateFont(lf);
  const int faces = fontengine::CachedFaceCount();
  // 200 fonts of distinct heights and widths each ask for a two-byte character's advance, and all
  // must draw on the same cached face.
  for (int i = 0; i < 200; ++i) {
    lf.lfHeight = -(500 + i);
    lf.lfWidth = i;
    CFont font;
    font.CreateFontIndirect(&lf);
    EXPECT_GT(font.Instance()->CharAdvance(0x96BE), 0);
  }
  EXPECT_EQ(fontengine::CachedFaceCount(), faces) << "sizes and widths share one face";
}
