/*
 * Checks the threaded engraving engine against the normal one through the shared EngraveTest
 * fixture. Start runs on the calling thread: it captures the outlines, hands the job to a worker
 * and returns, and the worker writes to the port that DRAVENTIS_LPT1 names. The host's progress
 * and end calls appear only after the test thread processes its events. The tests cover the host's
 * calls, stopping before or during a job, refusals before any worker starts, the park point in
 * both engines, one port owner at a time, freeing an engine whose worker is blocked, and a whole
 * job through a FIFO compared byte for byte with the normal engine's file output.
 */
#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "engrave_fixture.h"
#include "output/engrave_engine.h"
#include "output/thread_engrave_engine.h"

namespace {

// Keeps every host call in arrival order so that a test can compare ranges, positions and ends
// whole. It has no lock, so the tests read it only after WaitForWorker and DeliverQueuedCalls.
struct RecordingHost : IThreadEngraveHost {
  void ShowProgress(int lo, int hi) override { shown.push_back({lo, hi}); }
  void SetProgressPos(int pos) override { positions.push_back(pos); }
  void ScheduleEngravingEnd() override { ++ends; }
  std::vector<std::pair<int, int>> shown;
  std::vector<int> positions;
  int ends = 0;
};

// The host's calls from the worker show up here and not before, so each test calls this once after
// WaitForWorker and before reading a RecordingHost.
void DeliverQueuedCalls() { QCoreApplication::processEvents(); }

}  // namespace

// Three outlines are added, but the third is set to TYPE_NONE, so only two are captured. The host
// therefore sees one range 0..2, a position after each outline (1, then 2) and one scheduled end.
// The same source is then run through the normal engine to show that both engines write the same
// stream.
TEST_F(EngraveTest, ThreadedOutlineJobReportsProgressAndArmsTheEnd) {
  source.AddSquare(0, 0, 2);
  source.AddCircle(5, 5, 1);
  const int skipped = source.AddSquare(0, 0, 2);
  source.SetOutlineKind(skipped, TYPE_NONE);
  RecordingHost host;
  CThreadEngraveEngine engine;
  EXPECT_EQ(engine.Stop(), 1);  // not attached
  ASSERT_EQ(engine.Attach(&doc, &source, &host), 1);
  EXPECT_EQ(engine.Stop(), 1);  // no worker yet
  int zoom = 0;
  ASSERT_EQ(engine.Start(&zoom), 1);
  EXPECT_EQ(zoom, -1);
  EXPECT_EQ(engine.GetCapturedOutlines().size(), 2u);
  // held counts captures not yet released; zero right after Start means Start released them all on
  // the test thread before returning.
  EXPECT_EQ(source.held, 0);  // every capture released on this thread
  engine.WaitForWorker();
  EXPECT_EQ(engine.GetExitCode(), 0);
  DeliverQueuedCalls();
  EXPECT_EQ(host.shown, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(host.positions, (std::vector<int>{1, 2}));
  EXPECT_EQ(host.ends, 1);
  // With the worker done, Stop returns 1 again, as it did before Attach and before Start.
  EXPECT_EQ(engine.Stop(), 1);

  // The threaded job's output is taken first, so the normal engine's output can be compared with
  // it alone.
  const std::string threaded = Take();
  CEngraveEngine normal;
  normal.Attach(&doc, &source);
  ASSERT_EQ(normal.Start(&zoom), 1);
  EXPECT_EQ(Take(), threaded);
}

// A stop requested before Start is seen before the first record: the exit code is -1, no end is
// scheduled, and the port gets only the first line every job opens with and the pen-up.
TEST_F(EngraveTest, AStopBeforeTheFirstRecordSendsNothingButThePenUp) {
  source.AddSquare(0, 0, 2);
  RecordingHost host;
  CThreadEngraveEngine engine;
  engine.Attach(&doc, &source, &host);
  engine.RequestStop();
  int zoom = 0;
  ASSERT_EQ(engine.Start(&zoom), 1);
  engine.WaitForWorker();
  EXPECT_EQ(engine.GetExitCode(), -1);
  DeliverQueuedCalls();
  EXPECT_EQ(host.ends, 0);
  EXPECT_EQ(Take(), "SP2;VS8;\npu;\n");  // stopped early: the pen goes up
}

// With OutStyleIndex 1 and Span 0 there is nothing to send. Start shows the message and returns 0
// without a worker, nothing is written, and the worker port stays unclaimed, so a later job is not
// blocked.
TEST_F(EngraveTest, ThreadedRasterWithSpanZeroSaysThereIsNothingToSendAndStartsNoWorker) {
  source.AddSquare(0, 0, 2);
  S().DrawingArea.OutStyleIndex = 1;
  S().DrawingArea.Span = 0;
  RecordingHost host;
  CThreadEngraveEngine engine;
  engine.Attach(&doc, &source, &host);
  int zoom = 0;
  prompter.ExpectMessage(IDOK, CString::FromUtf8("機械へ送るデータがありません").c_str());
  EXPECT_EQ(engine.Start(&zoom), 0);
  prompter.VerifyAllUsed();
  EXPECT_FALSE(engine.IsWorkerRunning());
  EXPECT_EQ(Take(), "");
  EXPECT_FALSE(IsWorkerPortClaimed());
}

// The threaded engine refuses the scan direction set here. Its message must name the normal
// engine's start command, and stat shows that no port file was created, so the refusal comes
// before the port is opened. zoom is still set to -1.
TEST_F(EngraveTest, ThreadedConcentricScanIsRefusedNamingTheNormalEngineAndSendsNothing) {
  source.AddSquare(0, 0, 2);
  S().DrawingArea.OutStyleIndex = 1;
  S().DrawingArea.ScanDirectionIndex = 2;
  S().DrawingArea.DPM = 10;
  S().DrawingArea.Span = 0.1;
  S().DrawingData.HOME = 1;
  CThreadEngraveEngine engine;
  engine.Attach(&doc, &source, nullptr);
  int zoom = 0;
  // It does not scan concentrically: refused before anything is rendered or opened.
  prompter.ExpectMessage(IDOK, CString::FromUtf8("スレッド彫刻は同心円状にスキャンしません").c_str());
  ASSERT_EQ(engine.Start(&zoom), 0);
  prompter.VerifyAllUsed();
  EXPECT_NE(prompter.Log().back().text.str().find(CString::FromUtf8("彫刻開始(通常彫刻)").str()), std::string::npos);
  EXPECT_EQ(zoom, -1);
  EXPECT_FALSE(engine.IsWorkerRunning());
  struct stat st {};
  EXPECT_NE(::stat(portPath.c_str(), &st), 0) << "no port file";
  EXPECT_EQ(Take(), "");
}

// The unscaled park is 2000,2000, as the whole FIFO job below ends with. ScaleX 1.5 gives 3000 and
// ScaleY 0.5 gives 1000. The normal engine in raster mode, with DPM 10 and Span 0.1, must park at
// the same machine point.
TEST_F(EngraveTest, TheParkPointWithHomeAtZeroIsTheScaledHalfFieldInBothEngines) {
  S().DrawingData.HOME = 1;
  S().DrawingData.ScaleX = 1.5;
  S().DrawingData.ScaleY = 0.5;
  source.AddSquare(0, 0, 2);
  CThreadEngraveEngine engine;
  engine.Attach(&doc, &source, nullptr);
  int zoom = 0;
  ASSERT_EQ(engine.Start(&zoom), 1);
  engine.WaitForWorker();
  EXPECT_EQ(EndOf(Take()), "SP2;VS4;\nPU3000,1000;PU3000,1000;");
  // Raster mode holds the field in dots; the park is the same machine point.
  S().DrawingArea.OutStyleIndex = 1;
  S().DrawingArea.DPM = 10;
  S().DrawingArea.Span = 0.1;
  CEngraveEngine normal;
  normal.Attach(&doc, &source);
  ASSERT_EQ(normal.Start(&zoom), 1);
  EXPECT_EQ(EndOf(Take()), "SP2;VS4;\nPU3000,1000;PU3000,1000;");
}

// ClaimWorkerPort takes the port as a running worker does. Both engines then show the message and
// start nothing: the threaded one returns 0, the normal one START_REFUSED. After the release the
// threaded engine runs its job, and a second Start on it returns 0.
TEST_F(EngraveTest, WhileAWorkerHoldsThePortNoOtherJobStarts) {
  AddMark();
  ASSERT_TRUE(ClaimWorkerPort());
  CThreadEngraveEngine threaded;
  threaded.Attach(&doc, &source, nullptr);
  int zoom = 0;
  prompter.ExpectMessage(IDOK, CString::FromUtf8("送り終わってから").c_str());
  EXPECT_EQ(threaded.Start(&zoom), 0);
  CEngraveEngine normal;
  normal.Attach(&doc, &source);
  prompter.ExpectMessage(IDOK, CString::FromUtf8("送り終わってから").c_str());
  EXPECT_EQ(normal.Start(&zoom), CEngraveEngine::START_REFUSED);
  prompter.VerifyAllUsed();
  ReleaseWorkerPort();
  EXPECT_EQ(Take(), "");
  EXPECT_EQ(threaded.Start(&zoom), 1);
  threaded.WaitForWorker();
  EXPECT_EQ(threaded.Start(&zoom), 0);  // an engine runs one job
}

// The pipe fills and the worker blocks in a write. Stop returns 0 while the worker is running and
// sets the stop flag. reset must wait for the worker, which is why the port is unclaimed right
// after it.
TEST_F(EngraveTest, AnEngineFreedWhileItsWorkerRunsWaitsForIt) {
  // A FIFO that nobody reads until the engine is being freed: the worker blocks in a write.
  const std::string fifo = dir.File("slow.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
  for (int i = 0; i < 3000; ++i) source.AddSquare(i % 50, 0, 1);  // far more than the pipe holds
  std::string received;
  {
    auto engine = std::make_unique<CThreadEngraveEngine>();
    engine->Attach(&doc, &source, nullptr);
    int zoom = 0;
    ASSERT_EQ(engine->Start(&zoom), 1);
    // The reader is non-blocking, so an empty read can come while the worker still holds the port.
    // It then retries after 1 ms and gives up only once the port is released, or when a poll waits
    // 500 ms with nothing.
    std::thread drain([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      char buf[4096];
      for (;;) {
        pollfd p{reader, POLLIN, 0};
        if (::poll(&p, 1, 500) <= 0) break;
        const ssize_t n = ::read(reader, buf, sizeof buf);
        if (n <= 0) {
          if (!IsWorkerPortClaimed()) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        received.append(buf, static_cast<size_t>(n));
      }
    });
    EXPECT_EQ(engine->Stop(), 0);  // still running: the stop flag is set, the engine stays
    engine.reset();                // waits for the worker
    EXPECT_FALSE(IsWorkerPortClaimed());
    drain.join();
  }
  ::close(reader);
  EXPECT_EQ(received.find("VS4"), std::string::npos);  // stopped: no end of job
}

// The normal engine's file output is the reference. It starts with the job's first line, ends with
// the park at 2000,2000 and holds one 'C' for the single circle. The threaded engine then sends
// the same job through a FIFO.
TEST_F(EngraveTest, AWholeJobThroughAFifoReachesTheReaderComplete) {
  for (int i = 0; i < 300; ++i) source.AddSquare(i % 40 - 20, i / 40 - 4, 0.8);
  source.AddCircle(3, 3, 2);
  S().DrawingData.HOME = 1;
  CEngraveEngine first;
  first.Attach(&doc, &source);
  int zoom = 0;
  ASSERT_EQ(first.Start(&zoom), 1);
  // The regular file collected the whole job, from the speed to the park.
  const std::string expected = Take();
  ASSERT_GT(expected.size(), 10000u);
  EXPECT_EQ(expected.rfind("SP2;VS8;\n", 0), 0u);
  const std::string park = "SP2;VS4;\nPU2000,2000;PU2000,2000;";
  ASSERT_GT(expected.size(), park.size());
  EXPECT_EQ(expected.substr(expected.size() - park.size()), park);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), 'C'), 1);  // the circle

  const std::string fifo = dir.File("job.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened read-write so that the reader never sees an end of file between two commands.
  const int reader = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  std::string received;
  // A reader opened read-write never sees end of file, so the loop stops on the expected byte
  // count. The 5 s poll stops it if bytes go missing.
  std::thread read([&] {
    char buf[4096];
    while (received.size() < expected.size()) {
      pollfd p{reader, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      const ssize_t n = ::read(reader, buf, sizeof buf);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
    }
  });
  setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
  CThreadEngraveEngine engine;
  engine.Attach(&doc, &source, nullptr);
  ASSERT_EQ(engine.Start(&zoom), 1);
  engine.WaitForWorker();
  read.join();
  ::close(reader);
  EXPECT_EQ(received, expected);
}
