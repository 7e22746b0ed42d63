// What every benchmark program that builds Qt widgets shares: its main, and the clocks that say
// what an operation cost the operator.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <ctime>

#include "platform/gdi/cache_budgets.h"

// Runs the registered benchmarks under a QApplication, on the offscreen platform unless the
// caller chose one, started as the program starts (a shortage of memory purges what is kept).
inline int RunQtBenchmarks(int& argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  gdi::InstallMemoryShortageHandler();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

namespace benchwait {

// The operator's wait beside what it cost, per iteration, as counters: wall_ms the window's wait
// (the wall clock), cpu_all_ms the CPU of every thread of the process (the layout and paint
// workers the window waits for included), cpu_window_ms the CPU of the window thread alone (the
// thread the benchmark runs on). Iterate over the meter instead of the state:
//   benchwait::Meter meter(state);
//   for (auto _ : meter) { ...; meter.Pause(); untimed...; meter.Resume(); }
// Pause and Resume pause the state's timing and these clocks together.
class Meter {
 public:
  explicit Meter(benchmark::State& state) : m_state(state) {}
  ~Meter() { Report(); }
  Meter(const Meter&) = delete;
  Meter& operator=(const Meter&) = delete;

  class Iterator {
   public:
    Iterator(benchmark::State::StateIterator it, Meter* meter) : m_it(it), m_meter(meter) {}
    bool operator!=(const Iterator& end) {
      if (m_it != end.m_it) return true;
      m_meter->Stop();
      return false;
    }
    Iterator& operator++() {
      ++m_it;
      return *this;
    }
    auto operator*() const { return *m_it; }

   private:
    benchmark::State::StateIterator m_it;
    Meter* m_meter;
  };
  Iterator begin() { return Iterator(m_state.begin(), this); }
  // The state starts its timing here, after begin.
  Iterator end() {
    Iterator it(m_state.end(), nullptr);
    Start();
    return it;
  }

  void Pause() {
    m_state.PauseTiming();
    Stop();
  }
  void Resume() {
    Start();
    m_state.ResumeTiming();
  }

 private:
  static double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  void Start() {
    if (m_running) return;
    m_running = true;
    m_wall -= Seconds(CLOCK_MONOTONIC);
    m_all -= Seconds(CLOCK_PROCESS_CPUTIME_ID);
    m_window -= Seconds(CLOCK_THREAD_CPUTIME_ID);
  }
  void Stop() {
    if (!m_running) return;
    m_running = false;
    m_wall += Seconds(CLOCK_MONOTONIC);
    m_all += Seconds(CLOCK_PROCESS_CPUTIME_ID);
    m_window += Seconds(CLOCK_THREAD_CPUTIME_ID);
  }
  void Report() {
    Stop();
    if (m_state.iterations() == 0) return;
    const auto perIteration = benchmark::Counter::kAvgIterations;
    m_state.counters["wall_ms"] = benchmark::Counter(m_wall * 1e3, perIteration);
    m_state.counters["cpu_all_ms"] = benchmark::Counter(m_all * 1e3, perIteration);
    m_state.counters["cpu_window_ms"] = benchmark::Counter(m_window * 1e3, perIteration);
  }

  benchmark::State& m_state;
  bool m_running = false;
  double m_wall = 0, m_all = 0, m_window = 0;  // seconds measured so far
};

}  // namespace benchwait
