// The tracker's resize against the range table, through the mouse: a straight text whose frame
// was typed 0.001 mm high, stretched by a handle to some 34 mm, once scaled its character height
// by the same ratio to 200,000 mm, which the next open refused (and the prototype handed on to
// every new text). The frame follows the mouse; the characters keep their size.
#include <QApplication>
#include <QMouseEvent>

#include "canvas/leftview.h"
#include "canvas/object_tracker.h"
#include "canvas_fixture.h"
#include "model/object_ranges.h"
#include "model/textobject.h"

namespace {

class RangeResize : public CanvasTest {
 protected:
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* vp = view->viewport();
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
};

TEST_F(RangeResize, AStretchedTinyTextFrameKeepsItsCharacterSize) {
  ShowView();
  const int t = AddShape(TYPE_TEXT1, 30, 10);
  doc->SetCurrentObject(t, TRUE, TRUE);
  ASSERT_EQ(doc->SetObjectText(1326, "AB"), 1);
  ASSERT_EQ(doc->SetDoubleProperty(1012, 0.001), 1);
  Repaint(9);
  auto* text = At<CText1Object>(t);
  const double charHeight = text->m_dCharHeight;
  ASSERT_GT(charHeight, 1.0);
  ASSERT_EQ(view->GetTrackObject(), t);
  const CRect r(view->GetTracker()->GetTrackRect());
  // The bottom handle, pulled down by 130 pixels (some 34 mm at the start zoom).
  const QPoint handle((r.left + r.right) / 2, r.bottom + 4);
  Drag(handle, handle + QPoint(0, 130));
  EXPECT_GT(text->m_dHeight, 30.0);
  EXPECT_EQ(text->m_dCharHeight, charHeight);
  CString what;
  EXPECT_TRUE(ObjectInRange(*text, &what)) << what.ToUtf8();
  EXPECT_TRUE(ObjectInRange(*List().GetPrototype(TYPE_TEXT1), &what)) << what.ToUtf8();
  // A stretch by an ordinary factor still scales the characters with the frame.
  view->UpdateWindow();
  const CRect s(view->GetTracker()->GetTrackRect());
  const double height = text->m_dHeight;
  const QPoint bottom((s.left + s.right) / 2, s.bottom + 4);
  Drag(bottom, bottom + QPoint(0, s.Height()));
  EXPECT_GT(text->m_dHeight, 1.5 * height);
  EXPECT_GT(text->m_dCharHeight, 1.5 * charHeight);
}

}  // namespace
