// A long line and a huge grid through the real main window, each operation with the paint that
// follows it (offscreen, CPU time):
//   LongLine/zoom<index>/repaint    one text of 1,000,000 characters on a single line, one
//                                   screen of it shown, repainted whole;
//   LongLine/zoom<index>/key        one key into its character page (the size X of a character
//                                   on the screen, as the page's edit sends it), a value the text
//                                   never had before each time;
//   LongLine/zoom<index>/zoom_step  one zoom step in and out through the frame's commands;
//   ArcGrid/zoom<index>/repaint     one arc text of 12 characters with its own records in a grid
//                                   of 999 x 999 copies, repainted whole at zoom index 0..9
//                                   (0.1x to 1.0x).
// The counter copies_drawn is the copies one operation's paint drew.
#include <benchmark/benchmark.h>

#include <QApplication>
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

// One design at a time, kept between the benchmarks that share it.
struct Current {
  std::unique_ptr<Program> program;
  int design = -1;
};

Current& TheCurrent() {
  static Current current;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    qAddPostRoutine([] { TheCurrent().program.reset(); });
  }
  return current;
}

enum { kLongLine, kArcGrid };

Program& Design(int design, int zoom) {
  Current& c = TheCurrent();
  if (!c.program || c.design != design) {
    c.program.reset();
    c.program = std::make_unique<Program>();
    if (design == kLongLine)
      sheetdesign::AddLongLine(c.program->List(), 1000000);
    else
      sheetdesign::AddArcGrid(c.program->List());
    c.program->doc->SetCurrentObject(c.program->List().GetCount() - 1, TRUE, TRUE);
    c.design = design;
  }
  c.program->Show(zoom);
  return *c.program;
}

void CountCopies(benchmark::State& state, CLeftView& canvas, long long before) {
  if (state.iterations() == 0) return;
  state.counters["copies_drawn"] =
      static_cast<double>(canvas.GetCopiesDrawn() - before) / static_cast<double>(state.iterations());
}

void Repaint(benchmark::State& state, int design, int zoom) {
  Program& p = Design(design, zoom);
  const long long before = p.Canvas().GetCopiesDrawn();
  for (auto _ : state) p.Repaint();
  CountCopies(state, p.Canvas(), before);
}

// The third character's size X as typed into the character page: a new value each time, so
// that nothing measured before answers for it.
void Key(benchmark::State& state, int zoom) {
  Program& p = Design(kLongLine, zoom);
  static int k = 0;
  for (auto _ : state) {
    p.doc->SetPropertyDouble(1332, 0.001 * (1 + k++ % 997), 2);
    p.Settle();
  }
}

void ZoomStep(benchmark::State& state, int zoom) {
  Program& p = Design(kLongLine, zoom);
  bool in = true;
  for (auto _ : state) {
    p.frame->Commands().Execute(in ? ID_ZOOM_IN : ID_ZOOM_OUT);
    in = !in;
    p.Settle();
  }
}

[[maybe_unused]] const bool registered = [] {
  for (int zoom : {3, 9}) {
    const std::string at = "/zoom" + std::to_string(zoom);
    benchmark::RegisterBenchmark(("LongLine" + at + "/repaint").c_str(),
                                 [=](benchmark::State& s) { Repaint(s, kLongLine, zoom); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LongLine" + at + "/key").c_str(), [=](benchmark::State& s) { Key(s, zoom); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LongLine" + at + "/zoom_step").c_str(),
                                 [=](benchmark::State& s) { ZoomStep(s, zoom); })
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
