// A few threads that lay texts out ahead of a screen paint. The first paint at a new zoom lays
// out every glyph it shows afresh (outlines, turns, scan conversion); those layouts depend on
// nothing but the text and the mapping, so they are made side by side on these threads while
// the paint fills what they made in its own order.
//
// The threads are made once, on the first batch, and wait between batches. A batch's tasks are
// taken in order by them and by the thread that started it whenever that one waits for a task.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace textlayout {

class LayoutPool {
 public:
  // No more threads than this take part in a batch, the starting one included.
  static constexpr int kMaxThreads = 8;

  // Tasks handed to the pool. A task that throws is taken as having made nothing: it must leave
  // its result empty.
  class Batch {
   public:
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool Running() const { return m_n > 0; }

   private:
    friend class LayoutPool;
    std::function<void(size_t)> m_task;
    size_t m_n = 0;
    std::atomic<size_t> m_next{0};
    std::unique_ptr<std::atomic<bool>[]> m_done;
    bool m_shared = false;
  };

  static LayoutPool& Instance();

  // Threads besides the caller's that a batch would use: 0 on one core or while turned off.
  int Workers() const;
  // Hands tasks 0..n-1 to the pool's threads and returns at once. The batch must be finished
  // before it goes, and a thread starts one batch at a time.
  void Start(Batch& batch, size_t n, std::function<void(size_t)> task);
  // Returns once task k has run, running the batch's next tasks on this thread meanwhile.
  void WaitFor(Batch& batch, size_t k);
  // Runs what is left on this thread and returns when every task has run.
  void Finish(Batch& batch);
  // Start and Finish.
  void Run(size_t n, std::function<void(size_t)> task);
  // Off: Workers() is 0 and callers lay out serially (for comparisons).
  void SetEnabled(bool on);
  bool Enabled() const;
  // Batches that ran on more than one thread since the process began (for tests).
  long long Batches() const;

 private:
  LayoutPool();
  void StartThreads();
  void Work();
  // Runs the batch's next task; false when none is left.
  static bool RunOne(Batch& batch);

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
