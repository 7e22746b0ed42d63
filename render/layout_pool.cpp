#include "render/layout_pool.h"

#include <algorithm>

#include "render/text_layout.h"
#include "render/text_layout_dc.h"
#include "render/text_layout_kept.h"

namespace textlayout {

namespace {

// The purge this thread's measures were last cleared for.
thread_local std::uint64_t t_purged = 0;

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

void LayoutPool::Start() {
  // Called with the lock held, once.
  m_threads.reserve(static_cast<size_t>(m_workers));
  for (int k = 0; k < m_workers; ++k) m_threads.emplace_back([this] { Work(); });
  for (std::thread& t : m_threads) t.detach();
}

void LayoutPool::Drain(Batch& batch) {
  // What a purge dropped on the thread that closed a design is dropped here too before the
  // next layout: the measures kept per thread are the only thing a pool thread holds.
  if (const std::uint64_t purge = PurgeSerial(); purge != t_purged) {
    t_purged = purge;
    CharMeasures::ForThread().Clear();
    Text1MeasureCache::ForThread().Clear();
  }
  for (size_t k = batch.next.fetch_add(1, std::memory_order_relaxed); k < batch.n;
       k = batch.next.fetch_add(1, std::memory_order_relaxed)) {
    try {
      (*batch.task)(k);
    } catch (...) {
      // Nothing made: the paint lays this one out itself.
    }
  }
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
    Drain(*batch);
    hold.lock();
    if (--m_active == 0) m_done.notify_all();
  }
}

void LayoutPool::Run(size_t n, const std::function<void(size_t)>& task) {
  if (n == 0) return;
  Batch batch;
  batch.task = &task;
  batch.n = n;
  bool shared = false;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_enabled && m_workers > 0 && n > 1 && m_batch == nullptr) {
      if (m_threads.empty()) Start();
      m_batch = &batch;
      ++m_serial;
      ++m_batches;
      shared = true;
    }
  }
  if (shared) m_wake.notify_all();
  Drain(batch);
  if (!shared) return;
  // Every task has been taken; those still running finish before the batch goes out of scope.
  std::unique_lock<std::mutex> hold(m_lock);
  m_batch = nullptr;
  m_done.wait(hold, [&] { return m_active == 0; });
}

}  // namespace textlayout
