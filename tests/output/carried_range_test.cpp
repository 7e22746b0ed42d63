// What the machine's commands carry: each coordinate and radius of "PU%d,%d;", "PD%d,%d;" and
// "CE%d,%d,360;" is one 32-bit int of machine units, -2147483648 to 2147483647. A job that would
// place a mark past that is refused before anything is sent, naming its objects, by every engine
// in outline and in raster mode; no command carries a saturated coordinate.
#include "engrave_fixture.h"
#include "output/engrave_engine.h"
#include "output/engrave_job.h"
#include "output/thread_engrave_engine.h"

namespace {

constexpr double kLowest = -2147483648.0;
constexpr double kHighest = 2147483647.0;

class CarriedRange : public EngraveTest {
 protected:
  // Runs one job of the engine kind (normal, threaded; normal field, fixed field) and gives
  // what Start gave.
  int RunJob(bool threaded, bool fixed) {
    S().System.FixField = fixed ? 1 : 0;
    S().System.FieldMachine = fixed ? 3 : 0;
    S().MachineModel = fixed ? 3 : 0;
    int zoom = -1;
    if (threaded) {
      CThreadEngraveEngineFix engine;
      engine.Attach(&doc, &source, nullptr);
      const int started = fixed ? engine.StartFix(&zoom) : engine.Start(&zoom);
      engine.WaitForWorker();
      return started;
    }
    CEngraveEngineFix engine;
    engine.Attach(&doc, &source);
    return fixed ? engine.StartFix(&zoom) : engine.Start(&zoom);
  }
};

}  // namespace

TEST(CarriedUnits, TheCommandsCarryOneThirtyTwoBitIntOfMachineUnits) {
  EXPECT_TRUE(IsCarried(kLowest));
  EXPECT_TRUE(IsCarried(kHighest));
  EXPECT_TRUE(IsCarried(kHighest + 0.9)) << "written truncated";
  EXPECT_TRUE(IsCarried(kLowest - 0.9));
  EXPECT_FALSE(IsCarried(kHighest + 1));
  EXPECT_FALSE(IsCarried(kLowest - 1));
  EXPECT_FALSE(IsCarried(std::nan("")));

  // A transform reaching the ends exactly carries them; one unit past them does not.
  CEngraveJob job;
  bool carried = true;
  POINT p = job.TransformPoint(POINT{2147483647, -2147483647 - 1}, &carried);
  EXPECT_TRUE(carried);
  EXPECT_EQ(p.x, 2147483647);
  EXPECT_EQ(p.y, -2147483647 - 1);
  job.m_dOffsetX = 1;
  job.TransformPoint(POINT{2147483647, 0}, &carried);
  EXPECT_FALSE(carried);
  carried = true;
  job.m_dOffsetX = 0;
  job.m_dScaleY = 2;
  job.TransformPoint(POINT{0, -1073741825}, &carried);
  EXPECT_FALSE(carried);
  // Radii and the start of a model 1 circle (its box's corner) as well.
  carried = true;
  job.m_dScaleY = 1;
  POINT centre{0, 0};
  SIZE radii{2147483647, 1};
  job.TransformCircle(centre, radii, &carried);
  EXPECT_TRUE(carried);
  job.m_nMachine = 1;
  EXPECT_FALSE(job.CircleStartCarried(POINT{-2, 0}, SIZE{2147483647, 1}));
  EXPECT_TRUE(job.CircleStartCarried(POINT{-1, 0}, SIZE{2147483647, 1}));
  EXPECT_TRUE(job.CircleStartCarried(POINT{0, 0}, SIZE{2147483647, 1}));
}

// Whatever scale a job is handed, a mark past the range refuses it in every engine and mode:
// the operator is told which object, and the port is never opened.
TEST_F(CarriedRange, EveryEngineRefusesAJobPastTheRangeNamingItsObject) {
  const int square = source.AddSquare(5, 5, 4);
  doc.GetObjectList()->GetObject(square)->SetName(CString::FromUtf8("遠い四角").c_str());
  S().DrawingArea.DPM = 10;
  S().DrawingArea.Span = 0.1;
  S().DrawingArea.Width = 60;
  S().DrawingArea.Height = 60;
  S().DrawingData.ScaleX = 1e7;
  for (int outStyle : {0, 1}) {
    S().DrawingArea.OutStyleIndex = outStyle;
    for (bool fixed : {false, true}) {
      for (bool threaded : {false, true}) {
        SCOPED_TRACE(outStyle * 4 + fixed * 2 + threaded);
        prompter.ExpectMessage(IDOK, CString::FromUtf8("遠い四角").c_str());
        const int started = RunJob(threaded, fixed);
        prompter.VerifyAllUsed();
        ASSERT_FALSE(prompter.Log().empty());
        EXPECT_NE(prompter.Log().back().text.str().find(CString::FromUtf8("範囲を超える").str()), std::string::npos);
        EXPECT_LE(started, 0);
        EXPECT_EQ(Take(), "") << "nothing reaches the port";
      }
    }
  }
  // The same design at a scale the commands carry is sent, with no coordinate at an int's end.
  S().DrawingData.ScaleX = 1000;
  for (int outStyle : {0, 1}) {
    S().DrawingArea.OutStyleIndex = outStyle;
    EXPECT_EQ(RunJob(false, false), 1);
    const std::string stream = Take();
    EXPECT_NE(stream.find("PD"), std::string::npos);
    EXPECT_EQ(stream.find("2147483647"), std::string::npos);
    EXPECT_EQ(stream.find("2147483648"), std::string::npos);
  }
}
