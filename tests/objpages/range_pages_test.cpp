// The pages against the range table: every length edit of a page, typed, pasted, spun and
// emptied. A value past its range is refused with a message that names the value and the range,
// and the edit shows the kept value again; an emptied edit (every character deleted, or a
// paste that brought no text while objects were on the object clipboard) leaves the value as it
// was, in the object, its prototype and so the defaults archive. A number below its range that
// more keys can still bring into it waits for them, and is refused when the operator leaves it.
#include <cmath>
#include <string>

#include "model/drawingobject.h"
#include "model/object_ranges.h"
#include "pages/settings_pages.h"
#include "pages_fixture.h"
#include "platform/numfmt.h"
#include "res/dialog_131.h"
#include "res/dialog_135.h"
#include "res/dialog_139.h"
#include "res/dialog_144.h"

namespace {

class RangePages : public PagesTest {
 protected:
  // A page's value as its edit shows it.
  static std::string Shown(double v) { return numfmt::Format(" %.3f", v); }
  // What the page says when it refuses a value.
  static std::string Refusal(double v, double lo, double hi) { return RangeRefusalText(v, lo, hi).str(); }
  std::string Archive() {
    CArchive ar;
    doc->Serialize(ar);
    return std::string(ar.Buffer().begin(), ar.Buffer().end());
  }
};

// Every double edit of the rectangle and the straight-text page, through the page: the ends are
// taken, and just past either end the page names the value and the range, and the object, the
// prototype and the edit keep the value they had.
TEST_F(RangePages, EveryLengthEditOfAPageNamesWhatItRefuses) {
  Driven<CPageRectangle> rect;
  Driven<CPageText1String> text;
  Add(TYPE_RECTANGLE);
  Show(rect.page, rect.host);
  int walked = 0;
  auto walk = [&](CPageTestHost& host, const std::vector<int>& edits) {
    for (int id : edits) {
      double lo = 0.0, hi = 0.0;
      ASSERT_TRUE(doc->GetPropertyRange(id, 0, lo, hi)) << id;
      for (double v : {lo, hi}) {
        host.Paste(id, CString(numfmt::Format("%.15g", v)));
        prompter.VerifyAllUsed();
      }
      for (double v : {lo - 0.5, hi + 0.001, hi * 1e6}) {
        SCOPED_TRACE("control " + std::to_string(id) + " = " + numfmt::Format("%.15g", v));
        host.Paste(id, CString(numfmt::Format(" %.3f", hi)));
        CDrawObject* copy = doc->CopyCurrentObject();
        const std::string archive = Archive();
        prompter.ExpectMessage(IDOK, Refusal(v, lo, hi).c_str());
        host.Paste(id, CString(numfmt::Format("%.15g", v)));
        prompter.VerifyAllUsed();
        EXPECT_EQ(host.GetDlgItemText(id).str(), Shown(hi));
        EXPECT_EQ(Archive(), archive);
        CDrawObject* after = doc->CopyCurrentObject();
        EXPECT_EQ(RangedFields(*after).size(), RangedFields(*copy).size());
        for (size_t f = 0; f < RangedFields(*after).size(); ++f)
          EXPECT_EQ(*RangedFields(*after)[f].value, *RangedFields(*copy)[f].value) << RangedFields(*after)[f].label;
        CKorvaneDoc::FreeObject(copy);
        CKorvaneDoc::FreeObject(after);
        ++walked;
      }
    }
  };
  walk(rect.host, {dlg135::IDC_OFFSET_X, dlg135::IDC_OFFSET_Y, dlg135::IDC_SIZE_X, dlg135::IDC_SIZE_Y,
                      dlg135::IDC_EDGE_SIZE, dlg135::IDC_EDGE_RADIUS, dlg135::IDC_ROW_GAP, dlg135::IDC_COLUMN_GAP});
  Add(TYPE_TEXT1);
  Show(text.page, text.host);
  walk(text.host, {dlg139::IDC_OFFSET_X, dlg139::IDC_OFFSET_Y, dlg139::IDC_WIDTH, dlg139::IDC_HEIGHT,
                   dlg139::IDC_SIZE_X, dlg139::IDC_SIZE_Y, dlg139::IDC_CHAR_GAP, dlg139::IDC_ANGLE,
                   dlg139::IDC_LINE_GAP});
  EXPECT_EQ(walked, 17 * 3);
}

// A denormal is no length: refused and named; -0 is taken as 0.
TEST_F(RangePages, ADenormalTypedIsRefusedAndMinusZeroIsZero) {
  const int r = Add(TYPE_RECTANGLE);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  prompter.ExpectMessage(IDOK, Refusal(5e-324, 0, 1000).c_str());
  d.host.Paste(dlg135::IDC_SIZE_X, "5e-324");
  prompter.VerifyAllUsed();
  const double w = At<CRectangleObject>(r)->m_dWidth;
  EXPECT_TRUE(w == 0.0 || std::fpclassify(w) == FP_NORMAL);
  d.host.Paste(dlg135::IDC_OFFSET_X, "-0");
  EXPECT_EQ(At<CRectangleObject>(r)->m_dPosX, 0.0);
  EXPECT_FALSE(std::signbit(At<CRectangleObject>(r)->m_dPosX));
}

// Ctrl+V into an edit while objects are on the object clipboard brings no text: the edit is
// emptied (the Qt host keeps it; the test host shows the worst case), and the value stays.
TEST_F(RangePages, AnEmptiedEditLeavesTheValueTheObjectThePrototypeAndTheArchive) {
  const int r = Add(TYPE_RECTANGLE);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  d.host.Paste(dlg135::IDC_SIZE_X, "12.5");
  d.host.Paste(dlg135::IDC_ROWS, "3");
  const std::string archive = Archive();
  for (const char* empty : {"", "   ", "\t"}) {
    d.host.Paste(dlg135::IDC_SIZE_X, empty);
    d.host.Paste(dlg135::IDC_ROWS, empty);
    EXPECT_EQ(At<CRectangleObject>(r)->m_dWidth, 12.5);
    EXPECT_EQ(At<CRectangleObject>(r)->m_nRows, 3);
    EXPECT_EQ(Archive(), archive);
  }
  // Deleting the last character is an emptied edit too; typing a number then takes it.
  d.host.Paste(dlg135::IDC_SIZE_X, "7");
  d.host.Paste(dlg135::IDC_SIZE_X, "");
  EXPECT_EQ(At<CRectangleObject>(r)->m_dWidth, 7.0);
  d.host.Type(dlg135::IDC_SIZE_X, "9");
  EXPECT_EQ(At<CRectangleObject>(r)->m_dWidth, 9.0);
  prompter.VerifyAllUsed();
}

// A spin click past the end of a range is refused as a typed value is.
TEST_F(RangePages, SpinningPastTheEndIsRefusedAndNamed) {
  const int r = Add(TYPE_RECTANGLE);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  d.host.Paste(dlg135::IDC_SIZE_X, "1000");
  const double past = 1000.0 + doc->GetMoveStep();
  prompter.ExpectMessage(IDOK, Refusal(std::stod(numfmt::Format("%.3f", past)), 0, 1000).c_str());
  d.host.SpinClick(dlg135::IDC_SPIN_SIZE_X, 1);
  prompter.VerifyAllUsed();
  EXPECT_EQ(At<CRectangleObject>(r)->m_dWidth, 1000.0);
  EXPECT_EQ(Text(d.host, dlg135::IDC_SIZE_X), " 1000.000");
}

// Counts are named with their range as lengths are.
// Typing 5000 over a size of 20 passes 5, 50 and 500, each taken on the way; the last key is
// refused, named as typed, and the object, its prototype and the edit go back to 20 as they were
// before the edit began, not to the 500 passed through. Typing on after it starts from there.
TEST_F(RangePages, ARefusedTypedSizeLeavesTheFieldAsItWasBeforeTheEditBegan) {
  using namespace dlg135;
  const int r = Add(TYPE_RECTANGLE);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  auto width = [&] { return At<CRectangleObject>(r)->m_dWidth; };
  auto proto = [&] { return static_cast<CRectangleObject*>(List().GetPrototype(TYPE_RECTANGLE))->m_dWidth; };
  ASSERT_EQ(width(), 20.0);
  d.host.Paste(IDC_SIZE_X, "");
  d.host.Type(IDC_SIZE_X, "500");
  EXPECT_EQ(width(), 500.0);
  prompter.ExpectMessage(IDOK, CString::FromUtf8("5000 は範囲の外です。0 から 1000 までの").c_str());
  d.host.Type(IDC_SIZE_X, "0");
  prompter.VerifyAllUsed();
  EXPECT_EQ(width(), 20.0);
  EXPECT_EQ(proto(), 20.0);
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 20.000");
  // The next keys begin another edit, from 20.
  d.host.Paste(IDC_SIZE_X, "");
  d.host.Type(IDC_SIZE_X, "70");
  EXPECT_EQ(width(), 70.0);
  d.host.Leave(IDC_SIZE_X);
  prompter.ExpectMessage(IDOK, CString::FromUtf8("1000.5 は範囲の外です。0 から 1000 までの").c_str());
  d.host.Paste(IDC_SIZE_X, "1000.5");
  prompter.VerifyAllUsed();
  EXPECT_EQ(width(), 70.0);
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 70.000");
}

TEST_F(RangePages, ACountPastItsRangeIsNamed) {
  const int r = Add(TYPE_RECTANGLE);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  d.host.Paste(dlg135::IDC_ROWS, "4");
  prompter.ExpectMessage(IDOK, Refusal(1000, 0, 999).c_str());
  d.host.Paste(dlg135::IDC_ROWS, "1000");
  prompter.VerifyAllUsed();
  EXPECT_EQ(At<CRectangleObject>(r)->m_nRows, 4);
  EXPECT_EQ(Text(d.host, dlg135::IDC_ROWS), " 4");
}

// A count whose range starts above a start of it is typed digit by digit: the "1" of 12 waits for
// the next key without a word, and is refused only when the operator leaves the edit with it.
// Past the high end no key can help: refused at once.
TEST_F(RangePages, ACountIsTypedThroughDigitsBelowItsRange) {
  using namespace dlg144;
  const int p = Add(TYPE_POLYGON);
  Driven<CPagePolygon> d;
  Show(d.page, d.host);
  int lo = 0, hi = 0;
  ASSERT_TRUE(doc->GetPropertyIntRange(IDC_EDGES, lo, hi));
  ASSERT_EQ(lo, 3);
  auto edges = [&] { return At<CPolygonObject>(p)->m_nEdges; };
  const int was = edges();
  d.host.Paste(IDC_EDGES, "");
  d.host.Type(IDC_EDGES, "1");
  EXPECT_EQ(edges(), was);
  EXPECT_EQ(Text(d.host, IDC_EDGES), "1");
  d.host.Type(IDC_EDGES, "2");
  EXPECT_EQ(edges(), 12);
  // Leaving a value says nothing.
  d.host.Leave(IDC_EDGES);
  prompter.VerifyAllUsed();
  EXPECT_TRUE(prompter.Log().empty());

  // "1" left alone: the document's value comes back, with one message naming the range.
  d.host.Paste(IDC_EDGES, "");
  d.host.Type(IDC_EDGES, "1");
  const std::string archive = Archive();
  prompter.ExpectMessage(IDOK, Refusal(1, lo, hi).c_str());
  d.host.Leave(IDC_EDGES);
  prompter.VerifyAllUsed();
  EXPECT_EQ(prompter.Log().size(), 1u);
  EXPECT_EQ(edges(), 12);
  EXPECT_EQ(Text(d.host, IDC_EDGES), " 12");
  EXPECT_EQ(Archive(), archive);
  d.host.Leave(IDC_EDGES);  // and once only
  EXPECT_EQ(prompter.Log().size(), 1u);

  // "1000": "100" is taken on the way, the last key refused at once, and the field goes back to
  // what it held before the edit began; the message names what was typed.
  d.host.Paste(IDC_EDGES, "");
  d.host.Type(IDC_EDGES, "100");
  EXPECT_EQ(edges(), 100);
  prompter.ExpectMessage(IDOK, Refusal(1000, lo, hi).c_str());
  d.host.Type(IDC_EDGES, "0");
  prompter.VerifyAllUsed();
  EXPECT_EQ(edges(), 12);
  EXPECT_EQ(Text(d.host, IDC_EDGES), " 12");

  // A spin click below the range is a whole number: refused at once, never left waiting.
  d.host.Paste(IDC_EDGES, "3");
  prompter.ExpectMessage(IDOK, Refusal(2, lo, hi).c_str());
  d.host.SpinClick(IDC_SPIN_EDGES, -1);
  prompter.VerifyAllUsed();
  EXPECT_EQ(edges(), 3);
  EXPECT_EQ(Text(d.host, IDC_EDGES), " 3");
}

// A scale (from 0.001) is typed through its leading zeros; "0.000" can become no scale and is
// refused at the key that makes it so; "0.0" left alone is refused on leaving.
TEST_F(RangePages, AScaleIsTypedThroughItsLeadingZeros) {
  using namespace dlg131;
  Select(0);
  Driven<CPageDrawData> d;
  Show(d.page, d.host);
  double lo = 0.0, hi = 0.0;
  ASSERT_TRUE(doc->GetPropertyRange(IDC_SCALE_X, 0, lo, hi));
  ASSERT_GT(lo, 0.0);
  auto scale = [&] { return List().GetDrawingObject()->m_pSetting->m_dScaleX; };
  d.host.Paste(IDC_SCALE_X, "2");
  ASSERT_EQ(scale(), 2.0);
  d.host.Paste(IDC_SCALE_X, "");
  for (const char* key : {"0", ".", "0", "0"}) {
    d.host.Type(IDC_SCALE_X, key);
    EXPECT_EQ(scale(), 2.0) << Text(d.host, IDC_SCALE_X);
  }
  d.host.Type(IDC_SCALE_X, "5");
  EXPECT_EQ(scale(), 0.005);
  prompter.VerifyAllUsed();
  d.host.Leave(IDC_SCALE_X);  // the edit ends: 0.005 is where the next one begins

  d.host.Paste(IDC_SCALE_X, "0.00");
  EXPECT_EQ(scale(), 0.005);
  prompter.ExpectMessage(IDOK, Refusal(0, lo, hi).c_str());
  d.host.Type(IDC_SCALE_X, "0");
  prompter.VerifyAllUsed();
  EXPECT_EQ(scale(), 0.005);
  EXPECT_EQ(Text(d.host, IDC_SCALE_X), Shown(0.005));

  d.host.Paste(IDC_SCALE_X, "0.0");
  prompter.ExpectMessage(IDOK, Refusal(0, lo, hi).c_str());
  d.host.Leave(IDC_SCALE_X);
  prompter.VerifyAllUsed();
  EXPECT_EQ(scale(), 0.005);
  EXPECT_EQ(Text(d.host, IDC_SCALE_X), Shown(0.005));
}

}  // namespace
