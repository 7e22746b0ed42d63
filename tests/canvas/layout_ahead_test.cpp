// A paint that has texts to lay out afresh lays them out side by side on the layout pool first and
// then paints in order from what the pool made: it must paint exactly the pixels a paint that lays
// every copy out itself does, for any mix of kinds, faces, angles, records, grids, overlaps and
// colours, at any zoom and scroll position, whether what it made is kept or not. What the pool's
// threads keep of their own goes with a design, and purges from any thread while they work leave
// every paint as it was.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "canvas_fixture.h"
#include "platform/gdi/path_cells_cache.h"
#include "render/layout_pool.h"
#include "render/text_layout.h"
#include "render/text_layout_kept.h"

namespace {

class LayoutAhead : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ShowView();
    textlayout::PurgeKeptLayouts();
  }
  void TearDown() override {
    textlayout::LayoutPool::Instance().SetEnabled(true);
    CanvasTest::TearDown();
  }
  QImage Paint() {
    view->Invalidate(TRUE);
    view->UpdateWindow();
    return view->SurfaceImage().copy();
  }
  // A paint with nothing kept, laid out on the pool or by the paint alone.
  QImage FirstPaint(bool ahead) {
    textlayout::PurgeKeptLayouts();
    textlayout::LayoutPool::Instance().SetEnabled(ahead);
    const QImage image = Paint();
    textlayout::LayoutPool::Instance().SetEnabled(true);
    return image;
  }
  static long Differing(const QImage& a, const QImage& b) { return DifferingPixels(a, b); }

  // Texts of both kinds in every face, turned, mirrored, filled or outlined, with records and
  // grids, in a few colours, lying over each other and over filled shapes.
  void MakeDesign(std::mt19937& rng, int texts) {
    const char* faces[] = {"IPAGothic", "IPAMincho", "Liberation Sans", "Liberation Serif"};
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(0x10, 0x20, 0xC0), RGB(0xC0, 0x10, 0x10), RGB(0, 0x80, 0)};
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < 6; ++k) {
      const int shape = AddShape(k % 2 ? TYPE_RECTANGLE : TYPE_CIRCLE, real(10, 60), real(10, 40), real(-150, 150),
                                 real(-90, 90));
      List().GetObject(shape)->m_crColor = colours[whole(0, 3)];
    }
    for (int k = 0; k < texts; ++k) {
      CDrawObject* object = nullptr;
      std::string text;
      for (int c = whole(1, 9); c > 0; --c) text.push_back(static_cast<char>(whole(0, 5) == 0 ? ' ' : 'A' + whole(0, 25)));
      if (whole(0, 4) == 0) text += "\r\n" + text;
      auto common = [&](auto* t) {
        t->SetText(CString(text.c_str()));
        t->SetFaceName(faces[whole(0, 3)]);
        t->m_dCharWidth = real(0.8, 6);
        t->m_dCharHeight = real(0.8, 7);
        t->m_dAngle = whole(0, 2) == 0 ? 0 : real(0, 360);
        t->m_nWeight = whole(0, 1) ? 700 : 400;
        t->m_bItalic = whole(0, 3) == 0;
        if (whole(0, 2) == 0) {
          t->m_nRows = whole(1, 3);
          t->m_nColumns = whole(1, 4);
          t->m_dRowGap = real(0.5, 6);
          t->m_dColumnGap = real(0.5, 6);
        }
        for (size_t r = 0; r < t->m_vCharRecords.size(); ++r) {
          if (whole(0, 3) != 0) continue;
          CTextCharRecord& record = t->m_vCharRecords[r];
          record.dSizeX = real(0.3, 1.4);
          record.dSizeY = real(0.3, 1.4);
          record.dOffsetX = real(-1, 1);
          record.dOffsetY = real(-1, 1);
          record.dAngle = real(-30, 30);
        }
        object = t;
      };
      if (whole(0, 2) == 0) {
        auto* arc = List().AddText2(nullptr, TRUE, TRUE);
        common(arc);
        arc->m_dRadiusX = real(4, 30);
        arc->m_dRadiusY = real(4, 30);
        arc->m_dSpan = real(40, 300);
        arc->m_nDirection = whole(0, 1);
      } else {
        auto* straight = List().AddText1(nullptr, TRUE, TRUE);
        common(straight);
        straight->m_dWidth = real(5, 60);
        straight->m_dHeight = real(3, 20);
        straight->m_dCharGap = real(0, 1);
        straight->m_nWriteDirection = whole(0, 3) == 0;
        straight->m_nAlign = whole(0, 3);
      }
      object->m_crColor = colours[whole(0, 3)];
      object->m_nOutputMode = whole(0, 2);
      object->m_bMirrorX = whole(0, 5) == 0;
      object->m_bMirrorY = whole(0, 5) == 0;
      object->m_dPosX = real(-170, 170);
      object->m_dPosY = real(-100, 100);
    }
  }
};

TEST_F(LayoutAhead, APaintLaidOutOnThePoolPaintsWhatASerialPaintDoes) {
  ASSERT_GT(textlayout::LayoutPool::Instance().Workers(), 0) << "the pool has no thread to lay out on";
  std::mt19937 rng(20261213);
  MakeDesign(rng, 140);
  textlayout::KeptPaints& kept = textlayout::KeptPaints::Instance();
  int compared = 0;
  for (int zoom : {3, 7, 9, 12}) {
    Repaint(zoom);
    QScrollBar* bars[2] = {view->horizontalScrollBar(), view->verticalScrollBar()};
    for (int place = 0; place < 3; ++place) {
      // The start, then two seeded places where the page scrolls.
      for (QScrollBar* bar : bars)
        if (bar->maximum() > bar->minimum())
          bar->setValue(place == 0 ? bar->minimum()
                                   : std::uniform_int_distribution<int>(bar->minimum(), bar->maximum())(rng));
      QApplication::processEvents();
      const std::string where = "zoom " + std::to_string(zoom) + ", place " + std::to_string(place);
      const QImage serial = FirstPaint(false);
      const long long batches = textlayout::LayoutPool::Instance().Batches();
      const QImage ahead = FirstPaint(true);
      const bool pooled = textlayout::LayoutPool::Instance().Batches() > batches;
      ASSERT_EQ(Differing(serial, ahead), 0) << where << (pooled ? " (laid out on the pool)" : "");
      compared += pooled;
      // The second paint keeps what the pool made, the third paints from what was kept.
      const size_t before = kept.Count();
      ASSERT_EQ(Differing(serial, Paint()), 0) << where << ", kept as it was laid out";
      if (pooled) {
        EXPECT_GT(kept.Count(), before) << where;
      }
      ASSERT_EQ(Differing(serial, Paint()), 0) << where << ", painted from what was kept";
    }
  }
  EXPECT_GE(compared, 6) << "the pool laid out too few of the paints";
}

// Purges from other threads (as memory running short makes them) while paints lay out on the
// pool, and new designs after the pool's threads laid out the old one, leave every paint as a
// serial paint of the same design.
TEST_F(LayoutAhead, PurgesAndNewDesignsWhileThePoolHasThreadsAreSafe) {
  ASSERT_GT(textlayout::LayoutPool::Instance().Workers(), 0);
  for (int design = 0; design < 3; ++design) {
    std::mt19937 rng(4100 + design);
    MakeDesign(rng, 80);
    Repaint(design == 1 ? 9 : 3);
    const QImage serial = FirstPaint(false);
    const std::uint64_t purges = textlayout::PurgeSerial();
    std::atomic<bool> stop{false};
    std::atomic<long> purged{0};
    std::thread purger([&] {
      for (long k = 0; k < 2000000 && !stop.load(); ++k) {
        textlayout::KeptPaints::Instance().TryPurge();
        gdi::PathCellsCache::Instance().TryPurge();
        purged.fetch_add(1);
      }
    });
    for (int k = 0; k < 6; ++k) {
      const long long batches = textlayout::LayoutPool::Instance().Batches();
      const QImage image = k % 3 == 0 ? FirstPaint(true) : Paint();
      EXPECT_EQ(Differing(serial, image), 0) << "design " << design << ", paint " << k;
      if (k == 0) {
        EXPECT_GT(textlayout::LayoutPool::Instance().Batches(), batches) << "design " << design;
      }
    }
    stop = true;
    purger.join();
    EXPECT_GT(purged.load(), 0);
    // The design closes: what every thread kept of it goes.
    doc->OnNewDocument();
    EXPECT_GT(textlayout::PurgeSerial(), purges);
    EXPECT_EQ(textlayout::KeptPaints::Instance().Count(), 0u);
  }
}

}  // namespace
