/*
 * Checks how a fixed-field job maps design points, circles and raster rows onto machine
 * coordinates for each field machine model, and when such a job is refused. SetUp puts the field
 * origin at (1000, 2000) and makes the area 40 by 40. Each test then sets the model, offsets and
 * scale, and builds a job through Job(). A new Job() follows every settings change so that the job
 * sees them.
 */
#include "engrave_fixture.h"
#include "output/engrave_engine.h"
#include "output/engrave_job.h"
#include "output/thread_engrave_engine.h"

namespace {

class FixedTest : public EngraveTest {
 protected:
  void SetUp() override {
    EngraveTest::SetUp();
    S().System.FixField = 1;
    S().System.FieldOriginX = 1000;
    S().System.FieldOriginY = 2000;
    S().DrawingArea.Width = 40;
    S().DrawingArea.Height = 40;
  }
  // Builds a job whose settings are taken from the document by CopySettings at this moment.
  CEngraveJob Job() {
    CEngraveJob job;
    job.CopySettings(doc);
    return job;
  }
};

}  // namespace

TEST_F(FixedTest, ModelThreeKeepsTheAxesAndRunsYDownFromTheOrigin) {
  S().System.FieldMachine = 3;
  CEngraveJob job = Job();
  POINT p = job.TransformPointFix(POINT{0, 0});
  // With no offsets, model 3 puts the design origin 800 units right of the field origin and 800
  // units below it, at (1800, 1200).
  EXPECT_EQ(p.x, 1000 + 800);
  EXPECT_EQ(p.y, 2000 - 800);
  // Area offsets move the whole area, unscaled; the design scales from the area's corner.
  S().DrawingArea.OffsetX = 2;
  S().DrawingArea.OffsetY = 3;
  S().DrawingData.ScaleX = 2;
  job = Job();
  p = job.TransformPointFix(POINT{40, 80});
  // Offsets of 2 and 3 add 80 and 120 units. Only x is scaled, so (40, 80) gives x = 1000+80+1680
  // = 2760 and y = 2000-120-720 = 1160.
  EXPECT_EQ(p.x, 1000 + 80 + (800 + 40) * 2);
  EXPECT_EQ(p.y, 2000 - 120 - (800 - 80));
  POINT c{40, 80};
  SIZE r{20, 10};
  job.TransformCircleFix(c, r);
  EXPECT_EQ(c.x, p.x);
  EXPECT_EQ(c.y, p.y);
  // The centre follows the point, the x radius doubles with ScaleX, and the y radius stays.
  EXPECT_EQ(r.cx, 40);
  EXPECT_EQ(r.cy, 10);
}

TEST_F(FixedTest, SwappedModelsExchangeTheAxesAndTheRadii) {
  S().DrawingArea.OffsetX = 2;
  S().DrawingArea.OffsetY = 3;
  for (int model : {1, 2}) {
    S().System.FieldMachine = model;
    const CEngraveJob job = Job();
    const POINT p = job.TransformPointFix(POINT{40, 80});
    // Models 1 and 2 take x from the origin's Y and y from its X, with design y running against x,
    // so (40, 80) gives (2840, 1920).
    EXPECT_EQ(p.x, 2000 + 800 + 120 - 80);
    EXPECT_EQ(p.y, 1000 + 800 + 80 + 40);
    POINT c{40, 80};
    SIZE r{20, 10};
    job.TransformCircleFix(c, r);
    EXPECT_EQ(c.x, p.x);
    EXPECT_EQ(c.y, p.y);
    EXPECT_EQ(r.cx, 10);
    EXPECT_EQ(r.cy, 20);
  }
}

TEST_F(FixedTest, RasterPointsGoFromTheAreaCornerByModel) {
  S().System.FieldMachine = 3;
  S().DrawingArea.DPM = 20;
  S().DrawingArea.OffsetX = 1;
  S().DrawingArea.OffsetY = 1;
  CEngraveJob job = Job();
  job.m_rcArea = CDoubleRect(100, 50, 900, 850);
  // Model 3 mirrors the row about the area's top, so rows below it go down the machine.
  POINT p = job.ToMachineFix(110, job.RowYFix(60));
  // Ten past the area's left edge and a row ten below its top each give 20 units, on top of the
  // 40-unit offsets: (1060, 1940).
  EXPECT_EQ(p.x, 20 + 1000 + 40);
  EXPECT_EQ(p.y, -20 + 2000 - 40);
  EXPECT_EQ(job.ColumnYFix(60), 40);
  S().System.FieldMachine = 1;
  job = Job();
  job.m_rcArea = CDoubleRect(100, 50, 900, 850);
  p = job.ToMachineFix(110, job.RowYFix(60));
  // Model 1 swaps the origin and adds both the column and the row: (2060, 1060).
  EXPECT_EQ(p.x, 2000 + 20 + 40);
  EXPECT_EQ(p.y, 1000 + 20 + 40);
}

TEST_F(FixedTest, AJobAlwaysParksAtTheAreaCorner) {
  S().System.FieldMachine = 3;
  S().DrawingArea.OffsetX = 2;
  S().DrawingArea.OffsetY = 3;
  S().DrawingData.HOME = 0;
  AddMark();
  CEngraveEngineFix engine;
  engine.Attach(&doc, &source);
  int zoom = 0;
  EXPECT_EQ(engine.StartFix(&zoom), 1);
  // With HOME off, the head still parks on the area's corner moved by the 80 and 120 units of
  // offset.
  EXPECT_EQ(EndOf(Take()), "SP2;VS4;\nPU1080,1880;PU1080,1880;");
}

TEST_F(FixedTest, ConcentricScanIsRefusedNamingTheSettingAndSendsNothing) {
  S().System.FieldMachine = 1;
  S().DrawingArea.OutStyleIndex = 1;
  S().DrawingArea.ScanDirectionIndex = 2;
  S().DrawingArea.DPM = 10;
  S().DrawingArea.Span = 0.1;
  source.AddSquare(0, 0, 10);
  CEngraveEngineFix engine;
  engine.Attach(&doc, &source);
  int zoom = 0;
  // The fixed field is not scanned concentrically: the setting is to blame, not the objects.
  prompter.ExpectMessage(IDOK, CString::FromUtf8("固定フィールドの彫刻は同心円状にスキャンしません").c_str());
  EXPECT_EQ(engine.StartFix(&zoom), CEngraveEngine::START_REFUSED);
  prompter.VerifyAllUsed();
  EXPECT_NE(prompter.Log().back().text.str().find(CString::FromUtf8("スキャニング方向").str()), std::string::npos);
  // A refused job writes nothing to the port.
  EXPECT_EQ(Take(), "");
}

TEST_F(FixedTest, WithoutAMachineModelNoJobStarts) {
  S().System.FieldMachine = 0;
  source.AddSquare(0, 0, 10);
  CEngraveEngineFix engine;
  engine.Attach(&doc, &source);
  int zoom = 0;
  prompter.ExpectMessage(IDOK, CString::FromUtf8("機種").c_str());
  EXPECT_EQ(engine.StartFix(&zoom), CEngraveEngine::START_REFUSED);
  prompter.VerifyAllUsed();
  CThreadEngraveEngineFix threaded;
  threaded.Attach(&doc, &source, nullptr);
  prompter.ExpectMessage(IDOK, CString::FromUtf8("機種").c_str());
  // The threaded engine refuses by returning 0 after its own message, so two messages are logged
  // and nothing is sent.
  EXPECT_EQ(threaded.StartFix(&zoom), 0);
  prompter.VerifyAllUsed();
  EXPECT_EQ(prompter.Log().size(), 2u);
  EXPECT_EQ(Take(), "");
}
