// A paint after an edit looks only at the entries that its invalid region meets (counted), and
// what it leaves on the window equals a full repaint, at the start zoom and at 1.0x.
#include <QApplication>
#include <QRegion>
#include <random>
#include <string>

#include "canvas_fixture.h"
#include "model/doc_clipboard.h"

namespace {

class EditRegion : public CanvasTest {
 protected:
  // The client rectangle every copy of an entry draws within.
  bool BoundOf(int index, RECT& r) {
    std::unique_ptr<CDC> dc = view->GetDC();
    view->OnPrepareDC(dc.get());
    return view->PaintBound(index, *List().GetObject(index), dc.get(), r);
  }
  // Entries not deleted whose bound comes within `reach` pixels of the region (or has none).
  int EntriesMeeting(const QRegion& region, int reach) {
    int n = 0;
    for (int i = 1; i < List().GetCount(); ++i) {
      if (List().GetObject(i)->m_bDeleted) continue;
      RECT r;
      if (!BoundOf(i, r)) {
        ++n;
        continue;
      }
      const QRect q(QPoint(r.left - reach, r.top - reach), QPoint(r.right + reach, r.bottom + reach));
      if (region.intersects(q)) ++n;
    }
    return n;
  }
};

TEST_F(EditRegion, AnEditsPaintLooksAtWhatItsRegionMeetsAndLeavesAFullRepaint) {
  ShowView();
  const int kinds[] = {TYPE_RECTANGLE, TYPE_CIRCLE, TYPE_TEXT1, TYPE_LINE, TYPE_POLYGON, TYPE_TEXT2};
  for (int i = 0; i < 1200; ++i) {
    const int e = AddShape(kinds[i % 6], 4, 3, -195 + (i % 40) * 10.0, -110 + (i / 40) * 7.5);
    if (kinds[i % 6] == TYPE_TEXT1) static_cast<CText1Object*>(List().GetObject(e))->SetText(std::to_string(i).c_str());
  }
  for (int zoom : {3, 9}) {
    Repaint(zoom);
    std::mt19937 rng(static_cast<unsigned>(zoom));
    int indexed = 0;
    for (int step = 0; step < 60; ++step) {
      // The object to edit, chosen and painted first.
      int pick = 1 + static_cast<int>(rng() % static_cast<unsigned>(List().GetCount() - 1));
      while (List().GetObject(pick)->m_bDeleted) pick = pick % (List().GetCount() - 1) + 1;
      doc->SetCurrentObject(pick, FALSE, TRUE);
      view->UpdateWindow();
      const int op = static_cast<int>(rng() % 4);
      std::string what;
      switch (op) {
        case 0:
          doc->NudgeSelection(static_cast<int>(rng() % 4));
          what = "nudge";
          break;
        case 1:
          doc->DeleteSelection();
          what = "delete";
          break;
        case 2:
          doc->AddNewObject(kinds[rng() % 6]);
          what = "add";
          break;
        default: {
          ObjectClipboardBlock block;
          block.nOperation = CLIPBOARD_COPY;
          block.indices = {pick};
          doc->PasteObjects(block, 1);
          what = "paste";
          break;
        }
      }
      what += " of " + std::to_string(pick) + " at zoom " + std::to_string(zoom);
      const QRegion region = view->Surface().Pending();
      // A text's bound in the index is not cut down to its measured glyphs: some pixels more.
      const int meeting = EntriesMeeting(region, 16);
      const long long examined = view->GetEntriesExamined(), paints = view->GetIndexedPaints();
      view->UpdateWindow();
      const long long looked = view->GetEntriesExamined() - examined;
      // Besides what the region meets: the entry edited, where it was, and the one tracked.
      EXPECT_LE(looked, meeting + 3) << what;
      if (view->GetIndexedPaints() > paints) {
        ++indexed;
        EXPECT_LT(looked * 4, List().GetCount()) << what;
      } else if (region.isEmpty()) {
        // An add drawn over the pixels leaves nothing to paint: it looked at nothing.
        EXPECT_EQ(looked, 0) << what;
        ++indexed;
      }
      const StalePixels stale = CompareWithFullRepaint();
      ASSERT_EQ(stale.count, 0) << what << ": " << stale.first;
    }
    // The whole page shown, a few edits' regions may span the window; most are far smaller.
    EXPECT_GT(indexed, 40) << "zoom " << zoom;
  }
}

TEST_F(EditRegion, AChangeNamedByNoInvalidationIsFoundByThePassThatFollows) {
  ShowView();
  for (int i = 0; i < 200; ++i) AddShape(TYPE_RECTANGLE, 3, 3, -150 + (i % 20) * 12.0, -90 + (i / 20) * 15.0);
  Repaint(9);
  // Moved behind the view's back, then a small area invalidated from outside: the entry is
  // painted where it now stands, inside that area, though the index had it elsewhere.
  CDrawObject* moved = List().GetObject(7);
  RECT before;
  ASSERT_TRUE(BoundOf(7, before));
  moved->m_dPosX += 40;
  RECT after;
  ASSERT_TRUE(BoundOf(7, after));
  view->InvalidateRect(&before, TRUE);
  view->InvalidateRect(&after, TRUE);
  const long long passes = view->GetFullPasses();
  view->UpdateWindow();
  EXPECT_EQ(view->GetFullPasses(), passes + 1);
  const StalePixels stale = CompareWithFullRepaint();
  EXPECT_EQ(stale.count, 0) << stale.first;
}

// An object added at the end of the list is drawn over the window's pixels with its frame, and
// nothing under it is drawn again; with the mask over the objects (which must cover it) it is
// painted as any change is. Either way the window equals a full repaint, an old frame gone.
TEST_F(EditRegion, AnAddedObjectIsDrawnOverThePixelsUnlessTheMaskLiesOverTheObjects) {
  ShowView();
  for (int i = 0; i < 300; ++i) AddShape(i % 2 ? TYPE_CIRCLE : TYPE_TEXT2, 30, 20, -60 + (i % 15) * 8.0, -40 + (i / 15) * 4.0);
  const int kinds[] = {TYPE_RECTANGLE, TYPE_CIRCLE, TYPE_LINE, TYPE_TEXT1, TYPE_TEXT2, TYPE_BARCODE};
  // An area smaller than what is added: the mask covers part of every new object.
  doc->m_Settings.DrawingArea.Width = 6;
  doc->m_Settings.DrawingArea.Height = 4;
  doc->m_Settings.DrawingArea.OffsetX = 2;
  doc->m_Settings.DrawingArea.OffsetY = 1;
  for (int zoom : {3, 9}) {
    for (int mask : {0, 1, 2}) {
      doc->m_bMaskFlag = mask != 0;
      doc->m_Settings.Mask.Order = mask == 2 ? 1 : 0;
      doc->m_Settings.Mask.Color = 0x00C000;
      Repaint(zoom);
      for (int kind : kinds) {
        const std::string what = "kind " + std::to_string(kind) + ", zoom " + std::to_string(zoom) + ", mask " +
                                 std::to_string(mask);
        // Every other time the one before is selected: its frame goes, and the objects under
        // that frame are painted again.
        const bool framed = kind % 2 == 0;
        doc->SetCurrentObject(framed ? List().GetCount() - 1 : -2, FALSE, TRUE);
        view->UpdateWindow();
        const long long visited = view->GetObjectsVisited();
        ASSERT_EQ(doc->AddNewObject(kind), kind) << what;
        view->UpdateWindow();
        if (mask != 1 && !framed) {
          EXPECT_EQ(view->GetObjectsVisited() - visited, 1) << what;
        }
        const StalePixels stale = CompareWithFullRepaint();
        ASSERT_EQ(stale.count, 0) << what << ": " << stale.first;
      }
    }
  }
}

}  // namespace
