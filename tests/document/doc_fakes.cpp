/*
 * Gives the fake canvas its measure of an object, taken from its position and its kind's size, and
 * gives the fixture its step that adds one object and makes it current. That step then clears the
 * recorded hints, so a test's records start with its own calls.
 */
#include "doc_fakes.h"

#include "imaging/monobmp.h"

BOOL FakeCanvasView::CalcObject(CDrawObject* object, CDoubleRect& out) {
  double w = 0, h = 0;
  switch (object->m_nType) {
    case TYPE_LINE: w = static_cast<CLineObject*>(object)->m_dWidth; h = static_cast<CLineObject*>(object)->m_dHeight; break;
    case TYPE_RECTANGLE:
      w = static_cast<CRectangleObject*>(object)->m_dWidth;
      h = static_cast<CRectangleObject*>(object)->m_dHeight;
      break;
    case TYPE_CIRCLE:
      w = static_cast<CCircleObject*>(object)->m_dSizeX;
      h = static_cast<CCircleObject*>(object)->m_dSizeY;
      break;
    // Any other kind, text and bitmaps among them, gets an empty rectangle and FALSE.
    default: out.SetRectEmpty(); return FALSE;
  }
  // The rectangle is centred on the position, with y growing upward: a 20 x 20 rectangle at (0, 0)
  // gives left -10, top 10, right 10, bottom -10.
  out = CDoubleRect(object->m_dPosX - w / 2, object->m_dPosY + h / 2, object->m_dPosX + w / 2, object->m_dPosY - h / 2);
  return TRUE;
}

int DocumentTest::AddCurrent(int kind) {
  if (kind == TYPE_BMP) {
    List().AddBmpFromImage(MonoBmpFile::Create(16, 16));
  } else {
    EXPECT_EQ(doc->AddNewObject(kind), kind);
  }
  // The new object is taken to be the last list entry.
  const int index = List().GetCount() - 1;
  doc->SetCurrentObject(index, TRUE, TRUE);
  if (kind == TYPE_TEXT1) { EXPECT_EQ(doc->SetObjectText(1326, "AB"), 1); }
  if (kind == TYPE_TEXT2) { EXPECT_EQ(doc->SetObjectText(1389, "AB"), 1); }
  // Cleared last, so hints from adding, selecting and setting the text never reach the test's
  // records.
  log.Clear();
  return index;
}
