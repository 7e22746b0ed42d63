// Long straight texts cost what is shown and what changed: a paint lays out only the lines that
// can reach the device, a measure takes the lines it measured before as they were. Neither may
// change a pixel or a bound: both are held against the layout of every line.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "platform/gdi/cache_budgets.h"
#include "platform/gdi/span_region.h"
#include "text_fixture.h"

using namespace text_test;

namespace {

class LongText : public ::testing::Test {
 protected:
  void SetUp() override {
    r.Init(page.dc(), &doc);
    r.SetMode(RENDER_ENGRAVE);
  }
  void TearDown() override { textlayout::SetWholeTextLayout(false); }

  CDoubleRect Copy(const CText1Object& obj) {
    CDoubleRect rc;
    r.MmRectToLogical(obj.m_dWidth, obj.m_dHeight, obj.m_dPosX, obj.m_dPosY, &rc);
    return rc;
  }
  // The text drawn into a fresh page (of the given width, the whole page's by default): only
  // the lines that can reach it, or every line.
  std::vector<COLORREF> Draw(CText1Object& obj, bool whole, long long* lines = nullptr, int width = 0) {
    textlayout::SetWholeTextLayout(whole);
    Page p(width > 0 ? width : page.width(), page.height());
    CObjectRenderer pr;
    pr.Init(p.dc(), &doc);
    pr.SetMode(RENDER_ENGRAVE);
    const CDoubleRect rc = Copy(obj);
    const long long before = textlayout::LaidOutLines();
    pr.DrawText1(p.dc(), &doc, rc.left, rc.top, rc.right, rc.bottom, &obj, 0, obj.m_nOutputMode == 2 ? 1 : 0,
                 nullptr);
    if (lines) *lines = textlayout::LaidOutLines() - before;
    textlayout::SetWholeTextLayout(false);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(p.width()) * p.height());
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) pixels.push_back(p.Pixel(x, y));
    return pixels;
  }
  RECT Measure(CText1Object& obj, bool whole) {
    textlayout::SetWholeTextLayout(whole);
    RECT m{};
    r.MeasureText1(page.dc(), &obj, &m);
    textlayout::SetWholeTextLayout(false);
    return m;
  }

  FakeDocument doc;
  Page page{2400, 1600};  // the document's 60 x 40 mm at 40 dots per mm
  CObjectRenderer r;
};

// `lines` lines of `per` characters, CR LF between them.
std::string Lines(int lines, int per, int shift = 0) {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    if (i) s += "\r\n";
    for (int j = 0; j < per; ++j) s.push_back(static_cast<char>('A' + (i * 7 + j + shift) % 26));
  }
  return s;
}

void Expect(const std::vector<COLORREF>& got, const std::vector<COLORREF>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size());
  size_t differ = 0;
  for (size_t k = 0; k < got.size(); ++k) differ += got[k] != want[k];
  EXPECT_EQ(differ, 0u) << what;
}

// A line of `chars` letters, A, B and C over and over, spread over a box of 50 x 4 mm running
// past the page: each letter recurs within a pixel of itself.
void CrowdedLine(CText1Object& obj, int chars) {
  std::string text;
  for (int j = 0; j < chars; ++j) text.push_back(static_cast<char>('A' + j % 3));
  PlainText1(obj, text.c_str(), 50, 4);
  obj.m_dPosX = 20;
  obj.m_dPosY = 0;
  obj.m_dCharHeight = 1.5;
  obj.m_dCharWidth = 1;
  obj.m_nOutputMode = 2;
  obj.m_nAlign = 3;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Eighty lines of which the page shows a fifth, in every placement that moves glyphs out of their
// line: turned, mirrored, vertical, thickened, characters lifted or shifted far, enlarged and
// turned, aligned each way. The pixels equal those of every line laid out, and the lines laid
// out are far fewer.
TEST_F(LongText, PaintOfTheLinesShownEqualsTheWholeLayout) {
  CText1Object obj;
  // Lines 2 mm apart from 80 mm above the page's centre to 80 mm below: lines 30 to 50 are shown.
  PlainText1(obj, Lines(80, 12).c_str(), 12, 160);
  obj.m_dPosX = obj.m_dPosY = 0;
  obj.m_dCharHeight = 1.5;
  obj.m_dCharWidth = 1;
  obj.m_dLineGap = 0.5;
  obj.m_nOutputMode = 2;
  // The records are those of the text with its line breaks: 14 a line.
  auto at = [](CText1Object& o, int line, int j) -> CTextCharRecord& { return o.m_vCharRecords[line * 14 + j]; };
  struct Case {
    const char* name;
    std::function<void(CText1Object&)> set;
  };
  const Case cases[] = {
      {"plain", [](CText1Object&) {}},
      {"turned 30", [](CText1Object& o) { o.m_dAngle = 30; }},
      {"turned 90", [](CText1Object& o) { o.m_dAngle = 90; }},
      {"turned -135", [](CText1Object& o) { o.m_dAngle = -135; }},
      {"mirrored", [](CText1Object& o) { o.m_bMirrorX = 1, o.m_bMirrorY = 1; }},
      {"vertical", [](CText1Object& o) { o.m_nWriteDirection = 1, o.m_dWidth = 160, o.m_dHeight = 12; }},
      {"thickened", [](CText1Object& o) { o.m_dLineWidthX = 0.3, o.m_dLineWidthY = 0.2; }},
      {"lifted from far below", [&](CText1Object& o) { at(o, 70, 3).dOffsetY = 70; }},
      {"dropped from far above", [&](CText1Object& o) { at(o, 5, 5).dOffsetY = -60; }},
      {"enlarged and turned", [&](CText1Object& o) { at(o, 25, 2).dSizeY = 25, at(o, 25, 2).dAngle = 70; }},
      {"shifted, turned text", [&](CText1Object& o) { o.m_dAngle = 60, at(o, 33, 1).dOffsetX = -20; }},
      {"thick character", [&](CText1Object& o) { at(o, 24, 4).dFontWidthY = 14; }},
      {"centred and spread", [](CText1Object& o) { o.m_nAlign = 3, o.m_dCharGap = 0.4; }},
  };
  long long plainLines = 0;
  for (const Case& c : cases) {
    CText1Object o;
    o.CopySettings(&obj);
    c.set(o);
    long long shown = 0, all = 0;
    const std::vector<COLORREF> part = Draw(o, false, &shown);
    const std::vector<COLORREF> whole = Draw(o, true, &all);
    Expect(part, whole, c.name);
    if (plainLines == 0) plainLines = shown;
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](COLORREF v) { return v != 0xFFFFFF; }), 2000) << c.name;
    EXPECT_EQ(all, 80) << c.name;
    // A turned text crosses the page on a slant and meets more lines: a tenth off the page at least.
    EXPECT_LT(shown, 72) << c.name << ": the lines off the page were laid out";
  }
  // Unturned, the twenty lines shown and those a lifted character might reach from nearby.
  EXPECT_LE(plainLines, 40);
}

// One line running far past the page both ways along it, across and down, aligned to its start:
// its cells are placed as they are measured. Characters from far along the line pulled into the
// page by their records, sized and blanks among them, paint as the whole layout paints them,
// and far fewer characters are laid out than the line holds.
TEST_F(LongText, ALineRunningPastThePagePaintsAsTheWholeLayout) {
  std::string text;
  for (int j = 0; j < 3000; ++j) text.push_back(j % 11 == 5 ? ' ' : static_cast<char>('A' + j % 26));
  for (int vertical : {0, 1}) {
    CText1Object obj;
    PlainText1(obj, text.c_str(), vertical ? 12 : 400, vertical ? 400 : 12);
    obj.m_nWriteDirection = vertical;
    obj.m_dPosX = vertical ? 0 : 150;
    obj.m_dPosY = vertical ? -150 : 0;
    obj.m_dCharHeight = 1.5;
    obj.m_dCharWidth = 1;
    obj.m_dCharGap = 0.1;
    obj.m_nOutputMode = 2;
    obj.m_nAlign = 0;
    // From the far end into the page, from the page out past its start, sized on the way.
    obj.m_vCharRecords[100].dOffsetX = vertical ? 1 : -70;
    obj.m_vCharRecords[100].dOffsetY = vertical ? 100 : 1;
    obj.m_vCharRecords[30].dSizeX = 3;
    obj.m_vCharRecords[30].dSizeY = 2;
    obj.m_vCharRecords[41].dOffsetX = vertical ? 0 : -40;
    obj.m_vCharRecords[41].dOffsetY = vertical ? -40 : 0;
    const long long before = textlayout::LaidOutChars();
    const std::vector<COLORREF> part = Draw(obj, false);
    const long long shown = textlayout::LaidOutChars() - before;
    const std::vector<COLORREF> whole = Draw(obj, true);
    Expect(part, whole, vertical ? "down" : "across");
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](COLORREF v) { return v != 0xFFFFFF; }), 2000);
    EXPECT_LT(shown, 1000) << (vertical ? "down" : "across");
  }
}

// One line of 15,000 characters spread over a box running past the page (a new text's alignment),
// so that each of its three letters recurs within a pixel of itself, placed every way. Painted on the
// screen, a glyph is left out where its twin starts on the same pixel: the part a paint shows
// equals the same part of the whole layout, and far fewer glyphs are drawn than the line holds.
// Every other paint (engraving rasters, machine bitmaps, exports, print) draws every glyph it
// always drew, with the same pixels.
TEST_F(LongText, ACrowdedLineOnTheScreenPaintsAsTheWholeLayout) {
  constexpr int kChars = 15000;
  struct Case {
    const char* name;
    std::function<void(CText1Object&)> set;
  };
  const Case cases[] = {
      {"spread", [](CText1Object&) {}},
      {"spread, turned 30", [](CText1Object& o) { o.m_dAngle = 30; }},
      {"spread, mirrored", [](CText1Object& o) { o.m_bMirrorX = 1; }},
      {"spread down", [](CText1Object& o) { o.m_nWriteDirection = 1, o.m_dWidth = 4, o.m_dHeight = 50; }},
      {"spread, a character lifted", [](CText1Object& o) { o.m_vCharRecords[12000].dOffsetY = 1; }},
  };
  for (const Case& c : cases) {
    CText1Object obj;
    CrowdedLine(obj, kChars);
    c.set(obj);
    std::vector<COLORREF> part, whole;
    long long partGlyphs = 0, wholeGlyphs = 0;
    {
      const textlayout::ScreenPaintScope screen;
      long long before = textlayout::LaidOutChars();
      part = Draw(obj, false);
      partGlyphs = textlayout::LaidOutChars() - before;
      before = textlayout::LaidOutChars();
      whole = Draw(obj, true);
      wholeGlyphs = textlayout::LaidOutChars() - before;
    }
    Expect(part, whole, c.name);
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](COLORREF v) { return v != 0xFFFFFF; }), 2000) << c.name;
    // At most one glyph of each letter per pixel along the line's 2,000 (and its slant's).
    EXPECT_LT(wholeGlyphs, kChars / 2) << c.name << ": the twins were drawn";
    EXPECT_LE(partGlyphs, wholeGlyphs) << c.name;
    // Off the screen every glyph is drawn, and none is merged.
    const long long merged = textlayout::CrowdedGlyphs::Merged();
    const long long before = textlayout::LaidOutChars();
    const std::vector<COLORREF> output = Draw(obj, true);
    EXPECT_EQ(textlayout::LaidOutChars() - before, kChars) << c.name;
    EXPECT_EQ(textlayout::CrowdedGlyphs::Merged(), merged) << c.name;
    EXPECT_GT(std::count_if(output.begin(), output.end(), [](COLORREF v) { return v != 0xFFFFFF; }), 2000)
        << c.name;
  }
}

// A crowded line painted on the screen unchanged a third time takes the characters it draws
// from what the second paint kept, for every alignment and direction, with cells running back
// along the line among them, on the whole page and on a part of it: each paint equals the
// whole layout's. A change of a record, a purge, or a budget too small for the line lays it out
// afresh.
TEST_F(LongText, ACrowdedLineRepaintedTakesWhatItsFirstPaintKept) {
  constexpr int kChars = 15000;
  struct Case {
    const char* name;
    std::function<void(CText1Object&)> set;
  };
  const Case cases[] = {
      {"start", [](CText1Object& o) { o.m_nAlign = 0, o.m_dCharGap = -0.45; }},
      {"end", [](CText1Object& o) { o.m_nAlign = 1, o.m_dCharGap = -0.45; }},
      {"centred", [](CText1Object& o) { o.m_nAlign = 2, o.m_dCharGap = -0.45; }},
      {"spread", [](CText1Object&) {}},
      {"spread, turned 30", [](CText1Object& o) { o.m_dAngle = 30; }},
      {"spread down",
       [](CText1Object& o) { o.m_nWriteDirection = 1, o.m_dWidth = 4, o.m_dHeight = 50, o.m_dPosX = -15; }},
      {"spread, characters pulled back",
       [](CText1Object& o) {
         o.m_vCharRecords[14000].dOffsetX = -45;
         o.m_vCharRecords[200].dOffsetX = 30;
       }},
  };
  for (const Case& c : cases) {
    CText1Object obj;
    CrowdedLine(obj, kChars);
    c.set(obj);
    gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
    const textlayout::ScreenPaintScope screen;
    const std::vector<COLORREF> whole = Draw(obj, true), wholeLeft = Draw(obj, true, nullptr, page.width() / 2);
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](COLORREF v) { return v != 0xFFFFFF; }), 2000) << c.name;
    long long used = textlayout::KeptLines::Used();
    long long before = textlayout::LaidOutChars();
    Expect(Draw(obj, false), whole, c.name);
    const long long first = textlayout::LaidOutChars() - before;
    // The second paint keeps the line; the later ones take it.
    Expect(Draw(obj, false), whole, c.name);
    EXPECT_EQ(textlayout::KeptLines::Used(), used) << c.name << ": a line was taken as kept before it was";
    // Again, and on the left half of the page.
    before = textlayout::LaidOutChars();
    Expect(Draw(obj, false), whole, c.name);
    const long long glyphs = textlayout::LaidOutChars() - before;
    EXPECT_EQ(glyphs, first) << c.name;
    Expect(Draw(obj, false, nullptr, page.width() / 2), wholeLeft, c.name);
    EXPECT_EQ(textlayout::KeptLines::Used(), used + 2) << c.name << ": the line was laid out again";
    EXPECT_LT(glyphs, kChars / 2) << c.name;
    // A record changed, then a purge: the line is laid out afresh.
    obj.m_vCharRecords[kChars / 2].dSizeY = 0.5;
    used = textlayout::KeptLines::Used();
    Expect(Draw(obj, false), Draw(obj, true), c.name);
    Expect(Draw(obj, false), Draw(obj, true), c.name);
    gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
    Expect(Draw(obj, false), Draw(obj, true), c.name);
    Expect(Draw(obj, false), Draw(obj, true), c.name);
    EXPECT_EQ(textlayout::KeptLines::Used(), used) << c.name << ": a changed or purged line was taken as kept";
  }
  // A line larger than the budget is not kept; a budget made smaller lets go of what it held.
  CText1Object obj;
  CrowdedLine(obj, kChars);
  gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
  const textlayout::ScreenPaintScope screen;
  Draw(obj, false);
  Draw(obj, false);
  EXPECT_EQ(textlayout::KeptLines::Instance().Count(), 1u);
  gdi::CacheBudgets tiny;
  tiny.keptLineBytes = 1000;
  gdi::SetBudgets(tiny);
  EXPECT_EQ(textlayout::KeptLines::Instance().Count(), 0u);
  const long long used = textlayout::KeptLines::Used();
  for (int paint = 0; paint < 3; ++paint) Draw(obj, false);
  gdi::SetBudgets(gdi::CacheBudgets{});
  EXPECT_EQ(textlayout::KeptLines::Used(), used);
}

// A seeded run of keys as the character pages and the string page send them (a character's
// size, angle, offset, font width; the text's angle, mirror, alignment, line widths; a new
// string with other line breaks): each measure, taking what it kept, equals a measure of every
// line.
// A line of hundreds of thousands of characters lays out in scratch kept from line to line; once
// it is done the scratch is given back: the heap holds no more than the kept scratch's limit (of
// its largest element) beyond what it held before, every cache purged.
TEST_F(LongText, AHugeLineGivesItsScratchBack) {
  auto heap = [] {
    gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
  };
  CText1Object small;
  PlainText1(small, Lines(1, 40).c_str(), 12, 160);
  Measure(small, true);
  const long long before = heap();
  {
    CText1Object huge;
    PlainText1(huge, Lines(1, 300000).c_str(), 12, 160);
    const RECT m = Measure(huge, true);
    EXPECT_LT(m.left, m.right);
  }
  const long long held = heap() - before;
  // The measures of every character alone would be ten times the limit.
  EXPECT_LT(held, static_cast<long long>(gdi::kKeptScratchLimit * sizeof(textlayout::CharMetrics)))
      << held / 1024 << " KB held";
}

TEST_F(LongText, MeasureAfterEachKeyEqualsTheWholeLayout) {
  CText1Object obj;
  PlainText1(obj, Lines(30, 10).c_str(), 14, 60);
  obj.m_dCharHeight = 1.5;
  obj.m_dCharWidth = 1;
  obj.m_nOutputMode = 2;
  std::mt19937 rng(45);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto value = [&] { return pick(-40, 40) / 8.0; };
  for (int key = 0; key < 120; ++key) {
    const int n = static_cast<int>(obj.m_vCharRecords.size());
    CTextCharRecord& rec = obj.m_vCharRecords[static_cast<size_t>(pick(0, n - 1))];
    switch (pick(0, 11)) {
      case 0: rec.dSizeX = value(); break;
      case 1: rec.dSizeY = value(); break;
      case 2: rec.dOffsetX = value() * 3; break;
      case 3: rec.dOffsetY = value() * 3; break;
      case 4: rec.dAngle = pick(-180, 180); break;
      case 5: rec.dFontWidthX = pick(0, 4) / 10.0; break;
      case 6: obj.m_dAngle = pick(-4, 4) * 22.5; break;
      case 7: obj.m_bMirrorX = pick(0, 1), obj.m_bMirrorY = pick(0, 1); break;
      case 8: obj.m_nAlign = pick(0, 3); break;
      case 9: obj.m_dLineWidthY = pick(0, 3) / 10.0; break;
      case 10: obj.SetText(CString(Lines(pick(1, 30), pick(1, 12), key).c_str())); break;
      default: obj.m_nWriteDirection = pick(0, 1); break;
    }
    const RECT kept = Measure(obj, false);
    const RECT whole = Measure(obj, true);
    ASSERT_TRUE(SameRect(kept, whole)) << "key " << key << ": " << kept.left << "," << kept.top << ","
                                       << kept.right << "," << kept.bottom << " against " << whole.left << ","
                                       << whole.top << "," << whole.right << "," << whole.bottom;
  }
  // A key in one line measures that line alone.
  obj.SetText(CString(Lines(30, 10).c_str()));
  Measure(obj, false);
  obj.m_vCharRecords[12 * 12 + 3].dSizeY = 1;
  const long long before = textlayout::LaidOutLines();
  Measure(obj, false);
  EXPECT_EQ(textlayout::LaidOutLines() - before, 1);
}

}  // namespace
