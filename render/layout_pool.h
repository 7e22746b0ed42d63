// A few threads that lay texts out ahead of a screen paint. The first paint at a new zoom lays
// out every glyph it shows afresh (outlines, turns, scan conversion); those layouts depend on
// nothing but the text and the mapping, so they are made side by side on these threads, and the
// paint then fills what they made in its own order.
//
// The threads are made once, on the first batch, and wait between batches. A batch is run by
// them and by the thread that hands it over, which returns when every task of it has run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace textlayout {

class LayoutPool {
 public:
  // No more threads than this take part in a batch, the caller's included.
  static constexpr int kMaxThreads = 8;

  static LayoutPool& Instance();

  // Threads besides the caller's that a batch would use: 0 on one core or while turned off.
  int Workers() const;
  // Runs task(k) for every k below n on the pool's threads and this one; returns when all have
  // run. A task that throws is taken as having made nothing: it must leave its result empty.
  void Run(size_t n, const std::function<void(size_t)>& task);
  // Off: Workers() is 0 and callers lay out serially (for comparisons).
  void SetEnabled(bool on);
  bool Enabled() const;
  // Batches that ran on more than one thread since the process began (for tests).
  long long Batches() const;

 private:
  struct Batch {
    const std::function<void(size_t)>* task = nullptr;
    size_t n = 0;
    std::atomic<size_t> next{0};
  };
  LayoutPool();
  void Start();
  void Work();
  // Runs the batch's tasks until none is left.
  static void Drain(Batch& batch);

  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::vector<std::thread> m_threads;
  Batch* m_batch = nullptr;
  std::uint64_t m_serial = 0;
  int m_active = 0;  // threads working on m_batch
  int m_workers = 0;
  bool m_enabled = true;
  long long m_batches = 0;
};

}  // namespace textlayout
