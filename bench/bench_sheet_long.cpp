// A long line and a huge grid through the real main window, each operation with the paint that
// follows it (offscreen):
//   LongLine/<align>/zoom<index>/repaint    one text of 1,000,000 characters on a single line,
//                                           aligned to its start (left) or spread over its 400 mm
//                                           box (justified, a new text's alignment), repainted
//                                           whole;
//   LongLine/<align>/zoom<index>/key        one key into its character page (the size X of a
//                                           character on the screen, as the page's edit sends
//                                           it), a value the text never had before each time;
//   LongLine/<align>/zoom<index>/zoom_step  one zoom step in and out through the frame's commands;
//   LongLine/<align>/zoom<index>/arrow      one step of the horizontal bar's arrow, back and forth;
//   ArcGrid/zoom<index>/repaint     one arc text of 12 characters with its own records in a grid
//                                   of 999 x 999 copies, repainted whole at zoom index 0..9
//                                   (0.1x to 1.0x).
// The counter copies_drawn is the copies one operation's paint drew; wall_ms, cpu_all_ms and
// cpu_window_ms the window's wait, all threads' CPU and the window thread's CPU.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>
#include <string>

#include "bench/bench_program.h"
#include "bench/bench_support.h"
#include "bench/sheet_designs.h"
#include "canvas/leftview.h"
#include "model/korvane_doc.h"
#include "res/resource.h"

namespace {

struct Program : benchprog::Program {
  Program() : benchprog::Program("korvane-bench-sheet-long") {}
};

enum { kLongLine, kLongJustified, kArcGrid };

// One design at a time, kept between the benchmarks that share it.
Program& Design(int design, int zoom) {
  Program& p = benchprog::KeptProgram<Program>(design, [&](Program& made) {
    if (design == kLongLine || design == kLongJustified)
      sheetdesign::AddLongLine(made.List(), 1000000)->m_nAlign = design == kLongJustified ? 3 : 0;
    else
      sheetdesign::AddArcGrid(made.List());
    made.doc->SetCurrentObject(made.List().GetCount() - 1, TRUE, TRUE);
  });
  p.Show(zoom);
  return p;
}

void CountCopies(benchmark::State& state, CLeftView& canvas, long long before) {
  if (state.iterations() == 0) return;
  state.counters["copies_drawn"] =
      static_cast<double>(canvas.GetCopiesDrawn() - before) / static_cast<double>(state.iterations());
}

void Repaint(benchmark::State& state, int design, int zoom) {
  Program& p = Design(design, zoom);
  const long long before = p.Canvas().GetCopiesDrawn();
  benchwait::Meter meter(state);
  for (auto _ : meter) p.Repaint();
  CountCopies(state, p.Canvas(), before);
}

// The third character's size X as typed into the character page: a new value each time, so
// that nothing measured before answers for it.
void Key(benchmark::State& state, int design, int zoom) {
  Program& p = Design(design, zoom);
  static int k = 0;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    p.doc->SetPropertyDouble(1332, 0.001 * (1 + k++ % 997), 2);
    p.Settle();
  }
}

void ZoomStep(benchmark::State& state, int design, int zoom) {
  Program& p = Design(design, zoom);
  bool in = true;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    p.frame->Commands().Execute(in ? ID_ZOOM_IN : ID_ZOOM_OUT);
    in = !in;
    p.Settle();
  }
}

// One step of the horizontal bar's arrow from the middle of its range, back and forth.
void Arrow(benchmark::State& state, int design, int zoom) {
  Program& p = Design(design, zoom);
  QScrollBar* bar = p.Canvas().horizontalScrollBar();
  if (bar->maximum() <= bar->minimum()) {
    state.SkipWithError("the canvas has no horizontal scroll range at this zoom");
    return;
  }
  bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 2);
  p.Settle();
  p.ArrowSteps(state, bar);
}

[[maybe_unused]] const bool registered = [] {
  using Op = void (*)(benchmark::State&, int, int);
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"repaint", [](benchmark::State& s, int design, int zoom) { Repaint(s, design, zoom); }},
             {"key", Key},
             {"zoom_step", ZoomStep},
             {"arrow", Arrow}};
  for (int design : {kLongLine, kLongJustified})
    for (int zoom : {3, 9})
      for (const auto& op : ops) {
        const std::string name = std::string("LongLine/") + (design == kLongJustified ? "justified" : "left") +
                                 "/zoom" + std::to_string(zoom) + "/" + op.name;
        const Op run = op.op;
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { run(s, design, zoom); })
            ->Unit(benchmark::kMillisecond);
      }
  for (int zoom = 0; zoom <= 9; ++zoom)
    benchmark::RegisterBenchmark(("ArcGrid/zoom" + std::to_string(zoom) + "/repaint").c_str(),
                                 [=](benchmark::State& s) { Repaint(s, kArcGrid, zoom); })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
