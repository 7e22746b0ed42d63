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

  // Tasks handed to the pool, in order, while the batch is open. A task that throws is taken as
  // having made nothing: it must leave its result empty.
  class Batch {
   public:
    // At most this many tasks.
    static constexpr size_t kChunk = 4096, kMaxChunks = 4096, kMaxTasks = kChunk * kMaxChunks;
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool Running() const { return m_running; }
    size_t Count() const { return m_n.load(std::memory_order_relaxed); }

   private:
    friend class LayoutPool;
    std::atomic<bool>& Done(size_t k) { return m_done[k / kChunk][k % kChunk]; }
    std::function<void(size_t)> m_task;
    std::atomic<size_t> m_n{0};        // tasks handed over
    std::atomic<bool> m_open{false};   // more may come
    std::atomic<std::uint64_t> m_news{0};  // moves on with every hand-over and the close
    std::atomic<size_t> m_next{0};
    std::unique_ptr<std::unique_ptr<std::atomic<bool>[]>[]> m_done;
    size_t m_chunks = 0;
    bool m_running = false;
    bool m_shared = false;
  };

  static LayoutPool& Instance();

  // Threads besides the caller's that a batch would use: 0 on one core or while turned off.
  int Workers() const;
  // Opens a batch on the pool's threads and returns at once. The batch must be finished before it
  // goes, and a thread starts one batch at a time.
  void Start(Batch& batch, std::function<void(size_t)> task);
  // Hands over tasks Count()..n-1; false (and nothing handed over) past kMaxTasks.
  bool Add(Batch& batch, size_t n);
  // No more tasks will come.
  void Close(Batch& batch);
  // Returns once task k has run, running the batch's next tasks on this thread meanwhile. Only
  // after Close.
  void WaitFor(Batch& batch, size_t k);
  // Closes, runs what is left on this thread and returns when every task has run.
  void Finish(Batch& batch);
  // Start, Add(n) and Finish.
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
