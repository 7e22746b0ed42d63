// Seeded sequences of adds, deletes, nudges and pastes through the main frame's commands, with the
// scroll bars anywhere between them, at the start zoom and at 1.0x: after every step the canvas
// window equals a full repaint and the form view's object list equals the document (its rows,
// their order, the selected row), while most paints visit only what the edit's region meets.
#include <QApplication>
#include <QScrollBar>
#include <random>
#include <string>
#include <vector>

#include "app/korvane_view.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "canvas/leftview.h"
#include "model/doc_clipboard.h"
#include "model/korvane_doc.h"
#include "model/objectlist.h"
#include "model/textobject.h"
#include "res/dialog_101.h"
#include "res/resource.h"
#include "surface_compare.h"

namespace {

class EditFollow : public AppTest {
 protected:
  CObjectList& List() { return *Doc().GetObjectList(); }
  CLeftView& Canvas() { return *Frame().GetLeftView(); }
  IControlHost& Rows() { return *Frame().GetFormView()->Controls(); }
  void Settle() {
    QApplication::processEvents();
    Canvas().UpdateWindow();
  }
  // The rows the list must show, read from the entries themselves.
  std::vector<std::string> Expected() {
    std::vector<std::string> rows;
    for (int i = 0; i < List().GetCount(); ++i) {
      const CDrawObject* o = List().GetObject(i);
      if (o->m_bDeleted) continue;
      std::string row = i == 0 ? "drawing" : o->m_szName;
      if (o->m_nType == TYPE_TEXT1) row += "   ( " + static_cast<const CText1Object*>(o)->m_strText.str() + " )";
      if (o->m_nType == TYPE_TEXT2) row += "   ( " + static_cast<const CText2Object*>(o)->m_strText.str() + " )";
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int r = 0; r < Rows().GetCount(res::IDC_OBJECT_LIST); ++r)
      rows.push_back(Rows().GetText(res::IDC_OBJECT_LIST, r).str());
    return rows;
  }
  // The row of the current object: the work area's for none or a multi-selection.
  int CurrentRow() {
    const int index = Doc().m_nCurrentIndex;
    if (index <= 0) return 0;
    int row = 0;
    for (int i = 0; i < index; ++i) row += List().GetObject(i)->m_bDeleted ? 0 : 1;
    return row;
  }
};

TEST_F(EditFollow, SeededEditsKeepTheWindowAndTheListInLineWithTheDocument) {
  ASSERT_TRUE(Start());
  Frame().resize(1000, 760);
  for (int i = 0; i < 400; ++i) {
    CDrawObject* o = nullptr;
    switch (i % 4) {
      case 0: o = List().AddRectangle(nullptr, TRUE, TRUE); break;
      case 1: o = List().AddCircle(nullptr, TRUE, TRUE); break;
      case 2:
        o = List().AddText1(nullptr, TRUE, TRUE);
        static_cast<CText1Object*>(o)->SetText(std::to_string(i).c_str());
        break;
      default: o = List().AddPolygon(nullptr, TRUE, TRUE); break;
    }
    o->m_dPosX = -190 + (i % 20) * 19.0;
    o->m_dPosY = -105 + (i / 20) * 11.0;
  }
  Frame().GetFormView()->FillObjectList();
  for (int zoom : {3, 9}) {
    Doc().SetZoom(zoom);
    Canvas().Invalidate(TRUE);
    Settle();
    std::mt19937 rng(static_cast<unsigned>(100 + zoom));
    const long long paintsBefore = Canvas().GetIndexedPaints();
    for (int step = 0; step < 80; ++step) {
      // The bars anywhere in their range.
      for (QScrollBar* bar : {Canvas().horizontalScrollBar(), Canvas().verticalScrollBar()})
        if (bar->maximum() > bar->minimum() && rng() % 3 == 0)
          bar->setValue(bar->minimum() +
                        static_cast<int>(rng() % static_cast<unsigned>(bar->maximum() - bar->minimum() + 1)));
      Settle();
      int pick = 1 + static_cast<int>(rng() % static_cast<unsigned>(List().GetCount() - 1));
      while (List().GetObject(pick)->m_bDeleted) pick = pick % (List().GetCount() - 1) + 1;
      std::string what;
      switch (rng() % 5) {
        case 0:
          Doc().SetCurrentObject(pick, TRUE, TRUE);
          Settle();
          Frame().Commands().Execute(ID_NUDGE_UP + static_cast<UINT>(rng() % 4));
          what = "nudge";
          break;
        case 1:
          Doc().SetCurrentObject(pick, TRUE, TRUE);
          Settle();
          Frame().Commands().Execute(ID_EDIT_CLEAR);
          what = "delete";
          break;
        case 2:
          Frame().Commands().Execute(ID_ADD_LINE + static_cast<UINT>(rng() % 8));
          what = "add";
          break;
        case 3: {
          Doc().SetCurrentObject(pick, TRUE, TRUE);
          Settle();
          Frame().Commands().Execute(ID_EDIT_COPY);
          Frame().Commands().Execute(ID_EDIT_PASTE);
          what = "paste";
          break;
        }
        default: {
          // A multi-selection of three, deleted together.
          std::vector<int> flags(static_cast<size_t>(List().GetCount()), 0);
          for (int k = 0; k < 3; ++k) flags[static_cast<size_t>((pick + k * 37) % (List().GetCount() - 1))] = 1;
          Doc().SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
          Settle();
          Frame().Commands().Execute(ID_EDIT_CLEAR);
          what = "delete of three";
          break;
        }
      }
      what += " at step " + std::to_string(step) + ", zoom " + std::to_string(zoom);
      Settle();
      const StalePixels stale = CompareWithFullRepaint(Canvas());
      ASSERT_EQ(stale.count, 0) << what << ":" << stale.first;
      ASSERT_EQ(Shown(), Expected()) << what;
      ASSERT_EQ(Rows().GetCurSel(res::IDC_OBJECT_LIST), CurrentRow()) << what;
    }
    EXPECT_GT(Canvas().GetIndexedPaints() - paintsBefore, 80) << "zoom " << zoom;
  }
}

}  // namespace
