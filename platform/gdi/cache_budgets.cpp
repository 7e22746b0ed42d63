#include "platform/gdi/cache_budgets.h"

#include <atomic>
#include <mutex>
#include <new>

namespace gdi {

namespace {

CacheBudgets g_budgets;
std::atomic<std::uint64_t> g_purges{0};
std::new_handler g_outerHandler = nullptr;

struct Registry {
  std::mutex lock;
  std::vector<KeptCache*> caches;
};

// Never destroyed: caches register from any thread, and a shortage may come during exit.
Registry& Caches() {
  static Registry* registry = new Registry;
  return *registry;
}

// Memory ran short: what is kept goes first, and the allocation is tried again. Only when
// nothing could be freed does the shortage go on as it would have.
void OnMemoryShortage() {
  if (PurgeKept(PurgeReason::MemoryShort) > 0) return;
  if (g_outerHandler) {
    g_outerHandler();
    return;
  }
  throw std::bad_alloc();
}

}  // namespace

const CacheBudgets& Budgets() { return g_budgets; }

void SetBudgets(const CacheBudgets& budgets) {
  g_budgets = budgets;
  for (KeptCache* cache : KeptCaches()) cache->ApplyBudgets(budgets);
}

KeptCache::KeptCache(const char* name) : m_name(name) {
  Registry& registry = Caches();
  std::lock_guard<std::mutex> hold(registry.lock);
  registry.caches.push_back(this);
}

std::vector<KeptCache*> KeptCaches() {
  Registry& registry = Caches();
  std::lock_guard<std::mutex> hold(registry.lock);
  return registry.caches;
}

size_t PurgeKept(PurgeReason why) {
  g_purges.fetch_add(1, std::memory_order_relaxed);
  size_t dropped = 0;
  if (why == PurgeReason::MemoryShort) {
    // Nothing here may allocate or wait: the list is read in place, if it can be had at once.
    Registry& registry = Caches();
    std::unique_lock<std::mutex> hold(registry.lock, std::try_to_lock);
    if (!hold.owns_lock()) return 0;
    for (KeptCache* cache : registry.caches) dropped += cache->Purge(false);
    return dropped;
  }
  for (KeptCache* cache : KeptCaches()) dropped += cache->Purge(true);
  return dropped;
}

std::uint64_t PurgeSerial() { return g_purges.load(std::memory_order_relaxed); }

void InstallMemoryShortageHandler() {
  static std::once_flag once;
  std::call_once(once, [] { g_outerHandler = std::set_new_handler(&OnMemoryShortage); });
}

}  // namespace gdi
