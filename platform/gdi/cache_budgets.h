// What the process keeps between paints, and the one way all of it is bounded and let go. Every
// cache registers itself once (a KeptCache); its budget is its part of one defaulted struct, set as
// a whole by SetBudgets; and every cache is emptied by PurgeKept, the one listener that a design's
// close and a shortage of memory (the new-handler installed at the start) both call. What one
// thread or one window keeps for itself cannot be emptied from another thread: it holds a
// PurgeWatch and drops itself at its next use after a purge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace gdi {

struct CacheBudgets {
  size_t screenGlyphBytes = 96u << 20;      // the screen's glyph cells (render/screen_glyphs.h)
  size_t pathCellBytes = 64u << 20;         // the cells of paths drawn on screen (path_cells_cache.h)
  long long scaledGlyphPoints = 4LL << 20;  // glyph points all fonts keep scaled (font.cpp)
  size_t fontsPerShard = 1024;              // fonts each of the font cache's shards keeps
  size_t measuredFonts = 512;               // fonts whose characters' measures a thread keeps
  size_t measuredLines = 1u << 18;          // straight-text lines whose bounds a thread keeps
  size_t barcodeSymbolBytes = 64u << 20;    // QR Code symbols a window keeps (canvas/barcode_symbols.h)
  size_t keptLineBytes = 64u << 20;         // the drawn characters of crowded lines (text_layout.h)
};

// The budgets in force: the defaults until SetBudgets.
const CacheBudgets& Budgets();
// Sets every cache's budget: each registered cache gives up what it holds beyond its part.
void SetBudgets(const CacheBudgets& budgets);

// A cache kept for the life of the process. It registers itself when made and is never destroyed.
class KeptCache {
 public:
  explicit KeptCache(const char* name);
  KeptCache(const KeptCache&) = delete;
  KeptCache& operator=(const KeptCache&) = delete;

  const char* Name() const { return m_name; }
  // The budgets changed: what is held beyond its part goes.
  virtual void ApplyBudgets(const CacheBudgets&) {}
  // Empties it and gives the entries dropped. Unless `wait` (memory running short, perhaps in
  // the middle of this thread's own use of it), a part that is in use is left as it is.
  virtual size_t Purge(bool wait) = 0;
  // Entries held, as the calling thread's next use would find them.
  virtual size_t Count() const = 0;

 protected:
  ~KeptCache() = default;

 private:
  const char* m_name;
};

// A purge's hold on a cache's lock: taken, or only tried when the purge may not wait.
inline std::unique_lock<std::mutex> PurgeLock(std::mutex& lock, bool wait) {
  return wait ? std::unique_lock<std::mutex>(lock) : std::unique_lock<std::mutex>(lock, std::try_to_lock);
}

// Every cache registered so far, in the order they were first made.
std::vector<KeptCache*> KeptCaches();

enum class PurgeReason { DesignClosed, MemoryShort };
// Empties every cache (see KeptCache::Purge: a shortage takes only what needs no waiting) and
// counts a purge; the entries dropped.
size_t PurgeKept(PurgeReason why);
// Purges so far.
std::uint64_t PurgeSerial();

// Held by what a thread or a window keeps for itself: Purged is true at its first call after a
// purge, and its owner then drops what it keeps.
class PurgeWatch {
 public:
  bool Purged() {
    const std::uint64_t now = PurgeSerial();
    if (now == m_seen) return false;
    m_seen = now;
    return true;
  }

 private:
  std::uint64_t m_seen = PurgeSerial();
};

// The kind of cache every thread keeps its own of, T::ForThread() (which checks its PurgeWatch
// and so drops a purged one), made once for all threads by the first ForThread and, as every
// KeptCache, never destroyed. A purge reaches the other
// threads' own at their next use, and the purging thread's at once unless memory ran short (it
// may be in the middle of using it).
template <class T>
class PerThreadCache final : public KeptCache {
 public:
  using KeptCache::KeptCache;
  size_t Purge(bool wait) override {
    if (wait) T::ForThread();
    return 0;
  }
  size_t Count() const override { return T::ForThread().Count(); }
};

// Makes a shortage of memory purge every cache before the allocation is tried again; when that
// frees nothing, the handler found installed (or a failed allocation) goes on. Called once at
// the program's start (tests and benchmarks call it at theirs); a second call does nothing.
void InstallMemoryShortageHandler();

}  // namespace gdi
