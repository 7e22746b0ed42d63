// A circle of ring width 0 through whole jobs of the real canvas view: the raster job and the
// outline job both mark the plain circle, its one boundary, and nothing inside it.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "canvas/leftview.h"
#include "engrave_fixture.h"

namespace {

class PlainCircleJob : public EngraveTest {
 protected:
  void SetUp() override {
    EngraveTest::SetUp();
    view = std::make_unique<CLeftView>(&doc);
    auto* circle = doc.GetObjectList()->AddCircle(nullptr, TRUE, TRUE);
    circle->m_dSizeX = circle->m_dSizeY = 12;
    circle->m_dEdgeSize = 0;
    circle->m_dPosX = circle->m_dPosY = 0;
    circle->m_nOutputMode = 2;
    circle->m_nRows = circle->m_nColumns = 1;
    S().DrawingField.FieldX = S().DrawingField.FieldY = 100;
    S().DrawingArea.Width = 80;
    S().DrawingArea.Height = 60;
    S().DrawingArea.Span = 0.05;
    S().DrawingArea.DPM = 20;
  }
  void TearDown() override {
    view.reset();
    EngraveTest::TearDown();
  }

  // The marks of a job (0 outline, 1 raster) around the field's centre, machine unit 2000.
  std::unique_ptr<CMachineSimulator> Job(int outStyle) {
    S().DrawingArea.OutStyleIndex = outStyle;
    S().DrawingArea.ScanDirectionIndex = 0;
    CEngraveEngine engine;
    int zoom = -1;
    EXPECT_EQ(engine.Attach(&doc, view.get()), 1);
    EXPECT_EQ(engine.Start(&zoom), 1);
    view->RestoreZoom(&doc, zoom);
    view->SetRenderMode(RENDER_SCREEN);
    auto sim = std::make_unique<CMachineSimulator>(1500, 1500, 1000, 1000);
    EXPECT_TRUE(sim->Run(Take())) << sim->Error();
    return sim;
  }

  std::unique_ptr<CLeftView> view;
};

TEST_F(PlainCircleJob, RasterAndOutlineMarkTheSameCircle) {
  const std::unique_ptr<CMachineSimulator> raster = Job(1);
  const std::unique_ptr<CMachineSimulator> outline = Job(0);
  // 6 mm = 240 machine units round the centre.
  for (const CMachineSimulator* sim : {raster.get(), outline.get()}) {
    EXPECT_FALSE(sim->IsMarked(2000, 2000));
    EXPECT_FALSE(sim->IsMarked(2200, 2000));
    EXPECT_FALSE(sim->IsMarked(2260, 2000));
  }
  // Every raster mark lies on the circle.
  long long off = 0;
  for (int y = 1700; y < 2300; ++y)
    for (int x = 1700; x < 2300; ++x)
      if (raster->IsMarked(x, y)) {
        const double d = std::hypot(x - 2000, y - 2000);
        off += d < 232 || d > 248;
      }
  EXPECT_EQ(off, 0);
  int r0, r1, r2, r3, o0, o1, o2, o3;
  ASSERT_TRUE(raster->MarkBox(r0, r1, r2, r3));
  ASSERT_TRUE(outline->MarkBox(o0, o1, o2, o3));
  for (const auto& [r, o] : {std::pair{r0, o0}, std::pair{r1, o1}, std::pair{r2, o2}, std::pair{r3, o3}})
    EXPECT_NEAR(r, o, 3);
  EXPECT_NEAR(o2 - o0, 480, 3);
}

// The outline origin and the park point take the half field as it is, 2000 units of a 100 mm
// field, whatever zoom the canvas shows and wherever the field is offset: the circle at the page
// centre is sent 2000 units plus the field's offset from the field's corner, and the head parks
// on the field's centre.
TEST_F(PlainCircleJob, TheOutlineJobPlacesTheCircleAlikeAtEveryZoomAndFieldOffset) {
  S().DrawingArea.OutStyleIndex = 0;
  S().DrawingData.HOME = 1;
  S().DrawingData.HomeX = S().DrawingData.HomeY = 0;
  // Thousandths of a millimetre, as the pages take them.
  for (const int offset : {0, 1828, -479, 962, 16230, 3602, -55420, 73698}) {
    S().DrawingField.OffsetX = offset / 1000.0;
    S().DrawingField.OffsetY = -offset / 1000.0;
    const int x = (2000000 + 40 * offset) / 1000;
    const int y = (2000000 - 40 * offset) / 1000;
    for (int zoom = 0; zoom < ZOOM_STEP_COUNT; ++zoom) {
      SCOPED_TRACE("field offset " + std::to_string(offset) + " um, zoom step " + std::to_string(zoom));
      view->RestoreZoom(&doc, zoom);
      CEngraveEngine engine;
      int old = -1;
      ASSERT_EQ(engine.Attach(&doc, view.get()), 1);
      ASSERT_EQ(engine.Start(&old), 1);
      const std::string stream = Take();
      int cx = 0, cy = 0, px = 0, py = 0;
      ASSERT_EQ(std::sscanf(stream.c_str() + stream.find("PU"), "PU%d,%d;", &cx, &cy), 2) << stream;
      EXPECT_EQ(cx, x);
      EXPECT_EQ(cy, y);
      ASSERT_EQ(std::sscanf(stream.c_str() + stream.rfind("PU"), "PU%d,%d;", &px, &py), 2) << stream;
      EXPECT_EQ(px, 2000);
      EXPECT_EQ(py, 2000);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
