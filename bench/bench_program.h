// The program as the application builds it at start, for the benchmarks that drive the real
// main frame: pages, document with the project file services, frame with both views, the first
// new document, the window shown.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/korvane_app.h"
#include "app/korvane_view.h"
#include "app/main_frame.h"
#include "bench/bench_document.h"
#include "bench/bench_support.h"
#include "canvas/leftview.h"
#include "files/mrk_open_save.h"
#include "model/korvane_doc.h"
#include "pages/object_pages.h"
#include "pages/settings_pages.h"

namespace benchprog {

struct Program {
  explicit Program(const char* folderName = "korvane-bench-program") : folder(folderName) {
    RegisterObjectPages();
    RegisterSettingsPages();
    doc = std::make_unique<CKorvaneDoc>();
    frame = std::make_unique<CMainFrame>(doc.get(), false);
    files = std::make_unique<CMrkProjectFiles>(*doc);
    doc->SetMainFrame(frame.get());
    doc->SetFileServices(files.get());
    frame->Create();
    doc->OnNewDocument();
    if (CLeftView* canvas = frame->GetLeftView()) canvas->OnInitialUpdate();
    if (CKorvaneView* form = frame->GetFormView()) form->OnInitialUpdate();
    frame->resize(1280, 900);
    frame->show();
    QApplication::processEvents();
  }
  ~Program() {
    g_bModified = 0;
    doc->SetMainFrame(nullptr);
    doc->SetFileServices(nullptr);
    frame.reset();
    doc.reset();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  CKorvaneView& Form() { return *frame->GetFormView(); }
  CObjectList& List() { return *doc->GetObjectList(); }
  CLeftView& Canvas() { return *frame->GetLeftView(); }
  // What is pending runs, then the canvas paints what the operation left invalid.
  void Settle() {
    QApplication::processEvents();
    Canvas().UpdateWindow();
  }
  // The whole canvas invalidated and painted.
  void Repaint() {
    Canvas().Invalidate(TRUE);
    Canvas().UpdateWindow();
  }
  // One step of `bar`'s arrow per iteration, back and forth, each with the paint that follows.
  void ArrowSteps(benchmark::State& state, QScrollBar* bar) {
    bool forward = true;
    benchwait::Meter meter(state);
    for (auto _ : meter) {
      bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
      forward = !forward;
      Settle();
    }
  }
  // The design at a zoom index, the form's list filled, one full paint.
  void Show(int zoom) {
    doc->SetZoom(zoom);
    frame->GetFormView()->FillObjectList();
    Settle();
    Repaint();
  }

  benchdoc::Folder folder;
  std::unique_ptr<CKorvaneDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<CMrkProjectFiles> files;
};

// The application as main builds it, the file named on its command line, up to the end of the
// first paint of the canvas with the design on it. Qt's settings (recent files, the bars' layout)
// and the instance lock stay in a folder of the benchmark's own.
inline void TimeStartWithFile(benchmark::State& state, const std::string& path, const char* homeName) {
  benchdoc::Folder home(homeName);
  setenv("XDG_CONFIG_HOME", home.path.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", home.path.c_str(), 1);
  int objects = 0;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    CKorvaneApp::Options options;
    options.splash = false;
    options.qtPrompter = false;
    auto app = std::make_unique<CKorvaneApp>(options);
    if (!app->InitInstance(QStringList{QString::fromStdString(path)})) {
      state.SkipWithError("the program did not start");
      break;
    }
    CMainFrame* frame = app->GetMainFrame();
    QApplication::processEvents();
    frame->GetLeftView()->UpdateWindow();
    meter.Pause();
    objects = app->GetDocument()->GetObjectList()->GetDrawableCount();
    g_bModified = 0;
    app->ExitInstance();
    app.reset();
    QApplication::processEvents();
    meter.Resume();
  }
  state.counters["objects"] = objects;
}

// One program at a time, kept while the benchmarks ask for the same design (key) and made afresh,
// by make, for another: a large design is gone before the next is made. The program goes before
// the QApplication does.
template <class P, class Key>
struct KeptSlot {
  std::unique_ptr<P> program;
  Key key{};
};

template <class P, class Key>
KeptSlot<P, Key>& Kept() {
  static KeptSlot<P, Key> slot;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    qAddPostRoutine([] { slot.program.reset(); });
  }
  return slot;
}

template <class P, class Key, class Make>
P& KeptProgram(const Key& key, Make make) {
  KeptSlot<P, Key>& slot = Kept<P, Key>();
  if (!slot.program || !(slot.key == key)) {
    slot.program.reset();
    slot.program = std::make_unique<P>();
    make(*slot.program);
    slot.key = key;
  }
  return *slot.program;
}

}  // namespace benchprog
