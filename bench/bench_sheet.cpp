// The whole sheet through the real main window at the zoom an operator works at (index 3, the
// whole page shown) and at 1.0x (index 9): a full repaint, one step of a scroll bar's arrow and
// one zoom step, each with the paint that follows it, for 1,000 and 10,000 objects of each kind
// of bench/sheet_designs.h. Names: Sheet/<kind>/<objects>/zoom<index>/<operation>; the counter
// copies_drawn is the copies one operation's paint drew.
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
  Program() : benchprog::Program("korvane-bench-sheet") {}
};

Program& Design(int kind, int count, int zoom) {
  Program& p = benchprog::KeptProgram<Program>(std::pair(kind, count), [&](Program& made) {
    sheetdesign::Add(made.List(), kind, count);
  });
  p.Show(zoom);
  return p;
}

void CountCopies(benchmark::State& state, CLeftView& canvas, long long before) {
  if (state.iterations() == 0) return;
  state.counters["copies_drawn"] =
      static_cast<double>(canvas.GetCopiesDrawn() - before) / static_cast<double>(state.iterations());
}

void FullRepaint(benchmark::State& state, int kind, int count, int zoom) {
  Program& p = Design(kind, count, zoom);
  const long long before = p.Canvas().GetCopiesDrawn();
  benchwait::Meter meter(state);
  for (auto _ : meter) p.Repaint();
  CountCopies(state, p.Canvas(), before);
}

// One step of a bar's arrow, back and forth, each with its paint: the horizontal bar, or the
// vertical one where the page is as wide as the window.
void ScrollStep(benchmark::State& state, int kind, int count, int zoom) {
  Program& p = Design(kind, count, zoom);
  QScrollBar* bar = p.Canvas().horizontalScrollBar();
  if (bar->maximum() <= bar->minimum()) bar = p.Canvas().verticalScrollBar();
  if (bar->maximum() <= bar->minimum()) {
    state.SkipWithError("the canvas has no scroll range at this zoom");
    return;
  }
  bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 2);
  p.Settle();
  const long long before = p.Canvas().GetCopiesDrawn();
  p.ArrowSteps(state, bar);
  CountCopies(state, p.Canvas(), before);
}

// Zoom in and out by one step through the frame's commands, each with its paint.
void ZoomStep(benchmark::State& state, int kind, int count, int zoom) {
  Program& p = Design(kind, count, zoom);
  const long long before = p.Canvas().GetCopiesDrawn();
  bool in = true;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    p.frame->Commands().Execute(in ? ID_ZOOM_IN : ID_ZOOM_OUT);
    in = !in;
    p.Settle();
  }
  CountCopies(state, p.Canvas(), before);
}

[[maybe_unused]] const bool registered = [] {
  using Op = void (*)(benchmark::State&, int, int, int);
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"full_repaint", FullRepaint}, {"scroll_step", ScrollStep}, {"zoom_step", ZoomStep}};
  for (int kind = 0; kind < sheetdesign::kKindCount; ++kind)
    for (int count : {1000, 10000})
      for (int zoom : {3, 9})
        for (const auto& op : ops) {
          const std::string name = std::string("Sheet/") + sheetdesign::KindName(kind) + "/" + std::to_string(count) +
                                   "/zoom" + std::to_string(zoom) + "/" + op.name;
          const Op run = op.op;
          benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { run(s, kind, count, zoom); })
              ->Unit(benchmark::kMillisecond);
        }
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
