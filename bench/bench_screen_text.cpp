// What the screen's text cache makes of the window's wait, through the real main window, with
// the paint that follows each operation. Each row reports the wall time per operation and, as
// counters, the process's CPU (every thread) per operation, and what the paint took from the
// glyph cache:
//   ScreenText/fonts/<n>/zoom<index>/unseen_zoom_step  one zoom step in or out from zoom index 3
//                                                      or 9 with everything kept dropped first
//                                                      (untimed): a scale not seen yet;
//   ScreenText/fonts/10000/walk                        a walk over zoom indexes 3..9 and back,
//                                                      every one of them seen before, each step
//                                                      timed (the counter worst_step_ms is the
//                                                      longest);
//   ScreenText/arc_grid/zoom<index>/repaint            one arc text in a 999 x 999 grid
//                                                      repainted whole, at every zoom index;
//   ScreenText/arc_grid/zoom<index>/first_paint        the same with everything kept dropped
//                                                      first (untimed).
// "fonts" is bench/sheet_designs.h's kStraight: 16 faces, 0.3-8 mm high, any angle, bold and
// italic mixed.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>

#include "bench/bench_program.h"
#include "bench/bench_support.h"
#include "bench/sheet_designs.h"
#include "canvas/leftview.h"
#include "model/doc_hints.h"
#include "model/korvane_doc.h"
// Built on a tree without the glyph cache too, for figures before and after it.
#if __has_include("render/screen_glyphs.h")
#include "render/screen_glyphs.h"
#define KORVANE_SCREEN_GLYPHS 1
#endif
#include "res/resource.h"

namespace {

struct Program : benchprog::Program {
  Program() : benchprog::Program("korvane-bench-screen-text") {}
};

enum { kFonts, kArcGrid };

Program& Design(int design, int count, int zoom) {
  Program& p = benchprog::KeptProgram<Program>(std::pair(design, count), [&](Program& made) {
    if (design == kFonts)
      sheetdesign::Add(made.List(), sheetdesign::kStraight, count);
    else
      sheetdesign::AddArcGrid(made.List());
  });
  p.Show(zoom);
  return p;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process CPU and the glyphs of the timed part, per iteration.
struct Tally {
  double cpu = 0;
  long long drawn = 0, prepared = 0;
  long long d0 = 0, p0 = 0;
  double c0 = 0;
  void Begin() {
#ifdef KORVANE_SCREEN_GLYPHS
    const textlayout::ScreenGlyphs& g = textlayout::ScreenGlyphs::Instance();
    d0 = g.Drawn();
    p0 = g.Prepared();
#endif
    c0 = ProcessCpuMs();
  }
  void End() {
    cpu += ProcessCpuMs() - c0;
#ifdef KORVANE_SCREEN_GLYPHS
    const textlayout::ScreenGlyphs& g = textlayout::ScreenGlyphs::Instance();
    drawn += g.Drawn() - d0;
    prepared += g.Prepared() - p0;
#endif
  }
  void Report(benchmark::State& state) const {
    if (state.iterations() == 0) return;
    const double n = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = cpu / n;
    state.counters["glyphs_drawn"] = static_cast<double>(drawn) / n;
    state.counters["glyphs_prepared"] = static_cast<double>(prepared) / n;
  }
};

void UnseenZoomStep(benchmark::State& state, int count, int zoom) {
  Program& p = Design(kFonts, count, zoom);
  bool in = true;
  Tally tally;
  for (auto _ : state) {
    state.PauseTiming();
    gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
    state.ResumeTiming();
    tally.Begin();
    p.frame->Commands().Execute(in ? ID_ZOOM_IN : ID_ZOOM_OUT);
    in = !in;
    p.Settle();
    tally.End();
  }
  tally.Report(state);
}

void Walk(benchmark::State& state) {
  Program& p = Design(kFonts, 10000, 3);
  // Every zoom of the walk seen once first (untimed): each step timed returns to one.
  for (int z = 4; z <= 9; ++z) {
    p.frame->Commands().Execute(ID_ZOOM_IN);
    p.Settle();
  }
  for (int z = 8; z >= 3; --z) {
    p.frame->Commands().Execute(ID_ZOOM_OUT);
    p.Settle();
  }
  int zoom = 3, step = 1;
  double worst = 0;
  Tally tally;
  for (auto _ : state) {
    if (zoom + step < 3 || zoom + step > 9) step = -step;
    zoom += step;
    tally.Begin();
    const double t0 = WallMs();
    p.frame->Commands().Execute(step > 0 ? ID_ZOOM_IN : ID_ZOOM_OUT);
    p.Settle();
    worst = std::max(worst, WallMs() - t0);
    tally.End();
  }
  tally.Report(state);
  state.counters["worst_step_ms"] = worst;
}

void ArcGridRepaint(benchmark::State& state, int zoom, bool first) {
  Program& p = Design(kArcGrid, 1, zoom);
  Tally tally;
#ifdef KORVANE_SCREEN_GLYPHS
  const long long stamped = p.Canvas().GetCopiesStamped();
#endif
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      gdi::PurgeKept(gdi::PurgeReason::DesignClosed);
      state.ResumeTiming();
    }
    tally.Begin();
    p.Repaint();
    tally.End();
  }
  tally.Report(state);
#ifdef KORVANE_SCREEN_GLYPHS
  if (state.iterations() > 0)
    state.counters["copies_stamped"] =
        static_cast<double>(p.Canvas().GetCopiesStamped() - stamped) / static_cast<double>(state.iterations());
#endif
}

[[maybe_unused]] const bool registered = [] {
  for (int count : {1000, 10000})
    for (int zoom : {3, 9})
      benchmark::RegisterBenchmark(("ScreenText/fonts/" + std::to_string(count) + "/zoom" + std::to_string(zoom) +
                                    "/unseen_zoom_step")
                                       .c_str(),
                                   [=](benchmark::State& s) { UnseenZoomStep(s, count, zoom); })
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ScreenText/fonts/10000/walk", Walk)->Unit(benchmark::kMillisecond)->Iterations(24);
  for (int zoom = 0; zoom < ZOOM_STEP_COUNT; ++zoom)
    for (bool first : {true, false})
      benchmark::RegisterBenchmark(
          ("ScreenText/arc_grid/zoom" + std::to_string(zoom) + (first ? "/first_paint" : "/repaint")).c_str(),
          [=](benchmark::State& s) { ArcGridRepaint(s, zoom, first); })
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
