// Every engine and mode, in the normal and the fixed field, against machines of every pace: a
// job either reaches the machine whole, ending at a command boundary with the pen up, and uses
// its serial once (the counting text moves on by one, the list and the modified flag with it),
// or fails with the message and leaves the serial as it was, its stream ending with "pu;"
// whenever the machine still takes bytes within the stall limit. Pauses shorter than the limit,
// and a machine that trickles one byte at a time, never fail a job, and a job the machine takes
// in full sends the bytes it sends into a file. A design made new or opened while a job runs
// keeps its serials and its unmodified state when the job ends.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engrave_fakes.h"
#include "files/mrk_doc.h"
#include "machine_simulator.h"
#include "model/doc_hints.h"
#include "model/textobject.h"
#include "output/engrave_progress_dialog.h"
#include "output/lpt_port.h"

namespace {

// A short limit keeps the test quick; the paces are given in parts of it, with room on either
// side for a loaded machine.
constexpr int kLimitMs = 800;
constexpr int kPipe = 4096;

struct PaceCase {
  const char* name;
  CPacedReader::Pace pace;
  bool succeeds;
  bool liftsPen;     // a failed job's stream ends with "pu;"
  bool penMayBeDown;  // the message says so
};

// Whether a stream parses whole, ends at a command boundary and leaves the pen up.
void ExpectEndsWithPenUp(const std::string& stream) {
  ASSERT_FALSE(stream.empty());
  const char last = stream.back();
  EXPECT_TRUE(last == ';' || last == '\n') << stream.substr(stream.size() > 40 ? stream.size() - 40 : 0);
  CMachineSimulator machine(-200000, -200000, 4, 4);
  ASSERT_TRUE(machine.Run(stream)) << machine.Error();
  EXPECT_FALSE(machine.IsPenDown());
}

// Outline or raster, normal or threaded, the normal or the fixed field.
struct EngineMode {
  int raster;
  bool threaded;
  bool fixed;
};

class MachinePace : public DocEngraveTest, public ::testing::WithParamInterface<EngineMode> {
 protected:
  void SetUp() override {
    DocEngraveTest::SetUp();
    CLptPort::SetStallLimit(kLimitMs);
    // Streams of several pipes' worth in both modes, so that the writer waits on the machine.
    for (int i = 0; i < 240; ++i) source.AddSquare(-150 + 1.25 * i, (i % 3 - 1) * 20.0, 10);
    doc.m_Settings.DrawingArea.Width = 330;
    doc.m_Settings.DrawingArea.Height = 60;
    doc.m_Settings.DrawingArea.DPM = 20;
    doc.m_Settings.DrawingArea.Span = 0.05;
    counter = AddCounter();
    if (GetParam().fixed) {
      doc.m_Settings.System.FixField = 1;
      doc.m_Settings.System.FieldMachine = 2;
      doc.m_Settings.MachineModel = 2;
    }
  }
  void TearDown() override {
    CLptPort::SetStallLimit(0);
    DocEngraveTest::TearDown();
  }
  CText1Object* AddCounter() {
    doc.AddNewObject(TYPE_TEXT1);
    auto* text = dynamic_cast<CText1Object*>(doc.GetObjectList()->GetObject(doc.GetObjectList()->GetCount() - 1));
    text->m_bCountUp = 1;
    text->m_nCount = 1;
    text->m_nCountDigits = 3;
    return text;
  }
  // One job through the document's command, ended as the frame would end it; `during` runs
  // while it sends (a normal job's own message pump runs it).
  void RunJob(bool threaded, bool fails, const std::function<void()>& during = {}) {
    prompter.ExpectMessage(IDOK, U("確認"));
    if (fails) prompter.ExpectMessage(IDOK, U("送れませんでした"));
    bool ran = false;
    const auto act = [&] {
      EXPECT_TRUE(doc.IsEngravingBusy());
      during();
      ran = true;
    };
    if (!threaded) {
      if (during) QMetaObject::invokeMethod(qApp, act, Qt::QueuedConnection);
      doc.StartEngraving();
      EXPECT_EQ(ran, static_cast<bool>(during));
      return;
    }
    const size_t timers = frame.timers.size();
    doc.StartThreadEngraving();
    ASSERT_NE(doc.m_pEngine, nullptr);
    if (during) act();
    FinishWorker();  // the failure's message and the end come through here
    EXPECT_EQ(frame.timers.size(), timers + 1) << "the end is posted once";
    doc.OnEngraveEndTimer();
    EXPECT_EQ(doc.m_pEngine, nullptr);
  }

  CText1Object* counter = nullptr;
};

// Answers every message as its first button does and keeps the texts (which messages come
// depends on where the machine's pace stood at the abort).
class AnsweringPrompter : public ScriptedPrompter {
 public:
  int MessageBox(const CString& text, const CString&, UINT flags) override {
    texts.push_back(text.str());
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  }
  std::vector<std::string> texts;
};

}  // namespace

// An abort ends the job's data at once; its pen-up then waits for the machine. A second abort
// (a second Cancel of a normal job) gives that wait up: the job ends within a second, whatever
// the machine's pace, and a pen-up that did not go out is told as such.
TEST_P(MachinePace, ASecondAbortEndsThePenUpWaitWithinASecond) {
  using Clock = std::chrono::steady_clock;
  CLptPort::SetStallLimit(60000);  // no wait here ends by the limit
  const bool threaded = GetParam().threaded;
  doc.m_Settings.DrawingArea.OutStyleIndex = GetParam().raster;
  const std::string fifo = dir.File("lpt1.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
  struct Case {
    const char* name;
    CPacedReader::Pace pace;
    bool readsToTheEnd;  // the stream can be read whole once the job is over
    bool holdsThePenUp;  // a full pipe that frees no room: the pen-up is certainly given up
  };
  const std::vector<Case> cases = {
      {"steady 2 KB/s", CPacedReader::Steady(2000, kPipe), true, false},
      {"bursts of 256 with pauses", CPacedReader::Bursts(256, 400, 0, kPipe), true, false},
      {"a pause of 5 s", CPacedReader::PauseOnce(kPipe / 2, 5000, kPipe), true, false},
      {"a byte a second", CPacedReader::Trickle(1 << 30, 1000, kPipe), false, true},
      {"stopped", CPacedReader::LeaveAfter(0, 600000, kPipe), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringPrompter answers;
    CPacedReader machine(fifo, c.pace);
    ASSERT_TRUE(machine.IsOpen());
    // Looks at the pipe without taking from it: the job's first write.
    const int look = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(look, 0);
    const auto written = [&] {
      int unread = 0;
      return machine.Taken() > 0 || (::ioctl(look, FIONREAD, &unread) == 0 && unread > 0);
    };
    Clock::time_point firstAbort{};
    Clock::duration took{};
    bool ended = false;
    if (!threaded) {
      // Cancel from the job's own event pump once data is in the port, again whenever the last
      // one was taken: the first stops the data, a later one gives the pen-up up.
      QTimer press;
      QObject::connect(&press, &QTimer::timeout, [&] {
        if (!written()) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
          auto* dlg = dynamic_cast<CEngraveProgressDialog*>(w);
          if (!dlg || !dlg->IsCreated() || dlg->IsCancelPending()) continue;
          if (firstAbort == Clock::time_point{}) firstAbort = Clock::now();
          dlg->GetCancelButton()->click();
        }
      });
      press.start(5);
      doc.StartEngraving();
      took = Clock::now() - firstAbort;
      ended = firstAbort != Clock::time_point{};
    } else {
      doc.StartThreadEngraving();
      auto* engine = dynamic_cast<CThreadEngraveEngine*>(doc.m_pEngine);
      ASSERT_TRUE(engine);
      const Clock::time_point guard = Clock::now() + std::chrono::seconds(30);
      while (!written() && engine->IsWorkerRunning() && Clock::now() < guard)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      ASSERT_TRUE(written());
      firstAbort = Clock::now();
      doc.AbortEngraving();
      doc.AbortEngraving();
      while (engine->IsWorkerRunning() && Clock::now() < guard)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      took = Clock::now() - firstAbort;
      ended = !engine->IsWorkerRunning();
      if (!ended) engine->GiveUpPenUp();  // the test goes on
      FinishWorker();  // its message
      doc.OnEngraveEndTimer();
      EXPECT_EQ(doc.m_pEngine, nullptr);
    }
    ::close(look);
    EXPECT_TRUE(ended);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    // Every message about commands that did not go out is about the given-up pen-up.
    bool toldPenDown = false;
    for (const std::string& text : answers.texts) {
      if (text.find(U("送れませんでした")) == std::string::npos) continue;
      EXPECT_NE(text.find(U("ペンが下りたまま")), std::string::npos) << text;
      toldPenDown = true;
    }
    if (c.holdsThePenUp) {
      EXPECT_TRUE(toldPenDown) << "the given-up pen-up is told";
    }
    // A pen-up not given up reached the machine after whole commands.
    if (!c.readsToTheEnd || toldPenDown) continue;
    const std::string taken = machine.Finish();
    ExpectEndsWithPenUp(taken);
    EXPECT_EQ(taken.substr(taken.size() > 4 ? taken.size() - 4 : 0), "pu;\n");
  }
  ::unlink(fifo.c_str());
}

// New and Open while a job runs: when it ends, the design it engraved is gone, and the design
// that took its place keeps its serials and its unmodified state, though its counting text shows
// the engraved one's serial (and is often put where that text was), whatever the machine's pace.
TEST_P(MachinePace, ADesignNewOrOpenedDuringAJobKeepsItsSerials) {
  const std::string fifo = dir.File("lpt1.fifo");
  const CString saved(dir.File("design.mrk").c_str());
  doc.m_Settings.DrawingArea.OutStyleIndex = GetParam().raster;
  const bool threaded = GetParam().threaded;
  struct Case {
    const char* name;
    CPacedReader::Pace pace;
    bool succeeds;
  };
  const std::vector<Case> paces = {
      {"steady", CPacedReader::Steady(0, kPipe), true},
      {"bursts", CPacedReader::Bursts(512, kLimitMs / 12, 0, kPipe), true},
      {"a pause shorter than the limit", CPacedReader::PauseOnce(kPipe, kLimitMs * 6 / 10, kPipe), true},
      {"a trickle", CPacedReader::Trickle(3, kLimitMs * 6 / 10, kPipe), true},
      {"stopped", CPacedReader::LeaveAfter(0, kLimitMs * 3 / 2, kPipe), false},
  };
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
  for (const Case& c : paces) {
    for (const bool open : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (open ? ", Open" : ", New"));
      // What Open brings back is the design the job engraves.
      ASSERT_TRUE(MrkSaveBinary(doc, saved));
      const int serial = counter->m_nCount;
      CText1Object* taken = nullptr;
      std::string shown;
      const auto replace = [&] {
        if (open) {
          ASSERT_EQ(doc.OpenMrkFile(saved, TRUE), 1);
          const CObjectList* list = doc.GetObjectList();
          taken = dynamic_cast<CText1Object*>(list->GetObject(list->GetCount() - 1));
        } else {
          ASSERT_TRUE(doc.OnNewDocument());
          taken = AddCounter();
          taken->m_nCount = serial;
          taken->SetText(taken->CounterText());
          g_bModified = 0;  // as saved
        }
        if (taken) shown = taken->m_strText.str();
      };
      g_bModified = 0;
      CPacedReader machine(fifo, c.pace);
      ASSERT_TRUE(machine.IsOpen());
      RunJob(threaded, !c.succeeds, replace);
      machine.Finish();
      prompter.VerifyAllUsed();
      ASSERT_TRUE(taken && taken->m_bCountUp);
      EXPECT_EQ(taken->m_nCount, serial);
      EXPECT_EQ(taken->m_strText.str(), shown);
      EXPECT_EQ(g_bModified, 0);
      counter = taken;
    }
  }
  ::unlink(fifo.c_str());
}

TEST_P(MachinePace, TheWholeJobOrAClearFailureWithThePenUp) {
  const std::string fifo = dir.File("lpt1.fifo");
  const int raster = GetParam().raster;
  const bool threaded = GetParam().threaded;
  doc.m_Settings.DrawingArea.OutStyleIndex = raster;
  // What the machine gets when it takes everything: the stream into a file.
  setenv("DRAVENTIS_LPT1", portPath.c_str(), 1);
  const int first = counter->m_nCount;
  RunJob(threaded, false);
  EXPECT_EQ(counter->m_nCount, first + 1);
  const std::string whole = Take();
  ASSERT_GT(whole.size(), size_t{2 * kPipe});
  EXPECT_LT(whole.size(), size_t{16 * kPipe});  // a slow machine takes it in a test's time
  ExpectEndsWithPenUp(whole);

  CPacedReader::Pace bursty = CPacedReader::Bursts(512, kLimitMs / 12, 0, kPipe);
  bursty.firstPauseAfter = kPipe;  // then a pause shorter than the limit
  bursty.firstPauseMs = kLimitMs * 6 / 10;
  const std::vector<PaceCase> paces = {
      {"at once", CPacedReader::Steady(0, kPipe), true, false, false},
      {"steady 20 KB/s", CPacedReader::Steady(20000, kPipe), true, false, false},
      {"bursts of 512 with pauses", bursty, true, false, false},
      {"a trickle of single bytes, each within the limit", CPacedReader::Trickle(3, kLimitMs * 6 / 10, kPipe), true,
       false, false},
      {"a pause longer than the limit", CPacedReader::PauseOnce(kPipe, kLimitMs * 3 / 2, kPipe), false, true,
       false},
      {"leaves after 64 bytes", CPacedReader::LeaveAfter(64, kLimitMs * 6 / 10, kPipe), false, false, true},
      {"leaves after the last write", CPacedReader::LeaveAfter(whole.size() - 64, 0, 1 << 16), false, false,
       true},
      {"never reads", CPacedReader::LeaveAfter(0, kLimitMs * 3, kPipe), false, false, true},
  };
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
  for (const PaceCase& c : paces) {
    SCOPED_TRACE(c.name);
    const int countBefore = counter->m_nCount;
    const std::string textBefore = counter->m_strText.str();
    g_bModified = 0;
    const size_t hintsBefore = canvas.hints.size();
    CPacedReader machine(fifo, c.pace);
    ASSERT_TRUE(machine.IsOpen());
    RunJob(threaded, !c.succeeds);
    const std::string taken = machine.Finish();
    const std::vector<ScriptedPrompter::Asked>& log = prompter.Log();
    prompter.VerifyAllUsed();
    // The serial: used once by a job that reached the machine whole, else left as it was.
    const bool reached = taken == whole;
    EXPECT_EQ(reached, c.succeeds);
    EXPECT_EQ(counter->m_nCount, countBefore + (reached ? 1 : 0));
    EXPECT_EQ(g_bModified, reached ? 1 : 0);
    EXPECT_EQ(counter->m_strText.str() == textBefore, !reached);
    const long endHints = std::count(canvas.hints.begin() + static_cast<long>(hintsBefore), canvas.hints.end(),
                                     static_cast<int>(HINT_ENGRAVING_ENDED));
    if (reached) {
      EXPECT_GE(endHints, 1) << "the views show the new serial";
    }
    if (c.succeeds) continue;
    ASSERT_FALSE(log.empty());
    const std::string message = log.back().text.str();
    EXPECT_NE(message.find(U("送れませんでした")), std::string::npos);
    if (c.penMayBeDown) {
      EXPECT_NE(message.find(U("ペンが下りたまま")), std::string::npos);
    } else {
      EXPECT_EQ(message.find(U("ペンが下りたまま")), std::string::npos);
    }
    if (c.liftsPen) {
      ASSERT_GE(taken.size(), 4u);
      EXPECT_EQ(taken.substr(taken.size() - 4), "pu;\n");
      ExpectEndsWithPenUp(taken);
    }
  }
  ::unlink(fifo.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryEngineAndMode, MachinePace,
                         ::testing::Values(EngineMode{0, false, false}, EngineMode{0, true, false},
                                           EngineMode{1, false, false}, EngineMode{1, true, false},
                                           EngineMode{0, false, true}, EngineMode{0, true, true},
                                           EngineMode{1, false, true}, EngineMode{1, true, true}),
                         [](const ::testing::TestParamInfo<EngineMode>& info) {
                           return std::string(info.param.raster ? "Raster" : "Outline") +
                                  (info.param.threaded ? "Threaded" : "Normal") +
                                  (info.param.fixed ? "FixedField" : "");
                         });
