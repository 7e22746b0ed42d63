// Seal layout: the character cells, the ring text, the inner words and the two builders through
// scripted dialogs, with the save prompt of the reset in front of them.
#include <cmath>

#include "files/mrk_binary.h"
#include "files/mrk_doc.h"
#include "model/drawingobject.h"
#include "model/object_ranges.h"
#include "model/textobject.h"
#include "seal/seal_layout_util.h"
#include "seal/seal_parts.h"
#include "seal_fixture.h"

namespace {

using seal::SealCell;

// Compares all four fields of a cell with EXPECT_DOUBLE_EQ, so expected sizes and centres must
// match to within a few units in the last place, not to a tolerance.
void ExpectCell(const SealCell& c, double w, double h, double x, double y) {
  EXPECT_DOUBLE_EQ(c.width, w);
  EXPECT_DOUBLE_EQ(c.height, h);
  EXPECT_DOUBLE_EQ(c.x, x);
  EXPECT_DOUBLE_EQ(c.y, y);
}

TEST(SealCells, RowsColumnsAndTheirSwitchToColumns) {
  const CString two = U("山田");
  // Style 0, one line of two characters in an 18 by 18 box: the width is split by the character
  // count, 18 / 2 = 9 each, at full height. The centres fall at +4.5 and -4.5, with the first
  // character on the positive side.
  auto row = seal::LayoutCells(&two, 1, 18, 18, 0);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].character, U("山"));
  ExpectCell(row[0], 9, 18, 4.5, 0);
  ExpectCell(row[1], 9, 18, -4.5, 0);

  const CString lines[2] = {U("山"), U("田")};
  auto columns = seal::LayoutCells(lines, 2, 18, 18, 0);  // two lines: style 2
  ASSERT_EQ(columns.size(), 2u);
  // Two one-character lines give the same cells as the single line of two, so both inputs end in
  // the same two 9-wide columns.
  ExpectCell(columns[0], 9, 18, 4.5, 0);
  ExpectCell(columns[1], 9, 18, -4.5, 0);

  const CString six[2] = {U("山田"), U("花")};
  // Style 6 with lines of two and one characters in 20 by 20: the two-character line fills the
  // negative-x column as two stacked 10 by 10 cells at y = +5 and -5. The single character takes
  // the other column whole, 10 wide and 20 high, centred at x = 5.
  auto left = seal::LayoutCells(six, 2, 20, 20, 6);
  ASSERT_EQ(left.size(), 3u);
  ExpectCell(left[0], 10, 10, -5, 5);
  ExpectCell(left[1], 10, 10, -5, -5);
  ExpectCell(left[2], 10, 20, 5, 0);

  // Descending rows: a slope from upper right to lower left; one character sits in the middle.
  const CString three = "ABC";
  // Style 4, "ABC" in a 30 by 10 box: each cell is 30 / 3 = 10 wide and 7 high. The first cell
  // sits at (10, 1.5) and the last at (-10, -1.5), so the row steps down from the positive-x end.
  auto slope = seal::LayoutCells(&three, 1, 30, 10, 4);
  ASSERT_EQ(slope.size(), 3u);
  ExpectCell(slope[0], 10, 7, 10, 1.5);
  ExpectCell(slope[2], 10, 7, -10, -1.5);
  // With one character, styles 4 and 5 both give a single centred cell that keeps the 7-high size
  // and has no offset.
  for (int style : {4, 5}) {
    const CString one = "A";
    auto single = seal::LayoutCells(&one, 1, 10, 10, style);
    ASSERT_EQ(single.size(), 1u);
    ExpectCell(single[0], 10, 7, 0, 0);
  }
  // With two lines, style 5 becomes 6 and style 4 becomes 2, so the line count can change the
  // layout actually used.
  EXPECT_EQ(seal::EffectiveStyle(5, 2), 6);
  EXPECT_EQ(seal::EffectiveStyle(4, 2), 2);
  // An unknown style (7) and an empty text both give no cells at all, not an empty cell.
  EXPECT_TRUE(seal::LayoutCells(&three, 1, 10, 10, 7).empty());
  const CString empty;
  EXPECT_TRUE(seal::LayoutCells(&empty, 1, 10, 10, 0).empty());
}

TEST(SealRing, SpanAngleDotAndEmptyText) {
  // Eight characters, no dot: the span is 315 and the start angle is minus half of it, -315 / 2 =
  // -157.5.
  auto ring = seal::ComputeRing(U("株式会社山田商事"), 0);
  EXPECT_DOUBLE_EQ(ring.span, 315);
  EXPECT_DOUBLE_EQ(ring.angle, -157.5);
  // With the dot, "・" is put in front of the text, giving 9 characters, yet the span stays 315.
  auto dotted = seal::ComputeRing(U("株式会社山田商事"), 1);
  EXPECT_DOUBLE_EQ(dotted.span, 315);
  EXPECT_EQ(seal::SplitChars(dotted.text).size(), 9u);
  EXPECT_EQ(seal::SplitChars(dotted.text)[0], U("・"));
  // No characters: no ring, or the lone dot with nothing to spread.
  EXPECT_FALSE(seal::ComputeRing("", 0).made);
  // A dot alone is still made, with span and angle 0; the finite check guards against a division
  // by the empty character count.
  auto dot = seal::ComputeRing("", 1);
  EXPECT_TRUE(dot.made);
  EXPECT_EQ(dot.span, 0.0);
  EXPECT_EQ(dot.angle, 0.0);
  EXPECT_TRUE(std::isfinite(dot.span));
}

TEST(SealWords, SpacesOfBothWidthsSplitOnce) {
  // Full-width and half-width spaces both separate words: "代表", "取締役" and "印" give three words.
  auto words = seal::SplitInnerWords(U("代表　取締役 印"));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[1], U("取締役"));
  // A run of several spaces of either width separates only once, so no empty words come out.
  EXPECT_EQ(seal::SplitInnerWords(U("代表　　  取締役")).size(), 2u);
  // A trail byte 0x40 after a lead byte is part of the character, never a space.
  EXPECT_EQ(seal::SplitInnerWords(U("ー")).size(), 1u);
}

TEST(SealFonts, ChosenFaceMovesToTheFront) {
  CString list[10];
  for (int i = 0; i < 10; ++i) list[i] = CString(static_cast<char>('a' + i));
  // Picking an entry already in the list moves it to the front and shifts the entries before it
  // down one: "e" leaves index 4, and "a" to "d" move to 1 to 4. "f" stays at 5.
  seal::PushFont(list, 10, "e");
  EXPECT_EQ(list[0], "e");
  EXPECT_EQ(list[1], "a");
  EXPECT_EQ(list[4], "d");
  EXPECT_EQ(list[5], "f");
  // A name not in the list goes in front, and each entry moves down; the tenth is dropped.
  seal::PushFont(list, 10, "new");
  EXPECT_EQ(list[0], "new");
  EXPECT_EQ(list[9], "i");  // the old last entry "j" dropped out
}

TEST_F(SealTest, PersonalSealIsLaidOutAndStored) {
  // Kind 0 is answered in the seal kind dialog, and the lambda fills the personal seal dialog that
  // follows.
  dialogs.kind = 0;
  dialogs.editPersonal = [](PersonalSealDialogData& d) {
    d.shape = 0;
    d.width = d.height = 18;
    d.frame = 0.5;
    d.style = 0;
    d.fontHist[0] = "IPAMincho";
    d.lines = {U("山田")};
  };
  doc->CreateNewSeal();
  // The outer frame is a circle on layer 0. Each character becomes its own text object on layer 1,
  // coloured with that layer's colour.
  auto frames = LivePart(SEAL_PART_OUTER_FRAME, TYPE_CIRCLE);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(CString(frames[0]->GetName()), U("外枠"));
  EXPECT_EQ(frames[0]->m_nLayer, 0);
  auto texts = LivePart(SEAL_PART_INNER_TEXT, TYPE_TEXT1);
  ASSERT_EQ(texts.size(), 2u);
  auto* first = static_cast<CText1Object*>(texts[0]);
  EXPECT_DOUBLE_EQ(first->m_dPosX, 4.5);
  EXPECT_DOUBLE_EQ(first->m_dCharWidth, 9);
  EXPECT_DOUBLE_EQ(first->m_dHeight, 18);
  EXPECT_EQ(first->m_nWriteDirection, 1);
  EXPECT_EQ(first->m_nLayer, 1);
  EXPECT_EQ(first->m_crColor, LAYER_COLORS[1]);
  EXPECT_EQ(first->m_strFaceName, "IPAMincho");
  // Each character object holds one character record.
  EXPECT_EQ(first->m_vCharRecords.size(), 1u);
  // Area and settings follow the seal.
  EXPECT_EQ(doc->m_Settings.DrawingArea.OutlineIndex, 1);
  EXPECT_DOUBLE_EQ(doc->m_Settings.DrawingArea.Width, 18);
  EXPECT_EQ(List().GetDrawingObject()->m_pArea->m_nOutlineStyle, 1);
  EXPECT_EQ(doc->m_Settings.Inkan.Font, "IPAMincho");
  EXPECT_EQ(doc->m_Settings.Inkan.Dir, 0);
  // Mode, caption, bars, mask layer hidden; the current object is the last character.
  EXPECT_EQ(doc->m_nSealMode, 1);
  EXPECT_EQ(form.caption, U("実印作成中"));
  EXPECT_EQ(frame.bars, std::vector<int>{1});
  EXPECT_EQ(doc->m_bLayerVisible[2], 0);
  EXPECT_EQ(doc->m_nCurrentIndex, List().GetCount() - 1);
  EXPECT_EQ(doc->m_pCurrentObject, List().GetObject(doc->m_nCurrentIndex));
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_TEXT1);
  EXPECT_EQ(doc->m_nSelectCount, 1);
  EXPECT_EQ(g_bModified, 1);
  // Hints to the form view: the frame (2), a character each (6), the last character made
  // current (its index), the repaints.
  ASSERT_GE(form.hints.size(), 6u);
  // With two characters, the hints end as: circle, text, text, current index, then the two
  // repaints. So the last six entries are read from the end.
  EXPECT_EQ(form.hints[form.hints.size() - 6], TYPE_CIRCLE);
  EXPECT_EQ(form.hints[form.hints.size() - 4], TYPE_TEXT1);
  EXPECT_EQ(form.hints[form.hints.size() - 3], doc->m_nCurrentIndex);
}

TEST_F(SealTest, SquareSealWithRadiusGetsRoundedArea) {
  // The square shape with a corner radius of 2.0 sets outline 5 and the same round size in the
  // settings, and it draws the frame as a rectangle with edge style 1.
  BuildPersonal(2, 15, 15, 3, {U("印")}, 2.0);
  EXPECT_EQ(doc->m_Settings.DrawingArea.OutlineIndex, 5);
  EXPECT_DOUBLE_EQ(doc->m_Settings.DrawingArea.RoundSize, 2.0);
  auto frames = LivePart(SEAL_PART_OUTER_FRAME, TYPE_RECTANGLE);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(static_cast<CRectangleObject*>(frames[0])->m_nEdgeStyle, 1);
}

TEST_F(SealTest, CancelAnywhereLeavesNormalModeAndTheDesign) {
  dialogs.kind = -1;  // OK without a choice
  doc->CreateNewSeal();
  dialogs.kind = 0;
  // The kind is chosen this time, but the personal dialog is cancelled; neither cancel adds an
  // object or leaves seal mode.
  dialogs.personalOk = false;
  doc->CreateNewSeal();
  // The list keeps only the object it started with.
  EXPECT_EQ(List().GetCount(), 1);
  EXPECT_EQ(doc->m_nSealMode, 0);
}

TEST_F(SealTest, RefusedSavePromptKeepsOldDesignAreaScaleAndAngle) {
  // An old design to protect: one line, plus a stored area and drawing data that differ from
  // anything the seal would set.
  auto* line = List().AddLine(nullptr, TRUE, TRUE);
  line->m_dWidth = 5;
  doc->m_Settings.DrawingArea.Width = 60;
  doc->m_Settings.DrawingArea.OutlineIndex = 2;
  doc->m_Settings.DrawingData.ScaleX = 2.0;
  doc->m_Settings.DrawingData.ScanAngle = 30;
  doc->StoreDrawAreaPage();
  doc->StoreDrawDataPage();
  for (int round = 0; round < 2; ++round) {
    // The design is marked modified each round, so that the reset asks whether to save it before
    // building.
    g_bModified = 1;
    if (round == 0) {
      prompter.ExpectMessage(IDCANCEL);
    } else {
      prompter.ExpectMessage(IDYES);  // then the save dialog is cancelled
    }
    BuildPersonal(0, 18, 18, 0, {U("山")});
    EXPECT_EQ(List().GetCount(), 2);
    EXPECT_EQ(List().GetObject(1), line);
    EXPECT_DOUBLE_EQ(doc->m_Settings.DrawingArea.Width, 60);
    EXPECT_EQ(doc->m_Settings.DrawingArea.OutlineIndex, 2);
    EXPECT_DOUBLE_EQ(List().GetDrawingObject()->m_pArea->m_dWidth, 60);
    EXPECT_DOUBLE_EQ(doc->m_Settings.DrawingData.ScaleX, 2.0);
    EXPECT_EQ(List().GetDrawingObject()->m_pSetting->m_nScanAngle, 30);
  }
  // Only the second round, answered Yes, reaches the save dialog, so it is asked once over both
  // rounds.
  EXPECT_EQ(dialogs.saveAsked, 1);
  prompter.VerifyAllUsed();
}

TEST_F(SealTest, SavedOldDesignKeepsItsOwnArea) {
  // Real file services let the save write a file. They are detached again right after the build,
  // before the file is read back.
  CMrkFileServices files;
  doc->SetFileServices(&files);
  List().AddLine(nullptr, TRUE, TRUE);
  doc->m_Settings.DrawingArea.Width = 60;
  doc->m_Settings.DrawingArea.Height = 45;
  doc->m_Settings.DrawingArea.OutlineIndex = 2;
  doc->StoreDrawAreaPage();
  g_bModified = 1;
  prompter.ExpectMessage(IDYES);
  dialogs.savePath = dir.File("old.mrk").c_str();
  BuildPersonal(0, 18, 18, 0, {U("山")});
  doc->SetFileServices(nullptr);
  EXPECT_EQ(dialogs.saveAsked, 1);
  prompter.VerifyAllUsed();
  // The seal is built; the file holds the old design with the area it had.
  EXPECT_EQ(LivePart(SEAL_PART_OUTER_FRAME).size(), 1u);
  // The document now has the seal's area, 18 wide, while the saved file keeps the old 60 by 45.
  EXPECT_DOUBLE_EQ(List().GetDrawingObject()->m_pArea->m_dWidth, 18);
  CObjectList read;
  read.Initialize();
  CMrkBinaryFile file(CMrkBinaryFile::modeRead, dialogs.savePath);
  ASSERT_NE(file.Read(&read), nullptr);
  ASSERT_TRUE(file.DrawingDataLoaded());
  EXPECT_DOUBLE_EQ(read.GetDrawingObject()->m_pArea->m_dWidth, 60);
  EXPECT_DOUBLE_EQ(read.GetDrawingObject()->m_pArea->m_dHeight, 45);
  EXPECT_EQ(read.GetDrawingObject()->m_pArea->m_nOutlineStyle, 2);
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetObject(1)->m_nType, TYPE_LINE);
}

TEST_F(SealTest, SealModeShowsLayersAndClearsMasks) {
  BuildCorporate(U("株式会社山田商事"), U("代表印"));
  doc->m_bLayerVisible[1] = 0;
  doc->m_bLayerVisible[4] = 1;
  // Masks are set and two layers are changed from the seal layout, so that SetSealMode has
  // something to undo.
  doc->SetMaskFlag(0, 1);
  doc->SetMaskFlag(1, 1);
  form.hints.clear();
  // Entering mode 1 shows every layer but 2, clears both mask flags and sends a single full
  // redraw.
  doc->SetSealMode(1);
  EXPECT_EQ(form.hints, std::vector<int>{HINT_REDRAW_ALL});
  EXPECT_EQ(doc->m_bMaskFlag, 0);
  EXPECT_EQ(doc->m_bInnerMaskFlag, 0);
  for (int i = 0; i < DOC_LAYER_COUNT; ++i) EXPECT_EQ(doc->m_bLayerVisible[i], i == 2 ? 0 : 1) << i;
  EXPECT_EQ(form.caption, U("実印作成中"));
  // The bars list grows by one entry for this mode change after the corporate build's entry.
  EXPECT_EQ(frame.bars, (std::vector<int>{2, 1}));
  // Nothing shown changes: no repaint, and the bars stay.
  form.hints.clear();
  // Setting the same mode again sends no hint and adds no bar.
  doc->SetSealMode(1);
  EXPECT_TRUE(form.hints.empty());
  EXPECT_EQ(frame.bars.size(), 2u);

  // Without a form view only the mode is stored.
  doc->RemoveView(&form);
  doc->m_bLayerVisible[3] = 0;
  doc->SetMaskFlag(0, 1);
  // With the form view removed, layer 3's visibility and the mask flag stay as they were set. The
  // view is added back at the end so that the fixture ends with it.
  doc->SetSealMode(2);
  EXPECT_EQ(doc->m_nSealMode, 2);
  EXPECT_EQ(doc->m_bLayerVisible[3], 0);
  EXPECT_EQ(doc->m_bLayerVisible[4], 1);
  EXPECT_EQ(doc->m_bMaskFlag, 1);
  EXPECT_EQ(frame.bars.size(), 2u);
  doc->AddView(&form);
}

TEST_F(SealTest, CorporateSealPartsLayersAndFonts) {
  // The ring text takes the dot, so "・" leads the stored text, and its span and angle match the
  // ring computed for the same eight characters.
  BuildCorporate(U("株式会社山田商事"), U("代表　取締役 印"), 1, 1);
  auto ring = LivePart(SEAL_PART_RING_TEXT, TYPE_TEXT2);
  ASSERT_EQ(ring.size(), 1u);
  auto* arc = static_cast<CText2Object*>(ring[0]);
  EXPECT_EQ(CString(arc->GetName()), U("廻文字 (テキスト オブジェクト)"));
  EXPECT_DOUBLE_EQ(arc->m_dSpan, 315);
  EXPECT_DOUBLE_EQ(arc->m_dAngle, -157.5);
  EXPECT_EQ(arc->m_strText, U("・株式会社山田商事"));
  EXPECT_DOUBLE_EQ(arc->m_dCharHeight, 12 * 0.25);
  EXPECT_EQ(arc->m_strFaceName, "RingFace");
  EXPECT_EQ(arc->m_nLayer, 1);
  auto inner = LivePart(SEAL_PART_INNER_FRAME, TYPE_CIRCLE);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_DOUBLE_EQ(static_cast<CCircleObject*>(inner[0])->m_dSizeX, 18);
  EXPECT_EQ(inner[0]->m_nLayer, 2);
  double w = 0, h = 0, x = 1, y = 1;
  // The inner frame is found as a circle 18 wide centred at x = 0, and the call returns 1.
  EXPECT_EQ(doc->FindSealFrameCircle(&w, &h, &x, &y), 1);
  EXPECT_DOUBLE_EQ(w, 18);
  EXPECT_DOUBLE_EQ(x, 0);
  // Three words, three columns in the inner frame's box, in the chosen inner font.
  auto texts = LivePart(SEAL_PART_INNER_TEXT, TYPE_TEXT1);
  // "代表", "取締役" and "印" have 2 + 3 + 1 = 6 characters. The three words stand in three columns of
  // the 18-wide inner frame, so each is 18 / 3 = 6 wide.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_DOUBLE_EQ(static_cast<CText1Object*>(texts[0])->m_dCharWidth, 6);
  EXPECT_EQ(static_cast<CText1Object*>(texts[0])->m_strFaceName, "InnerFace");
  EXPECT_EQ(texts[0]->m_nLayer, 3);
  EXPECT_EQ(doc->m_nSealMode, 2);
  EXPECT_EQ(doc->m_bLayerVisible[4], 0);
  EXPECT_EQ(doc->m_bLayerVisible[5], 0);
  EXPECT_EQ(doc->m_strRingText, U("株式会社山田商事"));
  // The prototypes give later objects no seal part.
  EXPECT_EQ(List().GetPrototype(TYPE_TEXT2)->m_nGroupId, 0);
  // A text object added after the seal copies the prototype, so it too has group id 0.
  doc->AddNewObject(TYPE_TEXT2);
  EXPECT_EQ(List().GetObject(List().GetCount() - 1)->m_nGroupId, 0);
}

TEST_F(SealTest, CorporateSealEdgeCases) {
  // Same font: the ring-text face; an empty ring text without the dot: no ring, no division.
  dialogs.editCorporate = [](CorporateSealDialogData& d) {
    d.width = d.height = 20;
    d.kaibunSize = 20;
    d.uchiwaku = 1;
    d.tenmaru = 0;
    // With the same font chosen, the inner text uses the ring-text face rather than the inner
    // face.
    d.sameFont = 1;
    d.sotoFont[0] = "RingFace";
    d.uchiFont[0] = "InnerFace";
    d.ringText = "";
    d.style = 3;
    d.uchiText.insert(d.uchiText.begin(), "AB");
  };
  // The ring text is empty and there is no dot, so no ring text object is made. Any arc text left
  // in the list must still have a finite span.
  doc->BuildCorporateSeal();
  EXPECT_TRUE(LivePart(SEAL_PART_RING_TEXT).empty());
  auto texts = LivePart(SEAL_PART_INNER_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(static_cast<CText1Object*>(texts[0])->m_strFaceName, "RingFace");
  for (CDrawObject* o : Live()) {
    if (o->m_nType == TYPE_TEXT2) {
      EXPECT_TRUE(std::isfinite(static_cast<CText2Object*>(o)->m_dSpan));
    }
  }

  // The design is cleared of its modified flag, so the next build does not raise the reset's save
  // prompt.
  g_bModified = 0;
  // Inner frame off: frame and ring text, no inner frame, text in the box inside the ring.
  BuildCorporate("ABCD", "XY", 0, 1);
  EXPECT_EQ(LivePart(SEAL_PART_OUTER_FRAME).size(), 1u);
  ASSERT_EQ(LivePart(SEAL_PART_RING_TEXT).size(), 1u);
  EXPECT_EQ(static_cast<CText2Object*>(LivePart(SEAL_PART_RING_TEXT)[0])->m_strText, "ABCD");
  EXPECT_TRUE(LivePart(SEAL_PART_INNER_FRAME).empty());
  auto inner = LivePart(SEAL_PART_INNER_TEXT);
  ASSERT_EQ(inner.size(), 2u);
  // The inner frame is off, so the text fills the box inside the ring: 24 × 0.75 = 18 high, split
  // into two rows of 9.
  EXPECT_DOUBLE_EQ(static_cast<CText1Object*>(inner[0])->m_dHeight, 9);  // 24 less the 25 % ring, two rows
  // With no inner frame, the search returns 0 and writes through none of the null pointers.
  EXPECT_EQ(doc->FindSealFrameCircle(nullptr, nullptr, nullptr, nullptr), 0);

  g_bModified = 0;
  // Cancel keeps the fonts chosen in the dialog but nothing else.
  dialogs.corporateOk = false;
  dialogs.editCorporate = [](CorporateSealDialogData& d) {
    d.sotoFont[0] = "Picked";
    d.width = 99;
  };
  doc->BuildCorporateSeal();
  // After a cancel, the font picked in the dialog stays in the settings, but the width remains 24
  // from the last build that was finished, not the 99 typed.
  EXPECT_EQ(doc->m_Settings.Inkan2.SotoFont[0], "Picked");
  EXPECT_DOUBLE_EQ(doc->m_Settings.Inkan2.Width, 24);
  EXPECT_EQ(doc->m_nSealMode, 0);
}

TEST_F(SealTest, SealListsSurviveARestart) {
  BuildCorporate("AB", "CD");
  doc->m_Settings.Inkan.FontHist[3] = U("明朝");
  // The settings are written, and then a new document reads them back on OnNewDocument. This shows
  // that the inner-text list, the ring fonts and the font history survive.
  doc->WriteSettings();
  CKorvaneDoc again;
  ASSERT_TRUE(again.OnNewDocument());
  EXPECT_EQ(again.m_Settings.Inkan2.UchiText.front(), "CD");
  EXPECT_EQ(again.m_Settings.Inkan2.SotoFont[0], "RingFace");
  EXPECT_EQ(again.m_Settings.Inkan.FontHist[3], U("明朝"));
}

TEST_F(SealTest, NothingRunsInPaintMode) {
  // In paint mode the seal, import, mask and image commands all return early: nothing is added and
  // the mask stays off.
  doc->m_bPaintMode = 1;
  dialogs.kind = 0;
  doc->CreateNewSeal();
  doc->ImportSealFolder();
  doc->ToggleSealMask();
  doc->ConvertInnerTextToImage(0);
  EXPECT_EQ(List().GetCount(), 1);
  EXPECT_EQ(doc->m_bMaskFlag, 0);
  doc->m_bPaintMode = 0;
}

}  // namespace

namespace {

// Whatever the seal dialogs take, the layout makes objects a project file can hold: seals at
// both ends of the dialogs' sizes, with long and short texts, leave every object and prototype
// within the range table.
TEST_F(SealTest, SealsAtTheEndsOfTheDialogsLayOutWithinTheRanges) {
  // Checks every list entry and every prototype from TYPE_LINE to TYPE_BARCODE against the range
  // table. Each failure names the stage, the index and the field that was out of range.
  auto expectWithin = [&](const char* where) {
    for (int i = 0; i < doc->GetObjectList()->GetCount(); ++i) {
      CString what;
      EXPECT_TRUE(ObjectInRange(*doc->GetObjectList()->GetObject(i), &what)) << where << " " << i << " "
                                                                              << what.ToUtf8();
    }
    for (int k = TYPE_LINE; k <= TYPE_BARCODE; ++k)
      EXPECT_TRUE(ObjectInRange(*doc->GetObjectList()->GetPrototype(k))) << where << " prototype " << k;
  };
  const std::vector<CString> texts[] = {{CString("A")}, {CString("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), CString("B")}};
  for (int shape = 0; shape < 3; ++shape) {
    // Each size is paired with 100 minus itself, so widths and heights reach both 0 and 100, and
    // the same value serves as the last argument.
    for (double size : {0.0, 0.001, 100.0}) {
      for (const std::vector<CString>& lines : texts) {
        g_bModified = 0;
        BuildPersonal(shape, size, 100.0 - size, 0, lines, size);
        EXPECT_FALSE(Live().empty());
        expectWithin("personal");
      }
    }
  }
  // The corporate seal is pushed to the same ends: zero, a thousandth and 100 for its size, ring
  // text and inner text sizes, with a 26-letter ring text.
  for (double size : {0.0, 0.001, 100.0}) {
    g_bModified = 0;
    dialogs.editCorporate = [size](CorporateSealDialogData& d) {
      d.width = d.height = size;
      d.kaibunSize = 100.0 - size;
      d.sotoSize = size;
      d.uchiSize = size;
      d.ringText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      d.uchiText.insert(d.uchiText.begin(), "AB");
    };
    doc->BuildCorporateSeal();
    EXPECT_FALSE(Live().empty());
    expectWithin("corporate");
  }
}

}  // namespace
