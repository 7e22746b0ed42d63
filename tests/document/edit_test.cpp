// Editing operations: move step and zoom tables, layer, mirror, centring, the font and
// output-mode dialogs, tracker moves and resizes, multi-selection changes, the settings mirrors.
#include <cmath>

#include "doc_fakes.h"

namespace {

using R = UpdateRecord;
using Records_ = std::vector<UpdateRecord>;

// The cast is a static_cast, so nothing checks the entry's kind: the caller must name the kind the
// entry really has.
template <class T>
T& Obj(CKorvaneDoc& doc, int index) {
  return *static_cast<T*>(doc.GetObjectList()->GetObject(index));
}

using MoveStepAndZoom = DocumentTest;

TEST_F(MoveStepAndZoom, TheMoveStepWrapsAtBothEndsWithoutAHint) {
  // Step 14 is the top of the table: one step forward wraps to step 0, whose value is 0.025.
  doc->m_Settings.System.MoveStep = 14;
  EXPECT_EQ(doc->CycleMoveStep(TRUE), 0.025);
  EXPECT_EQ(doc->m_Settings.System.MoveStep, 0);
  // Going backward from step 0 wraps to the top value, 10.0, and one more step backward gives 7.5.
  EXPECT_EQ(doc->CycleMoveStep(FALSE), 10.0);
  EXPECT_EQ(doc->CycleMoveStep(FALSE), 7.5);
  // An index past the table is read as entry 10, and cycling goes on from there to entry 11.
  doc->m_Settings.System.MoveStep = 40;  // from a damaged settings file
  EXPECT_EQ(doc->GetMoveStep(), g_MoveStepTable[10]);
  EXPECT_EQ(doc->CycleMoveStep(TRUE), g_MoveStepTable[11]);
  EXPECT_TRUE(Records().empty());
}

TEST_F(MoveStepAndZoom, ZoomStopsAtBothEndsAndOnlyAChangeIsSent) {
  doc->m_Settings.System.ZoomStep = 25;
  // Step 25 is the top. Forward cycling is refused, and the call returns the factor already in
  // use, 20.0, without sending a hint.
  EXPECT_FALSE(doc->CanCycleZoom(TRUE));
  EXPECT_EQ(doc->CycleZoom(TRUE), 20.0);
  EXPECT_TRUE(Records().empty());
  // Going down to 15.0 is a real change, so each view gets one zoom hint, the form first. The
  // document's last action stays the new document's.
  EXPECT_EQ(doc->CycleZoom(FALSE), 15.0);
  EXPECT_EQ(Records(), (Records_{R{"form", HINT_ZOOM_CHANGED, HINT_NEW_DOCUMENT_ACTION, TYPE_DRAWING, 0},
                                 R{"canvas", HINT_ZOOM_CHANGED, HINT_NEW_DOCUMENT_ACTION, TYPE_DRAWING, 0}}));
  log.Clear();
  // Step 0 is the bottom, with factor 0.1: only forward cycling is allowed there.
  doc->m_Settings.System.ZoomStep = 0;
  EXPECT_FALSE(doc->CanCycleZoom(FALSE));
  EXPECT_TRUE(doc->CanCycleZoom(TRUE));
  EXPECT_EQ(doc->CycleZoom(FALSE), 0.1);
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(frame.zoomPane.empty());  // the caller refreshes the pane after cycling
}

TEST_F(MoveStepAndZoom, ResetAndSetTellTheViewsAndThePaneWhileTheQuietOnesDoNot) {
  doc->m_Settings.System.ZoomStep = 12;
  // The quiet reset returns the step it left, 12, and moves to factor 1.0.
  EXPECT_EQ(doc->ResetZoomQuiet(), 12);
  EXPECT_EQ(doc->GetZoomFactor(), 1.0);
  // Setting step 12 returns 9, the step the reset chose. So factor 1.0 sits at step 9, and nothing
  // is recorded by either quiet call.
  EXPECT_EQ(doc->SetZoomQuiet(12), 9);
  EXPECT_TRUE(Records().empty());
  // The loud forms each send a hint to both views and one pane update. The pane gets 9 from the
  // reset and 3 from SetZoom, which makes four records in all.
  EXPECT_EQ(doc->ResetZoom(), 12);
  doc->SetZoom(3);
  EXPECT_EQ(doc->GetZoomFactor(), 0.4);
  EXPECT_EQ(frame.zoomPane, (std::vector<int>{9, 3}));
  EXPECT_EQ(Records().size(), 4u);
  // Indices outside 0 to 25 are clamped to the end factors.
  EXPECT_EQ(ZoomFactorAt(-1), 0.1);
  EXPECT_EQ(ZoomFactorAt(26), 20.0);
}

using LayerAndMirror = DocumentTest;

TEST_F(LayerAndMirror, ChangeTheSelectionWithoutTheModifiedFlag) {
  Add({TYPE_LINE, TYPE_CIRCLE, TYPE_RECTANGLE});
  List().SetObjectLayer(1, 2);
  SelectMany({1, 2});
  // Cleared after selecting, so the check below sees only whether the layer and mirror changes set
  // the flag.
  g_bModified = 0;
  doc->SetSelectionLayer(3);
  EXPECT_EQ(List().GetObjectLayer(1), 3);
  EXPECT_EQ(List().GetObjectLayer(2), 3);
  // Object 3 is not selected, so it keeps layer 0.
  EXPECT_EQ(List().GetObjectLayer(3), 0);
  EXPECT_EQ(List().GetObject(2)->m_crColor, 0xFF0000u);
  doc->MirrorSelection(TRUE, FALSE);
  // Each TRUE argument flips that axis. X is flipped by both calls and ends at 0, while Y is
  // flipped once and ends at 1.
  doc->MirrorSelection(TRUE, TRUE);
  EXPECT_EQ(List().GetObject(1)->m_bMirrorX, 0);
  EXPECT_EQ(List().GetObject(1)->m_bMirrorY, 1);
  EXPECT_EQ(g_bModified, 0);
  // Each call sends one pair of hints, tagged with the selection's last action, the multi kind and
  // index -1.
  EXPECT_EQ(Records(), (Records_{R{"form", HINT_LAYER_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"canvas", HINT_LAYER_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"form", HINT_MIRROR_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"canvas", HINT_MIRROR_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"form", HINT_MIRROR_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"canvas", HINT_MIRROR_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1}}));
}

TEST_F(LayerAndMirror, TheLayerDialogStartsAtTheCommonLayerOrMinusOne) {
  Add({TYPE_LINE, TYPE_CIRCLE});
  List().SetObjectLayer(1, 5);
  SelectMany({1, 2});
  dialogs.layers.push_back({true, LayerDialogData{6}});
  doc->OnLayerDialog();
  // The selected objects are on layers 5 and 0, so the dialog opens at -1. Once both are on 6, it
  // opens at 6.
  EXPECT_EQ(dialogs.shownLayer.layer, -1);
  EXPECT_EQ(List().GetObjectLayer(1), 6);
  EXPECT_EQ(List().GetObjectLayer(2), 6);
  // A cancelled answer leaves the layers alone and sends no hint.
  dialogs.layers.push_back({false, LayerDialogData{1}});
  log.Clear();
  doc->OnLayerDialog();
  EXPECT_EQ(dialogs.shownLayer.layer, 6);
  EXPECT_EQ(List().GetObjectLayer(1), 6);
  EXPECT_TRUE(Records().empty());
}

TEST_F(LayerAndMirror, TheColourBoxSwatchIsTheLayerOfTheSelection) {
  Add({TYPE_LINE, TYPE_CIRCLE});
  List().SetObjectLayer(1, 5);
  SelectMany({1, 2});
  g_bModified = 0;
  dialogs.colorBoxes.push_back({true, ColorBoxDialogData{2}});
  doc->OnColorBox();
  // The swatch shown is -1 because the selected layers differ, as they do in the layer dialog.
  EXPECT_EQ(dialogs.shownColorBox.color, -1);
  EXPECT_EQ(List().GetObjectLayer(1), 2);
  EXPECT_EQ(List().GetObjectLayer(2), 2);
  EXPECT_EQ(List().GetObject(1)->m_crColor, 0x00FF00u);
  EXPECT_EQ(g_bModified, 0);
  EXPECT_EQ(Records(), (Records_{R{"form", HINT_LAYER_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1},
                                 R{"canvas", HINT_LAYER_CHANGED, HINT_SELECTION_CHANGED, TYPE_MULTI, -1}}));
  // Cancelled, or closed with no swatch chosen: nothing changes.
  dialogs.colorBoxes.push_back({false, ColorBoxDialogData{4}});
  // A confirmed answer of -1 means no swatch was chosen; like the cancel before it, it changes no
  // layer.
  dialogs.colorBoxes.push_back({true, ColorBoxDialogData{-1}});
  log.Clear();
  doc->OnColorBox();
  doc->OnColorBox();
  EXPECT_EQ(List().GetObjectLayer(1), 2);
  EXPECT_TRUE(Records().empty());
}

TEST_F(LayerAndMirror, NothingSelectedMeansNothingHappens) {
  Add({TYPE_LINE});
  // After this call nothing is selected, so each of the selection commands below does nothing.
  doc->SetCurrentObject(-2, FALSE, FALSE);
  log.Clear();
  doc->SetSelectionLayer(4);
  doc->MirrorSelection(TRUE, TRUE);
  doc->OnLayerDialog();  // no dialog either
  doc->OnColorBox();
  doc->CenterSelection(TRUE, TRUE);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(List().GetObjectLayer(1), 0);
}

using Centre = DocumentTest;

TEST_F(Centre, OneObjectHorizontallyZeroesOnlyItsX) {
  Add({TYPE_LINE});
  List().GetObject(1)->m_dPosX = 4;
  List().GetObject(1)->m_dPosY = 6;
  // Only the horizontal flag is set, so x goes from 4 to 0 and y keeps 6.
  doc->CenterSelection(TRUE, FALSE);
  EXPECT_EQ(List().GetObject(1)->m_dPosX, 0.0);
  EXPECT_EQ(List().GetObject(1)->m_dPosY, 6.0);
  EXPECT_EQ(g_bModified, 1);
  // With one object, the hint carries its index, 1, and the last action is an object move.
  EXPECT_EQ(Records().back(), (R{"canvas", 1, HINT_OBJECT_MOVED, TYPE_LINE, 1}));
}

TEST_F(Centre, SeveralObjectsMoveTogetherUntilTheirCentreIsZero) {
  Add({TYPE_LINE, TYPE_LINE});
  List().GetObject(1)->m_dPosX = 10;
  List().GetObject(2)->m_dPosX = 20;
  List().GetObject(2)->m_dPosY = 8;
  SelectMany({1, 2});
  // Both lines have the same width, so the union's x centre is 15, and shifting by -15 moves them
  // to -5 and 5. The y union runs from -0.5 to 8.5, so its centre is 4 and both lines move down by
  // 4.
  doc->CenterSelection(TRUE, TRUE);
  EXPECT_DOUBLE_EQ(List().GetObject(1)->m_dPosX, -5);
  EXPECT_DOUBLE_EQ(List().GetObject(2)->m_dPosX, 5);
  EXPECT_DOUBLE_EQ(List().GetObject(2)->m_dPosY, 8 - 4.0);  // union from -0.5 to 8.5
  EXPECT_EQ(List().GetMultiObject()->m_dPosX, 0.0);
  EXPECT_EQ(List().GetMultiObject()->m_dPosY, 0.0);
  // For a selection, the hint is the multi kind and the index is -1.
  EXPECT_EQ(Records().back(), (R{"canvas", TYPE_MULTI, HINT_OBJECT_MOVED, TYPE_MULTI, -1}));
}

using FontAndOutput = DocumentTest;

TEST_F(FontAndOutput, TheFontCommandChangesTheTrackedTextAndTheKindsDefaults) {
  Add({TYPE_LINE, TYPE_TEXT2});
  // The fake tracker points at the text at index 2.
  canvas.hasTracker = true;
  canvas.trackerIndex = 2;
  FontDialogData chosen;
  chosen.faceName = CString::FromUtf8("ＭＳ ゴシック");
  chosen.charSet = 128;
  chosen.italic = 1;
  chosen.weight = 700;
  chosen.pointSizeTenths = 125;
  dialogs.fonts.push_back({true, chosen});
  doc->OnFontCommand();
  // The dialog opens with the tracked text's current weight, 400.
  EXPECT_EQ(dialogs.shownFont.weight, 400);
  auto& text = Obj<CText2Object>(*doc, 2);
  EXPECT_EQ(text.m_strFaceName, chosen.faceName);
  EXPECT_EQ(text.m_nWeight, 700);
  EXPECT_EQ(text.m_bItalic, 1);
  EXPECT_EQ(doc->m_Settings.System.FontName, chosen.faceName);
  // 125 tenths of a point is stored in the settings as the whole size 12. The kind's defaults keep
  // the full 125.
  EXPECT_EQ(doc->m_Settings.System.FontSize, 12);
  EXPECT_EQ(List().m_Text2Defaults.nFontSize, 125);
  EXPECT_EQ(CString(List().m_Text2Defaults.szFaceName), chosen.faceName);
  // Only the tracked kind's defaults change: text1 keeps weight 400.
  EXPECT_EQ(List().m_Text1Defaults.nWeight, 400);
  EXPECT_EQ(Records(), (Records_{R{"form", 0, HINT_FONT_CHANGED, TYPE_TEXT2, 2},
                                 R{"canvas", 0, HINT_FONT_CHANGED, TYPE_TEXT2, 2}}));
}

TEST_F(FontAndOutput, TheFontCommandNeedsOneTrackedTextObject) {
  Add({TYPE_LINE, TYPE_TEXT1});
  // Each of these four calls returns before any dialog. One has no tracker, one tracks a
  // multi-selection, one tracks a line while a text is current, and one has a current kind that is
  // not a text.
  doc->OnFontCommand();  // no tracker
  canvas.hasTracker = true;
  canvas.trackerIndex = -1;
  doc->OnFontCommand();  // a multi-selection tracker
  canvas.trackerIndex = 1;
  doc->OnFontCommand();  // tracks the line while a text is current
  doc->SetCurrentObject(1, FALSE, FALSE);
  log.Clear();
  doc->OnFontCommand();  // current kind is no text
  EXPECT_TRUE(Records().empty());
}

TEST_F(FontAndOutput, TheOutputModeGoesIntoTheObjectAndTheKindsDefaults) {
  Add({TYPE_CIRCLE});
  canvas.hasTracker = true;
  canvas.trackerIndex = 1;
  OutputModeDialogData chosen;
  chosen.outputMode = 1;
  chosen.fillDirection = 1;
  chosen.scanInterval = "0.0505";
  dialogs.outputModes.push_back({true, chosen});
  doc->OnOutputMode();
  // The dialog shows the current interval as text with a leading space and three decimals, and
  // shows mode 0.
  EXPECT_EQ(dialogs.shownOutputMode.scanInterval, " 0.025");
  EXPECT_EQ(dialogs.shownOutputMode.outputMode, 0);
  auto& circle = Obj<CCircleObject>(*doc, 1);
  EXPECT_EQ(circle.m_nOutputMode, 1);
  EXPECT_EQ(circle.m_nFillDirection, 1);
  EXPECT_EQ(circle.m_dScanInterval, 0.0505);
  // 0.0505 is stored in the defaults as the whole number 50.
  EXPECT_EQ(List().m_OutputDefaults[TYPE_CIRCLE].nScanInterval, 50);
  EXPECT_EQ(List().m_OutputDefaults[TYPE_CIRCLE].nOutputMode, 1);
  // The output-mode change sends its own hint but leaves the last action from adding the circle.
  EXPECT_EQ(doc->m_nLastAction, HINT_OBJECTS_ADDED);  // no last action of its own
  EXPECT_EQ(Records().back().hint, HINT_OUTPUT_MODE_CHANGED);
}

// The dialog shows an interval of 0 (from a file or the settings) as " 0.000": it is taken back as
// it shows it, and "abc" reads as 0 as the dialog's text always did; only a negative interval
// is refused.
TEST_F(FontAndOutput, AScanIntervalBelowZeroIsRefusedAndZeroIsTaken) {
  Add({TYPE_CIRCLE});
  canvas.hasTracker = true;
  canvas.trackerIndex = 1;
  // Each choice is a confirmed dialog answer with mode 1 and the typed interval.
  auto choose = [&](const char* typed) {
    OutputModeDialogData chosen;
    chosen.outputMode = 1;
    chosen.scanInterval = typed;
    dialogs.outputModes.push_back({true, chosen});
    doc->OnOutputMode();
  };
  // All three are refused: two below zero and one just above 10000. The object, its mode and the
  // defaults keep their values, and no hint is sent.
  for (const char* typed : {"-0.1", "-0.001", "10000.001"}) choose(typed);
  EXPECT_EQ(Obj<CCircleObject>(*doc, 1).m_nOutputMode, 0);
  EXPECT_EQ(Obj<CCircleObject>(*doc, 1).m_dScanInterval, 0.025);
  EXPECT_EQ(List().m_OutputDefaults[TYPE_CIRCLE].nScanInterval, 25);
  EXPECT_TRUE(Records().empty());
  for (const char* typed : {" 0.000", "abc", "-0"}) {
    // The interval is reset before each try, so every case shows the change to zero on its own.
    Obj<CCircleObject>(*doc, 1).m_dScanInterval = 0.025;
    choose(typed);
    EXPECT_EQ(Obj<CCircleObject>(*doc, 1).m_nOutputMode, 1) << typed;
    EXPECT_EQ(Obj<CCircleObject>(*doc, 1).m_dScanInterval, 0.0) << typed;
    // "-0" is stored as positive zero.
    EXPECT_FALSE(std::signbit(Obj<CCircleObject>(*doc, 1).m_dScanInterval)) << typed;
    EXPECT_EQ(List().m_OutputDefaults[TYPE_CIRCLE].nScanInterval, 0) << typed;
  }
}

using Tracker = DocumentTest;

TEST_F(Tracker, HandleCodesMapToMovesAndSizeChanges) {
  Add({TYPE_RECTANGLE});  // 20 x 20 at (0, 0)
  auto& rect = Obj<CRectangleObject>(*doc, 1);
  // Code 0 is a move by (3, -4); the last two arguments are ignored for it.
  doc->MoveResizeObject(0, 1, 3, -4, 99, 99);
  EXPECT_EQ(rect.m_dPosX, 3.0);
  EXPECT_EQ(rect.m_dPosY, -4.0);
  EXPECT_EQ(rect.m_dWidth, 20.0);
  EXPECT_EQ(Records().back(), (R{"canvas", 1, HINT_OBJECT_MOVED, TYPE_RECTANGLE, 1}));
  // Top edge dragged up by 4 (dh = -4 in the tracker's downward y): 4 taller, centre 2 higher.
  doc->MoveResizeObject(1, 1, 0, 0, 0, -4);
  EXPECT_EQ(rect.m_dHeight, 24.0);
  EXPECT_EQ(rect.m_dPosY, -2.0);
  EXPECT_EQ(doc->m_nLastAction, HINT_OBJECTS_MOVED);
  // Bottom-right corner: 6 wider, 2 taller; the centre follows half of each.
  doc->MoveResizeObject(8, 1, 0, 0, 6, -2);
  EXPECT_EQ(rect.m_dWidth, 26.0);
  EXPECT_EQ(rect.m_dHeight, 26.0);
  EXPECT_EQ(rect.m_dPosX, 6.0);
  EXPECT_EQ(rect.m_dPosY, -3.0);
  // The next new rectangle takes the new size.
  EXPECT_EQ(static_cast<CRectangleObject*>(List().GetPrototype(TYPE_RECTANGLE))->m_dWidth, 26.0);
}

TEST_F(Tracker, Code14ChangesNothingAndSendsNothing) {
  Add({TYPE_LINE});
  g_bModified = 0;
  doc->MoveResizeObject(14, 1, 5, 5, 5, 5);
  // Code 14 is also ignored by the selection transform.
  doc->TransformSelection(14, 2, 2, 1, 1, {}, {}, {}, {});
  EXPECT_EQ(List().GetObject(1)->m_dPosX, 0.0);
  EXPECT_EQ(g_bModified, 0);
  EXPECT_TRUE(Records().empty());
}

TEST_F(Tracker, ASelectionScalesAboutTheOppositeCorner) {
  Add({TYPE_RECTANGLE, TYPE_RECTANGLE});
  List().GetObject(2)->m_dPosX = 30;
  SelectMany({1, 2});  // union from -10 to 40, top 10, bottom -10
  // The right edge dragged from 40 to 90: twice as wide about the old left edge.
  doc->TransformSelection(4, 2.0, 1.0, 0, 0, CDoublePoint(-10, 10), CDoublePoint(40, -10), CDoublePoint(-10, 10),
                          CDoublePoint(90, -10));
  EXPECT_EQ(List().GetObject(1)->m_dPosX, 10.0);
  EXPECT_EQ(List().GetObject(2)->m_dPosX, 70.0);
  EXPECT_EQ(Obj<CRectangleObject>(*doc, 2).m_dWidth, 40.0);
  EXPECT_EQ(List().GetMultiObject()->m_dSizeX, 100.0);
  EXPECT_EQ(List().GetMultiObject()->m_dPosX, 40.0);
  EXPECT_EQ(Records(), (Records_{R{"form", -1, HINT_OBJECTS_MOVED, TYPE_MULTI, -1},
                                 R{"canvas", -1, HINT_OBJECTS_MOVED, TYPE_MULTI, -1}}));
  log.Clear();
  // Code 0 moves the selection by (5, -5), taking the first object from (10, 0) to (15, -5).
  doc->TransformSelection(0, 1, 1, 5, -5, {}, {}, CDoublePoint(-5, 5), CDoublePoint(95, -15));
  EXPECT_EQ(List().GetObject(1)->m_dPosX, 15.0);
  EXPECT_EQ(List().GetObject(1)->m_dPosY, -5.0);
}

TEST_F(Tracker, AScaleFactorOfZeroIsRefused) {
  Add({TYPE_RECTANGLE, TYPE_RECTANGLE});
  SelectMany({1, 2});
  // A zero factor on any axis refuses the whole transform, so widths stay 20 and no hint is sent.
  doc->TransformSelection(2, 0.0, 1.0, 0, 0, CDoublePoint(-10, 10), CDoublePoint(10, -10), CDoublePoint(10, 10),
                          CDoublePoint(10, -10));
  EXPECT_EQ(Obj<CRectangleObject>(*doc, 1).m_dWidth, 20.0);
  EXPECT_TRUE(Records().empty());
}

TEST_F(Tracker, TheMultiSelectionPageMovesAndScalesButNeverFromOrToZero) {
  Add({TYPE_RECTANGLE, TYPE_RECTANGLE});
  List().GetObject(2)->m_dPosX = 30;
  SelectMany({1, 2});  // centre 10
  // Mode 0 sets the x centre from 10 to 13, which moves both objects by 3. Mode 1 does the same
  // for y, from 0 to -2.
  doc->ApplyMultiChange(0, 10, 13);
  EXPECT_EQ(List().GetObject(1)->m_dPosX, 3.0);
  EXPECT_EQ(List().GetObject(2)->m_dPosX, 33.0);
  doc->ApplyMultiChange(1, 0, -2);
  EXPECT_EQ(List().GetObject(2)->m_dPosY, -2.0);
  // The multi object's centre is set by hand to (13, -2), so the scaling below is about that
  // point.
  List().GetMultiObject()->m_dPosX = 13;
  List().GetMultiObject()->m_dPosY = -2;
  // Going from 50 to 100 doubles the selection. The widths become 40, and x becomes 13 + 2 * (x -
  // 13): 3 becomes -7 and 33 becomes 53.
  doc->ApplyMultiChange(2, 50, 100);
  EXPECT_EQ(Obj<CRectangleObject>(*doc, 1).m_dWidth, 40.0);
  EXPECT_EQ(List().GetObject(1)->m_dPosX, 13 - 20.0);
  EXPECT_EQ(List().GetObject(2)->m_dPosX, 13 + 40.0);
  // Scaling from 0 or to 0 is refused, so widths and positions stay as they were.
  doc->ApplyMultiChange(3, 0, 10);
  doc->ApplyMultiChange(3, 10, 0);
  EXPECT_EQ(Obj<CRectangleObject>(*doc, 1).m_dWidth, 40.0);
  EXPECT_EQ(List().GetObject(2)->m_dPosX, 53.0);
}

TEST_F(Tracker, KeepAspectComesFromTheKindsFlag) {
  Add({TYPE_LINE, TYPE_POLYGON, TYPE_TEXT2});
  Obj<CLineObject>(*doc, 1).m_bKeepAspect = 1;
  Obj<CText2Object>(*doc, 3).m_bKeepAspect = 1;
  // The line and the text had their flags set to 1 and the polygon kept 0. An index past the three
  // objects gives 0, and index -1 gives 1.
  EXPECT_EQ(doc->GetKeepAspect(-1), 1);
  EXPECT_EQ(doc->GetKeepAspect(1), 1);
  EXPECT_EQ(doc->GetKeepAspect(2), 0);
  EXPECT_EQ(doc->GetKeepAspect(3), 1);
  EXPECT_EQ(doc->GetKeepAspect(9), 0);
}

TEST_F(Tracker, MultiBoundsAreStoredOnlyWhileASelectionIsCurrent) {
  Add({TYPE_LINE, TYPE_LINE});
  // With no multi-selection current, the bounds are dropped.
  doc->SetMultiBounds(1, 2, 3, 4);
  EXPECT_NE(List().GetMultiObject()->m_dSizeX, 1.0);
  SelectMany({1, 2});
  doc->SetMultiBounds(1, 2, 3, 4);
  // The arguments go into the multi object as size x, size y, position x and position y.
  EXPECT_EQ(List().GetMultiObject()->m_dSizeY, 2.0);
  EXPECT_EQ(List().GetMultiObject()->m_dPosY, 4.0);
  doc->SetMultiFlag(0);
  EXPECT_EQ(List().GetMultiObject()->m_bValid, 0);
}

using SettingsMirrors = DocumentTest;

TEST_F(SettingsMirrors, PagesCopyTheWorkAreaChildrenBothWays) {
  CDrawingObject* area = List().GetDrawingObject();
  area->m_pSetting->m_dScaleX = 1.5;
  area->m_pSetting->m_Layers[7].nSpeed = 55;
  area->m_pArea->m_dPosX = 3;
  // The work area's conversion style appears on the page as FileIndex, its corner radius as
  // RoundSize, and its plotter position as PlotIndex.
  area->m_pArea->m_nConversionStyle = 2;
  area->m_pField->m_dFieldY = 120;
  doc->LoadSettingPages();
  EXPECT_EQ(doc->m_Settings.DrawingData.ScaleX, 1.5);
  EXPECT_EQ(doc->m_Settings.DrawingData.Layer[7].SPEED, 55);
  EXPECT_EQ(doc->m_Settings.DrawingArea.OffsetX, 3.0);
  EXPECT_EQ(doc->m_Settings.DrawingArea.FileIndex, 2);
  EXPECT_EQ(doc->m_Settings.DrawingField.FieldY, 120.0);

  doc->m_Settings.DrawingData.Layer[2].POWER = 999;
  doc->m_Settings.DrawingArea.RoundSize = 2.5;
  doc->m_Settings.DrawingField.PlotIndex = 8;
  // Each store call copies its page back into the work area's matching child.
  doc->StoreDrawDataPage();
  doc->StoreDrawAreaPage();
  doc->StoreDrawFieldPage();
  EXPECT_EQ(area->m_pSetting->m_Layers[2].nPower, 999);
  EXPECT_EQ(area->m_pArea->m_dCornerRadius, 2.5);
  EXPECT_EQ(area->m_pField->m_nPlotterPosition, 8);
}

TEST_F(SettingsMirrors, TheFixedFieldPagesCopyOnlyWhatTheyShow) {
  CDrawingObject* area = List().GetDrawingObject();
  // With the field held fixed, the pages copy only some of the work-area values.
  doc->m_Settings.System.FixField = 1;
  area->m_pSetting->m_Layers[0].nSpeed = 30;
  area->m_pSetting->m_Layers[1].nSpeed = 31;
  area->m_pSetting->m_bSwapXY = 1;
  area->m_pArea->m_nResolution = 20;
  area->m_pArea->m_nConversionStyle = 3;
  area->m_pField->m_nPlotterPosition = 4;
  area->m_pField->m_dFieldX = 150;
  doc->LoadSettingPages();
  EXPECT_EQ(doc->m_Settings.DrawingData.Layer[0].SPEED, 30);
  // Layer 1's speed, the swap flag, the conversion style and FieldX are not taken from the work
  // area: the page shows 8, 0, 0 and 100 rather than 31, 1, 3 and 150.
  EXPECT_EQ(doc->m_Settings.DrawingData.Layer[1].SPEED, 8);
  EXPECT_EQ(doc->m_Settings.DrawingData.ChangeXY, 0);
  EXPECT_EQ(doc->m_Settings.DrawingArea.DPM, 20);
  EXPECT_EQ(doc->m_Settings.DrawingArea.FileIndex, 0);
  EXPECT_EQ(doc->m_Settings.DrawingField.PlotIndex, 4);
  EXPECT_EQ(doc->m_Settings.DrawingField.FieldX, 100.0);

  doc->m_Settings.DrawingArea.Width = 33;
  doc->m_Settings.DrawingArea.Span = 0.5;
  // The fixed-field area page writes the width but not the scan span, which keeps 0.025. The
  // fixed-field data page is the one that writes the span.
  doc->StoreDrawAreaFixPage();
  EXPECT_EQ(area->m_pArea->m_dWidth, 33.0);
  EXPECT_EQ(area->m_pArea->m_dScanSpan, 0.025);
  doc->StoreDrawDataFixPage();
  EXPECT_EQ(area->m_pArea->m_dScanSpan, 0.5);
}

}  // namespace
