// What character records cost, through the real main window: a full repaint of arc texts of 12
// characters with their own character records against the same arc texts without (every record
// zero), at the start zoom (index 3, the whole page shown) and at 1.0x (index 9); and the memory
// that 10,000 such arc texts take once their binary project file is open and painted.
// Names: Records/<objects>/zoom<index>/<with|without>_records/full_repaint and
// Records/<objects>/<with|without>_records/open; the counters of the open say the heap the open
// and its first paint added (heap_MB) and the program's resident size after it (resident_MB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_document.h"
#include "bench/bench_program.h"
#include "bench/bench_support.h"
#include "bench/sheet_designs.h"
#include "files/mrk_binary.h"
#include "model/korvane_doc.h"
#include "model/objectlist.h"
#include "platform/archive.h"

namespace {

struct Program : benchprog::Program {
  Program() : benchprog::Program("korvane-bench-sheet-records") {}
};

double HeapInUseMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One design at a time, gone before the next is made.
Program& Design(int count, bool records, int zoom) {
  Program& p = benchprog::KeptProgram<Program>(std::pair(count, records), [&](Program& made) {
    sheetdesign::AddArcs(made.List(), count, records);
  });
  p.Show(zoom);
  return p;
}

void FullRepaint(benchmark::State& state, int count, bool records, int zoom) {
  Program& p = Design(count, records, zoom);
  benchwait::Meter meter(state);
  for (auto _ : meter) p.Repaint();
}

// The binary project file of the design, written once per kind of design.
const std::string& ArcFile(bool records) {
  static benchdoc::Folder files("korvane-bench-sheet-records-file");
  static std::string paths[2];
  std::string& path = paths[records ? 1 : 0];
  if (path.empty()) {
    CObjectList list;
    list.Initialize();
    sheetdesign::AddArcs(list, 10000, records);
    const std::vector<BYTE> bytes = CMrkBinaryFile::Serialize(list);
    path = files.path + (records ? "/arcs_records.mrk" : "/arcs.mrk");
    fileio::WriteAtomically(path, bytes.data(), bytes.size());
  }
  return path;
}

// Opening the file in a fresh program, the paint that follows included, at the start zoom.
void Open(benchmark::State& state, bool records) {
  const std::string& path = ArcFile(records);
  benchprog::Kept<Program, std::pair<int, bool>>().program.reset();
  double heap = 0, resident = 0;
  benchwait::Meter meter(state);
  for (auto _ : meter) {
    meter.Pause();
    auto p = std::make_unique<Program>();
    p->doc->SetZoom(3);
    p->Settle();
    malloc_trim(0);
    const double before = HeapInUseMB();
    meter.Resume();
    if (!p->doc->OpenMrkFile(CString(path.c_str()), 1)) {
      state.SkipWithError("the design did not load");
      break;
    }
    p->Settle();
    meter.Pause();
    heap = HeapInUseMB() - before;
    resident = ResidentMB();
    p.reset();
    meter.Resume();
  }
  state.counters["heap_MB"] = heap;
  state.counters["resident_MB"] = resident;
}

[[maybe_unused]] const bool registered = [] {
  for (bool records : {true, false}) {
    const std::string which = records ? "with_records" : "without_records";
    for (int count : {1000, 10000})
      for (int zoom : {3, 9}) {
        const std::string name =
            "Records/" + std::to_string(count) + "/zoom" + std::to_string(zoom) + "/" + which + "/full_repaint";
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { FullRepaint(s, count, records, zoom); })
            ->Unit(benchmark::kMillisecond);
      }
  }
  for (bool records : {true, false}) {
    const std::string name = std::string("Records/10000/") + (records ? "with_records" : "without_records") + "/open";
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { Open(s, records); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
