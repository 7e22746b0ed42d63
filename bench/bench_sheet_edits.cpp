// Single edits of a large mixed design through the real main window, each with the paint that
// follows it: add one object, delete one, nudge one, at zoom index 3 (the whole page shown) and 9
// (1.0x), with the scroll bars where the zoom left them, in the middle and at both ends; and the
// program's start with a 100,000-object mixed file on its command line up to the first drawn
// frame. Names: Edits/mixed/<objects>/zoom<index>/<bar>/<operation>; the counters copies_drawn,
// objects_visited and entries_examined are what one operation's paint drew, copied and looked at
// (the untimed set-up of each iteration counted in).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/korvane_app.h"
#include "app/main_frame.h"
#include "bench/bench_program.h"
#include "bench/bench_support.h"
#include "bench/sheet_designs.h"
#include "canvas/leftview.h"
#include "files/mrk_binary.h"
#include "model/korvane_doc.h"
#include "platform/archive.h"
#include "render/object_renderer.h"
#include "res/resource.h"

namespace {

enum Bar { kStart, kMiddle, kLow, kHigh, kBarCount };
const char* const kBarNames[kBarCount] = {"start", "middle", "low", "high"};

struct Program : benchprog::Program {
  Program() : benchprog::Program("korvane-bench-sheet-edits") {}
};

void PlaceBars(Program& p, int bar) {
  for (QScrollBar* b : {p.Canvas().horizontalScrollBar(), p.Canvas().verticalScrollBar()}) {
    switch (bar) {
      case kMiddle: b->setValue(b->minimum() + (b->maximum() - b->minimum()) / 2); break;
      case kLow: b->setValue(b->minimum()); break;
      case kHigh: b->setValue(b->maximum()); break;
      default: break;
    }
  }
  p.Settle();
}

// One design at a time, kept across the benchmarks of its size.
Program& Design(int count, int zoom, int bar) {
  Program& p = benchprog::KeptProgram<Program>(count, [&](Program& made) {
    sheetdesign::Add(made.List(), sheetdesign::kMixed, count);
    made.Form().FillObjectList();
  });
  p.doc->SetCurrentObject(-2, TRUE, TRUE);
  p.doc->SetZoom(zoom);
  p.Settle();
  PlaceBars(p, bar);
  p.Repaint();
  return p;
}

// The design's entries (list index = cell + 1) by their distance from the middle of the
// window, nearest first: what an operator at this scroll position edits.
std::vector<int> EntriesInSight(Program& p, int count, size_t most) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CRect client;
  p.Canvas().GetClientRect(&client);
  CDoublePoint centre;
  p.Canvas().m_pRenderer->DeviceToMm(&centre, &dc, client.Width() / 2, client.Height() / 2);
  const sheetdesign::Spread s(count);
  std::vector<std::pair<double, int>> near;
  near.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) near.emplace_back(std::hypot(s.X(i) - centre.x, s.Y(i) - centre.y), i + 1);
  most = std::min(most, near.size());
  std::partial_sort(near.begin(), near.begin() + static_cast<long>(most), near.end());
  std::vector<int> out;
  for (size_t k = 0; k < most; ++k) {
    const CDrawObject* o = p.List().GetObject(near[k].second);
    if (o && !o->m_bDeleted) out.push_back(near[k].second);
  }
  return out;
}

struct Counters {
  CLeftView& canvas;
  long long copies, visited, examined;
  explicit Counters(CLeftView& c)
      : canvas(c), copies(c.GetCopiesDrawn()), visited(c.GetObjectsVisited()), examined(c.GetEntriesExamined()) {}
  void Report(benchmark::State& state) const {
    if (state.iterations() == 0) return;
    const double n = static_cast<double>(state.iterations());
    state.counters["copies_drawn"] = static_cast<double>(canvas.GetCopiesDrawn() - copies) / n;
    state.counters["objects_visited"] = static_cast<double>(canvas.GetObjectsVisited() - visited) / n;
    state.counters["entries_examined"] = static_cast<double>(canvas.GetEntriesExamined() - examined) / n;
  }
};

// Adds a rectangle from the frame's command; it is deleted again, untimed, so that the design
// stays what it was.
void AddOne(benchmark::State& state, int count, int zoom, int bar) {
  Program& p = Design(count, zoom, bar);
  CCommandTable& commands = p.frame->Commands();
  Counters counters(p.Canvas());
  long long untimedCopies = 0, untimedVisits = 0;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    commands.Execute(ID_ADD_RECTANGLE);
    p.Settle();
    meter.Pause();
    const long long c0 = p.Canvas().GetCopiesDrawn(), v0 = p.Canvas().GetObjectsVisited();
    commands.Execute(ID_EDIT_CLEAR);
    p.Settle();
    untimedCopies += p.Canvas().GetCopiesDrawn() - c0;
    untimedVisits += p.Canvas().GetObjectsVisited() - v0;
    meter.Resume();
  }
  counters.copies += untimedCopies;
  counters.visited += untimedVisits;
  counters.Report(state);
}

// Deletes, one per iteration, the objects nearest the middle of the window; each is chosen
// (untimed) before the frame's delete command.
void DeleteOne(benchmark::State& state, int count, int zoom, int bar) {
  Program& p = Design(count, zoom, bar);
  const std::vector<int> targets = EntriesInSight(p, count, 4096);
  CCommandTable& commands = p.frame->Commands();
  size_t next = 0;
  long long untimedCopies = 0, untimedVisits = 0;
  Counters counters(p.Canvas());
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    meter.Pause();
    if (next >= targets.size()) {
      state.SkipWithError("no object left to delete near the middle of the window");
      break;
    }
    const long long c0 = p.Canvas().GetCopiesDrawn(), v0 = p.Canvas().GetObjectsVisited();
    p.doc->SetCurrentObject(targets[next++], TRUE, TRUE);
    p.Settle();
    untimedCopies += p.Canvas().GetCopiesDrawn() - c0;
    untimedVisits += p.Canvas().GetObjectsVisited() - v0;
    meter.Resume();
    commands.Execute(ID_EDIT_CLEAR);
    p.Settle();
  }
  counters.copies += untimedCopies;
  counters.visited += untimedVisits;
  counters.Report(state);
}

// Nudges the object nearest the middle of the window right and left by the move step.
void NudgeOne(benchmark::State& state, int count, int zoom, int bar) {
  Program& p = Design(count, zoom, bar);
  const std::vector<int> targets = EntriesInSight(p, count, 4096);
  if (targets.empty()) {
    state.SkipWithError("no object near the middle of the window");
    return;
  }
  p.doc->SetCurrentObject(targets.front(), TRUE, TRUE);
  p.Settle();
  CCommandTable& commands = p.frame->Commands();
  Counters counters(p.Canvas());
  bool right = true;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    commands.Execute(ID_NUDGE_UP + (right ? 3 : 2));
    right = !right;
    p.Settle();
  }
  counters.Report(state);
}

// ---- start with a file ----------------------------------------------------------------------

constexpr int kStartObjects = 100000;

const std::string& StartFile() {
  static benchdoc::Folder files("korvane-bench-sheet-edits-file");
  static const std::string path = [] {
    CObjectList list;
    list.Initialize();
    sheetdesign::Add(list, sheetdesign::kMixed, kStartObjects);
    const std::vector<BYTE> bytes = CMrkBinaryFile::Serialize(list);
    const std::string out = files.path + "/mixed.mrk";
    fileio::WriteAtomically(out, bytes.data(), bytes.size());
    return out;
  }();
  return path;
}

// The program started with the file, up to its first drawn frame.
void StartWithFile(benchmark::State& state) {
  benchprog::TimeStartWithFile(state, StartFile(), "korvane-bench-sheet-edits-home");
}

[[maybe_unused]] const bool registered = [] {
  using Op = void (*)(benchmark::State&, int, int, int);
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"add", AddOne}, {"delete", DeleteOne}, {"nudge", NudgeOne}};
  for (int count : {10000, 100000, 1000000})
    for (int zoom : {3, 9})
      for (int bar = 0; bar < kBarCount; ++bar) {
        // A million objects: where the zoom leaves the bars only.
        if (count == 1000000 && bar != kStart) continue;
        for (const auto& op : ops) {
          const std::string name = "Edits/mixed/" + std::to_string(count) + "/zoom" + std::to_string(zoom) + "/" +
                                   kBarNames[bar] + "/" + op.name;
          const Op run = op.op;
          benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { run(s, count, zoom, bar); })
              ->Unit(benchmark::kMillisecond);
        }
      }
  benchmark::RegisterBenchmark("Start/mixed/100000/first_frame", StartWithFile)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
