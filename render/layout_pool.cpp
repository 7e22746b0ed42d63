#include "render/layout_pool.h"

#include <algorithm>

#include "render/text_layout.h"
#include "render/text_layout_dc.h"
#include "render/text_layout_kept.h"

namespace textlayout {

namespace {

// The purge this thread's measures were last cleared for.
thread_local std::uint64_t t_purged = 0;

// What a purge dropped on the thread that closed a design is dropped here too before the next
// layout: the measures kept per thread are the only thing a pool thread holds.
void FollowPurges() {
  if (const std::uint64_t purge = PurgeSerial(); purge != t_purged) {
    t_purged = purge;
    CharMeasures::ForThread().Clear();
    Text1MeasureCache::ForThread().Clear();
  }
}

}  // namespace

LayoutPool& LayoutPool::Instance() {
  // Lives as long as the process, its threads waiting: a paint may run during static destruction.
  static LayoutPool* pool = new LayoutPool;
  return *pool;
}

LayoutPool::LayoutPool() {
  const unsigned cores = std::thread::hardware_concurrency();
  m_workers = std::clamp(static_cast<int>(cores), 1, kMaxThreads) - 1;
}

int LayoutPool::Workers() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled ? m_workers : 0;
}

void LayoutPool::SetEnabled(bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_enabled = on;
}

bool LayoutPool::Enabled() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled;
}

long long LayoutPool::Batches() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_batches;
}

void LayoutPool::StartThreads() {
  // Called with the lock held, once.
  m_threads.reserve(static_cast<size_t>(m_workers));
  for (int k = 0; k < m_workers; ++k) m_threads.emplace_back([this] { Work(); });
  for (std::thread& t : m_threads) t.detach();
}

bool LayoutPool::RunOne(Batch& batch) {
  const size_t k = batch.m_next.fetch_add(1, std::memory_order_relaxed);
  // A task taken before it is handed over is waited for, until the batch closes without it.
  for (;;) {
    const std::uint64_t news = batch.m_news.load(std::memory_order_acquire);
    if (k < batch.m_n.load(std::memory_order_acquire)) break;
    if (!batch.m_open.load(std::memory_order_acquire)) {
      if (k < batch.m_n.load(std::memory_order_acquire)) break;
      return false;
    }
    batch.m_news.wait(news, std::memory_order_acquire);
  }
  try {
    batch.m_task(k);
  } catch (...) {
    // Nothing made: the paint lays this one out itself.
  }
  std::atomic<bool>& done = batch.Done(k);
  done.store(true, std::memory_order_release);
  done.notify_all();
  return true;
}

void LayoutPool::Work() {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> hold(m_lock);
  for (;;) {
    m_wake.wait(hold, [&] { return m_serial != seen; });
    seen = m_serial;
    Batch* batch = m_batch;
    if (!batch) continue;
    ++m_active;
    hold.unlock();
    FollowPurges();
    while (RunOne(*batch)) {
    }
    hold.lock();
    if (--m_active == 0) m_done.notify_all();
  }
}

void LayoutPool::Start(Batch& batch, std::function<void(size_t)> task) {
  batch.m_task = std::move(task);
  batch.m_n.store(0, std::memory_order_relaxed);
  batch.m_next.store(0, std::memory_order_relaxed);
  batch.m_open.store(true, std::memory_order_relaxed);
  if (!batch.m_done) batch.m_done = std::make_unique<std::unique_ptr<std::atomic<bool>[]>[]>(Batch::kMaxChunks);
  batch.m_running = true;
  batch.m_shared = false;
  FollowPurges();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_enabled || m_workers == 0 || m_batch != nullptr) return;
    if (m_threads.empty()) StartThreads();
    m_batch = &batch;
    ++m_serial;
    ++m_batches;
    batch.m_shared = true;
  }
  m_wake.notify_all();
}

bool LayoutPool::Add(Batch& batch, size_t n) {
  const size_t was = batch.m_n.load(std::memory_order_relaxed);
  if (n <= was) return true;
  if (n > Batch::kMaxTasks || !batch.m_running) return false;
  // The flags of the tasks handed over are cleared before any thread may take them.
  for (size_t k = was; k < n; ++k) {
    if (k / Batch::kChunk >= batch.m_chunks) {
      if (!batch.m_done[batch.m_chunks]) batch.m_done[batch.m_chunks] = std::make_unique<std::atomic<bool>[]>(Batch::kChunk);
      ++batch.m_chunks;
    }
    batch.Done(k).store(false, std::memory_order_relaxed);
  }
  batch.m_n.store(n, std::memory_order_release);
  batch.m_news.fetch_add(1, std::memory_order_release);
  batch.m_news.notify_all();
  return true;
}

void LayoutPool::Close(Batch& batch) {
  if (!batch.m_running || !batch.m_open.load(std::memory_order_relaxed)) return;
  batch.m_open.store(false, std::memory_order_release);
  batch.m_news.fetch_add(1, std::memory_order_release);
  batch.m_news.notify_all();
}

void LayoutPool::WaitFor(Batch& batch, size_t k) {
  if (!batch.m_running || k >= batch.m_n.load(std::memory_order_relaxed)) return;
  std::atomic<bool>& done = batch.Done(k);
  while (!done.load(std::memory_order_acquire)) {
    // Task k is taken: another thread runs it, or this one runs the next.
    if (!RunOne(batch)) done.wait(false, std::memory_order_acquire);
  }
}

void LayoutPool::Finish(Batch& batch) {
  if (!batch.m_running) return;
  Close(batch);
  while (RunOne(batch)) {
  }
  if (batch.m_shared) {
    // Every task has been taken; those still running end before the batch may go.
    std::unique_lock<std::mutex> hold(m_lock);
    m_batch = nullptr;
    m_done.wait(hold, [&] { return m_active == 0; });
  }
  batch.m_running = false;
  batch.m_shared = false;
  batch.m_task = nullptr;
  batch.m_n.store(0, std::memory_order_relaxed);
}

void LayoutPool::Run(size_t n, std::function<void(size_t)> task) {
  Batch batch;
  Start(batch, task);
  if (!Add(batch, n)) {
    // More than a batch holds: all on this thread.
    Finish(batch);
    for (size_t k = 0; k < n; ++k) task(k);
    return;
  }
  Finish(batch);
}

}  // namespace textlayout
