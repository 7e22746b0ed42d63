// The shape pages and the multiple-selection page over a real document.
#include "imaging/monobmp.h"
#include "pages_fixture.h"
#include "platform/numfmt.h"
#include "res/dialog_134.h"
#include "res/dialog_135.h"
#include "res/dialog_148.h"

namespace {

// Fixture over PagesTest whose only addition is Rect, which sets a rectangle's fields straight on
// the object so each test starts from known values without going through a page.
class ShapePages : public PagesTest {
 protected:
  // Writes the size into the object at index, zeroes its position and returns the object so a test
  // can chain more fields, as in Rect(i, 20, 10)->m_bKeepAspect = 1.
  CRectangleObject* Rect(int index, double w, double h) {
    auto* r = At<CRectangleObject>(index);
    r->m_dWidth = w;
    r->m_dHeight = h;
    r->m_dPosX = r->m_dPosY = 0.0;
    return r;
  }
};

using namespace dlg135;

TEST_F(ShapePages, RefusedValuesComeBackAsTheDocumentKeptThem) {
  const int i = Add(TYPE_RECTANGLE);
  Rect(i, 20, 10);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  // Values the page fills in carry a leading space and three decimals for lengths. Pasted text has
  // no leading space, which tells a refill apart from what the test typed.
  EXPECT_EQ(Text(d.host, IDC_OFFSET_X), " 0.000");
  // Each refusal names the value and the range.
  prompter.ExpectMessage(IDOK, CString::FromUtf8("1000.5 は範囲の外です。-1000 から 1000 までの").c_str());
  // Messages are queued in the order the pastes below raise them: offset X in -1000..1000, size X
  // in 0..1000, rows in 0..999.
  prompter.ExpectMessage(IDOK, CString::FromUtf8("-1 は範囲の外です。0 から 1000 までの").c_str());
  prompter.ExpectMessage(IDOK, CString::FromUtf8("1000 は範囲の外です。0 から 999 までの").c_str());
  d.host.Paste(IDC_OFFSET_X, "1000.5");
  // The refused 1000.5 is replaced by the document's value, so both the edit and m_dPosX stay at
  // 0.
  EXPECT_EQ(Text(d.host, IDC_OFFSET_X), " 0.000");
  EXPECT_EQ(At<CRectangleObject>(i)->m_dPosX, 0.0);
  d.host.Paste(IDC_SIZE_X, "-1");
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 20.000");
  // Rows are set to 4 directly on the object, so the refill after the refused 1000 is seen to come
  // from the document (" 4") and not from the value the page first showed.
  At<CRectangleObject>(i)->m_nRows = 4;
  d.host.Paste(IDC_ROWS, "1000");
  prompter.VerifyAllUsed();
  EXPECT_EQ(Text(d.host, IDC_ROWS), " 4");
  // A spin click on a count steps by 1 without decimals, on a length by the move step.
  d.host.SpinClick(IDC_SPIN_ROWS, 1);
  EXPECT_EQ(Text(d.host, IDC_ROWS), " 5");
  EXPECT_EQ(At<CRectangleObject>(i)->m_nRows, 5);
  const double gap = At<CRectangleObject>(i)->m_dRowGap;
  d.host.SpinClick(IDC_SPIN_ROW_GAP, 1);
  d.host.SpinClick(IDC_SPIN_ROW_GAP, 1);
  // Two clicks on the row-gap spin each add one move step, so the gap grows by exactly 2 *
  // GetMoveStep() from its starting value.
  EXPECT_NEAR(At<CRectangleObject>(i)->m_dRowGap, gap + 2 * doc->GetMoveStep(), 1e-9);
  // The spin's own position reads 0 after the clicks, so the steps show up only in the edit and
  // the object.
  EXPECT_EQ(d.host.GetPos32(IDC_SPIN_ROW_GAP), 0);
}

// With keep-aspect on, a 20 x 10 rectangle keeps its 2:1 ratio. Width 40 gives height 20, then
// height 10 gives width 20. Each paste sets the partner once.
TEST_F(ShapePages, KeepAspectCouplesTheSizePairOnceAndOnlyWhenOn) {
  const int i = Add(TYPE_RECTANGLE);
  Rect(i, 20, 10)->m_bKeepAspect = 1;
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  EXPECT_EQ(d.host.GetCheck(IDC_KEEP_ASPECT), 1);
  d.host.Paste(IDC_SIZE_X, "40");
  EXPECT_EQ(Text(d.host, IDC_SIZE_Y), " 20.000");
  EXPECT_DOUBLE_EQ(At<CRectangleObject>(i)->m_dWidth, 40.0);
  EXPECT_DOUBLE_EQ(At<CRectangleObject>(i)->m_dHeight, 20.0);
  d.host.Paste(IDC_SIZE_Y, "10");
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 20.000");
  EXPECT_DOUBLE_EQ(At<CRectangleObject>(i)->m_dWidth, 20.0);

  // The click turns keep-aspect off and sends the new state to the object at once.
  d.host.Click(IDC_KEEP_ASPECT);
  EXPECT_EQ(At<CRectangleObject>(i)->m_bKeepAspect, 0);
  d.host.Paste(IDC_SIZE_X, "30");
  // "10" has no leading space: it is still the text pasted earlier, so the page wrote nothing into
  // the partner once coupling was off.
  EXPECT_EQ(Text(d.host, IDC_SIZE_Y), "10");
  EXPECT_DOUBLE_EQ(At<CRectangleObject>(i)->m_dHeight, 10.0);
}

// Keep-aspect on with a height of 0 is the case where coupling would derive one side from a ratio
// with a zero term. A refill must leave the width at 30 on the page and in the object.
TEST_F(ShapePages, ARefillDoesNotCoupleALineOfHeightZero) {
  const int i = Add(TYPE_LINE);
  auto* line = At<CLineObject>(i);
  line->m_dWidth = 30;
  line->m_dHeight = 0;
  line->m_bKeepAspect = 1;
  Driven<CPageLine> d;
  Show(d.page, d.host);
  EXPECT_EQ(Text(d.host, dlg134::IDC_SIZE_X), " 30.000");
  // A second activation refills with the keep-aspect state already on.
  d.page.OnSetActive();
  EXPECT_EQ(Text(d.host, dlg134::IDC_SIZE_X), " 30.000");
  EXPECT_EQ(Text(d.host, dlg134::IDC_SIZE_Y), " 0.000");
  EXPECT_DOUBLE_EQ(At<CLineObject>(i)->m_dWidth, 30.0);
}

TEST_F(ShapePages, CornerRadiosShowNoneForAStyleOutsideTheGroupAndSendTheirCode) {
  const int i = Add(TYPE_RECTANGLE);
  // Edge style 3 matches none of the three corner radios.
  At<CRectangleObject>(i)->m_nEdgeStyle = 3;
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  // So none of the radios is checked, rather than one being picked by default.
  for (int id : {IDC_CORNER_SQUARE, IDC_CORNER_ROUND, IDC_CORNER_BEVEL}) EXPECT_EQ(d.host.GetCheck(id), 0) << id;
  d.host.Click(IDC_CORNER_ROUND);
  // Clicking "round" sends code 1 to the object and to the list's rectangle prototype.
  EXPECT_EQ(At<CRectangleObject>(i)->m_nEdgeStyle, 1);
  EXPECT_EQ(static_cast<CRectangleObject*>(List().GetPrototype(TYPE_RECTANGLE))->m_nEdgeStyle, 1);
  // RefreshPage re-reads the object, and now only the round radio is checked.
  d.page.RefreshPage();
  EXPECT_EQ(d.host.GetCheck(IDC_CORNER_ROUND), 1);
  EXPECT_EQ(d.host.GetCheck(IDC_CORNER_SQUARE), 0);
}

// The page is first filled from a, then the selection moves to b. The next OnSetActive must
// replace every field with b's values: position, size, radius, columns, corner style 2 (bevel) and
// keep-aspect.
TEST_F(ShapePages, ASecondObjectOfTheKindRefillsEveryField) {
  const int a = Add(TYPE_RECTANGLE);
  const int b = Add(TYPE_RECTANGLE);
  Rect(b, 7, 8)->m_dPosX = 3;
  At<CRectangleObject>(b)->m_nColumns = 6;
  At<CRectangleObject>(b)->m_nEdgeStyle = 2;
  At<CRectangleObject>(b)->m_dEdgeRadius = 1.5;
  At<CRectangleObject>(b)->m_bKeepAspect = 1;
  Rect(a, 1, 2);
  Select(a);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  Select(b);
  d.page.OnSetActive();
  EXPECT_EQ(Text(d.host, IDC_OFFSET_X), " 3.000");
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 7.000");
  EXPECT_EQ(Text(d.host, IDC_SIZE_Y), " 8.000");
  EXPECT_EQ(Text(d.host, IDC_EDGE_RADIUS), " 1.500");
  EXPECT_EQ(Text(d.host, IDC_COLUMNS), " 6");
  EXPECT_EQ(d.host.GetCheck(IDC_CORNER_BEVEL), 1);
  EXPECT_EQ(d.host.GetCheck(IDC_KEEP_ASPECT), 1);
  EXPECT_EQ(d.page.m_nKeepAspect, 1);
  EXPECT_EQ(formHost.remembered[TYPE_RECTANGLE], 0);
  // A page of another kind leaves its controls alone.
  const int line = Add(TYPE_LINE);
  (void)line;
  // Adding a line makes the current kind a line. RefreshPage on the rectangle page then returns 0
  // and leaves b's values in the edits.
  EXPECT_EQ(d.page.RefreshPage(), 0);
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 7.000");
}

// Every page kind is shown, activated and refreshed. The document's setter count must not change,
// so filling a page never writes back.
TEST_F(ShapePages, NoPageSendsAnythingWhileItFillsItself) {
  std::vector<std::unique_ptr<CObjectPage>> pages;
  pages.push_back(std::make_unique<CPageLine>());
  pages.push_back(std::make_unique<CPageRectangle>());
  pages.push_back(std::make_unique<CPageCircle>());
  pages.push_back(std::make_unique<CPageTriangle>());
  pages.push_back(std::make_unique<CPageRhombic>());
  pages.push_back(std::make_unique<CPagePolygon>());
  pages.push_back(std::make_unique<CPageText1String>());
  pages.push_back(std::make_unique<CPageText2String>());
  pages.push_back(std::make_unique<CPageBMP>());
  pages.push_back(std::make_unique<CPageQR>());
  pages.push_back(std::make_unique<CPageText1Char>());
  pages.push_back(std::make_unique<CPageText2Char>());
  for (auto& page : pages) {
    const int kind = page->GetPageKind();
    int i = 0;
    // A bitmap page needs an object made from an image: a 16 x 8 monochrome one is added and
    // selected as the list's last object.
    if (kind == TYPE_BMP) {
      ASSERT_NE(List().AddBmpFromImage(MonoBmpFile::Create(16, 8)), nullptr);
      i = List().GetCount() - 1;
      Select(i);
    } else {
      i = Add(kind);
    }
    // Keep-aspect on and a size of 0 is the case where a coupling could slip through.
    if (kind <= TYPE_RHOMBIC) doc->SetCheckProperty(kind == 0 ? 1174 : kind == 1 ? 1205 : kind == 2 ? 1237 : kind == 3 ? 1268 : 1296, 1);
    (void)i;
    // The host is built from the page's own dialog template, so every control the page fills
    // exists.
    CPageTestHost host(*page->GetTemplate());
    const int before = SetterCalls();
    Show(*page, host);
    page->OnSetActive();
    page->RefreshPage();
    EXPECT_EQ(SetterCalls(), before) << "kind " << kind;
    // The host is local to this iteration, so the page is detached before the host is destroyed.
    page->AttachHost(nullptr);
  }
}

TEST_F(ShapePages, TheSelectionPageScalesOnceAndShowsThePartnerScaled) {
  const int a = Add(TYPE_RECTANGLE);
  const int b = Add(TYPE_RECTANGLE);
  Rect(a, 4, 2)->m_dPosX = -3;
  Rect(b, 4, 2)->m_dPosX = 3;
  // flags has one entry per list object after the first, so object a sits at index a - 1.
  std::vector<int> flags(List().GetCount() - 1, 0);
  flags[a - 1] = flags[b - 1] = 1;
  doc->SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
  ASSERT_EQ(doc->m_nCurrentKind, TYPE_MULTI);
  auto* multi = List().GetMultiObject();
  // Bounds of 10 x 2 at the origin: pasting width 20 gives a factor of 2. Height follows to 4, a's
  // size becomes 8 x 4, and b's x scales about 0 from 3 to 6.
  multi->m_dSizeX = 10;
  multi->m_dSizeY = 2;
  multi->m_dPosX = multi->m_dPosY = 0;
  Driven<CPageObjects> d;
  Show(d.page, d.host);
  EXPECT_EQ(multi->m_bValid, 0);
  d.host.Paste(dlg148::IDC_SIZE_X, "20");
  EXPECT_EQ(Text(d.host, dlg148::IDC_SIZE_Y), " 4.000");
  // Scaled by 2 once about the selection's position.
  EXPECT_NEAR(At<CRectangleObject>(a)->m_dWidth, 8.0, 1e-9);
  EXPECT_NEAR(At<CRectangleObject>(a)->m_dHeight, 4.0, 1e-9);
  EXPECT_NEAR(At<CRectangleObject>(b)->m_dPosX, 6.0, 1e-9);
  EXPECT_NEAR(multi->m_dSizeX, 20.0, 1e-9);
  EXPECT_NEAR(multi->m_dSizeY, 4.0, 1e-9);
  // The position edits also write the bounds.
  d.host.Paste(dlg148::IDC_OFFSET_X, "1");
  EXPECT_NEAR(multi->m_dPosX, 1.0, 1e-9);
}

// A selection's size scales its objects up to lengths of 10,000 mm, the fixed-field offsets'
// reach and the most any of the program's values needs; a scale that would take one a
// thousandth past it is refused whole and changes nothing.
TEST_F(ShapePages, TheSelectionPageScalesUpToTenMetresAndNoFurther) {
  const int a = Add(TYPE_RECTANGLE);
  const int b = Add(TYPE_RECTANGLE);
  std::vector<int> flags(List().GetCount() - 1, 0);
  flags[a - 1] = flags[b - 1] = 1;
  doc->SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
  ASSERT_EQ(doc->m_nCurrentKind, TYPE_MULTI);
  auto* multi = List().GetMultiObject();
  Driven<CPageObjects> d;
  Show(d.page, d.host);
  // Each rectangle is 1000 mm wide. A selection width of 100 pasted to 1000 scales by 10 to
  // exactly 10000 mm and is accepted. A width of 99.9999 scales by about 10.000001 to about
  // 10000.001 mm, which is refused, so the width stays 1000.
  for (const auto& [selection, width] : {std::pair<const char*, double>{"100", 10000.0}, {"99.9999", 1000.0}}) {
    SCOPED_TRACE(selection);
    for (int i : {a, b}) {
      // Reset on each pass because the first case leaves the rectangles scaled.
      Rect(i, 1000, 2)->m_dPosX = 0;
      At<CRectangleObject>(i)->m_dPosY = 0;
    }
    // numfmt::Atof parses the same string that labels the trace.
    multi->m_dSizeX = numfmt::Atof(selection);
    multi->m_dSizeY = 2;
    multi->m_dPosX = multi->m_dPosY = 0;
    d.host.Paste(dlg148::IDC_SIZE_X, "1000");
    EXPECT_NEAR(At<CRectangleObject>(a)->m_dWidth, width, 1e-9);
    EXPECT_NEAR(At<CRectangleObject>(b)->m_dWidth, width, 1e-9);
  }
}

}  // namespace
