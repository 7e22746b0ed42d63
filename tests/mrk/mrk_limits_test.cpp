// Values from a file that the design could never hold: grid counts beyond what the property
// pages accept, non-finite and huge doubles. Every reader takes them into the bounds the pages
// keep, and what is taken renders and captures without undefined behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "canvas/leftview.h"
#include "files/mrk_binary.h"
#include "files/mrk_doc.h"
#include "files/mrk_text.h"
#include "model/doc_archive.h"
#include "model/korvane_doc.h"
#include "model/object_ranges.h"
#include "model/textobject.h"
#include "mrk_test_util.h"
#include "platform/gdi/gdi.h"
#include "platform/numfmt.h"
#include "scripted_prompter.h"
#include "temp_dir.h"

namespace {

template <class Fn>
void WithGrid(CDrawObject* o, Fn fn) {
  switch (o->m_nType) {
    case TYPE_LINE: fn(static_cast<CLineObject*>(o)->m_nRows, static_cast<CLineObject*>(o)->m_nColumns); break;
    case TYPE_RECTANGLE:
      fn(static_cast<CRectangleObject*>(o)->m_nRows, static_cast<CRectangleObject*>(o)->m_nColumns);
      break;
    case TYPE_CIRCLE: fn(static_cast<CCircleObject*>(o)->m_nRows, static_cast<CCircleObject*>(o)->m_nColumns); break;
    case TYPE_TRIANGLE:
      fn(static_cast<CTriangleObject*>(o)->m_nRows, static_cast<CTriangleObject*>(o)->m_nColumns);
      break;
    case TYPE_RHOMBIC: fn(static_cast<CRhombicObject*>(o)->m_nRows, static_cast<CRhombicObject*>(o)->m_nColumns); break;
    case TYPE_POLYGON: fn(static_cast<CPolygonObject*>(o)->m_nRows, static_cast<CPolygonObject*>(o)->m_nColumns); break;
    case TYPE_TEXT1: fn(static_cast<CText1Object*>(o)->m_nRows, static_cast<CText1Object*>(o)->m_nColumns); break;
    case TYPE_TEXT2: fn(static_cast<CText2Object*>(o)->m_nRows, static_cast<CText2Object*>(o)->m_nColumns); break;
    case TYPE_BMP: fn(static_cast<CBmpObject*>(o)->m_nRows, static_cast<CBmpObject*>(o)->m_nColumns); break;
    case TYPE_BARCODE: fn(static_cast<CBarcodeObject*>(o)->m_nRows, static_cast<CBarcodeObject*>(o)->m_nColumns); break;
    default: FAIL() << "no grid for kind " << o->m_nType;
  }
}

void SetGrid(CDrawObject* o, int rows, int columns) {
  WithGrid(o, [&](int& r, int& c) {
    r = rows;
    c = columns;
  });
}

std::pair<int, int> GridOf(CDrawObject* o) {
  std::pair<int, int> g;
  WithGrid(o, [&](int& r, int& c) { g = {r, c}; });
  return g;
}

// What the property pages accept for columns: 9999 for the triangle, 999 for every other kind.
int MaxColumns(int kind) { return kind == TYPE_TRIANGLE ? 9999 : 999; }

CDrawObject* const* Prototypes(CObjectList& list, CDrawObject* (&out)[ARCHIVE_PROTOTYPE_COUNT]) {
  for (int kind = 0; kind < ARCHIVE_PROTOTYPE_COUNT; ++kind) out[kind] = list.GetPrototype(kind);
  return out;
}

// Grid counts past what the pages accept (999 rows and columns, 9999 columns of a triangle):
// both project readers take them as they stand and refuse the record, naming the count; the
// defaults archive keeps a prototype's counts to the pages' limits.
TEST(MrkLimits, GridCountsPastThePagesAreNamedByEveryReaderAndClampedInTheArchive) {
  for (int pass = 0; pass < 2; ++pass) {
    // First counts beyond every page, then 5000 columns, which only the triangle takes.
    const int rows = pass == 0 ? 2000000000 : 998;
    const int columns = pass == 0 ? 2000000000 : 5000;
    SCOPED_TRACE(pass);
    CObjectList source;
    source.Initialize();
    mrktest::BuildEveryKind(source, "");
    for (int i = 1; i < source.GetCount(); ++i) SetGrid(source.GetObject(i), rows, columns);
    for (int kind = 0; kind < ARCHIVE_PROTOTYPE_COUNT; ++kind) SetGrid(source.GetPrototype(kind), rows, columns);
    const std::string named = pass == 0 ? "行数 = 2000000000" : "列数 = 5000";
    auto refused = [&](int kind) { return pass == 0 || kind != TYPE_TRIANGLE; };

    // Binary project file: every record refused is named; the others are read.
    CObjectList binary;
    binary.Initialize();
    CMrkDesign design;
    ASSERT_TRUE(CMrkBinaryFile::ParseBytes(CMrkBinaryFile::Serialize(source), binary, design));
    EXPECT_EQ(design.m_Records.size() + design.m_Lost.size(), 11u);  // the work area and the ten objects
    for (const CMrkLostRecord& lost : design.m_Lost) {
      EXPECT_TRUE(refused(lost.kind)) << lost.kind;
      EXPECT_EQ(lost.reason.ToUtf8(), named) << lost.kind;
    }
    for (size_t i = 1; i < design.m_Records.size(); ++i) EXPECT_FALSE(refused(design.m_Records[i]->m_nType));

    // Text project file (it holds no barcode, and the bitmap needs its image file): the counts
    // read as they stand, and the range names them.
    CObjectList text;
    text.Initialize();
    CMrkTextFile writer(CMrkTextFile::modeWrite);
    writer.FormatList(source);
    CMrkTextFile reader(CMrkTextFile::modeRead);
    ASSERT_EQ(reader.LoadBytes(writer.GetBytes()), 2);
    int checked = 0;
    for (int n = 0; n < reader.GetRecordCount(); ++n) {
      std::unique_ptr<CDrawObject> o = MrkNewObjectOfKind(text, reader.GetObjectKind(n));
      if (!o) continue;
      reader.ParseObject(n, o.get());
      EXPECT_EQ(GridOf(o.get()), std::make_pair(rows, columns)) << o->m_nType;
      CString what;
      EXPECT_EQ(ObjectInRange(*o, &what), !refused(o->m_nType)) << o->m_nType;
      if (refused(o->m_nType)) { EXPECT_EQ(what.ToUtf8(), named); }
      ++checked;
    }
    EXPECT_EQ(checked, 9);

    // Defaults archive.
    CDrawObject* from[ARCHIVE_PROTOTYPE_COUNT];
    CArchive stored;
    StorePrototypes(stored, Prototypes(source, from));
    CObjectList defaults;
    defaults.Initialize();
    CDrawObject* to[ARCHIVE_PROTOTYPE_COUNT];
    CArchive loading(stored.Buffer());
    LoadPrototypes(loading, Prototypes(defaults, to));
    for (CDrawObject* o : to) {
      EXPECT_EQ(GridOf(o).first, std::min(rows, 999)) << "archive kind " << o->m_nType;
      EXPECT_EQ(GridOf(o).second, std::min(columns, MaxColumns(o->m_nType))) << "archive kind " << o->m_nType;
    }
  }
}

TEST(MrkLimits, NonFiniteValuesAndHugeOnesAreNamedAndLost) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  CObjectList source;
  source.Initialize();
  CText1Object* t = source.AddText1(nullptr, TRUE, TRUE);
  t->SetText(CString("AB"));
  t->m_vCharRecords[0] = CTextCharRecord{nan, nan, nan, nan, nan, nan, nan};
  t->m_vCharRecords[1] = CTextCharRecord{inf, -inf, inf, -inf, inf, -inf, inf};
  t->m_dCharWidth = nan;
  t->m_dPosX = inf;
  t->m_dAngle = -inf;
  CText1Object* huge = source.AddText1(nullptr, TRUE, TRUE);
  huge->SetText(CString("CD"));
  huge->m_vCharRecords[1] = CTextCharRecord{0, 0, 1e171, -1e242, 0, 0, 0};
  CText1Object* plain = source.AddText1(nullptr, TRUE, TRUE);
  plain->SetText(CString("EF"));

  CObjectList target;
  target.Initialize();
  CMrkDesign design;
  ASSERT_TRUE(CMrkBinaryFile::ParseBytes(CMrkBinaryFile::Serialize(source), target, design));
  // A value that is no number, or that no field or screen holds, loses its record, in its
  // place, with the field and the value named.
  ASSERT_EQ(design.m_Records.size(), 2u);
  EXPECT_EQ(design.m_Records[1]->m_nType, TYPE_TEXT1);
  ASSERT_EQ(design.m_Lost.size(), 2u);
  EXPECT_EQ(design.m_Lost[0].kind, TYPE_TEXT1);
  EXPECT_EQ(design.m_Lost[0].before, 1u);
  EXPECT_EQ(design.m_Lost[0].reason, CString::FromUtf8("オフセットX = inf"));
  EXPECT_EQ(design.m_Lost[1].before, 1u);
  EXPECT_NE(design.m_Lost[1].reason.Find("1e+171"), -1);
}

class MrkLimitsRender : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bModified = 0;
    doc = std::make_unique<CKorvaneDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    view = std::make_unique<CLeftView>(doc.get());
  }
  void TearDown() override {
    view.reset();
    doc.reset();
    g_bModified = 0;
  }
  CObjectList& List() { return *doc->GetObjectList(); }
  std::string Save(const CObjectList& list, const char* name) {
    const std::vector<BYTE> bytes = CMrkBinaryFile::Serialize(list);
    const std::string path = dir.File(name);
    EXPECT_TRUE(fileio::WriteAtomically(path, bytes.data(), bytes.size()));
    return path;
  }
  // Captures the outline of entry i and renders it into the machine bitmap; the number of
  // outline points.
  int CaptureAndRaster(int i) {
    const int n = view->SetOutlineData(i);
    view->ReleaseOutlinePoints();
    CDC dc;
    CBitmap bitmap;
    int pageSize[2] = {0, 0};
    RECT part{0, 0, 0, 0};
    view->GetBitmapDC(&dc, &bitmap, pageSize, &part, &i, 1);
    dc.DeleteDC();
    bitmap.DeleteObject();
    return n;
  }

  TempDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<CKorvaneDoc> doc;
  std::unique_ptr<CLeftView> view;
};

TEST_F(MrkLimitsRender, AnEmptyTextOfTooManyCopiesIsNamedAndTheLastCountsThePageTakesCapture) {
  CObjectList source;
  source.Initialize();
  CText1Object* t = source.AddText1(nullptr, TRUE, TRUE);
  t->SetText(CString(""));
  t->m_nRows = 9999;
  t->m_nColumns = 9999;
  const std::string path = Save(source, "copies.mrk");
  prompter.ExpectMessage(IDOK, CString::FromUtf8("行数 = 9999").c_str());
  MrkLoadBinary(*doc, path.c_str(), FALSE);  // the work area is read; the text is named
  prompter.VerifyAllUsed();
  ASSERT_EQ(List().GetCount(), 1);
  t->m_nRows = 999;
  t->m_nColumns = 999;
  const std::string kept = Save(source, "kept.mrk");
  ASSERT_EQ(MrkLoadBinary(*doc, kept.c_str(), FALSE), 1);
  ASSERT_EQ(List().GetCount(), 2);
  auto* read = static_cast<CText1Object*>(List().GetObject(1));
  EXPECT_EQ(read->m_nRows, 999);
  EXPECT_EQ(read->m_nColumns, 999);
  // Nothing to draw in any copy; the capture goes through the copies and gives no points.
  EXPECT_EQ(view->SetOutlineData(1), 0);
  view->ReleaseOutlinePoints();
}

TEST_F(MrkLimitsRender, ExtremeCharacterRecordsLoadRenderAndCapture) {
  // +1 and -1 stand for either end of each field's range; the others lie far past them.
  const double values[] = {1.0, -1.0, 1e171, -1e242};
  CObjectList source;
  source.Initialize();
  // Each value in every field of one character of a straight and an arc text, then everywhere.
  for (double v : values) {
    for (int field = 0; field < 8; ++field) {
      CText1Object* t1 = source.AddText1(nullptr, TRUE, TRUE);
      t1->SetText(CString("AB"));
      CText2Object* t2 = source.AddText2(nullptr, TRUE, TRUE);
      t2->SetText(CString("AB"));
      for (CTextCharRecord* r : {&t1->m_vCharRecords[0], &t2->m_vCharRecords[0]}) {
        double* f[7] = {&r->dSizeX, &r->dSizeY, &r->dOffsetX, &r->dOffsetY, &r->dAngle, &r->dFontWidthX,
                        &r->dFontWidthY};
        for (int k = 0; k < 7; ++k) {
          const double end = v == 1.0 ? CharRecordRange(k).hi : v == -1.0 ? CharRecordRange(k).lo : v;
          if (field == 7 || field == k) *f[k] = end;
        }
      }
    }
  }
  const std::string path = Save(source, "extreme.mrk");
  // The ends of the ranges load; the texts with values no field holds are named and left out.
  prompter.ExpectMessage(IDOK, "1e+171");
  ASSERT_EQ(MrkLoadBinary(*doc, path.c_str(), FALSE), 1);
  prompter.VerifyAllUsed();
  ASSERT_EQ(List().GetCount(), 1 + 2 * 8 * 2);
  for (int i = 1; i < List().GetCount(); ++i) {
    SCOPED_TRACE(i);
    CaptureAndRaster(i);
    CDoubleRect bounds;
    view->CalcObject(List().GetObject(i), bounds);
  }
}

}  // namespace

namespace {

// The list written as a text project file and read back, drawing data taken.
bool ParsedAsText(CObjectList& source, CObjectList& into, CMrkDesign& parsed) {
  CMrkTextFile writer(CMrkTextFile::modeWrite);
  writer.FormatList(source);
  CMrkTextFile reader(CMrkTextFile::modeRead);
  if (reader.LoadBytes(writer.GetBytes()) != 2) return false;
  reader.ParseDesign(into, TRUE, parsed);
  return true;
}

// The ends the program's own values reach, written out: lengths to ±10,000 mm (the fixed-field
// page's reach), angles to ±3,600°, scales from 0.001 to 1000. Both readers take them without a
// word; one thousandth past each is named.
TEST(MrkLimits, TheProgramsOwnEndsLoadAndOneThousandthPastIsNamedByBothReaders) {
  struct Case {
    double value;
    const char* named;  // empty: taken
    void (*set)(CObjectList&, double);
    bool text;  // the text format can spell it (three decimals)
  };
  auto width = [](CObjectList& l, double v) { static_cast<CRectangleObject*>(l.GetObject(1))->m_dWidth = v; };
  auto place = [](CObjectList& l, double v) { l.GetObject(1)->m_dPosX = v; };
  auto angle = [](CObjectList& l, double v) { static_cast<CText2Object*>(l.GetObject(2))->m_dAngle = v; };
  auto scale = [](CObjectList& l, double v) { l.GetDrawingObject()->m_pSetting->m_dScaleX = v; };
  auto offset = [](CObjectList& l, double v) { l.GetDrawingObject()->m_pArea->m_dPosX = v; };
  const Case cases[] = {
      {10000.0, "", width, true},          {10000.001, "横幅 = 10000.001", width, true},
      {-10000.0, "", place, true},         {-10000.001, "オフセットX = -10000.001", place, true},
      {3600.0, "", angle, true},           {3600.001, "角度 = 3600.001", angle, true},
      {-3600.0, "", angle, true},          {-3600.001, "角度 = -3600.001", angle, true},
      {1000.0, "", scale, true},           {1000.001, "スケールX = 1000.001", scale, true},
      {0.001, "", scale, true},            {0.0009, "スケールX = 0.0009", scale, false},
      {10000.0, "", offset, true},         {10000.001, "オフセットX = 10000.001", offset, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(numfmt::Format("%.15g ", c.value) + c.named);
    CObjectList source;
    source.Initialize();
    source.AddRectangle(nullptr, TRUE, TRUE);
    source.AddText2(nullptr, TRUE, TRUE);
    c.set(source, c.value);
    const std::string named = c.named;

    CObjectList binary;
    binary.Initialize();
    CMrkDesign design;
    ASSERT_TRUE(CMrkBinaryFile::ParseBytes(CMrkBinaryFile::Serialize(source), binary, design));
    ASSERT_EQ(design.m_Lost.size(), named.empty() ? 0u : 1u);
    if (!named.empty()) { EXPECT_EQ(design.m_Lost[0].reason.ToUtf8(), named); }
    if (!c.text) continue;

    CObjectList text;
    text.Initialize();
    CMrkDesign parsed;
    ASSERT_TRUE(ParsedAsText(source, text, parsed));
    ASSERT_EQ(parsed.m_Lost.size(), named.empty() ? 0u : 1u);
    if (!named.empty()) { EXPECT_EQ(parsed.m_Lost[0].reason.ToUtf8(), named); }
  }
}

// Found by fuzzing: a resolution of 2^31 dots per millimetre sized every raster by it. A
// resolution past the page's 1..100 refuses the work-area record, which is named.
TEST(MrkLimits, AResolutionPastThePageIsNamed) {
  for (int dpm : {2147483647, -5, 0, 101, 100, 1, 20}) {
    SCOPED_TRACE(dpm);
    const bool taken = dpm >= 1 && dpm <= 100;
    CObjectList source;
    source.Initialize();
    source.GetDrawingObject()->m_pArea->m_nResolution = dpm;

    CObjectList binary;
    binary.Initialize();
    CMrkDesign design;
    ASSERT_TRUE(CMrkBinaryFile::ParseBytes(CMrkBinaryFile::Serialize(source), binary, design));
    ASSERT_EQ(design.m_Records.size(), taken ? 1u : 0u);
    if (taken) {
      EXPECT_EQ(static_cast<CDrawingObject&>(*design.m_Records[0]).m_pArea->m_nResolution, dpm);
    } else {
      ASSERT_EQ(design.m_Lost.size(), 1u);
      EXPECT_EQ(design.m_Lost[0].reason.ToUtf8(), "解像度 = " + std::to_string(dpm));
    }

    CObjectList text;
    text.Initialize();
    CMrkDesign parsed;
    ASSERT_TRUE(ParsedAsText(source, text, parsed));
    ASSERT_EQ(parsed.m_Records.size(), taken ? 1u : 0u);
    if (!taken) {
      ASSERT_EQ(parsed.m_Lost.size(), 1u);
      EXPECT_EQ(parsed.m_Lost[0].reason.ToUtf8(), "解像度 = " + std::to_string(dpm));
    }
  }
}

}  // namespace

// A damaged file put a bitmap so far out that the outline's point sums left the int range; the
// points now stop at the range's ends (the sanitizer build reports any overflow).
TEST_F(MrkLimitsRender, ABitmapPlacedAtTheEndOfTheIntRangeCapturesWithoutOverflow) {
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string path = std::string(source) + "/tests/mrk/data/bmp_outline_far_away.mrk";
  // What lies past the ranges is named and left out; the rest is captured.
  class Answering : public ScriptedPrompter {
   public:
    int MessageBox(const CString&, const CString&, UINT) override { return IDOK; }
  } answering;
  MrkLoadBinary(*doc, path.c_str(), FALSE);
  const int n = std::min(List().GetCount(), 13);
  for (int i = 1; i < n; ++i) {
    view->GetOutlineType(i);
    view->SetOutlineData(i);
    view->ReleaseOutlinePoints();
  }
}

// A file's count of captured copies is the renderer's, not the object's: the largest count an
// int holds, read back, captures the same outline as a count of 0, with no count past the int
// range on the way (the sanitizer build reports any overflow).
TEST_F(MrkLimitsRender, ACapturedCountFromAFileNeverReachesTheCapture) {
  CObjectList source;
  source.Initialize();
  for (int kind : {TYPE_RECTANGLE, TYPE_TRIANGLE, TYPE_CIRCLE}) {
    CDrawObject* o = kind == TYPE_RECTANGLE  ? static_cast<CDrawObject*>(source.AddRectangle(nullptr, TRUE, TRUE))
                     : kind == TYPE_TRIANGLE ? static_cast<CDrawObject*>(source.AddTriangle(nullptr, TRUE, TRUE))
                                             : static_cast<CDrawObject*>(source.AddCircle(nullptr, TRUE, TRUE));
    o->m_nCapturedCount = INT_MAX;
  }
  const std::string path = Save(source, "counted.mrk");
  ASSERT_EQ(MrkLoadBinary(*doc, path.c_str(), FALSE), 1);
  ASSERT_EQ(List().GetCount(), 4);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(List().GetObject(i)->m_nCapturedCount, INT_MAX) << "kept as the file has it";
    const int n = view->SetOutlineData(i);
    const std::vector<POINT> read = view->m_pOutlinePoints;
    view->ReleaseOutlinePoints();
    List().GetObject(i)->m_nCapturedCount = 0;
    EXPECT_EQ(view->SetOutlineData(i), n);
    const std::vector<POINT>& again = view->m_pOutlinePoints;
    EXPECT_TRUE(std::equal(read.begin(), read.end(), again.begin(), again.end(),
                           [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; }));
    view->ReleaseOutlinePoints();
  }
}
