// The screen paints its texts from glyph cells it keeps (render/screen_glyphs.h). What is kept
// must never show what a fresh preparation would not: in a seeded sequence every field of both
// text kinds, of their common part and of their character records, and every document setting a
// text's paint reads, is changed from one value to another, and the canvas painted with what is
// kept must equal a paint with nothing kept. A long single line painted by the part shown must
// equal its whole layout.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <functional>
#include <future>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "canvas/cull_bounds.h"
#include "canvas_fixture.h"
#include "platform/gdi/path_cells_cache.h"
#include "render/screen_glyphs.h"
#include "render/text_layout.h"
#include "render/text_layout_kept.h"

namespace {

class KeptLayout : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ShowView();
    textlayout::ScreenGlyphs::Instance().Purge(true);
  }
  void TearDown() override {
    textlayout::ScreenGlyphs::Instance().SetEnabled(true);
    gdi::PathCellsCache::Instance().SetEnabled(true);
    textlayout::SetWholeTextLayout(false);
    CanvasTest::TearDown();
  }
  QImage Paint() {
    view->Invalidate(TRUE);
    view->UpdateWindow();
    return view->SurfaceImage().copy();
  }
  // A paint with every kept layout dropped and nothing kept while it runs.
  QImage Fresh() {
    textlayout::ScreenGlyphs::Instance().SetEnabled(false);
    gdi::PathCellsCache::Instance().SetEnabled(false);
    const QImage image = Paint();
    textlayout::ScreenGlyphs::Instance().SetEnabled(true);
    gdi::PathCellsCache::Instance().SetEnabled(true);
    return image;
  }
  static long Differing(const QImage& a, const QImage& b, std::string* where = nullptr) {
    return DifferingPixels(a, b, where);
  }
};

// A change of one field: its name and how it is made on the object at `index`.
struct Change {
  std::string name;
  std::function<void(CDrawObject&, std::mt19937&)> apply;
};

double Pick(std::mt19937& rng, double lo, double hi, double now) {
  std::uniform_real_distribution<double> d(lo, hi);
  double v = d(rng);
  while (v == now || v == 0) v = d(rng);
  return v;
}

int PickInt(std::mt19937& rng, std::vector<int> values, int now) {
  std::erase(values, now);
  return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)];
}

template <class Kind>
Change Real(const char* name, double Kind::*field, double lo, double hi) {
  return {name, [=](CDrawObject& o, std::mt19937& rng) {
            auto& k = static_cast<Kind&>(o);
            k.*field = Pick(rng, lo, hi, k.*field);
          }};
}

template <class Kind>
Change Whole(const char* name, int Kind::*field, std::vector<int> values) {
  return {name, [=](CDrawObject& o, std::mt19937& rng) {
            auto& k = static_cast<Kind&>(o);
            k.*field = PickInt(rng, values, k.*field);
          }};
}

// Every field of a character record, of a record chosen at random.
template <class Kind>
void AddRecordChanges(std::vector<Change>& out) {
  const struct {
    const char* name;
    double CTextCharRecord::*field;
    double lo, hi;
  } fields[] = {{"record size X", &CTextCharRecord::dSizeX, 0.1, 1.5},
                {"record size Y", &CTextCharRecord::dSizeY, 0.1, 1.5},
                {"record offset X", &CTextCharRecord::dOffsetX, -1.5, 1.5},
                {"record offset Y", &CTextCharRecord::dOffsetY, -1.5, 1.5},
                {"record angle", &CTextCharRecord::dAngle, -40, 40},
                {"record font width X", &CTextCharRecord::dFontWidthX, 0.05, 0.3},
                {"record font width Y", &CTextCharRecord::dFontWidthY, 0.05, 0.3}};
  for (const auto& f : fields) {
    const auto field = f.field;
    const double lo = f.lo, hi = f.hi;
    out.push_back({f.name, [=](CDrawObject& o, std::mt19937& rng) {
                     auto& k = static_cast<Kind&>(o);
                     const size_t n = k.m_vCharRecords.size();
                     if (n == 0) return;
                     CTextCharRecord& r = k.m_vCharRecords[std::uniform_int_distribution<size_t>(0, n - 1)(rng)];
                     r.*field = Pick(rng, lo, hi, r.*field);
                   }});
  }
}

template <class Kind>
void AddCommonAndFontChanges(std::vector<Change>& out) {
  out.push_back({"colour", [](CDrawObject& o, std::mt19937& rng) {
                   o.m_crColor = PickInt(rng, {RGB(0x10, 0x20, 0xC0), RGB(0xC0, 0x10, 0x10), RGB(0, 0x80, 0)},
                                         static_cast<int>(o.m_crColor));
                 }});
  out.push_back(Whole<CDrawObject>("mirror X", &CDrawObject::m_bMirrorX, {0, 1}));
  out.push_back(Whole<CDrawObject>("mirror Y", &CDrawObject::m_bMirrorY, {0, 1}));
  out.push_back(Whole<CDrawObject>("output mode", &CDrawObject::m_nOutputMode, {0, 1, 2}));
  out.push_back(Real<CDrawObject>("position X", &CDrawObject::m_dPosX, -30, 30));
  out.push_back(Real<CDrawObject>("position Y", &CDrawObject::m_dPosY, -20, 20));
  out.push_back(Real<Kind>("character width", &Kind::m_dCharWidth, 1, 5));
  out.push_back(Real<Kind>("character height", &Kind::m_dCharHeight, 1, 6));
  out.push_back(Real<Kind>("line width X", &Kind::m_dLineWidthX, 0.05, 0.3));
  out.push_back(Real<Kind>("line width Y", &Kind::m_dLineWidthY, 0.05, 0.3));
  out.push_back(Real<Kind>("angle", &Kind::m_dAngle, 1, 359));
  out.push_back(Whole<Kind>("weight", &Kind::m_nWeight, {400, 700}));
  out.push_back(Whole<Kind>("italic", &Kind::m_bItalic, {0, 1}));
  out.push_back(Whole<Kind>("rows", &Kind::m_nRows, {1, 2, 3}));
  out.push_back(Whole<Kind>("columns", &Kind::m_nColumns, {1, 2, 3}));
  out.push_back(Real<Kind>("row gap", &Kind::m_dRowGap, 0.5, 4));
  out.push_back(Real<Kind>("column gap", &Kind::m_dColumnGap, 0.5, 4));
  out.push_back({"face", [](CDrawObject& o, std::mt19937& rng) {
                   auto& k = static_cast<Kind&>(o);
                   const char* faces[] = {"IPAGothic", "IPAMincho", "Liberation Sans", "Liberation Serif"};
                   const char* face = faces[std::uniform_int_distribution<int>(0, 3)(rng)];
                   while (k.m_strFaceName == CString(face)) face = faces[std::uniform_int_distribution<int>(0, 3)(rng)];
                   k.SetFaceName(face);
                 }});
  // Same length, so that the records stay.
  out.push_back({"text", [](CDrawObject& o, std::mt19937& rng) {
                   auto& k = static_cast<Kind&>(o);
                   CString text = k.m_strText;
                   const int at = std::uniform_int_distribution<int>(0, text.GetLength() - 1)(rng);
                   if (text.GetAt(at) == '\r' || text.GetAt(at) == '\n') return;
                   char now = text.GetAt(at);
                   char c = static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(rng));
                   while (c == now) c = static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(rng));
                   k.m_strText.SetAt(at, c);
                 }});
}

std::vector<Change> Text1Changes() {
  std::vector<Change> out;
  AddCommonAndFontChanges<CText1Object>(out);
  AddRecordChanges<CText1Object>(out);
  out.push_back(Real<CText1Object>("box width", &CText1Object::m_dWidth, 10, 40));
  out.push_back(Real<CText1Object>("box height", &CText1Object::m_dHeight, 6, 20));
  out.push_back(Real<CText1Object>("character gap", &CText1Object::m_dCharGap, 0.1, 1.5));
  out.push_back(Real<CText1Object>("line gap", &CText1Object::m_dLineGap, 0.1, 2));
  out.push_back(Whole<CText1Object>("write direction", &CText1Object::m_nWriteDirection, {0, 1}));
  out.push_back(Whole<CText1Object>("align", &CText1Object::m_nAlign, {0, 1, 2, 3}));
  return out;
}

std::vector<Change> Text2Changes() {
  std::vector<Change> out;
  AddCommonAndFontChanges<CText2Object>(out);
  AddRecordChanges<CText2Object>(out);
  out.push_back(Real<CText2Object>("radius X", &CText2Object::m_dRadiusX, 5, 20));
  out.push_back(Real<CText2Object>("radius Y", &CText2Object::m_dRadiusY, 5, 20));
  out.push_back(Real<CText2Object>("span", &CText2Object::m_dSpan, 30, 300));
  out.push_back(Whole<CText2Object>("direction", &CText2Object::m_nDirection, {0, 1}));
  return out;
}

void SetAllRecords(CTextCharRecords& records) {
  for (size_t k = 0; k < records.size(); ++k) {
    CTextCharRecord& r = records[k];
    r.dSizeX = 0.2 + 0.1 * static_cast<double>(k % 3);
    r.dSizeY = 0.3 + 0.1 * static_cast<double>(k % 4);
    r.dOffsetX = 0.1 * static_cast<double>(k % 5 + 1);
    r.dOffsetY = -0.1 * static_cast<double>(k % 2 + 1);
    r.dAngle = static_cast<double>(k % 7) * 3 + 1;
    r.dFontWidthX = r.dFontWidthY = 0;
  }
}

TEST_F(KeptLayout, EveryFieldChangedDrawsAsAFreshLayoutDoes) {
  auto* straight = List().AddText1(nullptr, TRUE, TRUE);
  straight->SetText("KEPT\r\nLAYOUT");
  straight->m_dWidth = 30;
  straight->m_dHeight = 14;
  straight->m_dCharWidth = 3;
  straight->m_dCharHeight = 4;
  straight->m_dCharGap = 0.4;
  straight->m_dLineGap = 0.8;
  straight->m_dAngle = 12;
  straight->m_nAlign = 2;
  straight->m_nWeight = 700;
  straight->m_dPosX = -20;
  straight->m_dPosY = 8;
  straight->SetFaceName("IPAGothic");
  SetAllRecords(straight->m_vCharRecords);
  auto* arc = List().AddText2(nullptr, TRUE, TRUE);
  arc->SetText("ARC TEXT 12");
  arc->m_dRadiusX = 12;
  arc->m_dRadiusY = 10;
  arc->m_dCharWidth = 2.5;
  arc->m_dCharHeight = 3;
  arc->m_dAngle = 20;
  arc->m_dPosX = 22;
  arc->m_dPosY = -6;
  arc->SetFaceName("IPAMincho");
  SetAllRecords(arc->m_vCharRecords);
  const int indexes[2] = {List().GetCount() - 2, List().GetCount() - 1};
  std::vector<Change> changes[2] = {Text1Changes(), Text2Changes()};
  // The document's settings that a text's paint reads, changed between kept paints too.
  for (std::vector<Change>& list : changes) {
    list.push_back({"filled text setting", [this](CDrawObject&, std::mt19937&) {
                      doc->m_Settings.System.V2004String = doc->m_Settings.System.V2004String ? 0 : 1;
                    }});
    list.push_back({"dots per millimetre", [this](CDrawObject&, std::mt19937& rng) {
                      doc->m_Settings.DrawingArea.DPM = PickInt(rng, {4, 8, 12}, doc->m_Settings.DrawingArea.DPM);
                    }});
  }

  std::mt19937 rng(20261213);
  Repaint(9);
  textlayout::ScreenGlyphs& kept = textlayout::ScreenGlyphs::Instance();
  int steadyHits = 0, steadyCopies = 0;
  for (int step = 0; step < 160; ++step) {
    const int which = step % 2;
    const std::vector<Change>& list = changes[which];
    // Each field in turn, then at random.
    const Change& change =
        step < 2 * static_cast<int>(list.size())
            ? list[static_cast<size_t>(step / 2) % list.size()]
            : list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)];
    if (step % 37 == 36) Repaint(step % 74 == 73 ? 12 : 9);
    Paint();
    const long long drawnBefore = kept.Drawn(), preparedBefore = kept.Prepared(), filledBefore = kept.CopiesFilled();
    CDrawObject& object = *List().GetObject(indexes[which]);
    change.apply(object, rng);
    const QImage shown = Paint();
    // Glyphs the paint found kept.
    const long long hits = (kept.Drawn() - drawnBefore) - (kept.Prepared() - preparedBefore);
    const QImage fresh = Fresh();
    ASSERT_EQ(Differing(shown, fresh), 0) << "step " << step << ": " << change.name << " of the "
                                          << (which ? "arc" : "straight") << " text";
    // The text left alone is painted from what was kept, unless thickened ink keeps it from being kept.
    steadyHits += hits > 0;
    // And the text left alone fills the cells its copy covered.
    steadyCopies += kept.CopiesFilled() > filledBefore;
  }
  EXPECT_GT(steadyHits, 60) << "kept glyphs were hardly ever painted";
  EXPECT_GT(steadyCopies, 10) << "kept copies were hardly ever filled";
}

TEST_F(KeptLayout, KeptGlyphsStayWithinTheirBudgets) {
  textlayout::ScreenGlyphs& kept = textlayout::ScreenGlyphs::Instance();
  // Every cache's budget is set in one go.
  gdi::CacheBudgets small;
  small.screenGlyphBytes = 16 << 10;
  small.pathCellBytes = 16 << 10;
  gdi::SetBudgets(small);
  for (int i = 0; i < 40; ++i) {
    auto* t = List().AddText2(nullptr, TRUE, TRUE);
    char text[16];
    std::snprintf(text, sizeof text, "ARC%04d", i);
    t->SetText(text);
    t->m_dRadiusX = t->m_dRadiusY = 4;
    t->m_dPosX = -180 + (i % 10) * 36;
    t->m_dPosY = -90 + (i / 10) * 45;
  }
  Repaint(3);
  Paint();
  EXPECT_LE(kept.Bytes(), small.screenGlyphBytes);
  EXPECT_LE(gdi::PathCellsCache::Instance().Bytes(), small.pathCellBytes);
  EXPECT_GT(kept.Count(), 0u);
  // What is left after the budget shrank still paints as a fresh layout.
  const QImage shown = Paint();
  EXPECT_EQ(Differing(shown, Fresh()), 0);
  gdi::SetBudgets(gdi::CacheBudgets{});
  Paint();
  Paint();
  EXPECT_GT(kept.Bytes(), small.screenGlyphBytes);
}

// Every cache the process keeps is registered, and one purge empties every one of them: on a
// shortage of memory (through the new-handler the start installs) and when a design closes.
TEST_F(KeptLayout, OnePurgeEmptiesEveryCacheKept) {
  // Texts of both kinds, some thickened, and shapes (drawn through the cells of paths).
  AddShape(TYPE_TRIANGLE, 40, 30, 0, 100);
  AddShape(TYPE_POLYGON, 40, 30, 60, 100);
  for (int i = 0; i < 12; ++i) {
    auto* arc = List().AddText2(nullptr, TRUE, TRUE);
    arc->SetText("ARC");
    arc->m_dRadiusX = arc->m_dRadiusY = 6;
    arc->m_dPosX = -150 + i * 25;
    arc->m_dPosY = 40;
    auto* straight = List().AddText1(nullptr, TRUE, TRUE);
    straight->SetText("LINE ONE\r\nLINE TWO");
    straight->m_dPosX = -150 + i * 25;
    straight->m_dPosY = -40;
    straight->m_dLineWidthX = straight->m_dLineWidthY = i % 2 ? 0.3 : 0;
  }
  // A line of thousands of characters squeezed into its box: its drawn characters are kept.
  auto* crowded = List().AddText1(nullptr, TRUE, TRUE);
  crowded->SetText(std::string(5000, 'M').c_str());
  crowded->m_dWidth = 150;
  crowded->m_dPosY = 80;
  auto fill = [&] {
    // A crowded line is kept from its second paint unchanged on.
    Repaint(5);
    Paint();
    Repaint(5);
    Paint();
    // A text's measure keeps its lines' bounds.
    for (int i = 1; i < List().GetCount(); ++i) view->InvalidateObject(i);
  };
  auto expectEvery = [](bool held, const char* when) {
    for (gdi::KeptCache* cache : gdi::KeptCaches())
      EXPECT_EQ(cache->Count() > 0, held) << cache->Name() << " " << when;
  };
  fill();
  // The caches known: one added without registering, or registered without being named here
  // (and so without a look at whether this design fills it), fails.
  std::set<std::string> names;
  for (gdi::KeptCache* cache : gdi::KeptCaches()) names.insert(cache->Name());
  EXPECT_EQ(names, (std::set<std::string>{"screen glyphs", "path cells", "fonts", "recent fonts",
                                          "character measures", "line measures", "kept lines"}));
  expectEvery(true, "filled by a paint");

  // Memory running short lets everything kept go before the allocation is tried again; with
  // nothing left to let go the shortage goes on as a failed allocation.
  const std::new_handler onShortage = std::get_new_handler();
  ASSERT_NE(onShortage, nullptr);
  const std::uint64_t purges = gdi::PurgeSerial();
  onShortage();
  EXPECT_GT(gdi::PurgeSerial(), purges);
  expectEvery(false, "after a shortage");
  EXPECT_THROW(onShortage(), std::bad_alloc);

  fill();
  expectEvery(true, "filled again");
  // A new design takes nothing of the old one along, the window's kept bounds included.
  doc->OnNewDocument();
  expectEvery(false, "after a new design");
  EXPECT_EQ(view->GetCullBounds().Count(), 0u);
}

// What a thread keeps for itself goes at its next use after a purge made on another thread.
TEST(KeptCaches, AThreadsOwnMeasuresGoAtItsNextUseAfterAPurge) {
  std::promise<void> filled, purged;
  std::promise<size_t> left;
  std::thread worker([&] {
    textlayout::Text1MeasureCache::ForThread().Put(textlayout::Text1MeasureCache::Key{1, 2}, CDoubleRect(), 1);
    filled.set_value();
    purged.get_future().wait();
    left.set_value(textlayout::Text1MeasureCache::ForThread().Count());
  });
  filled.get_future().wait();
  gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
  purged.set_value();
  EXPECT_EQ(left.get_future().get(), 0u);
  worker.join();
}

// Each document setting a text's paint reads, toggled between kept paints: filled texts of both
// kinds, turned and not, at two zooms, painted as a paint with nothing kept would paint them.
TEST_F(KeptLayout, EveryDocumentSettingToggledPaintsAsAFreshPaint) {
  auto* straight = List().AddText1(nullptr, TRUE, TRUE);
  straight->SetText("FILLED 2004");
  straight->m_dWidth = 60;
  straight->m_dHeight = 10;
  straight->m_dCharWidth = 5;
  straight->m_dCharHeight = 7;
  straight->m_nOutputMode = 2;
  straight->m_dAngle = 9;
  auto* arc = List().AddText2(nullptr, TRUE, TRUE);
  arc->SetText("ARC 2004");
  arc->m_dRadiusX = arc->m_dRadiusY = 18;
  arc->m_nOutputMode = 2;
  arc->m_dPosY = -25;
  const struct {
    const char* name;
    std::function<void()> toggle;
  } settings[] = {
      {"filled text", [this] { doc->m_Settings.System.V2004String = doc->m_Settings.System.V2004String ? 0 : 1; }},
      {"dots per millimetre", [this] { doc->m_Settings.DrawingArea.DPM = doc->m_Settings.DrawingArea.DPM == 8 ? 12 : 8; }},
  };
  for (int zoom : {9, 13})
    for (const auto& setting : settings)
      for (int round = 0; round < 2; ++round) {
        Repaint(zoom);
        Paint();
        Paint();  // everything of it kept
        setting.toggle();
        const QImage shown = Paint();
        ASSERT_EQ(Differing(shown, Fresh()), 0) << setting.name << " at zoom " << zoom << ", round " << round;
      }
}

// A single line far longer than the window, turned, mirrored and with records moving characters:
// a paint lays out only the characters that can meet what is painted, and shows the pixels of
// its whole layout, at several zooms and scroll positions.
TEST_F(KeptLayout, ALongLineIsLaidOutByThePartShown) {
  std::string text;
  for (int k = 0; k < 20000; ++k) text.push_back(static_cast<char>('A' + (k * 7) % 26));
  auto* line = List().AddText1(nullptr, TRUE, TRUE);
  line->SetText(CString(text.c_str()));
  line->m_dCharWidth = 3;
  line->m_dCharHeight = 3;
  line->m_dCharGap = 0.2;
  line->m_dWidth = 400;
  line->m_dHeight = 4;
  line->m_nAlign = 0;  // from the left edge on, far past the right one
  line->m_nRows = line->m_nColumns = 1;
  for (size_t k = 0; k < line->m_vCharRecords.size(); k += 97) {
    line->m_vCharRecords[k].dOffsetX = 2.5;
    line->m_vCharRecords[k].dOffsetY = -1.5;
    line->m_vCharRecords[k].dAngle = 30;
    line->m_vCharRecords[k].dSizeY = 1;
  }
  struct Case {
    double angle;
    int mirrorX, mirrorY, zoom;
  } cases[] = {{0, 0, 0, 9}, {0, 0, 0, 12}, {7, 1, 0, 12}, {183, 0, 1, 9}, {90, 0, 0, 14}};
  for (const Case& c : cases) {
    line->m_dAngle = c.angle;
    line->m_bMirrorX = c.mirrorX;
    line->m_bMirrorY = c.mirrorY;
    Repaint(c.zoom);
    const long long before = textlayout::LaidOutChars();
    const QImage shown = Paint();
    const long long laidOut = textlayout::LaidOutChars() - before;
    textlayout::SetWholeTextLayout(true);
    const QImage whole = Fresh();
    textlayout::SetWholeTextLayout(false);
    EXPECT_EQ(Differing(shown, whole), 0) << "angle " << c.angle << ", zoom " << c.zoom;
    EXPECT_GT(laidOut, 0);
    EXPECT_LT(laidOut, 2000) << "angle " << c.angle << ", zoom " << c.zoom << ": characters laid out";
  }
}

// A huge grid of copies of a few pixels is stamped from its first copy: what a paint shows of it
// does not depend on which part of the window the paint covers, on what is kept, or on where the
// view is scrolled to by whole pixels.
TEST_F(KeptLayout, AHugeGridOfTinyCopiesPaintsTheSameWhateverPartIsPainted) {
  auto* arc = List().AddText2(nullptr, TRUE, TRUE);
  arc->SetText("ARC-00000007");
  arc->m_dRadiusX = arc->m_dRadiusY = 0.5;
  arc->m_dCharWidth = 0.12;
  arc->m_dCharHeight = 0.18;
  SetAllRecords(arc->m_vCharRecords);
  arc->m_nRows = arc->m_nColumns = 999;
  arc->m_dRowGap = arc->m_dColumnGap = 0.2;
  for (int zoom : {0, 3, 6, 9}) {
    Repaint(zoom);
    const long long stampedBefore = view->GetCopiesStamped(), drawnBefore = view->GetCopiesDrawn();
    const QImage whole = Paint();
    // Every copy shown is stamped, none laid out one by one.
    EXPECT_GT(view->GetCopiesStamped() - stampedBefore, 1000) << "zoom " << zoom;
    EXPECT_EQ(view->GetCopiesStamped() - stampedBefore, view->GetCopiesDrawn() - drawnBefore) << "zoom " << zoom;
    long ink = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x) ink += (whole.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 100) << "zoom " << zoom;
    // Bands of the window painted one by one give the pixels of the whole paint.
    for (int top = 0; top < whole.height(); top += 37) {
      RECT band{13, top, whole.width() - 29, std::min(top + 37, whole.height())};
      view->InvalidateRect(&band, TRUE);
      view->UpdateWindow();
    }
    std::string where;
    EXPECT_EQ(Differing(view->SurfaceImage(), whole, &where), 0) << "zoom " << zoom << ", first at " << where;
    EXPECT_EQ(Differing(Fresh(), whole), 0) << "zoom " << zoom;
  }
}

// A stamped copy shows the pixels its own layout gives, each within a pixel of where that puts
// it: the grids of both text kinds, turned and mirrored, at the zooms where they are stamped.
TEST_F(KeptLayout, StampedCopiesLieWithinAPixelOfTheirOwnLayout) {
  auto* straight = List().AddText1(nullptr, TRUE, TRUE);
  straight->SetText("G01");
  straight->m_dWidth = 1.6;
  straight->m_dHeight = 0.9;
  straight->m_dCharWidth = 0.4;
  straight->m_dCharHeight = 0.7;
  straight->m_dAngle = 17;
  straight->m_bMirrorX = 1;
  straight->m_dPosX = -30;
  SetAllRecords(straight->m_vCharRecords);
  auto* arc = List().AddText2(nullptr, TRUE, TRUE);
  arc->SetText("ARC-7");
  arc->m_dRadiusX = arc->m_dRadiusY = 0.8;
  arc->m_dCharWidth = 0.3;
  arc->m_dCharHeight = 0.4;
  arc->m_dPosX = 30;
  SetAllRecords(arc->m_vCharRecords);
  straight->m_crColor = RGB(0x20, 0x40, 0x90);
  arc->m_crColor = RGB(0xC0, 0x10, 0x10);
  for (CDrawObject* o : {static_cast<CDrawObject*>(straight), static_cast<CDrawObject*>(arc)})
    SetGrid(List().GetCount() - (o == straight ? 2 : 1), 9, 11, 0.37, 0.53);
  auto inkAt = [](const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  };
  // Pixels of `a` with no ink of `b` within one pixel.
  auto strays = [&](const QImage& a, const QImage& b) {
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        if (!inkAt(a, x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) near = inkAt(b, x + dx, y + dy);
        n += !near;
      }
    return n;
  };
  for (int zoom : {3, 6, 9}) {
    Repaint(zoom);
    const QImage stamped = Paint();
    textlayout::SetStampCopies(false);
    const QImage exact = Fresh();
    textlayout::SetStampCopies(true);
    long inkStamped = 0, inkExact = 0;
    for (int y = 0; y < exact.height(); ++y)
      for (int x = 0; x < exact.width(); ++x) {
        inkStamped += inkAt(stamped, x, y);
        inkExact += inkAt(exact, x, y);
      }
    ASSERT_GT(inkExact, 200) << "zoom " << zoom;
    EXPECT_EQ(strays(stamped, exact), 0) << "zoom " << zoom;
    EXPECT_EQ(strays(exact, stamped), 0) << "zoom " << zoom;
    EXPECT_NEAR(static_cast<double>(inkStamped), static_cast<double>(inkExact), 0.2 * inkExact) << "zoom " << zoom;
    // In the very colours the copies' own paint gives.
    std::set<QRgb> stampedColours, exactColours;
    for (int y = 0; y < exact.height(); ++y)
      for (int x = 0; x < exact.width(); ++x) {
        if (inkAt(stamped, x, y)) stampedColours.insert(stamped.pixel(x, y));
        if (inkAt(exact, x, y)) exactColours.insert(exact.pixel(x, y));
      }
    EXPECT_EQ(stampedColours, exactColours) << "zoom " << zoom;
  }
}

// A white grid over a black rectangle is stamped too: what its paint changed is what it covers.
TEST_F(KeptLayout, AWhiteGridOverInkIsStampedWhereItsOwnLayoutPaints) {
  const int ground = AddShape(TYPE_RECTANGLE, 40, 40);
  At<CRectangleObject>(ground)->m_crColor = RGB(0, 0, 0);
  At<CRectangleObject>(ground)->m_dEdgeSize = 20;  // a frame as wide as half the side: solid
  auto* arc = List().AddText2(nullptr, TRUE, TRUE);
  arc->SetText("ARC-7");
  arc->m_dRadiusX = arc->m_dRadiusY = 0.8;
  arc->m_dCharWidth = 0.3;
  arc->m_dCharHeight = 0.4;
  arc->m_crColor = RGB(0xFF, 0xFF, 0xFF);
  SetGrid(List().GetCount() - 1, 7, 7, 0.4, 0.4);
  Repaint(6);
  const QImage stamped = Paint();
  textlayout::SetStampCopies(false);
  const QImage exact = Fresh();
  textlayout::SetStampCopies(true);
  long whiteStamped = 0, whiteExact = 0;
  const CRect r = ClientRectOf(ground);
  for (int y = r.top + 2; y < r.bottom - 2; ++y)
    for (int x = r.left + 2; x < r.right - 2; ++x) {
      whiteStamped += (stamped.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
      whiteExact += (exact.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
  ASSERT_GT(whiteExact, 50);
  // Copies of a few pixels gain or lose a pixel here and there with their place within a pixel.
  EXPECT_NEAR(static_cast<double>(whiteStamped), static_cast<double>(whiteExact), 0.4 * whiteExact);
}

}  // namespace

// What a text's glyphs cover on the device is kept and painted again, moved by whole pixels, by
// later paints. Seeded paints of the whole window, of parts of it and of
// the strips that scrolls leave, at three zooms: after each few the window equals a repaint with
// nothing kept. Texts of every fill, with thickened ink (never kept as cells), white over ink, and
// tiny stamped copies.
TEST_F(KeptLayout, KeptGlyphsPaintWhatAFreshPreparationPaintsWhereverThePaintFalls) {
  const int ground = AddShape(TYPE_RECTANGLE, 30, 20, 60, -30);
  At<CRectangleObject>(ground)->m_crColor = RGB(0, 0, 0);
  At<CRectangleObject>(ground)->m_dEdgeSize = 10;
  auto addStraight = [&](const char* text, double x, double y, double angle, COLORREF colour, int mode) {
    auto* t = List().AddText1(nullptr, TRUE, TRUE);
    t->SetText(text);
    t->m_dWidth = 40;
    t->m_dHeight = 12;
    t->m_dCharWidth = 2.6;
    t->m_dCharHeight = 3.4;
    t->m_dCharGap = 0.3;
    t->m_dLineGap = 0.6;
    t->m_dAngle = angle;
    t->m_dPosX = x;
    t->m_dPosY = y;
    t->m_crColor = colour;
    t->m_nOutputMode = mode;
    t->SetFaceName("IPAMincho");
    return t;
  };
  addStraight("FILLED\r\nTEXT", -60, 30, 0, RGB(0x20, 0x40, 0x90), 2);
  SetAllRecords(addStraight("TURNED 17", -20, -40, 17, RGB(0, 0, 0), 2)->m_vCharRecords);
  addStraight("OUTLINE", 40, 40, 0, RGB(0x90, 0, 0), 1);
  addStraight("WHITE", 60, -30, 5, RGB(0xFF, 0xFF, 0xFF), 2);
  addStraight("THICK", -80, -20, 0, RGB(0, 0x60, 0), 2)->m_dLineWidthX = 0.3;
  auto* arc = List().AddText2(nullptr, TRUE, TRUE);
  arc->SetText("ARC TEXT 12");
  arc->m_dRadiusX = 14;
  arc->m_dRadiusY = 11;
  arc->m_dCharWidth = 2.5;
  arc->m_dCharHeight = 3;
  arc->m_dPosX = 10;
  arc->m_dPosY = 5;
  SetAllRecords(arc->m_vCharRecords);
  auto* tiny = addStraight("G7", 100, 60, 30, RGB(0, 0, 0), 2);
  tiny->m_dWidth = 1.2;
  tiny->m_dHeight = 0.8;
  tiny->m_dCharWidth = 0.3;
  tiny->m_dCharHeight = 0.5;
  SetGrid(List().GetCount() - 1, 6, 7, 0.3, 0.4);

  std::mt19937 rng(1312);
  textlayout::ScreenGlyphs& kept = textlayout::ScreenGlyphs::Instance();
  long long found = 0, prepared = 0;
  for (int zoom : {3, 9, 13}) {
    Repaint(zoom);
    for (int group = 0; group < 8; ++group) {
      const long long drawnBefore = kept.Drawn(), preparedBefore = kept.Prepared();
      Paint();
      std::string what;
      for (int k = 0; k < 3; ++k) {
        const unsigned choice = rng() % 4;
        switch (choice) {
          case 0:
            Paint();
            what += " whole";
            break;
          case 1:
          case 2: {
            const bool page = choice == 2;
            QScrollBar* bar = rng() % 2 ? view->horizontalScrollBar() : view->verticalScrollBar();
            const bool add = rng() % 2;
            bar->triggerAction(page ? (add ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub)
                                    : (add ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub));
            QApplication::processEvents();
            view->UpdateWindow();
            what += page ? " page" : " step";
            break;
          }
          default: {
            const QImage& shown = view->SurfaceImage();
            const int x = static_cast<int>(rng() % static_cast<unsigned>(shown.width()));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(shown.height()));
            RECT part{x, y, x + 1 + static_cast<int>(rng() % 300), y + 1 + static_cast<int>(rng() % 200)};
            view->InvalidateRect(&part, TRUE);
            view->UpdateWindow();
            what += " part";
            break;
          }
        }
      }
      prepared += kept.Prepared() - preparedBefore;
      found += (kept.Drawn() - drawnBefore) - (kept.Prepared() - preparedBefore);
      const StalePixels stale = CompareWithFullRepaint();
      ASSERT_EQ(stale.count, 0) << "zoom " << zoom << ", group " << group << ":" << what << "; first at"
                                << stale.first;
    }
  }
  // Each glyph is prepared once for its zoom and place within a pixel and painted many times.
  EXPECT_GT(found, 5 * prepared) << "kept glyphs were hardly ever painted";
}
