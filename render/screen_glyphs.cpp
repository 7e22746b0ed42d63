/*
 * Paints screen glyphs from device cells kept per glyph, keyed by a digest of the font, character,
 * scaled map, quarter-pixel phase, paint mode and fill mode, so every copy is the same cells moved
 * by whole pixels. Paint looks the key up with Find; on a miss it captures the outline at the
 * origin, maps it to cells, keeps them through Store, and moves its own copy into place. Whole
 * copies of a text share the same table under keys tagged apart from glyph keys. Entries are
 * packed into single int blocks in a deque and indexed by an open table rebuilt whenever it grows
 * or is trimmed. Every table member is touched only under m_lock.
 */
#include "render/screen_glyphs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"
#include "render/digest.h"
#include "render/text_layout_dc.h"

namespace textlayout {

namespace {

// Set by Scope for its thread only; each Scope restores the value it found, so nested scopes
// unwind correctly.
thread_local bool t_inScope = false;

// A table's size for n entries: a power of two (a probe masks with it) at least four times n.
size_t SlotsFor(size_t n) { return std::bit_ceil(std::max<size_t>(1024, 4 * n)); }

// The whole pixel and the phase (0..kPhases-1) a device coordinate rounds to.
void PixelAndPhase(double v, long long& pixel, int& phase) {
  const long long q = std::llround(v * ScreenGlyphs::kPhases);
  // Floor division of q by kPhases, so negatives round down: v = -0.3 gives q = llround(-1.2) =
  // -1, pixel -1 and phase 3, that is -1 + 3/4.
  pixel = q >= 0 ? q / ScreenGlyphs::kPhases : -((-q + ScreenGlyphs::kPhases - 1) / ScreenGlyphs::kPhases);
  phase = static_cast<int>(q - pixel * ScreenGlyphs::kPhases);
}

}  // namespace

ScreenGlyphs::ScreenGlyphs() : gdi::KeptCache("screen glyphs") {}

ScreenGlyphs& ScreenGlyphs::Instance() {
  // Allocated once and never deleted, so it is still alive for any paint during process exit.
  static ScreenGlyphs* glyphs = new ScreenGlyphs;
  return *glyphs;
}

ScreenGlyphs::Scope::Scope() : m_outer(t_inScope) { t_inScope = true; }
ScreenGlyphs::Scope::~Scope() { t_inScope = m_outer; }
bool ScreenGlyphs::InScope() { return t_inScope; }

bool ScreenGlyphs::Paint(CDC* dc, const char* ch, const GlyphPlace& place, int fill, int strokeEdge) {
  // False sends the caller back to painting the glyph's path.
  if (dc == nullptr || ch == nullptr || dc->GetBackend() == nullptr || !dc->GetBackend()->PaintsCells()) return false;
  const CFont* font = dc->GetCurrentFont();
  LOGFONT lf{};
  if (font == nullptr || font->GetLogFont(&lf) == 0) return false;
  const gdi::CellMapping mapping = dc->CellMappingNow();
  // The glyph's place relative to the viewport origin, in device pixels.
  const double rx = (place.at.x - mapping.windowOrg.x) * mapping.scaleX;
  const double ry = (place.at.y - mapping.windowOrg.y) * mapping.scaleY;
  // Also rejects NaN, since every comparison with it fails; this keeps llround and the int casts
  // below in range.
  if (!(std::fabs(rx) < 1e8 && std::fabs(ry) < 1e8)) return false;
  long long px = 0, py = 0;
  int phaseX = 0, phaseY = 0;
  PixelAndPhase(rx, px, phaseX);
  PixelAndPhase(ry, py, phaseY);
  // The place's linear map scaled to device pixels, row by row; the digest and the cell mapping
  // both take it in this order.
  const double map[4] = {mapping.scaleX * place.xx, mapping.scaleX * place.xy, mapping.scaleY * place.yx,
                         mapping.scaleY * place.yy};
  const bool area = fill == 1;
  // Fill 1 gives area, plus stroke only with strokeEdge 1; any other fill gives stroke alone.
  const bool stroke = fill != 1 || strokeEdge == 1;

  CDigest d;
  d.Bytes(&lf, sizeof lf);
  d.Bytes(ch, std::strlen(ch));
  for (double v : map) d.Double(v);
  // Phases 0..3 sit in bits 0-7 and 8-15, the area and stroke flags in bits 16 and 17, the fill
  // mode from bit 24.
  d.Word(static_cast<std::uint64_t>(phaseX) | static_cast<std::uint64_t>(phaseY) << 8 |
         static_cast<std::uint64_t>(area) << 16 | static_cast<std::uint64_t>(stroke) << 17 |
         static_cast<std::uint64_t>(dc->GetPolyFillMode()) << 24);
  const Key key{d.A(), d.B()};

  // Only the whole-pixel part of the position moves the cells; the phase is already inside them,
  // so it is not part of this offset.
  const int dx = static_cast<int>(px) + mapping.viewportOrg.x, dy = static_cast<int>(py) + mapping.viewportOrg.y;
  // Reused from glyph to glyph: a paint prepares tens of thousands.
  thread_local gdi::PathCells cells;
  if (!Find(key, dx, dy, cells)) {
    thread_local std::vector<POINT> pts;
    thread_local std::vector<BYTE> types;
    bool outlined = false;
    {
      // The cells are what is kept of the glyph.
      fontengine::UnkeptScaledGlyphs once;
      // Captured at (0, 0), so the outline is relative to its output point and carries no position
      // into the key.
      outlined = CaptureGlyph(dc, 0, 0, ch, false, pts, types);
    }
    if (outlined) {
      // A failed mapping returns false before anything is stored, so no empty cells are kept under
      // this key.
      if (!dc->MappedPathCells(pts.data(), types.data(), static_cast<int>(pts.size()), map,
                               static_cast<double>(phaseX) / kPhases, static_cast<double>(phaseY) / kPhases, area,
                               stroke, cells))
        return false;
    } else {
      // A glyph without an outline (a blank) is kept as no cells.
      cells.area.Clear();
      cells.pen.Clear();
      cells.box = RECT{};
    }
    m_prepared.fetch_add(1, std::memory_order_relaxed);
    // Stored before the offset below, so a kept entry always sits at the glyph's own origin.
    Store(key, cells.box, cells.area, cells.pen);
    // Painted from what was just made, moved into place.
    cells.area.Offset(dx, dy);
    cells.pen.Offset(dx, dy);
    cells.box = RECT{cells.box.left + dx, cells.box.top + dy, cells.box.right + dx, cells.box.bottom + dy};
    gdi::TrimKept(pts);
    gdi::TrimKept(types);
  }
  m_drawn.fetch_add(1, std::memory_order_relaxed);
  dc->PaintPathCells(cells, area, stroke);
  for (gdi::SpanRegion* r : {&cells.area, &cells.pen}) {
    gdi::TrimKept(r->xs);
    gdi::TrimKept(r->bands);
  }
  return true;
}

namespace {
// Copies' keys are kept apart from glyphs' by a tag fed into their digest.
constexpr std::uint64_t kCopyTag = 0x434F5059ull;
}  // namespace

// Rebuilds the same tagged key as KeepCopy. The offset is zero because a copy's cells are kept
// where they were painted.
bool ScreenGlyphs::PaintCopy(CDC* dc, const CopyKey& key, COLORREF colour) {
  CDigest d;
  d.Word(kCopyTag);
  d.Word(key.a);
  d.Word(key.b);
  thread_local gdi::PathCells found;
  if (!Find(Key{d.A(), d.B()}, 0, 0, found)) return false;
  m_copies.fetch_add(1, std::memory_order_relaxed);
  // Only the area is filled: a copy is kept with an empty pen.
  dc->FillCells(found.area, colour);
  gdi::TrimKept(found.area.xs);
  gdi::TrimKept(found.area.bands);
  return true;
}

void ScreenGlyphs::KeepCopy(const CopyKey& key, const gdi::SpanRegion& cells) {
  CDigest d;
  d.Word(kCopyTag);
  d.Word(key.a);
  d.Word(key.b);
  static const gdi::SpanRegion kNoPen;
  Store(Key{d.A(), d.B()}, cells.Box(), cells, kNoPen);
}

namespace {

// The block's header; Unpack reads the four counts back from positions 4 to 7.
constexpr size_t kHead = 8;  // box, then the band and x counts of the area and of the pen
static_assert(sizeof(gdi::SpanBand) == 4 * sizeof(int), "a band packs as four ints");

// One block of exactly the size the cells take, each part copied whole.
void Pack(const RECT& box, const gdi::SpanRegion& area, const gdi::SpanRegion& pen, std::vector<int>& out) {
  const gdi::SpanRegion* parts[2] = {&area, &pen};
  size_t n = kHead;
  for (const gdi::SpanRegion* r : parts) n += 4 * r->bands.size() + r->xs.size();
  // A fresh vector makes the capacity exactly n, which is what Entry::Bytes charges. For example,
  // an area of 2 bands and 6 xs with an empty pen gives 8 + 8 + 6 = 22 ints.
  std::vector<int>(n).swap(out);
  int* p = out.data();
  const int head[kHead] = {static_cast<int>(box.left),         static_cast<int>(box.top),
                           static_cast<int>(box.right),        static_cast<int>(box.bottom),
                           static_cast<int>(area.bands.size()), static_cast<int>(area.xs.size()),
                           static_cast<int>(pen.bands.size()),  static_cast<int>(pen.xs.size())};
  std::memcpy(p, head, sizeof head);
  p += kHead;
  for (const gdi::SpanRegion* r : parts) {
    // Guarded because data() of an empty vector may be null, and memcpy must not be given null.
    if (!r->bands.empty()) std::memcpy(p, r->bands.data(), r->bands.size() * sizeof(gdi::SpanBand));
    p += 4 * r->bands.size();
    if (!r->xs.empty()) std::memcpy(p, r->xs.data(), r->xs.size() * sizeof(int));
    p += r->xs.size();
  }
}

// The packed cells moved by (dx, dy).
void Unpack(const std::vector<int>& in, int dx, int dy, gdi::PathCells& out) {
  const int* p = in.data();
  out.box = RECT{p[0] + dx, p[1] + dy, p[2] + dx, p[3] + dy};
  const int counts[4] = {p[4], p[5], p[6], p[7]};
  p += kHead;
  gdi::SpanRegion* parts[2] = {&out.area, &out.pen};
  for (int k = 0; k < 2; ++k) {
    gdi::SpanRegion& r = *parts[k];
    r.bands.resize(static_cast<size_t>(counts[2 * k]));
    for (gdi::SpanBand& b : r.bands) {
      // Only a band's first two ints move, by dy; the other two are copied as stored.
      b = gdi::SpanBand{p[0] + dy, p[1] + dy, p[2], p[3]};
      p += 4;
    }
    r.xs.resize(static_cast<size_t>(counts[2 * k + 1]));
    for (int& x : r.xs) x = *p++ + dx;
  }
}

}  // namespace

// Probing starts at key.a's low bits, and the tag, key.b's low 32 bits, is compared before any
// entry is read.
bool ScreenGlyphs::Find(const Key& key, int dx, int dy, gdi::PathCells& out) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_enabled || m_slots.empty()) return false;
  const size_t mask = m_slots.size() - 1;
  const std::uint32_t tag = static_cast<std::uint32_t>(key.b);
  // Ends because the table is at most half full. Entries are never removed slot by slot, only by
  // rebuilding, so an empty slot truly ends the chain.
  for (size_t at = key.a & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.entry == kNone) return false;
    if (slot.tag != tag) continue;
    Entry& e = m_entries[slot.entry];
    if (!(e.key == key)) continue;
    // The fresh stamp protects this entry from Trim's next pass.
    e.used = ++m_clock;
    Unpack(e.packed, dx, dy, out);
    return true;
  }
}

void ScreenGlyphs::Store(const Key& key, const RECT& box, const gdi::SpanRegion& area, const gdi::SpanRegion& pen) {
  // Packed before the lock is taken.
  Entry e;
  e.key = key;
  Pack(box, area, pen, e.packed);
  std::lock_guard<std::mutex> hold(m_lock);
  // Keeps entry indices far below kNone, which marks an empty slot.
  if (!m_enabled || m_entries.size() >= kNone / 8) return;
  if (!m_slots.empty()) {
    const size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = static_cast<std::uint32_t>(key.b);
    // Another thread may have stored the same key between this thread's missed Find and now.
    for (size_t at = key.a & mask; m_slots[at].entry != kNone; at = (at + 1) & mask)
      if (m_slots[at].tag == tag && m_entries[m_slots[at].entry].key == key) return;  // stored meanwhile
  }
  e.used = ++m_clock;
  // An entry over a sixteenth of the budget is not kept at all.
  if (e.Bytes() > m_budget / 16) return;
  m_bytes += e.Bytes();
  m_entries.push_back(std::move(e));
  Insert(static_cast<std::uint32_t>(m_entries.size() - 1));
  if (m_bytes > m_budget) Trim();
}

void ScreenGlyphs::Insert(std::uint32_t entry) {
  // The size already counts the new entry. The very first insert grows the empty table to 1024
  // slots; at 513 entries it becomes bit_ceil(2052) = 4096.
  if (2 * m_entries.size() > m_slots.size()) {
    // Grown, every entry placed again.
    std::vector<Slot>(SlotsFor(m_entries.size())).swap(m_slots);
    // The new table starts empty, so earlier entries are placed again first; at four times their
    // count, these calls never grow it again.
    for (std::uint32_t k = 0; k < entry; ++k) Insert(k);
  }
  const size_t mask = m_slots.size() - 1;
  const Key& key = m_entries[entry].key;
  size_t at = key.a & mask;
  while (m_slots[at].entry != kNone) at = (at + 1) & mask;
  m_slots[at] = Slot{static_cast<std::uint32_t>(key.b), entry};
}

// Runs under m_lock. If even the newest entry exceeds three quarters of the budget, keepFrom stays
// kNone and everything goes.
void ScreenGlyphs::Trim() {
  // The newest stamp whose entries, with all newer ones, fit in three quarters of the budget.
  std::uint32_t keepFrom = kNone;
  {
    std::vector<const Entry*> byUse;
    byUse.reserve(m_entries.size());
    for (const Entry& e : m_entries) byUse.push_back(&e);
    std::sort(byUse.begin(), byUse.end(), [](const Entry* x, const Entry* y) { return x->used > y->used; });
    size_t kept = 0;
    for (const Entry* e : byUse) {
      if (kept + e->Bytes() > m_budget / 4 * 3) break;
      kept += e->Bytes();
      keepFrom = e->used;
    }
  }
  std::deque<Entry> left;
  m_bytes = 0;
  if (keepFrom != kNone)
    for (Entry& e : m_entries)
      if (e.used >= keepFrom) {
        m_bytes += e.Bytes();
        left.push_back(std::move(e));
      }
  // Slots hold deque positions, so after compaction the table must be rebuilt from scratch.
  m_entries.swap(left);
  std::vector<Slot>(SlotsFor(m_entries.size())).swap(m_slots);
  for (std::uint32_t k = 0; k < m_entries.size(); ++k) Insert(k);
}

void ScreenGlyphs::DropAll() {
  // Swapping with empties releases the memory, which clear() would keep.
  std::deque<Entry>().swap(m_entries);
  std::vector<Slot>().swap(m_slots);
  m_bytes = 0;
}

void ScreenGlyphs::ApplyBudgets(const gdi::CacheBudgets& budgets) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_budget = budgets.screenGlyphBytes;
  // A smaller budget is applied at once rather than at the next Store.
  if (m_bytes > m_budget) Trim();
}

size_t ScreenGlyphs::Bytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_bytes;
}

size_t ScreenGlyphs::Count() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_entries.size();
}

size_t ScreenGlyphs::Purge(bool wait) {
  // Without wait the lock may not be taken; then nothing is dropped and 0 is returned.
  const std::unique_lock<std::mutex> hold = gdi::PurgeLock(m_lock, wait);
  if (!hold.owns_lock()) return 0;
  const size_t dropped = m_entries.size();
  DropAll();
  return dropped;
}

void ScreenGlyphs::SetEnabled(bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  // Turning off drops nothing: Find and Store simply ignore the kept entries until it is on again.
  m_enabled = on;
}

bool ScreenGlyphs::Enabled() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled;
}

}  // namespace textlayout
