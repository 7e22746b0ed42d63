#include "render/text_layout_kept.h"

#include <algorithm>
#include <atomic>
#include <climits>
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
  if (++m_paintSerial == 0) {
    // Round again: no slot may seem used by a paint to come.
    for (Slot& slot : m_slots) slot.paint = 0;
    for (Entry& e : m_entries) e.placed = 0;
    m_paintSerial = 1;
  }
  m_paintCount = 0;
}

const KeptPaints::Slot* KeptPaints::SlotOf(const Key& key) const {
  if (m_slots.empty()) return nullptr;
  const size_t mask = m_slots.size() - 1;
  for (size_t at = HashOf(key) & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.entry == kNone) return nullptr;
    if (slot.key == key) return &slot;
  }
}

void KeptPaints::Insert(const Slot& slot) {
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  const size_t mask = m_slots.size() - 1;
  size_t at = HashOf(slot.key) & mask;
  while (m_slots[at].entry != kNone) at = (at + 1) & mask;
  m_slots[at] = slot;
  ++m_count;
}

void KeptPaints::Grow() {
  std::vector<Slot> old(std::max<size_t>(1024, 2 * m_slots.size()));
  old.swap(m_slots);  // `old` now holds the slots as they were
  const size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == kNone) continue;
    size_t at = HashOf(slot.key) & mask;
    while (m_slots[at].entry != kNone) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}

void KeptPaints::EraseSlot(Slot* slot) {
  // The slots after it that their keys' probes reach only through it move back into the gap.
  const size_t mask = m_slots.size() - 1;
  size_t gap = static_cast<size_t>(slot - m_slots.data());
  for (size_t at = (gap + 1) & mask; m_slots[at].entry != kNone; at = (at + 1) & mask) {
    const size_t home = HashOf(m_slots[at].key) & mask;
    // Whether home lies cyclically in (gap, at]: the key is then found without the gap.
    const bool stays = gap < at ? (home > gap && home <= at) : (home > gap || home <= at);
    if (stays) continue;
    m_slots[gap] = m_slots[at];
    gap = at;
  }
  m_slots[gap].entry = kNone;
  --m_count;
}

void KeptPaints::Unlink(std::uint32_t entry) {
  Entry& e = m_entries[entry];
  if (e.newer != kNone) m_entries[e.newer].older = e.older;
  else m_newest = e.older;
  if (e.older != kNone) m_entries[e.older].newer = e.newer;
  else m_oldest = e.newer;
  e.newer = e.older = kNone;
}

void KeptPaints::LinkNewest(std::uint32_t entry) {
  Entry& e = m_entries[entry];
  e.newer = kNone;
  e.older = m_newest;
  if (m_newest != kNone) m_entries[m_newest].newer = entry;
  else m_oldest = entry;
  m_newest = entry;
}

void KeptPaints::Erase(std::uint32_t entry) {
  Entry& e = m_entries[entry];
  if (Slot* slot = SlotOf(e.key)) {
    if (slot->paint == m_paintSerial) --m_paintCount;
    EraseSlot(slot);
  }
  Unlink(entry);
  m_bytes -= e.bytes;
  e.paint.reset();
  e.older = m_free;
  m_free = entry;
}

KeptPaints::Slot* KeptPaints::Use(const Key& key) {
  if (!m_enabled) return nullptr;
  Slot* slot = SlotOf(key);
  if (!slot) return nullptr;
  if (slot->paint != m_paintSerial) {
    slot->paint = m_paintSerial;
    ++m_paintCount;
  }
  ++m_hits;
  return slot;
}

std::shared_ptr<const KeptPaint> KeptPaints::Find(const Key& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  const Slot* slot = Use(key);
  return slot ? m_entries[slot->entry].paint : nullptr;
}

namespace {
constexpr std::int16_t kAnywhere = INT16_MIN;
}  // namespace

std::shared_ptr<const KeptPaint> KeptPaints::FindWithin(const Key& key, const RECT& clip, bool& outside) {
  std::lock_guard<std::mutex> hold(m_lock);
  outside = false;
  const Slot* slot = Use(key);
  if (!slot) return nullptr;
  if (slot->left != kAnywhere &&
      !(slot->left < clip.right && clip.left < slot->right && slot->top < clip.bottom && clip.top < slot->bottom)) {
    outside = true;
    return nullptr;
  }
  return m_entries[slot->entry].paint;
}

bool KeptPaints::Store(const Key& key, std::shared_ptr<const KeptPaint> paint) {
  if (!paint) return false;
  const size_t bytes = paint->Bytes() + sizeof(Entry) + 96;
  // A paint of cells alone is bounded by them; any other is taken to reach anywhere.
  Slot slot{key, kNone, 0, kAnywhere, kAnywhere, kAnywhere, kAnywhere};
  if (paint->glyphs.empty() && paint->cover.empty()) {
    const RECT box = paint->cells.Box();
    auto fits = [](LONG v) { return v > INT16_MIN && v <= INT16_MAX; };
    if (fits(box.left) && fits(box.top) && fits(box.right) && fits(box.bottom)) {
      slot.left = static_cast<std::int16_t>(box.left);
      slot.top = static_cast<std::int16_t>(box.top);
      slot.right = static_cast<std::int16_t>(box.right);
      slot.bottom = static_cast<std::int16_t>(box.bottom);
    }
  }
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_enabled || bytes > m_budget / 16) return false;
  if (const Slot* old = SlotOf(key)) Erase(old->entry);
  if (m_free == kNone) {
    m_free = static_cast<std::uint32_t>(m_entries.size());
    m_entries.emplace_back();
  }
  const std::uint32_t entry = m_free;
  Entry& e = m_entries[entry];
  m_free = e.older;
  e.key = key;
  e.paint = std::move(paint);
  e.bytes = bytes;
  e.placed = m_paintSerial;
  LinkNewest(entry);
  slot.entry = entry;
  slot.paint = m_paintSerial;
  Insert(slot);
  m_bytes += bytes;
  ++m_paintCount;
  Trim();
  return SlotOf(key) != nullptr;
}

bool KeptPaints::Holds(const Key& key) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled && SlotOf(key) != nullptr;
}

bool KeptPaints::SeenBefore(const Key& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_seen.size() >= kMaxSeen) m_seen.clear();
  return !m_seen.insert(key).second;
}

bool KeptPaints::HasRoom() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled && (m_bytes < m_budget || m_count == 0 || m_paintCount < m_count);
}

void KeptPaints::Trim() {
  while (m_bytes > m_budget && m_count > 0) {
    // Every entry is of this paint: the newest goes.
    if (m_paintCount >= m_count) {
      Erase(m_newest);
      continue;
    }
    // The entry longest in its place goes unless a paint used it since it was put there, or
    // this paint did: then it moves to the newest end as of that paint.
    const std::uint32_t last = m_oldest;
    Entry& e = m_entries[last];
    const Slot* slot = SlotOf(e.key);
    const std::uint32_t used = slot ? slot->paint : e.placed;
    if (used == e.placed && used != m_paintSerial) {
      Erase(last);
      continue;
    }
    e.placed = used;
    Unlink(last);
    LinkNewest(last);
  }
}

void KeptPaints::DropAll() {
  m_seen.clear();
  std::vector<Slot>().swap(m_slots);
  std::vector<Entry>().swap(m_entries);
  m_count = 0;
  m_newest = m_oldest = m_free = kNone;
  m_bytes = 0;
  m_paintCount = 0;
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
  return m_count;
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
