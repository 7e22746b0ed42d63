// The current object, the selection, copies, delete, nudge and paste, with the hints and last
// actions each sends.
#include "doc_fakes.h"

namespace {

using R = UpdateRecord;
using Records_ = std::vector<UpdateRecord>;

// Reads the X position of list entry `index`; entry 0 is the work area, so drawn objects start at
// 1.
double PosX(CKorvaneDoc& doc, int index) { return doc.GetObjectList()->GetObject(index)->m_dPosX; }
double PosY(CKorvaneDoc& doc, int index) { return doc.GetObjectList()->GetObject(index)->m_dPosY; }

using CurrentObject = DocumentTest;

// A new circle becomes entry 1 and the only selection, and the form is told before the canvas. The
// selection flags then have one slot per list entry, the work area included.
TEST_F(CurrentObject, AddingTellsTheFormFirstThenTheCanvas) {
  EXPECT_EQ(doc->AddNewObject(TYPE_CIRCLE), TYPE_CIRCLE);
  EXPECT_EQ(g_bModified, 1);
  EXPECT_EQ(doc->m_nCurrentIndex, 1);
  EXPECT_EQ(doc->m_nSelectCount, 1);
  EXPECT_EQ(doc->m_pCurrentObject, List().GetObject(1));
  EXPECT_EQ(Records(), (Records_{R{"form", TYPE_CIRCLE, HINT_OBJECTS_ADDED, TYPE_CIRCLE, 1},
                                 R{"canvas", TYPE_CIRCLE, HINT_OBJECTS_ADDED, TYPE_CIRCLE, 1}}));
  EXPECT_EQ(doc->GetSelectionLength(), List().GetCount());
}

// Cancelling the file choice leaves the list with only the work area and the work area still
// current, and no view is told. The modified flag is still set.
TEST_F(CurrentObject, ABitmapThatCannotBeMadeChangesOnlyTheModifiedFlag) {
  prompter.ExpectFile("");  // the operator cancels the file choice
  EXPECT_EQ(doc->AddNewObject(TYPE_BMP), TYPE_UNKNOWN);
  EXPECT_EQ(g_bModified, 1);
  EXPECT_EQ(List().GetCount(), 1);
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_DRAWING);
  EXPECT_TRUE(Records().empty());
}

// With the third argument FALSE only the form is told. Index -2 chooses the work area, sets the
// selection count to 0 and tells both views.
TEST_F(CurrentObject, ChoosingTheWorkAreaTwiceSendsNothingTheSecondTime) {
  Add({TYPE_LINE, TYPE_RECTANGLE});
  EXPECT_EQ(doc->SetCurrentObject(1, TRUE, FALSE), TYPE_LINE);
  EXPECT_EQ(Records(), (Records_{R{"form", 1, HINT_SELECTION_CHANGED, TYPE_LINE, 1}}));
  log.Clear();
  EXPECT_EQ(doc->SetCurrentObject(-2, TRUE, TRUE), TYPE_DRAWING);
  EXPECT_EQ(doc->m_nSelectCount, 0);
  EXPECT_EQ(Records(), (Records_{R{"form", 0, HINT_SELECTION_CHANGED, TYPE_DRAWING, 0},
                                 R{"canvas", 0, HINT_SELECTION_CHANGED, TYPE_DRAWING, 0}}));
  log.Clear();
  g_bModified = 0;
  // Choosing the work area again while it is current tells no view, yet the modified flag is set
  // once more.
  EXPECT_EQ(doc->SetCurrentObject(-2, TRUE, TRUE), TYPE_DRAWING);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(g_bModified, 1);  // choosing always counts as a change
}

// With only entry 1 present, index 2 is past the end. -1 and -5 are refused as well, while -2 is
// the work area's code shown in the previous test.
TEST_F(CurrentObject, AnIndexOutsideTheListGives20AndChangesNothing) {
  Add({TYPE_LINE});
  for (int index : {2, -1, -5}) {
    EXPECT_EQ(doc->SetCurrentObject(index, TRUE, TRUE), TYPE_UNKNOWN);
    EXPECT_EQ(doc->m_nCurrentIndex, 1);
  }
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(doc->CloneObject(2), nullptr);
  EXPECT_EQ(doc->CloneObject(-1), nullptr);
}

// The clone's text and position are changed, and the original keeps its own. FreeObject also takes
// nullptr without failing.
TEST_F(CurrentObject, CopiesAreIndependentAndFreedThroughTheDocument) {
  Add({TYPE_TEXT1});
  CDrawObject* copy = doc->CloneObject(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_nType, TYPE_TEXT1);
  static_cast<CText1Object*>(copy)->SetText("XYZ");
  copy->m_dPosX = 99;
  EXPECT_EQ(PosX(*doc, 1), 0.0);
  EXPECT_EQ(static_cast<CText1Object*>(List().GetObject(1))->m_strText, "1234567890");
  CKorvaneDoc::FreeObject(copy);
  CKorvaneDoc::FreeObject(nullptr);

  // Item 0 comes with its own three children.
  doc->SetCurrentObject(0, FALSE, FALSE);
  // The work area's copy must carry its own settings: layer 2's power changed to 7 in the copy
  // leaves the document's 100.
  auto* area = static_cast<CDrawingObject*>(doc->CopyCurrentObject());
  ASSERT_NE(area, nullptr);
  area->m_pSetting->m_Layers[2].nPower = 7;
  EXPECT_EQ(List().GetDrawingObject()->m_pSetting->m_Layers[2].nPower, 100);
  CKorvaneDoc::FreeObject(area);
}

// After SetObjectCommon the copy is freed, yet entry 1 still shows the new bounds and the one
// outer point, so the entry holds these values itself.
TEST_F(CurrentObject, TheCanvasWritesBackTheCommonPartOfACopy) {
  Add({TYPE_LINE});
  CDrawObject* copy = doc->CloneObject(1);
  copy->m_rcBounds = CDoubleRect(1, 2, 3, 4);
  copy->m_vOuterPoints.push_back(CDoublePoint(5, 6));
  doc->SetObjectCommon(1, copy);
  doc->SetObjectCommon(7, copy);  // out of range: nothing
  CKorvaneDoc::FreeObject(copy);
  EXPECT_EQ(List().GetObject(1)->m_rcBounds, CDoubleRect(1, 2, 3, 4));
  EXPECT_EQ(List().GetObject(1)->m_vOuterPoints.size(), 1u);
}

using Selection = DocumentTest;

// Flag slot k stands for list entry k+1, so {1, 1, 0, 0} selects entries 1 and 2. The union runs
// from -5 to 40 across and 20 down: size 45, centre (-5 + 40) / 2 = 17.5.
TEST_F(Selection, AMultiSelectionTakesTheUnionOfTheSelectedBounds) {
  Add({TYPE_LINE, TYPE_RECTANGLE, TYPE_CIRCLE});
  List().GetObject(2)->m_dPosX = 30;  // rectangle 20 x 20 about (30, 0)
  const int flags[4] = {1, 1, 0, 0};
  doc->SetMultiSelection(flags, 4);
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_MULTI);
  EXPECT_EQ(doc->m_nCurrentIndex, -1);
  EXPECT_EQ(doc->m_pCurrentObject, List().GetMultiObject());
  const CMultiObject* multi = List().GetMultiObject();
  EXPECT_DOUBLE_EQ(multi->m_dSizeX, 45.0);  // line from -5 to 5, rectangle from 20 to 40
  EXPECT_DOUBLE_EQ(multi->m_dSizeY, 20.0);
  EXPECT_DOUBLE_EQ(multi->m_dPosX, 17.5);
  EXPECT_EQ(multi->m_bValid, 1);
  EXPECT_EQ(doc->GetSelectedCount(), 2);
  int indices[4] = {};
  EXPECT_EQ(doc->GetSelectedIndices(indices, 4), 2);
  EXPECT_EQ(indices[0], 1);
  EXPECT_EQ(indices[1], 2);
  // With room for only one index, one is written and 1 is returned.
  EXPECT_EQ(doc->GetSelectedIndices(indices, 1), 1);
  EXPECT_EQ(Records(), (Records_{R{"form", -1, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"canvas", -1, HINT_SELECTION_CHANGED, TYPE_MULTI, -1}}));
}

// Changing the caller's array afterwards does not change what GetSelectionFlags returns.
TEST_F(Selection, TheFlagsAreTheDocumentsOwnAndFollowTheList) {
  Add({TYPE_LINE, TYPE_LINE});
  std::vector<int> flags = {1, 1, 0};
  doc->SetMultiSelection(flags.data(), 3);
  flags.assign(3, 7);  // the caller's array may change or go away
  EXPECT_EQ(doc->GetSelectionFlags(), (std::vector<int>{1, 1, 0}));
  // A longer array than the list is cut; the flags grow as objects are added.
  std::vector<int> longer(10, 1);
  // Ten flags are cut to the list's three entries, all 1. Adding a line makes four entries, and
  // the new slot is 0, so three stay selected.
  doc->SetMultiSelection(longer.data(), 10);
  EXPECT_EQ(doc->GetSelectionLength(), 3);
  Add({TYPE_LINE});
  EXPECT_EQ(doc->GetSelectionLength(), 4);
  EXPECT_EQ(doc->GetSelectionFlags().back(), 0);
  doc->SetSelectionFlag(2, 1);
  doc->SetSelectionFlag(99, 1);  // ignored
  EXPECT_EQ(doc->GetSelectedCount(), 3);
}

// The multi-object is marked invalid first. It still gets the bounds of entry 2's line, -5 to 5,
// size 10. Selecting added objects is reported as an addition, with TYPE_MULTI in the first field.
TEST_F(Selection, SelectingAddedObjectsIsAnAddition) {
  Add({TYPE_LINE, TYPE_LINE});
  List().GetMultiObject()->m_bValid = 0;
  const int flags[3] = {0, 1, 0};
  doc->SelectAddedObjects(flags, 3);
  EXPECT_EQ(List().GetMultiObject()->m_dSizeX, 10.0);
  EXPECT_EQ(Records(), (Records_{R{"form", TYPE_MULTI, HINT_OBJECTS_ADDED, TYPE_MULTI, -1},
                                 R{"canvas", TYPE_MULTI, HINT_OBJECTS_ADDED, TYPE_MULTI, -1}}));
}

using Delete = DocumentTest;

TEST_F(Delete, NothingSelectedReturns0AndSendsNothing) {
  EXPECT_EQ(doc->DeleteSelection(), 0);
  EXPECT_TRUE(Records().empty());
}

// Deleting one object flags it and records its index. The work area becomes current, and the
// canvas is told before the form, which is the reverse of adding.
TEST_F(Delete, OneObjectIsFlaggedAndRememberedForCut) {
  Add({TYPE_LINE, TYPE_CIRCLE});
  doc->SetCurrentObject(1, FALSE, FALSE);
  log.Clear();
  EXPECT_EQ(doc->DeleteSelection(), 1);
  EXPECT_EQ(List().GetObject(1)->m_bDeleted, 1);
  EXPECT_EQ(List().GetObject(2)->m_bDeleted, 0);
  EXPECT_EQ(List().GetCount(), 3);  // flagged, not removed
  EXPECT_EQ(doc->m_nLastDeletedIndex, 1);
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_DRAWING);
  EXPECT_EQ(Records(), (Records_{R{"canvas", 1, HINT_OBJECTS_DELETED, TYPE_LINE, 1},
                                 R{"form", 0, HINT_OBJECTS_DELETED, TYPE_DRAWING, 0}}));
}

// For a multi-selection the returned count is the flag array's length, 4 for four list entries,
// not the two marked. The flags stay set.
TEST_F(Delete, ASelectionFlagsEveryMarkedEntryAndKeepsTheFlags) {
  Add({TYPE_LINE, TYPE_CIRCLE, TYPE_RECTANGLE});
  SelectMany({1, 3});
  EXPECT_EQ(doc->DeleteSelection(), 4);  // the count of a multi-selection is the flags' length
  EXPECT_EQ(List().GetObject(1)->m_bDeleted, 1);
  EXPECT_EQ(List().GetObject(2)->m_bDeleted, 0);
  EXPECT_EQ(List().GetObject(3)->m_bDeleted, 1);
  EXPECT_EQ(doc->GetSelectedCount(), 2);
  EXPECT_EQ(Records().front(), (R{"canvas", -1, HINT_OBJECTS_DELETED, TYPE_MULTI, -1}));
  // A second delete returns 0. The work area is current by then, so nothing is deleted.
  EXPECT_EQ(doc->DeleteSelection(), 0);
}

using Nudge = DocumentTest;

// Direction 0 raises Y, 1 lowers Y, 2 lowers X and 3 raises X. MoveStep 0 gives 0.025 and MoveStep
// 14 gives 10.
TEST_F(Nudge, MovesTheCurrentObjectByTheStepInEachDirection) {
  Add({TYPE_LINE});
  doc->m_Settings.System.MoveStep = 0;
  doc->NudgeSelection(0);
  EXPECT_DOUBLE_EQ(PosY(*doc, 1), 0.025);
  doc->NudgeSelection(2);
  EXPECT_DOUBLE_EQ(PosX(*doc, 1), -0.025);
  doc->m_Settings.System.MoveStep = 14;
  doc->NudgeSelection(1);
  doc->NudgeSelection(3);
  EXPECT_DOUBLE_EQ(PosY(*doc, 1), 0.025 - 10);
  EXPECT_DOUBLE_EQ(PosX(*doc, 1), -0.025 + 10);
  const Records_ r = Records();
  // Each of the four nudges sends three records: form, canvas, then a form record whose first
  // field is HINT_SELECTION_NUDGED. That makes 12.
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(r[0], (R{"form", 1, HINT_OBJECT_MOVED, TYPE_LINE, 1}));
  EXPECT_EQ(r[1], (R{"canvas", 1, HINT_OBJECT_MOVED, TYPE_LINE, 1}));
  EXPECT_EQ(r[2], (R{"form", HINT_SELECTION_NUDGED, HINT_OBJECT_MOVED, TYPE_LINE, 1}));
  EXPECT_EQ(canvas.invalidatedObjects, (std::vector<int>{1, 1, 1, 1}));
}

// With only the work area current, a nudge moves nothing, tells no view and leaves the modified
// flag clear.
TEST_F(Nudge, TheWorkAreaDoesNotMove) {
  doc->NudgeSelection(0);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(g_bModified, 0);
}

// Three lines make entries 0 to 3. Flag slot 3 would be entry 4, which does not exist, so only
// entries 1 and 3 move, each by 1 mm. The multi-object's bounds move by the same amount.
TEST_F(Nudge, ASelectionMovesWithItsBoundsAndNeverPastTheList) {
  Add({TYPE_LINE, TYPE_LINE, TYPE_LINE});
  SelectMany({1, 3});
  // A flag in the last slot stands for an entry that does not exist.
  doc->SetSelectionFlag(3, 1);
  doc->m_Settings.System.MoveStep = 7;  // 1 mm
  const double multiX = List().GetMultiObject()->m_dPosX;
  doc->NudgeSelection(3);
  EXPECT_EQ(PosX(*doc, 1), 1.0);
  EXPECT_EQ(PosX(*doc, 2), 0.0);
  EXPECT_EQ(PosX(*doc, 3), 1.0);
  EXPECT_EQ(List().GetMultiObject()->m_dPosX, multiX + 1.0);
  EXPECT_EQ(canvas.invalidatedSelections, 1);
  EXPECT_EQ(Records(), (Records_{R{"form", -1, HINT_OBJECTS_MOVED, TYPE_MULTI, -1},
                                 R{"canvas", -1, HINT_OBJECTS_MOVED, TYPE_MULTI, -1},
                                 R{"form", HINT_SELECTION_NUDGED, HINT_OBJECTS_MOVED, TYPE_MULTI, -1}}));
}

using Paste = DocumentTest;

// Copy number n lands 2n mm right and 2n mm down, so three pastes of entry 1 make entries 2, 3 and
// 4 at X 2, 4 and 6. The last paste becomes current.
TEST_F(Paste, CopiesLandTwoFourAndSixMillimetresRightAndDown) {
  Add({TYPE_LINE});
  const ObjectClipboardBlock block{CLIPBOARD_COPY, {1}};
  for (int number = 1; number <= 3; ++number) doc->PasteObjects(block, number);
  ASSERT_EQ(List().GetCount(), 5);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(PosX(*doc, 1 + k), 2.0 * k);
    EXPECT_EQ(PosY(*doc, 1 + k), -2.0 * k);
  }
  EXPECT_EQ(doc->m_nCurrentIndex, 4);
  EXPECT_EQ(doc->m_nPasteSize, 1);
  EXPECT_EQ(Records().back(), (R{"canvas", 0, HINT_OBJECTS_PASTED, TYPE_LINE, 4}));
}

// A cut source lands at 2(n - 1) mm, so the first paste sits on the original's place. Each pasted
// copy is not flagged as deleted.
TEST_F(Paste, CutObjectsLandZeroTwoAndFourMillimetresAway) {
  Add({TYPE_LINE});
  doc->DeleteSelection();
  const ObjectClipboardBlock block{CLIPBOARD_CUT, {1}};
  for (int number = 1; number <= 3; ++number) doc->PasteObjects(block, number);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(PosX(*doc, 2 + k), 2.0 * k);
    EXPECT_EQ(List().GetObject(2 + k)->m_bDeleted, 0);
  }
}

// The two copies become entries 3 and 4, so flag slots 2 and 3 are set. The multi-object's bounds
// move right by the same 2 mm as the copies.
TEST_F(Paste, SeveralObjectsBecomeTheSelectionAndTheBoundsMoveAlong) {
  Add({TYPE_LINE, TYPE_CIRCLE});
  SelectMany({1, 2});
  const double multiX = List().GetMultiObject()->m_dPosX;
  doc->PasteObjects(ObjectClipboardBlock{CLIPBOARD_COPY, {1, 2}}, 1);
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_MULTI);
  EXPECT_EQ(doc->m_nPasteSize, 2);
  EXPECT_EQ(doc->GetSelectionFlags(), (std::vector<int>{0, 0, 1, 1, 0}));
  EXPECT_EQ(List().GetMultiObject()->m_dPosX, multiX + 2.0);
  EXPECT_EQ(Records(), (Records_{R{"form", 0, HINT_OBJECTS_PASTED, TYPE_MULTI, -1},
                                 R{"canvas", 0, HINT_OBJECTS_PASTED, TYPE_MULTI, -1}}));
}

// Entry 0, negative indices and indices at or past the count are skipped, so only entry 1 is
// copied. A block with no usable index adds nothing and sends no record.
TEST_F(Paste, IndicesOutsideTheDesignAreSkipped) {
  Add({TYPE_LINE});
  doc->PasteObjects(ObjectClipboardBlock{CLIPBOARD_COPY, {0, -3, 2, 1000, 1}}, 1);
  EXPECT_EQ(List().GetCount(), 3);
  EXPECT_EQ(doc->m_nPasteSize, 1);
  EXPECT_EQ(doc->m_nCurrentIndex, 2);
  log.Clear();
  doc->PasteObjects(ObjectClipboardBlock{CLIPBOARD_COPY, {0, 5}}, 2);
  EXPECT_EQ(List().GetCount(), 3);
  EXPECT_TRUE(Records().empty());
}

TEST_F(Paste, AtTheContextPointOneObjectLandsExactlyThere) {
  Add({TYPE_RECTANGLE});
  doc->m_ptContext = CDoublePoint(12.5, -7.25);
  doc->PasteObjectsAt(ObjectClipboardBlock{CLIPBOARD_COPY, {1}});
  EXPECT_EQ(PosX(*doc, 2), 12.5);
  EXPECT_EQ(PosY(*doc, 2), -7.25);
  EXPECT_EQ(doc->m_nSelectCount, 1);
  EXPECT_EQ(Records().size(), 2u);
}

// The union's centre (17.5, 0) is placed on the context point, and each copy keeps its distance
// from it. The line at 0 lands at 100 - 17.5 and the rectangle at 30 lands at 100 + 12.5.
TEST_F(Paste, AtTheContextPointSeveralObjectsKeepTheirLayoutAroundIt) {
  Add({TYPE_LINE, TYPE_RECTANGLE});
  List().GetObject(2)->m_dPosX = 30;  // union from -5 to 40: centre 17.5, 0
  doc->m_ptContext = CDoublePoint(100, 50);
  doc->PasteObjectsAt(ObjectClipboardBlock{CLIPBOARD_COPY, {1, 2}});
  EXPECT_DOUBLE_EQ(PosX(*doc, 3), 100 - 17.5);
  EXPECT_DOUBLE_EQ(PosX(*doc, 4), 100 + 12.5);
  EXPECT_DOUBLE_EQ(PosY(*doc, 3), 50);
  EXPECT_EQ(doc->m_nCurrentKind, TYPE_MULTI);
  // The canvas draws them; the form view shows the new selection where it now is.
  EXPECT_EQ(Records(), (Records_{R{"canvas", -1, HINT_OBJECTS_PASTED, TYPE_MULTI, -1},
                                 R{"form", 0, HINT_OBJECTS_PASTED, TYPE_MULTI, -1}}));
}

using Views = DocumentTest;

// FocusView(1) focuses the form and FocusView(0) the canvas. Any other number, such as 5, focuses
// neither.
TEST_F(Views, TheTwoViewsAreFoundByWhatTheyAreAndFocusedOnRequest) {
  EXPECT_EQ(doc->GetKorvaneView(), static_cast<IDocFormView*>(&form));
  EXPECT_EQ(doc->GetLeftView(), static_cast<IDocCanvasView*>(&canvas));
  doc->FocusView(1);
  doc->FocusView(0);
  doc->FocusView(0);
  doc->FocusView(5);
  EXPECT_EQ(form.focusCount, 1);
  EXPECT_EQ(canvas.focusCount, 2);
  doc->InvalidateLeftView(RECT{0, 0, 10, 10});
  EXPECT_EQ(canvas.invalidatedRects, 1);
  doc->UpdateAll();
  EXPECT_EQ(Records(), (Records_{R{"form", -1, HINT_NEW_DOCUMENT_ACTION, TYPE_DRAWING, 0},
                                 R{"canvas", -1, HINT_NEW_DOCUMENT_ACTION, TYPE_DRAWING, 0}}));
  // Once the canvas is removed, GetLeftView returns nullptr and invalidating the left view reaches
  // no view.
  doc->RemoveView(&canvas);
  EXPECT_EQ(doc->GetLeftView(), nullptr);
  doc->InvalidateLeftView(RECT{0, 0, 10, 10});  // no canvas: nothing to do
  EXPECT_EQ(canvas.invalidatedRects, 1);
}

// Writing a block to bytes and reading it back gives the same indices.
TEST(ClipboardBlock, BytesRoundTripAndShortBlocksAreRefused) {
  const ObjectClipboardBlock block{CLIPBOARD_COPY, {2, 5}};
  const std::vector<std::uint8_t> bytes = block.ToBytes();
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}));
  ObjectClipboardBlock read;
  ASSERT_TRUE(ObjectClipboardBlock::FromBytes(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.indices, block.indices);
  // A block one byte short is refused, and so is a 7-byte block.
  EXPECT_FALSE(ObjectClipboardBlock::FromBytes(bytes.data(), bytes.size() - 1, read));
  EXPECT_FALSE(ObjectClipboardBlock::FromBytes(bytes.data(), 7, read));
}

}  // namespace
