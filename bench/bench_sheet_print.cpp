// Print preview of 10,000 straight texts (16 faces, 0.3-8 mm high, any angle, bold and italic
// mixed, bench/sheet_designs.h's kStraight) through the real main window, the preview's page
// recorded and shown by Qt's own preview dialog, as the program shows it:
//   Preview/straight/10000/open_close  the preview made (its page painted) and closed, with the
//                                      canvas's paint that follows;
// counters page_paints: the times the page was painted per preview (once, as the dialog does);
// held_MB: the heap still in use after the previews closed and a new design replaced this one,
// beyond what the same replacement left without a preview.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <malloc.h>
#include <memory>
#include <vector>

#include "bench/bench_program.h"
#include "bench/bench_support.h"
#include "bench/sheet_designs.h"
#include "canvas/leftview.h"
#include "model/korvane_doc.h"
#include "platform/prompter.h"
#include "res/resource.h"

namespace {

struct Program : benchprog::Program {
  Program() : benchprog::Program("korvane-bench-sheet-print") {}
};

// Answers every question as cancelled; the preview is Qt's own preview dialog, shown as the
// program shows it (the dialog has its page painted once before it appears, and drawn into its
// window when it appears), and closed as soon as it is shown.
class PreviewPrompter : public IPrompter {
 public:
  PreviewPrompter() : m_previous(SetPrompter(this)) {}
  ~PreviewPrompter() override { SetPrompter(m_previous); }
  int MessageBox(const CString&, const CString&, UINT) override { return IDCANCEL; }
  bool FileDialog(const FileDialogRequest&, std::vector<CString>&) override { return false; }
  bool ChooseColor(COLORREF&) override { return false; }
  bool BrowseFolder(const CString&, CString&) override { return false; }
  bool PrintPreview(QPrinter& printer, std::function<void(QPrinter&)> paint) override {
    QPrintPreviewDialog dialog(&printer);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this, &paint](QPrinter* p) {
      ++paints;
      if (p && paint) paint(*p);
    });
    dialog.resize(800, 600);
    dialog.show();
    // The page drawn into the dialog's window.
    QApplication::processEvents();
    const auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    pages = preview ? preview->pageCount() : 0;
    dialog.close();
    return true;
  }
  int pages = 0;
  int paints = 0;

 private:
  IPrompter* m_previous;
};

double HeapInUseMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A new design in place of the current one, nothing asked.
void NewDesign(Program& p) {
  g_bModified = 0;
  p.frame->Commands().Execute(ID_FILE_NEW);
  p.Settle();
}

void PreviewOpenClose(benchmark::State& state) {
  constexpr int kTexts = 10000;
  PreviewPrompter prompter;
  Program p;
  // What the screen alone keeps once the design is replaced: the yardstick of held_MB.
  sheetdesign::Add(p.List(), sheetdesign::kStraight, kTexts);
  p.Show(3);
  NewDesign(p);
  malloc_trim(0);
  const double before = HeapInUseMB();
  sheetdesign::Add(p.List(), sheetdesign::kStraight, kTexts);
  p.Show(3);
  {
    benchwait::Meter meter(state);
    for (auto _ : meter) {
      p.frame->Commands().Execute(ID_FILE_PRINT_PREVIEW);
      p.Settle();
    }
  }
  NewDesign(p);
  malloc_trim(0);
  state.counters["held_MB"] = HeapInUseMB() - before;
  state.counters["pages"] = prompter.pages;
  state.counters["page_paints"] = benchmark::Counter(prompter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PreviewOpenClose)->Name("Preview/straight/10000/open_close")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
