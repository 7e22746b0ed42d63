#include "render/text_layout_kept.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/gdi/path_cells_cache.h"
#include "render/text_layout.h"
#include "render/text_layout_dc.h"

namespace textlayout {

namespace {

thread_local PaintRecorder* t_recorder = nullptr;
bool g_stampCopies = true;
std::atomic<std::uint64_t> g_purges{0};

std::new_handler g_outerHandler = nullptr;

// Memory ran short: what is kept goes first, and the allocation is tried again. Only when
// nothing could be freed does the shortage go on as it would have.
void OnMemoryShortage() {
  size_t freed = KeptPaints::Instance().TryPurge();
  freed += gdi::PathCellsCache::Instance().TryPurge();
  if (freed > 0) return;
  if (g_outerHandler) {
    g_outerHandler();
    return;
  }
  throw std::bad_alloc();
}

}  // namespace

PaintRecorder::PaintRecorder(KeptPaint& into) : m_into(into), m_outer(t_recorder) { t_recorder = this; }

PaintRecorder::~PaintRecorder() { t_recorder = m_outer; }

PaintRecorder* PaintRecorder::Active() { return t_recorder; }

void PaintRecorder::Glyph(const POINT* pts, const BYTE* types, size_t count, int fill, int strokeEdge) {
  if (m_spoiled) return;
  KeptPaint::Glyph g;
  g.first = static_cast<std::uint32_t>(m_into.pts.size());
  g.count = static_cast<std::uint32_t>(count);
  g.fill = static_cast<BYTE>(fill);
  g.strokeEdge = static_cast<BYTE>(strokeEdge);
  m_into.pts.insert(m_into.pts.end(), pts, pts + count);
  m_into.types.insert(m_into.types.end(), types, types + count);
  m_into.glyphs.push_back(g);
}

void KeptPaint::Pack() {
  if (!pts.empty()) {
    base = pts.front();
    bool fits = true;
    for (const POINT& p : pts) {
      const long long dx = static_cast<long long>(p.x) - base.x, dy = static_cast<long long>(p.y) - base.y;
      if (dx < INT16_MIN || dx > INT16_MAX || dy < INT16_MIN || dy > INT16_MAX) {
        fits = false;
        break;
      }
    }
    if (fits) {
      packed.resize(2 * pts.size());
      for (size_t i = 0; i < pts.size(); ++i) {
        packed[2 * i] = static_cast<std::int16_t>(pts[i].x - base.x);
        packed[2 * i + 1] = static_cast<std::int16_t>(pts[i].y - base.y);
      }
      std::vector<POINT>().swap(pts);
    }
  }
  pts.shrink_to_fit();
  types.shrink_to_fit();
  glyphs.shrink_to_fit();
  cover.shrink_to_fit();
}

const POINT* KeptPaint::PointsOf(const Glyph& g, std::vector<POINT>& buffer) const {
  if (packed.empty()) return pts.data() + g.first;
  buffer.resize(g.count);
  const std::int16_t* at = packed.data() + 2 * static_cast<size_t>(g.first);
  for (std::uint32_t i = 0; i < g.count; ++i) buffer[i] = POINT{base.x + at[2 * i], base.y + at[2 * i + 1]};
  return buffer.data();
}

void PaintKept(CDC* dc, const KeptPaint& kept, COLORREF colour) {
  if (dc == nullptr || kept.glyphs.empty()) return;
  TextDcState state(dc, &colour);
  GlyphTools tools(dc, colour);
  thread_local std::vector<POINT> buffer;
  for (const KeptPaint::Glyph& g : kept.glyphs)
    PaintGlyph(dc, kept.PointsOf(g, buffer), kept.types.data() + g.first, static_cast<int>(g.count), g.fill,
               g.strokeEdge);
}

void Digest::Double(double d) {
  std::uint64_t w;
  std::memcpy(&w, &d, sizeof w);
  Word(w);
}

void Digest::Bytes(const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  Word(n);
  for (; n >= 8; c += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, c, 8);
    Word(w);
  }
  std::uint64_t w = 0;
  std::memcpy(&w, c, n);
  Word(w);
}

KeptPaints& KeptPaints::Instance() {
  // Lives as long as the process: paints may run during static destruction of views.
  static KeptPaints* kept = [] {
    g_outerHandler = std::set_new_handler(&OnMemoryShortage);
    return new KeptPaints;
  }();
  return *kept;
}

void KeptPaints::BeginPaint() {
  std::lock_guard<std::mutex> hold(m_lock);
  ++m_paintSerial;
  m_paintBytes = 0;
}

KeptPaints::Slot* KeptPaints::SlotOf(const Key& key) {
  if (m_slots.empty()) return nullptr;
  const size_t mask = m_slots.size() - 1;
  for (size_t at = HashOf(key) & mask;; at = (at + 1) & mask) {
    Slot& slot = m_slots[at];
    if (slot.entry == m_lru.end()) return nullptr;
    if (slot.key == key) return &slot;
  }
}

void KeptPaints::Insert(const Key& key, EntryRef entry) {
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  const size_t mask = m_slots.size() - 1;
  size_t at = HashOf(key) & mask;
  while (m_slots[at].entry != m_lru.end()) at = (at + 1) & mask;
  m_slots[at] = Slot{key, entry};
  ++m_count;
}

void KeptPaints::Grow() {
  std::vector<Slot> old(std::max<size_t>(1024, 2 * m_slots.size()), Slot{Key{}, m_lru.end()});
  old.swap(m_slots);
  const size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == m_lru.end()) continue;
    size_t at = HashOf(slot.key) & mask;
    while (m_slots[at].entry != m_lru.end()) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}

void KeptPaints::EraseSlot(Slot* slot) {
  // The slots after it that their keys' probes reach only through it move back into the gap.
  const size_t mask = m_slots.size() - 1;
  size_t gap = static_cast<size_t>(slot - m_slots.data());
  for (size_t at = (gap + 1) & mask; m_slots[at].entry != m_lru.end(); at = (at + 1) & mask) {
    const size_t home = HashOf(m_slots[at].key) & mask;
    // Whether home lies cyclically in (gap, at]: the key is then found without the gap.
    const bool stays = gap < at ? (home > gap && home <= at) : (home > gap || home <= at);
    if (stays) continue;
    m_slots[gap] = m_slots[at];
    gap = at;
  }
  m_slots[gap].entry = m_lru.end();
  --m_count;
}

void KeptPaints::Erase(EntryRef entry) {
  if (Slot* slot = SlotOf(entry->key)) EraseSlot(slot);
  m_bytes -= entry->bytes;
  if (entry->paintSerial == m_paintSerial) m_paintBytes -= entry->bytes;
  m_lru.erase(entry);
}

KeptPaints::Entry* KeptPaints::Use(const Key& key) {
  if (!m_enabled) return nullptr;
  Slot* slot = SlotOf(key);
  if (!slot) return nullptr;
  Entry& e = *slot->entry;
  if (e.paintSerial != m_paintSerial) {
    e.paintSerial = m_paintSerial;
    m_paintBytes += e.bytes;
  }
  e.used = ++m_clock;
  ++m_hits;
  return &e;
}

std::shared_ptr<const KeptPaint> KeptPaints::Find(const Key& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  const Entry* e = Use(key);
  return e ? e->paint : nullptr;
}

std::shared_ptr<const KeptPaint> KeptPaints::FindWithin(const Key& key, const RECT& clip, bool& outside) {
  std::lock_guard<std::mutex> hold(m_lock);
  outside = false;
  const Entry* e = Use(key);
  if (!e) return nullptr;
  const RECT& b = e->box;
  if (!(b.left < clip.right && clip.left < b.right && b.top < clip.bottom && clip.top < b.bottom)) {
    outside = true;
    return nullptr;
  }
  return e->paint;
}

bool KeptPaints::Store(const Key& key, std::shared_ptr<const KeptPaint> paint) {
  if (!paint) return false;
  const size_t bytes = paint->Bytes() + sizeof(Entry) + 96;
  // A paint of cells alone is bounded by them; any other is taken to reach anywhere.
  constexpr int kAll = 1 << 30;
  const RECT box = paint->glyphs.empty() && paint->cover.empty() ? paint->cells.Box() : RECT{-kAll, -kAll, kAll, kAll};
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_enabled || bytes > m_budget / 16) return false;
  if (Slot* slot = SlotOf(key)) Erase(slot->entry);
  ++m_clock;
  m_lru.push_front(Entry{key, box, m_paintSerial, m_clock, m_clock, std::move(paint), bytes});
  Insert(key, m_lru.begin());
  m_bytes += bytes;
  m_paintBytes += bytes;
  Trim();
  return SlotOf(key) != nullptr;
}

bool KeptPaints::Holds(const Key& key) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled && const_cast<KeptPaints*>(this)->SlotOf(key) != nullptr;
}

bool KeptPaints::SeenBefore(const Key& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_seen.size() >= kMaxSeen) m_seen.clear();
  return !m_seen.insert(key).second;
}

bool KeptPaints::HasRoom() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled && (m_bytes < m_budget || m_lru.empty() || m_paintBytes < m_bytes);
}

void KeptPaints::Trim() {
  while (m_bytes > m_budget && !m_lru.empty()) {
    // Every entry is of this paint: the newest goes.
    if (m_paintBytes >= m_bytes) {
      Erase(m_lru.begin());
      continue;
    }
    // The entry longest in its place goes unless it was used since it was put there, or by this
    // paint: then it moves to the front as of its last use.
    const EntryRef last = std::prev(m_lru.end());
    if (last->used == last->placed && last->paintSerial != m_paintSerial) {
      Erase(last);
      continue;
    }
    last->placed = last->used;
    m_lru.splice(m_lru.begin(), m_lru, last);
  }
}

void KeptPaints::DropAll() {
  m_seen.clear();
  std::vector<Slot>().swap(m_slots);
  m_count = 0;
  m_lru.clear();
  m_bytes = 0;
  m_paintBytes = 0;
  m_hits = 0;
}

void KeptPaints::SetBudget(size_t bytes) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_budget = bytes;
  Trim();
}

size_t KeptPaints::Budget() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_budget;
}

size_t KeptPaints::Bytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_bytes;
}

size_t KeptPaints::Count() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_lru.size();
}

size_t KeptPaints::Hits() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_hits;
}

void KeptPaints::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  DropAll();
}

void KeptPaints::SetEnabled(bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_enabled = on;
  if (!on) DropAll();
}

bool KeptPaints::Enabled() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled;
}

size_t KeptPaints::TryPurge() {
  std::unique_lock<std::mutex> hold(m_lock, std::try_to_lock);
  if (!hold.owns_lock()) return 0;
  const size_t freed = m_bytes;
  DropAll();
  return freed;
}

bool StampCopies() { return g_stampCopies; }

void SetStampCopies(bool stamp) { g_stampCopies = stamp; }

void PurgeKeptLayouts() {
  g_purges.fetch_add(1, std::memory_order_relaxed);
  KeptPaints::Instance().Clear();
  gdi::PathCellsCache::Instance().Clear();
  CharMeasures::ForThread().Clear();
  Text1MeasureCache::ForThread().Clear();
}

std::uint64_t PurgeSerial() { return g_purges.load(std::memory_order_relaxed); }

}  // namespace textlayout
