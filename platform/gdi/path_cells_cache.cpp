/*
 * Keeps the cells of scan-converted paths between paints, and records the cells of the paths one
 * thread paints so they can be filled again in one pass. Cache entries live in a list, newest
 * first, indexed by hash with one entry per hash: Find moves a hit to the front, Store puts new
 * entries at the front, and Trim drops from the back until the total fits the budget. Every public
 * cache member takes m_lock, and Trim and DropAll expect it held. Recorders nest per thread, and
 * each destructor restores the one it replaced, so they must end in reverse order of creation.
 */
#include "platform/gdi/path_cells_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gdi/gdi_types.h"

namespace gdi {
namespace {

// Folds v into h, then multiplies to spread the bits; the order in which values are mixed changes
// the result.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDULL;
}

// Hashes a scale by its exact bit pattern, not by a rounded value.
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Counts capacity rather than size, because capacity is the memory the vectors actually hold.
size_t RegionBytes(const SpanRegion& r) {
  return r.bands.capacity() * sizeof(SpanBand) + r.xs.capacity() * sizeof(int);
}

// Bookkeeping per entry besides its arrays: the list node, the index node, the cells' block.
constexpr size_t kEntryOverhead = 160;

}  // namespace

// Each origin packs x into the high 32 bits and y into the low 32. The pen width goes high, and
// the fill mode sits above the two flag bits: penWidth 1, fillMode 2, fill true gives (1<<32)|8|1.
// Points combine x, y and type by XOR at shifts 32, 8 and 0, so different paths can collide; Same
// settles that.
std::uint64_t PathCellsKey::Hash() const {
  std::uint64_t h = Mix(count, Bits(scaleX));
  h = Mix(h, Bits(scaleY));
  h = Mix(h, (std::uint64_t(std::uint32_t(windowOrg.x)) << 32) | std::uint32_t(windowOrg.y));
  h = Mix(h, (std::uint64_t(std::uint32_t(viewportOrg.x)) << 32) | std::uint32_t(viewportOrg.y));
  h = Mix(h, (std::uint64_t(std::uint32_t(penWidth)) << 32) | (std::uint32_t(fillMode) << 2) |
                  (scrollExact ? 2 : 0) | (fill ? 1 : 0));
  for (size_t i = 0; i < count; ++i)
    h = Mix(h, (std::uint64_t(std::uint32_t(pts[i].x)) << 32) ^ (std::uint64_t(std::uint32_t(pts[i].y)) << 8) ^
                   types[i]);
  return h;
}

namespace {
// The innermost recorder still alive on this thread, or null.
thread_local CellsRecorder* t_cellsRecorder = nullptr;
std::atomic<long long> g_cellFills{0};
}  // namespace

long long CellFills() { return g_cellFills.load(std::memory_order_relaxed); }

void CountCellFill() { g_cellFills.fetch_add(1, std::memory_order_relaxed); }

CellsRecorder::CellsRecorder(const CellMapping& mapping, COLORREF colour)
    : m_mapping(mapping), m_colour(colour), m_outer(t_cellsRecorder) {
  t_cellsRecorder = this;
}

CellsRecorder::~CellsRecorder() { t_cellsRecorder = m_outer; }

CellsRecorder* CellsRecorder::Active() { return t_cellsRecorder; }

// Adds rows times spans for each band: top 10, bottom 14, count 3 adds 12. Past kMaxSpans the
// record is spoiled and stays spoiled, and later calls do nothing. Spans are pairs xs[first+2k]
// and xs[first+2k+1], added row by row.
void CellsRecorder::Take(const SpanRegion& area, const SpanRegion& pen, bool fill, bool withPen) {
  if (m_spoiled) return;
  for (const SpanRegion* r : {fill ? &area : nullptr, withPen ? &pen : nullptr}) {
    if (!r) continue;
    for (const SpanBand& band : r->bands) {
      m_spans += static_cast<size_t>(band.bottom - band.top) * static_cast<size_t>(band.count);
      if (m_spans > kMaxSpans) {
        m_spoiled = true;
        return;
      }
      for (int y = band.top; y < band.bottom; ++y)
        for (int k = 0; k < band.count; ++k) m_rows.Add(y, r->xs[band.first + 2 * k], r->xs[band.first + 2 * k + 1]);
    }
  }
}

SpanRegion CellsRecorder::Finish() {
  SpanRegion out;
  if (m_spoiled) return out;
  // Whoever keeps it copies it at its size.
  m_rows.ToRegion(out);
  return out;
}

PathCellsCache::PathCellsCache() : KeptCache("path cells") {}

PathCellsCache& PathCellsCache::Instance() {
  // Lives as long as the process: paints may run during static destruction of views.
  static PathCellsCache* cache = new PathCellsCache;
  return *cache;
}

// The stored hash is checked first as a cheap reject before every field, the types and the points.
bool PathCellsCache::Same(const Entry& e, const PathCellsKey& key, std::uint64_t hash) {
  const PathCellsKey& p = e.params;
  return e.hash == hash && p.count == key.count && p.scaleX == key.scaleX && p.scaleY == key.scaleY &&
         p.windowOrg.x == key.windowOrg.x && p.windowOrg.y == key.windowOrg.y &&
         p.viewportOrg.x == key.viewportOrg.x && p.viewportOrg.y == key.viewportOrg.y &&
         p.fillMode == key.fillMode && p.penWidth == key.penWidth && p.fill == key.fill &&
         p.scrollExact == key.scrollExact &&
         std::memcmp(p.types, key.types, key.count) == 0 &&
         std::equal(key.pts, key.pts + key.count, p.pts,
                    [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; });
}

// When the hash matches but the key differs, null is returned and the order is left untouched.
// splice moves the hit to the front without invalidating the iterator held in m_index.
std::shared_ptr<const PathCells> PathCellsCache::Find(const PathCellsKey& key, std::uint64_t hash) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_enabled) return nullptr;
  const auto it = m_index.find(hash);
  if (it == m_index.end() || !Same(*it->second, key, hash)) return nullptr;
  m_lru.splice(m_lru.begin(), m_lru, it->second);
  ++m_hits;
  return it->second->cells;
}

// Null cells, points or types are ignored. With a budget of 16 MiB, an entry over 1 MiB is
// refused.
void PathCellsCache::Store(const PathCellsKey& key, std::uint64_t hash, std::shared_ptr<const PathCells> cells) {
  if (!cells || !key.pts || !key.types) return;
  const size_t bytes = key.count * (sizeof(POINT) + sizeof(BYTE)) + RegionBytes(cells->area) +
                       RegionBytes(cells->pen) + sizeof(Entry) + kEntryOverhead;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_enabled || bytes > m_budget / 16) return;
  // An equal key already kept is left as it is and not moved to the front.
  if (const auto it = m_index.find(hash); it != m_index.end()) {
    if (Same(*it->second, key, hash)) return;
    // Another path with the same hash: the newer one takes its place.
    m_bytes -= it->second->bytes;
    m_lru.erase(it->second);
    m_index.erase(it);
  }
  Entry e;
  e.hash = hash;
  e.pts.assign(key.pts, key.pts + key.count);
  e.types.assign(key.types, key.types + key.count);
  // The key is copied, then its pointers are aimed at the entry's own vectors, so the entry no
  // longer depends on the caller's arrays.
  e.params = key;
  e.params.pts = e.pts.data();
  e.params.types = e.types.data();
  e.cells = std::move(cells);
  e.bytes = bytes;
  m_lru.push_front(std::move(e));
  m_index.emplace(hash, m_lru.begin());
  m_bytes += bytes;
  Trim();
}

// Removes from the back, the least recently used end, and erases the index first while the
// victim's hash is still readable.
void PathCellsCache::Trim() {
  while (m_bytes > m_budget && !m_lru.empty()) {
    auto victim = std::prev(m_lru.end());
    m_index.erase(victim->hash);
    m_bytes -= victim->bytes;
    m_lru.erase(victim);
  }
}

void PathCellsCache::ApplyBudgets(const CacheBudgets& budgets) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_budget = budgets.pathCellBytes;
  Trim();
}

size_t PathCellsCache::Bytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_bytes;
}

size_t PathCellsCache::Count() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_lru.size();
}

// Takes no lock; every caller already holds m_lock.
void PathCellsCache::DropAll() {
  m_index.clear();
  m_lru.clear();
  m_bytes = 0;
  m_hits = 0;
}

size_t PathCellsCache::Hits() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_hits;
}

size_t PathCellsCache::Purge(bool wait) {
  // When not waiting, the lock may not be obtained; nothing is dropped and 0 is returned.
  const std::unique_lock<std::mutex> hold = PurgeLock(m_lock, wait);
  if (!hold.owns_lock()) return 0;
  const size_t dropped = m_lru.size();
  DropAll();
  return dropped;
}

// Turning the cache off also empties it, so a later re-enable starts cold.
void PathCellsCache::SetEnabled(bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_enabled = on;
  if (!on) DropAll();
}

bool PathCellsCache::Enabled() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled;
}

}  // namespace gdi
