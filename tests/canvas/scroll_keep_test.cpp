// A scroll keeps the pixels that stay in the window and paints only the strip it uncovers, and
// the paint of that strip visits only the entries that meet it. What reaches the screen after a
// scroll, a zoom step or a resize is the design, never a blank or half-painted window. A print
// preview after the machine's page changed, and a scroll during a paint-mode drag, leave the
// canvas where its bars say with the drag's frame drawn.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <random>
#include <sstream>
#include <string>

#include "canvas/object_tracker.h"
#include "canvas_fixture.h"
#include "files/settings_fixed_field.h"
#include "imaging/paint_editor.h"
#include "imaging/paint_tools.h"

namespace {

QRect ToQRect(const RECT& r) {
  CRect c(r);
  c.NormalizeRect();
  return QRect(c.left, c.top, c.Width(), c.Height());
}

std::string Describe(const QRegion& region) {
  std::ostringstream out;
  for (const QRect& r : region) out << " [" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << "]";
  return out.str();
}

class ScrollKeep : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ShowView();
  }

  QWidget* Viewport() { return view->viewport(); }

  // Every kind over the whole page, some turned, some with grids of copies.
  void MakeDesign(unsigned seed, int count) {
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const int kinds[] = {TYPE_LINE,   TYPE_RECTANGLE, TYPE_CIRCLE, TYPE_TRIANGLE, TYPE_RHOMBIC,
                         TYPE_POLYGON, TYPE_TEXT1,    TYPE_TEXT2,  TYPE_BARCODE};
    for (int k = 0; k < count; ++k) {
      const int kind = kinds[k % 9];
      const int e = AddShape(kind, uniform(2, 24), uniform(1, 16), uniform(-200, 200), uniform(-115, 115));
      if (kind == TYPE_TEXT1) {
        auto* t = At<CText1Object>(e);
        t->SetText(("Plate " + std::to_string(k)).c_str());
        t->m_dAngle = k % 4 ? 0 : uniform(-180, 180);
      }
      if (kind == TYPE_LINE) At<CLineObject>(e)->m_dAngle = uniform(0, 180);
      if (k % 13 == 0) SetGrid(e, 2, 3, 1, 2);
    }
  }

  // The client area that a move of the pixels by (dx, dy) leaves without pixels.
  QRegion Uncovered(int dx, int dy) {
    const QRect client = Viewport()->rect();
    return QRegion(client).subtracted(client.translated(dx, dy) & client);
  }

  // Shown entries whose paint bound meets the box; entries without a bound apart.
  void CountMeeting(const QRegion& area, long long& meeting, long long& unbounded) {
    meeting = unbounded = 0;
    std::unique_ptr<CDC> dc = view->GetDC();
    view->OnPrepareDC(dc.get());
    for (int i = 1; i < List().GetCount(); ++i) {
      const CDrawObject* o = List().GetObject(i);
      if (o->m_bDeleted) continue;
      RECT r{};
      if (!view->PaintBound(i, *o, dc.get(), r)) {
        ++unbounded;
        continue;
      }
      if (area.intersects(ToQRect(r))) ++meeting;
    }
  }

  QRect TrackerArea() {
    if (!view->GetTracker()) return QRect();
    RECT t{};
    view->GetTracker()->GetTrueRect(&t);
    return ToQRect(t).adjusted(-2, -2, 2, 2);
  }

  // The window as the next frame brings it to the screen.
  QImage Frame() { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // The whole window painted anew.
  QImage FullRepaint() {
    view->Invalidate(TRUE);
    view->UpdateWindow();
    return view->SurfaceImage().convertToFormat(QImage::Format_RGB32);
  }

  static long Differing(const QImage& a, const QImage& b) { return DifferingPixels(a, b); }

  void ExpectShowsTheDesign(const std::string& step) {
    const StalePixels stale = CompareWithFullRepaint();
    ASSERT_GE(stale.count, 0) << step << ": the surface changed its size";
    EXPECT_EQ(stale.count, 0) << "after " << step << ": stale pixels within " << stale.x << "," << stale.y << " "
                              << stale.width << "x" << stale.height << ", first at" << stale.first;
  }
};

// Every way an operator scrolls, seeded, mixed with zooms, edits and selections: a scroll leaves
// exactly its uncovered strip to paint (and the tracker's frame when there is one), the strip's
// paint visits the entries that meet it and no others, and the window then equals a full repaint.
TEST_F(ScrollKeep, EveryScrollPaintsOnlyItsStripAndEqualsAFullRepaint) {
  MakeDesign(52, 240);
  std::mt19937 rng(5201);
  struct Zoom {
    int index, width, height;
  };
  // The start zoom shows the whole page in a large window: there, a smaller one.
  for (const Zoom z : {Zoom{3, 420, 300}, Zoom{9, 900, 700}, Zoom{15, 900, 700}}) {
    view->resize(z.width, z.height);
    QApplication::processEvents();
    Repaint(z.index);
    ASSERT_GT(view->GetScrollLimit(SB_HORZ), 0) << "zoom " << z.index;
    ASSERT_GT(view->GetScrollLimit(SB_VERT), 0) << "zoom " << z.index;
    ExpectShowsTheDesign("zoom " + std::to_string(z.index));
    int stripPaints = 0;
    for (int step = 0; step < 70; ++step) {
      const int op = static_cast<int>(rng() % 11);
      QScrollBar* bar = rng() % 2 ? view->horizontalScrollBar() : view->verticalScrollBar();
      const int h0 = view->GetScrollPos(SB_HORZ), v0 = view->GetScrollPos(SB_VERT);
      const QRect trackerBefore = TrackerArea();
      std::string what;
      bool scroll = true;
      switch (op) {
        case 0:
          bar->triggerAction(rng() % 2 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
          what = "a line step";
          break;
        case 1:
          bar->triggerAction(rng() % 2 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
          what = "a page step";
          break;
        case 2: {
          // The thumb dragged: every position on the way arrives as a scroll.
          bar->setSliderDown(true);
          const int to = static_cast<int>(rng() % (bar->maximum() + 1));
          for (int k = 1; k <= 3; ++k) bar->setSliderPosition(bar->value() + (to - bar->value()) * k / 3);
          bar->setSliderDown(false);
          what = "a drag of the thumb";
          break;
        }
        case 3: {
          const QPointF at(Viewport()->width() / 2, Viewport()->height() / 2);
          const int turn = rng() % 2 ? 120 : -120;
          const QPoint delta = bar == view->horizontalScrollBar() ? QPoint(turn, 0) : QPoint(0, turn);
          QWheelEvent wheel(at, Viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
          QApplication::sendEvent(Viewport(), &wheel);
          what = "a wheel turn";
          break;
        }
        case 4: {
          const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
          QTest::keyClick(view.get(), keys[rng() % 6]);
          what = "a key";
          break;
        }
        case 5:
          view->ScrollToPosition(POINT{static_cast<int>(rng() % (view->GetScrollLimit(SB_HORZ) + 1)),
                                       static_cast<int>(rng() % (view->GetScrollLimit(SB_VERT) + 1))});
          what = "a scroll to a position";
          break;
        case 6: {
          // A click on an entry's middle selects something (or nothing) and gives a tracker.
          const int e = 1 + static_cast<int>(rng() % (List().GetCount() - 1));
          const CRect r = ClientRectOf(e);
          QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
          what = "a click";
          scroll = false;
          break;
        }
        case 7:
          view->DeleteTracker(FALSE);
          doc->SetCurrentObject(-2, TRUE, FALSE);
          what = "no selection";
          scroll = false;
          break;
        case 8:
          doc->SetCurrentObject(1 + static_cast<int>(rng() % (List().GetCount() - 1)), TRUE, TRUE);
          doc->NudgeSelection(static_cast<int>(rng() % 4));
          what = "a nudge";
          scroll = false;
          break;
        case 9:
          // Every kind that needs no file.
          doc->AddNewObject(static_cast<int>(rng() % 8));
          what = "an add";
          scroll = false;
          break;
        default:
          // Out and back in: the zoom's scroll sizes, then the scrolls go on at this zoom.
          doc->CycleZoom(FALSE);
          ExpectShowsTheDesign("a zoom step out");
          doc->CycleZoom(TRUE);
          what = "a zoom step back";
          scroll = false;
          break;
      }
      const std::string where = "zoom " + std::to_string(z.index) + ", step " + std::to_string(step) + ", " + what;
      if (scroll) {
        const int dx = h0 - view->GetScrollPos(SB_HORZ), dy = v0 - view->GetScrollPos(SB_VERT);
        const QRegion pending = view->Surface().Pending();
        const QRegion strip = Uncovered(dx, dy);
        // The strip is painted, and besides it at most the tracker's frame where it was and is.
        QRegion allowed = strip;
        // A drag of the thumb scrolls several times: the frame's places on the way lie between.
        allowed += trackerBefore.united(TrackerArea()).adjusted(-std::abs(dx), -std::abs(dy), std::abs(dx), std::abs(dy));
        EXPECT_TRUE(strip.subtracted(pending).isEmpty()) << where << ": unpainted" << Describe(strip.subtracted(pending));
        EXPECT_TRUE(pending.subtracted(allowed).isEmpty())
            << where << ": moved by " << dx << "," << dy << ", painted besides the strip"
            << Describe(pending.subtracted(allowed));
        if (!view->GetTracker() && !pending.isEmpty() && !view->Surface().PendingErase().isEmpty()) {
          // The paint of the strip visits what meets the strip, without a bound or not.
          long long lo = 0, hi = 0, unbounded = 0;
          QRegion inner, outer;
          for (const QRect& r : pending) {
            inner += r.adjusted(1, 1, -1, -1);
            outer += r.adjusted(-1, -1, 1, 1);
          }
          CountMeeting(inner, lo, unbounded);
          CountMeeting(outer, hi, unbounded);
          const long long before = view->GetObjectsVisited();
          view->UpdateWindow();
          const long long visited = view->GetObjectsVisited() - before;
          EXPECT_GE(visited, lo) << where;
          EXPECT_LE(visited, hi + unbounded) << where;
          if (dx == 0 || dy == 0) ++stripPaints;
        }
      }
      ExpectShowsTheDesign(where);
      if (HasFailure()) return;
    }
    EXPECT_GE(stripPaints, 4) << "zoom " << z.index;
  }
}

// A scroll step over a design of many entries leaves the same strip to paint as over an empty
// page: its cost is the strip's, whatever the design.
TEST_F(ScrollKeep, AStepLeavesTheSameStripWhateverTheDesign) {
  auto stepStrip = [&] {
    Repaint(15);
    view->UpdateWindow();
    QScrollBar* bar = view->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const QRegion pending = view->Surface().Pending();
    const long long before = view->GetObjectsVisited();
    view->UpdateWindow();
    return std::make_pair(pending, view->GetObjectsVisited() - before);
  };
  const auto empty = stepStrip();
  MakeDesign(9, 600);
  const auto full = stepStrip();
  EXPECT_EQ(empty.first, full.first);
  EXPECT_EQ(empty.first.boundingRect().height(), view->verticalScrollBar()->singleStep());
  EXPECT_EQ(empty.first.boundingRect().width(), Viewport()->width());
  // A full paint at this place visits well over what the strip's paint visits.
  const long long before = view->GetObjectsVisited();
  FullRepaint();
  EXPECT_GT(view->GetObjectsVisited() - before, 2 * full.second);
  ExpectShowsTheDesign("a step over 600 entries");
}

// Every frame that reaches the screen after a zoom step (each index up and down, and the jumps
// that show or hide a bar) or a resize is the design as a full repaint draws it.
TEST_F(ScrollKeep, NoFrameShowsTheWindowBeforeItsPaint) {
  MakeDesign(7, 120);
  Repaint(9);
  auto expectFrame = [&](const std::string& step) {
    // The frame the window system asks for at once, before anything else ran, and the one after
    // the events are done.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) QApplication::processEvents();
      const QImage frame = Frame();
      const QImage fresh = FullRepaint();
      EXPECT_EQ(Differing(frame, fresh), 0) << step << (pass ? ", after the events" : ", at once");
    }
  };
  for (int z = 0; z < 26; ++z) {
    doc->SetZoom(z);
    expectFrame("zoom " + std::to_string(z));
  }
  for (const auto& [from, to] : {std::pair{14, 4}, std::pair{4, 14}, std::pair{25, 0}, std::pair{0, 25}}) {
    doc->SetZoom(from);
    QApplication::processEvents();
    doc->SetZoom(to);
    expectFrame("zoom " + std::to_string(from) + " to " + std::to_string(to));
  }
  for (const QSize size : {QSize(600, 400), QSize(1100, 800), QSize(300, 900), QSize(900, 700)}) {
    for (int z : {3, 14}) {
      doc->SetZoom(z);
      QApplication::processEvents();
      view->resize(size);
      expectFrame("zoom " + std::to_string(z) + ", a resize to " + std::to_string(size.width()) + "x" +
                  std::to_string(size.height()));
    }
  }
}

// The origin wizard gives the machine's page without telling the views; a print preview binds the
// renderer again. The canvas then shows the page where the bars say, as a full repaint does.
TEST_F(ScrollKeep, APrintPreviewAfterThePageChangedLeavesTheCanvasWhereItsBarsSay) {
  MakeDesign(3, 80);
  for (int model : {1, 2, 3}) {
    doc->m_Settings.System.DrawX = 42000;
    doc->m_Settings.System.DrawY = 24000;
    Repaint(15);
    view->ScrollToPosition(POINT{view->GetScrollLimit(SB_HORZ) / 3, view->GetScrollLimit(SB_VERT) / 4});
    ExpectShowsTheDesign("model " + std::to_string(model) + ", before");
    ApplyFixedFieldModel(doc->m_Settings, model, 400, 400);
    prompter.ExpectPreview(1);
    view->FilePrintPreview();
    ExpectShowsTheDesign("model " + std::to_string(model) + ", a preview");
    // The scroll range is the page the renderer draws, at the zoom.
    int extent[2] = {0, 0};
    view->GetRenderer()->GetExtent(extent);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetMapMode(MM_HIMETRIC);
    const double zoom = doc->GetZoomFactor();
    SIZE page{static_cast<int>(zoom * doc->m_Settings.System.DrawX), static_cast<int>(zoom * doc->m_Settings.System.DrawY)};
    SIZE drawn{extent[0], extent[1]};
    dc.LPtoDP(&page);
    dc.LPtoDP(&drawn);
    const SIZE total = view->GetTotalDeviceSize();
    EXPECT_EQ(total.cx, std::abs(page.cx)) << "model " << model;
    EXPECT_EQ(total.cy, std::abs(page.cy)) << "model " << model;
    EXPECT_GE(std::abs(drawn.cx), total.cx) << "model " << model;
    EXPECT_GE(std::abs(drawn.cy), total.cy) << "model " << model;
    // The renderer's offsets are the bars'.
    CDoublePoint a, b;
    view->GetRenderer()->DeviceToMm(&a, &dc, 0, 0);
    view->GetRenderer()->SetScrollOffset(0, view->GetScrollPos(SB_HORZ));
    view->GetRenderer()->SetScrollOffset(1, view->GetScrollPos(SB_VERT));
    view->GetRenderer()->DeviceToMm(&b, &dc, 0, 0);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // Scrolling on shows the page where it is.
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ExpectShowsTheDesign("model " + std::to_string(model) + ", a page step after the preview");
  }
  prompter.VerifyAllUsed();
}

class PaintModeScroll : public ScrollKeep {
 protected:
  // A w x h picture in paint mode at 400 %, scrolled into its middle.
  void Begin(int w, int h) {
    const int e = AddBitmap(MakeImage(w, h, [](int x, int y) { return (x / 7 + y / 5) % 3 == 0; }), 30, 20);
    doc->SetCurrentObject(e, TRUE, FALSE);
    ASSERT_EQ(doc->m_nCurrentKind, TYPE_BMP);
    ASSERT_EQ(doc->BeginPaintMode(), 1);
    doc->SetPaintZoom(40);
    view->ScrollToPosition(POINT{view->GetScrollLimit(SB_HORZ) / 2, view->GetScrollLimit(SB_VERT) / 2});
    QApplication::processEvents();
  }
  void TearDown() override {
    if (doc->m_bPaintMode) doc->EndPaintMode();
    ScrollKeep::TearDown();
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), Viewport()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
  }
  // The image pixel under a client point.
  PaintPoint ImageAt(QPoint p) {
    PaintPoint pt;
    view->GetPaintEditor()->ViewToImage(p.x(), p.y(), pt);
    return pt;
  }
};

// The button held in a band or a shape tool while the bars step: the frame is drawn where the
// pointer and the pressed pixel now are, and the window equals a full repaint after each step.
TEST_F(PaintModeScroll, AScrollDuringADragLeavesItsFrameDrawn) {
  Begin(600, 400);
  ASSERT_GT(view->GetScrollLimit(SB_HORZ), 200);
  ASSERT_GT(view->GetScrollLimit(SB_VERT), 200);
  for (int tool : {PAINT_SELECT, PAINT_RECT, PAINT_ELLIPSE, PAINT_LINE}) {
    doc->SetPaintTool(tool);
    const QPoint from(200, 150), to(420, 330);
    const PaintPoint anchor = ImageAt(from);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    ExpectShowsTheDesign("tool " + std::to_string(tool) + ", the drag");
    const std::pair<QScrollBar*, QAbstractSlider::SliderAction> steps[] = {
        {view->horizontalScrollBar(), QAbstractSlider::SliderSingleStepAdd},
        {view->verticalScrollBar(), QAbstractSlider::SliderSingleStepAdd},
        {view->horizontalScrollBar(), QAbstractSlider::SliderPageStepSub},
        {view->verticalScrollBar(), QAbstractSlider::SliderSingleStepSub}};
    int k = 0;
    for (const auto& [bar, action] : steps) {
      const int before = bar->value();
      bar->triggerAction(action);
      ASSERT_NE(bar->value(), before);
      ExpectShowsTheDesign("tool " + std::to_string(tool) + ", scroll " + std::to_string(k++) + " with the button held");
    }
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ExpectShowsTheDesign("tool " + std::to_string(tool) + ", the release");
    if (tool == PAINT_SELECT) {
      // The band ran from the pressed pixel to the one under the pointer at the release.
      const PaintPoint end = ImageAt(to);
      const CRect sel = view->GetPaintEditor()->GetSelection();
      EXPECT_NEAR(sel.left, std::min(anchor.x, end.x), 1);
      EXPECT_NEAR(sel.top, std::min(anchor.y, end.y), 1);
      EXPECT_NEAR(sel.right, std::max(anchor.x, end.x), 1);
      EXPECT_NEAR(sel.bottom, std::max(anchor.y, end.y), 1);
    }
  }
}

// The brush's preview frame rides on the window's pixels: after a scroll it is taken back where
// the pixels moved it, so that leaving the window leaves nothing of it.
TEST_F(PaintModeScroll, TheBrushPreviewGoesWhereTheScrollMovedIt) {
  Begin(600, 400);
  doc->SetPaintTool(PAINT_BRUSH);
  doc->SetPaintSize(6);
  for (const auto action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepSub}) {
    Send(QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    view->verticalScrollBar()->triggerAction(action);
    view->UpdateWindow();
    Send(QEvent::MouseMove, QPoint(320, 230), Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Viewport(), &leave);
    ExpectShowsTheDesign("the pointer gone after a scroll");
  }
}

// Scrolls in paint mode, by every amount, keep the pixels that stay and equal a full repaint.
TEST_F(PaintModeScroll, ScrollsByEveryAmountEqualAFullRepaint) {
  Begin(500, 500);
  std::mt19937 rng(54);
  for (int step = 0; step < 24; ++step) {
    QScrollBar* bar = rng() % 2 ? view->horizontalScrollBar() : view->verticalScrollBar();
    const int before = view->GetScrollPos(SB_HORZ) + view->GetScrollPos(SB_VERT);
    switch (step % 3) {
      case 0: bar->triggerAction(rng() % 2 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub); break;
      case 1: bar->triggerAction(rng() % 2 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub); break;
      default: bar->setValue(static_cast<int>(rng() % (bar->maximum() + 1))); break;
    }
    // A line step leaves its strip to paint, not the window.
    if (step % 3 == 0 && view->GetScrollPos(SB_HORZ) + view->GetScrollPos(SB_VERT) != before) {
      EXPECT_NE(view->Surface().Pending().boundingRect(), Viewport()->rect()) << "step " << step;
    }
    ExpectShowsTheDesign("paint mode, step " + std::to_string(step));
  }
}

}  // namespace
