// The end of the program: the save question, the bar layout, the companion files and the lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QLockFile>
#include <QPageLayout>
#include <QPrinter>
#include <QSettings>

#include "app/main_frame.h"
#include "app_fixture.h"
#include "machine_simulator.h"
#include "model/kinds.h"
#include "model/korvane_doc.h"
#include "output/engrave_job.h"
#include "output/lpt_port.h"
#include "platform/qt_prompter.h"
#include "platform/ui/modal_dialogs.h"

namespace {

bool BarStored() {
  QSettings settings(QStringLiteral("Vexor Co.,Ltd"), QStringLiteral("Draventis"));
  return settings.contains(QStringLiteral("bar/State"));
}

}  // namespace

TEST_F(AppTest, CloseAsksForAModifiedDesignAndCancelKeepsEverything) {
  ASSERT_TRUE(Start());
  ASSERT_GT(Doc().AddNewObject(TYPE_RECTANGLE), 0);
  g_bModified = 1;
  Doc().SetTitle("/work/a.mrk");

  prompter->ExpectMessage(IDCANCEL, CString::FromUtf8("データを保存しますか？").c_str());
  EXPECT_FALSE(Frame().close());
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_FALSE(BarStored());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(temp->File("korvane.dat"))));
  EXPECT_EQ(g_bModified, 1);

  // Yes, then Cancel in the save dialog: nothing is lost either, the title stays.
  prompter->ExpectMessage(IDYES).ExpectFile(CString());
  EXPECT_FALSE(Frame().close());
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("/work/a.mrk - Draventis"));
  EXPECT_FALSE(BarStored());

  prompter->ExpectMessage(IDNO);
  EXPECT_TRUE(Frame().close());
  EXPECT_TRUE(BarStored());
  Stop();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(temp->File("korvane.dat"))));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(temp->File("korvane.arc"))));
  QLockFile lock(InstanceLockPath());
  EXPECT_TRUE(lock.tryLock(0));
}

TEST_F(AppTest, CloseIsRefusedWhileAJobRuns) {
  ASSERT_TRUE(Start());
  bool busy = true;
  Frame().SetEngravingBusy([&busy] { return busy; });
  EXPECT_FALSE(Frame().close());
  EXPECT_FALSE(BarStored());
  busy = false;
  EXPECT_TRUE(Frame().close());
}

TEST_F(AppTest, PrinterSetupWorksOnTheRunsOnePrinter) {
  ASSERT_TRUE(Start());
  QPrinter& printer = app->GetPrinter();
  EXPECT_EQ(&printer, &app->GetPrinter());
  prompter->ExpectPrinterSetup(false, true);
  ASSERT_TRUE(Frame().Commands().Execute(57606));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  prompter->ExpectPrinterSetup(true, true);
  ASSERT_TRUE(Frame().Commands().Execute(57606));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// "LPT1" becomes a FIFO whose reader takes nothing yet, and the program starts a threaded job of
// one rectangle into it.
class CloseDuringAJob : public AppTest {
 protected:
  // The reader's end once the job's first bytes are in the port and its worker runs (it waits
  // for the machine to take them); -1 when that did not come (the test has failed).
  int StartThreadedJobOnAFifo() {
    const std::string fifo = temp->File("lpt.fifo");
    if (::mkfifo(fifo.c_str(), 0600) != 0) return -1;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader < 0) return -1;
    setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
    if (!Start()) return -1;
    EXPECT_GT(Doc().AddNewObject(TYPE_RECTANGLE), 0);
    g_bModified = 0;
    prompter->ExpectMessage(IDOK, CString::FromUtf8("レーザー出力を確認してください").c_str());
    Doc().StartThreadEngraving();
    pollfd first{reader, POLLIN, 0};
    if (!Doc().m_pEngine || ::poll(&first, 1, 20000) != 1 || !Doc().m_pEngine->IsWorkerRunning()) {
      ADD_FAILURE() << "the threaded job did not start writing";
      return -1;
    }
    return reader;
  }
};

TEST_F(CloseDuringAJob, OnAStalledPortAsksAndYesStopsTheWorkerAndEndsTheProgram) {
  // "LPT1" is a FIFO whose reader never reads: the worker waits for the machine to take the job.
  const int reader = StartThreadedJobOnAFifo();
  ASSERT_GE(reader, 0);

  // No: the job and the program go on.
  const char* question = "送るのをやめて終了しますか";
  prompter->ExpectMessage(IDNO, CString::FromUtf8(question).c_str());
  EXPECT_FALSE(Frame().close());
  EXPECT_TRUE(Frame().isVisible());
  ASSERT_NE(Doc().m_pEngine, nullptr);
  EXPECT_TRUE(Doc().m_pEngine->IsWorkerRunning());

  // Yes: the worker leaves its wait, is joined, and the program ends and frees its lock.
  prompter->ExpectMessage(IDYES, CString::FromUtf8(question).c_str());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Frame().close());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CLptPort::kStallLimitMs));
  EXPECT_EQ(Doc().m_pEngine, nullptr);
  EXPECT_FALSE(IsWorkerPortClaimed());
  prompter->VerifyAllUsed();
  Stop();
  QLockFile lock(InstanceLockPath());
  EXPECT_TRUE(lock.tryLock(0));
  ::close(reader);
  unsetenv("DRAVENTIS_LPT1");
}

TEST_F(CloseDuringAJob, TheQuestionAnsweredAfterTheJobEndedUnderItStillClosesCleanly) {
  // The worker holds the port until the machine has taken the job, so it still runs when the
  // question comes; the machine takes everything while the question is shown, and the job's end
  // timer deletes the engine before the answer.
  const int reader = StartThreadedJobOnAFifo();
  ASSERT_GE(reader, 0);

  std::string taken;
  prompter->ExpectMessage(IDYES, CString::FromUtf8("送るのをやめて終了しますか").c_str()).WhileShown([&] {
    char buf[4096];
    for (;;) {  // until the worker closes the port
      pollfd p{reader, POLLIN, 0};
      if (::poll(&p, 1, 20000) <= 0) break;
      const ssize_t n = ::read(reader, buf, sizeof buf);
      if (n <= 0) break;
      taken.append(buf, static_cast<size_t>(n));
    }
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Doc().m_pEngine && Doc().m_pEngine->IsWorkerRunning() && std::chrono::steady_clock::now() < guard)
      std::this_thread::yield();
    QCoreApplication::processEvents();  // the worker's end arms timer 2
    EXPECT_TRUE(timers.FireTimer(2));
    EXPECT_EQ(Doc().m_pEngine, nullptr);
  });
  EXPECT_TRUE(Frame().close());
  prompter->VerifyAllUsed();
  // The whole job reached the machine, ending with the pen up.
  CMachineSimulator machine(-200000, -200000, 4, 4);
  EXPECT_TRUE(machine.Run(taken)) << machine.Error();
  EXPECT_FALSE(machine.IsPenDown());
  EXPECT_EQ(machine.Speeds().size(), 2u);
  EXPECT_FALSE(IsWorkerPortClaimed());
  Stop();
  ::close(reader);
  unsetenv("DRAVENTIS_LPT1");
}

// A machine that trickles: it takes one byte at a time, each within the stall limit, so nothing
// fails and the stopped job's pen-up waits behind a pipe full of the job's data. The close shows
// its wait, says what it waits for, and the wait's window (its button, Enter or Esc in it, its
// own close) or a second close of the main window gives the pen-up up at once, saying that the pen may be
// down: the main window behind the wait's window is disabled, the wait's window is not.
TEST_F(CloseDuringAJob, TheWaitsWindowOrASecondCloseGivesUpThePenUpThatATricklingMachineHolds) {
  constexpr int kLimitMs = 1500;
  CLptPort::SetStallLimit(kLimitMs);
  const std::string fifo = temp->File("trickle.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  setenv("DRAVENTIS_LPT1", fifo.c_str(), 1);
  enum Way { BUTTON, ENTER, ESC, ITS_CLOSE, SECOND_CLOSE };
  for (Way way : {BUTTON, ENTER, ESC, ITS_CLOSE, SECOND_CLOSE}) {
    SCOPED_TRACE(way);
    CPacedReader machine(fifo, CPacedReader::Trickle(1 << 30, kLimitMs / 10, 4096));
    ASSERT_TRUE(machine.IsOpen());
    ASSERT_TRUE(Start());
    for (int i = 0; i < 150; ++i) ASSERT_GT(Doc().AddNewObject(TYPE_RECTANGLE), 0);  // pipes' worth
    g_bModified = 0;
    prompter->ExpectMessage(IDOK, CString::FromUtf8("レーザー出力を確認してください").c_str());
    Doc().StartThreadEngraving();
    ASSERT_NE(Doc().m_pEngine, nullptr);
    ASSERT_TRUE(machine.WaitForBytes(1));

    // The close asks, stops the job and, as the machine does not take the pen-up soon, goes on
    // waiting for it with a window of its own; the program still runs.
    prompter->ExpectMessage(IDYES, CString::FromUtf8("送るのをやめて終了しますか").c_str())
        .ExpectMessage(IDOK, CString::FromUtf8("ペンが下りたままの可能性があります").c_str());
    EXPECT_FALSE(Frame().close());
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QDialog* window = nullptr;
    while (!(window = Frame().findChild<QDialog*>(QStringLiteral("CloseWait"))) &&
           std::chrono::steady_clock::now() < guard)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(window) << "the wait showed no window";
    EXPECT_TRUE(window->isVisible());
    auto* text = window->findChild<QLabel*>(QStringLiteral("CloseWaitText"));
    ASSERT_TRUE(text);
    const std::string shown = text->text().toStdString();
    EXPECT_NE(shown.find("pu;"), std::string::npos) << shown;
    EXPECT_NE(shown.find("待っています"), std::string::npos) << shown;
    EXPECT_FALSE(Frame().isEnabled());  // only the wait's window and a close act now
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_NE(Doc().m_pEngine, nullptr);
    EXPECT_TRUE(Doc().m_pEngine->IsWorkerRunning()) << "the trickle holds the pen-up";

    // The pen-up is given up at once; the program then ends by itself.
    const auto givenUp = std::chrono::steady_clock::now();
    switch (way) {
      case BUTTON: {
        auto* button = window->findChild<QPushButton*>(QStringLiteral("CloseWaitGiveUp"));
        ASSERT_TRUE(button);
        button->click();  // a disabled button would not take it
        break;
      }
      case ENTER:
      case ESC: {
        QKeyEvent key(QEvent::KeyPress, way == ENTER ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &key);
        break;
      }
      case ITS_CLOSE: window->close(); break;
      case SECOND_CLOSE: EXPECT_FALSE(Frame().close()); break;
    }
    while (Frame().isVisible() && std::chrono::steady_clock::now() < guard)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_LT(std::chrono::steady_clock::now() - givenUp, std::chrono::milliseconds(kLimitMs));
    EXPECT_EQ(Doc().m_pEngine, nullptr);
    EXPECT_FALSE(IsWorkerPortClaimed());
    QCoreApplication::processEvents();  // the worker's message, when the wait ended before it
    prompter->VerifyAllUsed();
    Stop();
  }
  CLptPort::SetStallLimit(0);
  unsetenv("DRAVENTIS_LPT1");
}

// The close asks while the worker waits for a stopped machine to take the job's last bytes; the
// job fails under the question and its message comes over it. Once the message is answered the
// question does not stand again (the job it asks about is gone): it is taken back and the
// program ends. Real message boxes, answered as an operator would.
TEST_F(CloseDuringAJob, AJobThatFailsUnderTheQuestionTakesTheQuestionBack) {
  constexpr int kLimitMs = 500;
  CLptPort::SetStallLimit(kLimitMs);
  const int reader = StartThreadedJobOnAFifo();  // a design that fits in the pipe, never read
  ASSERT_GE(reader, 0);
  CQtPrompter boxes(&Frame());
  IPrompter* scripted = SetPrompter(&boxes);
  const QString failed = CString::FromUtf8("送れませんでした").ToQString();
  const QString asked = CString::FromUtf8("送るのをやめて終了しますか").ToQString();
  int failures = 0, questions = 0;
  bool stuck = false;
  QMessageBox* lastQuestion = nullptr;
  const auto start = std::chrono::steady_clock::now();
  QTimer operatorHand;
  QObject::connect(&operatorHand, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (box->text().contains(failed)) {
      ++failures;
      box->done(QMessageBox::Ok);
    } else if (box->text().contains(asked)) {
      if (box != lastQuestion) ++questions;
      lastQuestion = box;
      // Left to the program; a question that stands this long would stand for ever.
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
        stuck = true;
        box->done(QMessageBox::No);
      }
    }
  });
  operatorHand.start(10);
  EXPECT_TRUE(Frame().close());
  operatorHand.stop();
  SetPrompter(scripted);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(stuck) << "the question stood after the job had ended";
  EXPECT_EQ(Doc().m_pEngine, nullptr);
  Stop();
  ::close(reader);
  CLptPort::SetStallLimit(0);
  unsetenv("DRAVENTIS_LPT1");
}
