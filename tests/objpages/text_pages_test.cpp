// The straight-text and arc-text pages and their character pages.
#include "pages_fixture.h"
#include "res/dialog_139.h"
#include "res/dialog_140.h"
#include "res/dialog_141.h"
#include "res/dialog_142.h"

namespace {

// Fixture over PagesTest whose only addition is Text1, which gives a straight text its string with
// horizontal writing and counting off, so the coupling tests start from a known state.
class TextPages : public PagesTest {
 protected:
  // Returns the object so a test can chain more fields, as in Text1(i, "A")->m_dPosX = 2.
  CText1Object* Text1(int index, const char* text) {
    auto* t = At<CText1Object>(index);
    t->SetText(CString(text));
    t->m_nWriteDirection = 0;
    t->m_bCountUp = 0;
    return t;
  }
};

// Three lines with a line gap of 1 in a height of 11 give a character height of 3: 3 * 3 + 2 * 1 =
// 11. Size Y shows that character height.
TEST_F(TextPages, HeightAcrossThreeLinesGivesTheCharacterHeight) {
  using namespace dlg139;
  const int i = Add(TYPE_TEXT1);
  Text1(i, "A\r\nB\r\nC")->m_dLineGap = 1.0;
  Driven<CPageText1String> d;
  Show(d.page, d.host);
  EXPECT_EQ(d.page.m_nLineCount, 3);
  const std::string width = Text(d.host, IDC_WIDTH), sizeX = Text(d.host, IDC_SIZE_X);
  d.host.Paste(IDC_HEIGHT, "11");
  EXPECT_EQ(Text(d.host, IDC_SIZE_Y), " 3.000");
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dCharHeight, 3.0);
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dHeight, 11.0);
  // Horizontal writing: the width and size X couple nothing.
  d.host.Paste(IDC_SIZE_X, "2");
  d.host.Paste(IDC_WIDTH, "30");
  EXPECT_EQ(Text(d.host, IDC_HEIGHT), "11");
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), "2");
  // The spacing keeps the block and resizes the characters.
  d.host.Paste(IDC_LINE_GAP, "2");
  // With gap 2, the block stays at 11 and the characters shrink: (11 - 2 * 2) / 3 = 2.333.
  EXPECT_EQ(Text(d.host, IDC_SIZE_Y), " 2.333");
  (void)width, (void)sizeX;
}

// Switching a 20 x 5 horizontal block to vertical swaps it to 5 x 20. Size X is recomputed to 5
// and stored as m_dCharWidth.
TEST_F(TextPages, SwitchingToVerticalSwapsTheBlockAndRecomputesSizeX) {
  using namespace dlg139;
  const int i = Add(TYPE_TEXT1);
  auto* t = Text1(i, "AB");
  t->m_dWidth = 20;
  t->m_dHeight = 5;
  t->m_dLineGap = 1;
  Driven<CPageText1String> d;
  Show(d.page, d.host);
  d.host.Click(IDC_VERTICAL);
  EXPECT_EQ(Text(d.host, IDC_WIDTH), " 5.000");
  EXPECT_EQ(Text(d.host, IDC_HEIGHT), " 20.000");
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 5.000");
  EXPECT_EQ(At<CText1Object>(i)->m_nWriteDirection, 1);
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dWidth, 5.0);
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dHeight, 20.0);
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dCharWidth, 5.0);
  // The radio already checked changes nothing more.
  d.host.Click(IDC_VERTICAL);
  EXPECT_EQ(Text(d.host, IDC_WIDTH), " 5.000");
}

// One line at character height 3 keeps height 3 on confirm. Confirming "A\r\nB" grows it to 2 * 3
// + 1 * 1 = 7, with two lines counted.
TEST_F(TextPages, ConfirmingASecondLineGrowsTheBlock) {
  using namespace dlg139;
  const int i = Add(TYPE_TEXT1);
  auto* t = Text1(i, "A");
  t->m_dCharHeight = 3;
  t->m_dLineGap = 1;
  t->m_dHeight = 3;
  Driven<CPageText1String> d;
  Show(d.page, d.host);
  d.host.Click(IDC_CONFIRM);
  EXPECT_EQ(Text(d.host, IDC_HEIGHT), " 3.000");
  d.host.Paste(IDC_TEXT, "A\r\nB");
  EXPECT_EQ(At<CText1Object>(i)->m_strText.str(), "A");  // typing sends nothing
  d.host.Click(IDC_CONFIRM);
  EXPECT_EQ(At<CText1Object>(i)->m_strText.str(), "A\r\nB");
  EXPECT_EQ(Text(d.host, IDC_HEIGHT), " 7.000");
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dHeight, 7.0);
  EXPECT_EQ(d.page.m_nLineCount, 2);
}

// Reset and start stay disabled until count-up is on.
TEST_F(TextPages, CountUpShowsThePaddedCountReadOnly) {
  using namespace dlg139;
  const int i = Add(TYPE_TEXT1);
  Text1(i, "X");
  Driven<CPageText1String> d;
  Show(d.page, d.host);
  EXPECT_FALSE(d.host.IsWindowEnabled(IDC_RESET_COUNTER));
  EXPECT_FALSE(d.host.IsWindowEnabled(IDC_COUNT_START));
  d.host.Click(IDC_COUNT_UP);
  EXPECT_EQ(At<CText1Object>(i)->m_bCountUp, 1);
  d.host.Paste(IDC_COUNT_START, "7");
  d.host.Paste(IDC_COUNT_DIGITS, "3");
  // Typed only: nothing reaches the object before a reset.
  EXPECT_NE(At<CText1Object>(i)->m_nCountStart, 7);
  // The spin raises only the edit, to 8, and the object still holds its own start.
  d.host.SpinClick(IDC_SPIN_COUNT_START, 1);
  EXPECT_EQ(Text(d.host, IDC_COUNT_START), " 8");
  EXPECT_NE(At<CText1Object>(i)->m_nCountStart, 8);
  d.host.Paste(IDC_COUNT_START, "7");
  d.host.Click(IDC_RESET_COUNTER);
  // The reset takes start 7 and digits 3 from the edits, so the text becomes "007" and the count
  // becomes 7. The text is then read-only and confirm is disabled.
  EXPECT_EQ(Text(d.host, IDC_TEXT), "007");
  EXPECT_EQ(At<CText1Object>(i)->m_strText.str(), "007");
  EXPECT_EQ(At<CText1Object>(i)->m_nCount, 7);
  EXPECT_TRUE(d.host.IsReadOnly(IDC_TEXT));
  EXPECT_FALSE(d.host.IsWindowEnabled(IDC_CONFIRM));
  EXPECT_TRUE(d.host.IsWindowEnabled(IDC_RESET_COUNTER));

  d.host.Paste(IDC_COUNT_START, "12345");
  d.host.Paste(IDC_COUNT_DIGITS, "4");
  d.host.Click(IDC_RESET_COUNTER);
  // Padding never shortens: 12345 with 4 digits stays "12345".
  EXPECT_EQ(Text(d.host, IDC_TEXT), "12345");

  // A digit count the document refuses pads with the count it kept.
  d.host.Paste(IDC_COUNT_START, "5");
  d.host.Paste(IDC_COUNT_DIGITS, "100");
  prompter.ExpectMessage(IDOK, CString::FromUtf8("100 は範囲の外です。0 から 99 までの").c_str());
  d.host.Click(IDC_RESET_COUNTER);
  prompter.VerifyAllUsed();
  EXPECT_EQ(Text(d.host, IDC_COUNT_DIGITS), " 4");
  EXPECT_EQ(Text(d.host, IDC_TEXT), "0005");

  // The next activation shows the count-up state from the object.
  At<CText1Object>(i)->m_nCount = 9;
  d.page.OnSetActive();
  EXPECT_EQ(Text(d.host, IDC_TEXT), "0009");
  EXPECT_EQ(d.host.GetCheck(IDC_COUNT_UP), 1);

  d.host.Click(IDC_COUNT_UP);
  // Turning count-up off makes the text editable and enables confirm again.
  EXPECT_FALSE(d.host.IsReadOnly(IDC_TEXT));
  EXPECT_TRUE(d.host.IsWindowEnabled(IDC_CONFIRM));
  // Counting stopped: the edit shows the string that is marked, not the count it held.
  EXPECT_EQ(Text(d.host, IDC_TEXT), "0005");
  EXPECT_EQ(At<CText1Object>(i)->m_strText.str(), "0005");
}

TEST_F(TextPages, PositionSpacingAndRowsKeepTheirRanges) {
  using namespace dlg139;
  const int i = Add(TYPE_TEXT1);
  Text1(i, "A")->m_dPosX = 2;
  Driven<CPageText1String> d;
  Show(d.page, d.host);
  // Only two messages are queued. Offset X is in -1000..1000 and width in 0..1000, while the
  // character gap of -1 further down is accepted without a message.
  prompter.ExpectMessage(IDOK, CString::FromUtf8("1000.5 は範囲の外です。-1000 から 1000 までの").c_str());
  prompter.ExpectMessage(IDOK, CString::FromUtf8("-1 は範囲の外です。0 から 1000 までの").c_str());
  d.host.Paste(IDC_OFFSET_X, "1000.5");
  EXPECT_EQ(Text(d.host, IDC_OFFSET_X), " 2.000");
  d.host.Paste(IDC_WIDTH, "-1");
  // The refused width is refilled from the document (leading space) and stays non-negative.
  EXPECT_EQ(Text(d.host, IDC_WIDTH).substr(0, 1), " ");
  EXPECT_GE(At<CText1Object>(i)->m_dWidth, 0.0);
  d.host.Paste(IDC_CHAR_GAP, "-1");
  prompter.VerifyAllUsed();
  // The accepted gap keeps its pasted text, with no leading space, because the page does not
  // rewrite it.
  EXPECT_EQ(Text(d.host, IDC_CHAR_GAP), "-1");
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dCharGap, -1.0);
  d.host.Click(IDC_ALIGN_JUSTIFY);
  // The justify radio sends alignment code 3.
  EXPECT_EQ(At<CText1Object>(i)->m_nAlign, 3);
}

// Direction 1 shows as the lower radio. A radius of -0.001 is refused (0..1000), rows of 1000 are
// refused (0..999), and an angle of -360 is accepted. The text reaches the object only on confirm.
TEST_F(TextPages, TheArcPageShowsItsObjectAndConfirmsOnlyOnTheButton) {
  using namespace dlg141;
  const int i = Add(TYPE_TEXT2);
  auto* t = At<CText2Object>(i);
  t->SetText(CString("AB"));
  t->m_nDirection = 1;
  t->m_bKeepAspect = 1;
  t->m_dRadiusX = 15;
  Driven<CPageText2String> d;
  Show(d.page, d.host);
  EXPECT_EQ(Text(d.host, IDC_RADIUS_X), " 15.000");
  EXPECT_EQ(d.host.GetCheck(IDC_LOWER), 1);
  EXPECT_EQ(d.host.GetCheck(IDC_KEEP_ASPECT), 1);
  prompter.ExpectMessage(IDOK, CString::FromUtf8("-0.001 は範囲の外です。0 から 1000 までの").c_str());
  prompter.ExpectMessage(IDOK, CString::FromUtf8("1000 は範囲の外です。0 から 999 までの").c_str());
  d.host.Paste(IDC_RADIUS_X, "-0.001");
  EXPECT_EQ(Text(d.host, IDC_RADIUS_X), " 15.000");
  d.host.Paste(IDC_ANGLE, "-360");
  EXPECT_DOUBLE_EQ(At<CText2Object>(i)->m_dAngle, -360.0);
  d.host.Paste(IDC_ROWS, "1000");
  prompter.VerifyAllUsed();
  EXPECT_EQ(Text(d.host, IDC_ROWS), " " + std::to_string(At<CText2Object>(i)->m_nRows));
  d.host.Paste(IDC_TEXT, "XYZ");
  EXPECT_EQ(At<CText2Object>(i)->m_strText.str(), "AB");
  d.host.Click(IDC_CONFIRM);
  EXPECT_EQ(At<CText2Object>(i)->m_strText.str(), "XYZ");
  d.host.Click(IDC_UPPER);
  // The upper radio sends direction 0.
  EXPECT_EQ(At<CText2Object>(i)->m_nDirection, 0);
  // Another kind current: the page keeps what it shows.
  Add(TYPE_LINE);
  d.page.OnSetActive();
  EXPECT_EQ(Text(d.host, IDC_RADIUS_X), " 15.000");
}

// ---- character pages

TEST_F(TextPages, StraightTextRowsMapPastLineBreaks) {
  using namespace dlg140;
  // "AB\r\nC" has five records, one per character including the line break's two. The list shows
  // only the three real characters, so row 2 ("C") maps to record 4.
  const int i = Add(TYPE_TEXT1);
  auto* t = Text1(i, "AB\r\nC");
  ASSERT_EQ(t->m_vCharRecords.size(), 5u);
  t->m_vCharRecords[4].dSizeX = 2.5;
  t->m_vCharRecords[0].dSizeX = 0.5;
  Driven<CPageText1Char> d;
  Show(d.page, d.host);
  ASSERT_EQ(d.host.GetCount(IDC_CHAR_LIST), 3);
  EXPECT_EQ(d.host.GetText(IDC_CHAR_LIST, 2).str(), "C");
  // The first fill shows row 0, which is record 0 with 0.5.
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 0.500");
  d.host.ChooseRow(IDC_CHAR_LIST, 2);
  EXPECT_EQ(Text(d.host, IDC_SIZE_X), " 2.500");
  d.host.Paste(IDC_OFFSET_Y, "1.25");
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_vCharRecords[4].dOffsetY, 1.25);
  // The offset pasted on row 2 lands in record 4, and record 2, part of the break, is untouched.
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_vCharRecords[2].dOffsetY, 0.0);
  // The line width belongs to the whole string: every row shows it.
  d.host.Paste(IDC_LINE_WIDTH_X, "0.3");
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_dLineWidthX, 0.3);
  d.host.ChooseRow(IDC_CHAR_LIST, 0);
  EXPECT_EQ(Text(d.host, IDC_LINE_WIDTH_X), " 0.300");
  EXPECT_EQ(Text(d.host, IDC_OFFSET_Y), " 0.000");
  EXPECT_EQ(formHost.remembered[TYPE_TEXT1], 1);
}

// With "\r\nAB", records 0 and 1 are the break, so the first row and the first fill use record 2
// ("A"). The angle 30 is shown, and 45 is written back to record 2 only.
TEST_F(TextPages, AFillStartsAtTheFirstCharacterEvenAfterALeadingLineBreak) {
  using namespace dlg140;
  const int i = Add(TYPE_TEXT1);
  auto* t = Text1(i, "\r\nAB");
  t->m_vCharRecords[2].dAngle = 30;
  Driven<CPageText1Char> d;
  Show(d.page, d.host);
  EXPECT_EQ(Text(d.host, IDC_ANGLE), " 30.000");
  d.host.Paste(IDC_ANGLE, "45");
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_vCharRecords[2].dAngle, 45.0);
  EXPECT_DOUBLE_EQ(At<CText1Object>(i)->m_vCharRecords[0].dAngle, 0.0);
}

// A text of only a line break gives no rows, so the character edits are disabled.
TEST_F(TextPages, ATextWithoutCharactersOffersNothingToEdit) {
  using namespace dlg140;
  const int i = Add(TYPE_TEXT1);
  Text1(i, "\r\n");
  Driven<CPageText1Char> d;
  Show(d.page, d.host);
  EXPECT_EQ(d.host.GetCount(IDC_CHAR_LIST), 0);
  EXPECT_FALSE(d.host.IsWindowEnabled(IDC_SIZE_X));
  EXPECT_FALSE(d.host.IsWindowEnabled(IDC_LINE_WIDTH_Y));
  // A new text on the string page brings rows back at the next activation.
  doc->SetObjectText(1326, CString("AB"));
  d.page.OnSetActive();
  EXPECT_EQ(d.host.GetCount(IDC_CHAR_LIST), 2);
  EXPECT_TRUE(d.host.IsWindowEnabled(IDC_SIZE_X));
}

// Unlike the straight page, arc-text rows index the records directly: for "AB\r\nC", row 2 writes
// m_vCharRecords[2].
TEST_F(TextPages, ArcTextRowsAreRecordsAndTheDirectionBoxIsShared) {
  using namespace dlg142;
  const int i = Add(TYPE_TEXT2);
  auto* t = At<CText2Object>(i);
  t->SetText(CString("AB\r\nC"));
  Driven<CPageText2Char> d;
  Show(d.page, d.host);
  ASSERT_EQ(d.host.GetCount(IDC_CHAR_LIST), 3);
  d.host.ChooseRow(IDC_CHAR_LIST, 2);
  d.host.Paste(IDC_OFFSET_X, "2");
  EXPECT_DOUBLE_EQ(At<CText2Object>(i)->m_vCharRecords[2].dOffsetX, 2.0);
  // The swap box sets m_bWidthDirection on the whole object. After a refresh it stays checked
  // while the list's selection goes back to row 0.
  d.host.Click(IDC_SWAP_DIRECTION);
  EXPECT_EQ(At<CText2Object>(i)->m_bWidthDirection, 1);
  d.page.RefreshPage();
  EXPECT_EQ(d.host.GetCheck(IDC_SWAP_DIRECTION), 1);
  EXPECT_EQ(d.host.GetCurSel(IDC_CHAR_LIST), 0);
}

}  // namespace
