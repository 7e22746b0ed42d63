// A circle of ring width 0 through whole jobs of the real canvas view: the raster job fills the
// plain circle and the outline job marks its one boundary, and both mark the same circle.
#include <memory>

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

TEST_F(PlainCircleJob, RasterFillsAndOutlineRingsTheSameCircle) {
  const std::unique_ptr<CMachineSimulator> raster = Job(1);
  const std::unique_ptr<CMachineSimulator> outline = Job(0);
  // 6 mm = 240 machine units round the centre.
  EXPECT_TRUE(raster->IsMarked(2000, 2000));
  EXPECT_TRUE(raster->IsMarked(2200, 2000));
  EXPECT_TRUE(raster->IsMarked(2000, 1800));
  EXPECT_FALSE(raster->IsMarked(2260, 2000));
  EXPECT_FALSE(outline->IsMarked(2000, 2000));
  int r0, r1, r2, r3, o0, o1, o2, o3;
  ASSERT_TRUE(raster->MarkBox(r0, r1, r2, r3));
  ASSERT_TRUE(outline->MarkBox(o0, o1, o2, o3));
  for (const auto& [r, o] : {std::pair{r0, o0}, std::pair{r1, o1}, std::pair{r2, o2}, std::pair{r3, o3}})
    EXPECT_NEAR(r, o, 3);
  EXPECT_NEAR(o2 - o0, 480, 3);
}

}  // namespace
