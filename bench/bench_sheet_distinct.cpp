// 100,000 distinct straight texts (16 faces, 0.3-8 mm high, any angle, bold and italic mixed,
// bench/sheet_designs.h's kStraight) through the real main window:
//   Distinct/straight/100000/zoom<index>/full_repaint  the whole canvas invalidated and
//                                                      painted at zoom index 3 (the whole page
//                                                      shown) and 9 (1.0x);
//   Distinct/straight/100000/first_frame               the program as main builds it with a file
//                                                      of them on its command line, up to the end
//                                                      of the canvas's first paint.
// The counter copies_drawn is the copies one operation's paint drew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <cstdlib>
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

namespace {

constexpr int kTexts = 100000;

struct Program : benchprog::Program {
  Program() : benchprog::Program("korvane-bench-sheet-distinct") {}
};

std::unique_ptr<Program>& TheProgram() {
  static std::unique_ptr<Program> program;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // The program must go before the QApplication does.
    qAddPostRoutine([] { TheProgram().reset(); });
  }
  return program;
}

Program& Design(int zoom) {
  std::unique_ptr<Program>& p = TheProgram();
  if (!p) {
    p = std::make_unique<Program>();
    sheetdesign::Add(p->List(), sheetdesign::kStraight, kTexts);
  }
  p->Show(zoom);
  return *p;
}

void FullRepaint(benchmark::State& state, int zoom) {
  Program& p = Design(zoom);
  const long long before = p.Canvas().GetCopiesDrawn();
  benchwait::Meter meter(state);
  for (auto _ : meter) p.Repaint();
  if (state.iterations() > 0)
    state.counters["copies_drawn"] = static_cast<double>(p.Canvas().GetCopiesDrawn() - before) /
                                     static_cast<double>(state.iterations());
}

const std::string& StartFile() {
  static benchdoc::Folder files("korvane-bench-sheet-distinct-file");
  static const std::string path = [] {
    CObjectList list;
    list.Initialize();
    sheetdesign::Add(list, sheetdesign::kStraight, kTexts);
    const std::vector<BYTE> bytes = CMrkBinaryFile::Serialize(list);
    const std::string out = files.path + "/straight.mrk";
    fileio::WriteAtomically(out, bytes.data(), bytes.size());
    return out;
  }();
  return path;
}

// The program started with the file, up to its first drawn frame.
void StartWithFile(benchmark::State& state) {
  // The repaint rows' program goes first: one program at a time.
  TheProgram().reset();
  benchprog::TimeStartWithFile(state, StartFile(), "korvane-bench-sheet-distinct-home");
}

[[maybe_unused]] const bool registered = [] {
  for (int zoom : {3, 9})
    benchmark::RegisterBenchmark(("Distinct/straight/100000/zoom" + std::to_string(zoom) + "/full_repaint").c_str(),
                                 [=](benchmark::State& s) { FullRepaint(s, zoom); })
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Distinct/straight/100000/first_frame", StartWithFile)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
