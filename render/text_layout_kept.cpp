#include "render/text_layout_kept.h"

#include <atomic>
#include <new>

#include "platform/gdi/path_cells_cache.h"
#include "render/screen_glyphs.h"
#include "render/text_layout.h"
#include "render/text_layout_dc.h"

namespace textlayout {

namespace {

bool g_stampCopies = true;
std::atomic<std::uint64_t> g_purges{0};

std::new_handler g_outerHandler = nullptr;

// Memory ran short: what is kept goes first, and the allocation is tried again. Only when
// nothing could be freed does the shortage go on as it would have.
void OnMemoryShortage() {
  size_t freed = ScreenGlyphs::Instance().TryPurge();
  freed += gdi::PathCellsCache::Instance().TryPurge();
  freed += KeptLines::Instance().Purge(false);
  if (freed > 0) return;
  if (g_outerHandler) {
    g_outerHandler();
    return;
  }
  throw std::bad_alloc();
}

// Installed once, before anything is kept.
[[maybe_unused]] const bool g_handlerInstalled = [] {
  g_outerHandler = std::set_new_handler(&OnMemoryShortage);
  return true;
}();

}  // namespace

bool StampCopies() { return g_stampCopies; }

void SetStampCopies(bool stamp) { g_stampCopies = stamp; }

void SetCacheBudgets(const gdi::CacheBudgets& budgets) {
  gdi::SetBudgets(budgets);
  ScreenGlyphs::Instance().SetBudget(budgets.screenGlyphBytes);
  gdi::PathCellsCache::Instance().SetBudget(budgets.pathCellBytes);
  KeptLines::Instance().ApplyBudgets(budgets);
}

void PurgeKeptLayouts() {
  g_purges.fetch_add(1, std::memory_order_relaxed);
  ScreenGlyphs::Instance().Clear();
  gdi::PathCellsCache::Instance().Clear();
  KeptLines::Instance().Purge(true);
  CharMeasures::ForThread().Clear();
  Text1MeasureCache::ForThread().Clear();
}

std::uint64_t PurgeSerial() { return g_purges.load(std::memory_order_relaxed); }

}  // namespace textlayout
