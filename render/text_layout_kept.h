// What the screen paint of a text copy laid out, kept for the paints after it. A text's paint is
// a run of glyph paths painted in one colour; the layout that makes them (fonts, metrics, glyph
// outlines, turns) costs far more than painting them again. A recorder takes the paths as the
// renderer paints them; a later paint of the same copy paints the same paths with the same DC
// calls, so it covers exactly the cells the layout would.
//
// The key is everything the paths depend on: a digest of the object's whole record (so any change
// of any field gives another key, with no list of fields kept by hand), the copy's rectangle and
// the scales of the renderer and the device, the colour, fill and outline stroke. Bounded by
// memory, least recently used first; purged on a memory shortage and when a design closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/span_region.h"
#include "platform/wintypes.h"

namespace textlayout {

// The glyph paths of one painted copy, in painting order.
struct KeptPaint {
  struct Glyph {
    std::uint32_t first = 0, count = 0;
    BYTE fill = 0, strokeEdge = 0;
  };
  std::vector<POINT> pts;
  // Or, once packed, the points as 16-bit steps from `base` where they all fit.
  POINT base{};
  std::vector<std::int16_t> packed;
  std::vector<BYTE> types;
  std::vector<Glyph> glyphs;
  // Or, for a copy of a few pixels, the device pixels it covers as runs of one row each.
  std::vector<RECT> cover;
  // Or the device cells the copy's glyphs cover in one mapping of the screen's DC, filled in the
  // text's colour as a plain copy: what its paths paint there, without converting them again.
  gdi::SpanRegion cells;
  // Packs the points when they allow it and gives back spare capacity: kept for many paints.
  void Pack();
  // The points of glyph g, unpacked into `buffer` where they are packed.
  const POINT* PointsOf(const Glyph& g, std::vector<POINT>& buffer) const;
  size_t Bytes() const {
    return pts.capacity() * sizeof(POINT) + packed.capacity() * sizeof(std::int16_t) + types.capacity() +
           glyphs.capacity() * sizeof(Glyph) + cover.capacity() * sizeof(RECT) +
           cells.bands.capacity() * sizeof(gdi::SpanBand) + cells.xs.capacity() * sizeof(int) + sizeof *this;
  }
};

// Takes the glyph paths the renderer paints on this thread while it lives. A glyph painted any
// other way (through a thickened image) spoils the record: it is then not the whole paint.
class PaintRecorder {
 public:
  explicit PaintRecorder(KeptPaint& into);
  ~PaintRecorder();
  PaintRecorder(const PaintRecorder&) = delete;
  PaintRecorder& operator=(const PaintRecorder&) = delete;

  static PaintRecorder* Active();
  void Glyph(const POINT* pts, const BYTE* types, size_t count, int fill, int strokeEdge);
  void Spoil() { m_spoiled = true; }
  bool Spoiled() const { return m_spoiled; }

 private:
  KeptPaint& m_into;
  PaintRecorder* m_outer;
  bool m_spoiled = false;
};

// Paints what was kept, in `colour`, as the renderer paints glyph paths.
void PaintKept(CDC* dc, const KeptPaint& kept, COLORREF colour);

// A 128-bit digest built word by word.
class Digest {
 public:
  void Word(std::uint64_t w) {
    m_a = (m_a ^ w) * 0x9E3779B97F4A7C15ull;
    m_a ^= m_a >> 32;
    m_b = (m_b + w) * 0xC2B2AE3D27D4EB4Full;
    m_b ^= m_b >> 29;
  }
  void Double(double d);
  void Bytes(const void* p, size_t n);
  std::uint64_t A() const { return m_a; }
  std::uint64_t B() const { return m_b; }

 private:
  std::uint64_t m_a = 0x243F6A8885A308D3ull, m_b = 0x13198A2E03707344ull;
};

class KeptPaints {
 public:
  struct Key {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Key&) const = default;
  };
  static constexpr size_t kDefaultBudget = 96u << 20;

  static KeptPaints& Instance();

  // A paint begins: what it finds or stores is not pushed out for what it stores after. A design
  // too large for the budget then keeps what fits of it from paint to paint, instead of every
  // paint pushing out what the next one needs first.
  void BeginPaint();
  std::shared_ptr<const KeptPaint> Find(const Key& key);
  // As Find, for a paint of kept cells into `clip` (device pixels): a paint whose cells all lie
  // outside it counts as used but is not handed back, and `outside` is set. Most of what a small
  // region's paint finds paints nothing in it, and is left without reading it.
  std::shared_ptr<const KeptPaint> FindWithin(const Key& key, const RECT& clip, bool& outside);
  // Whether the key is kept, without counting as a use of it.
  bool Holds(const Key& key) const;
  // An entry larger than a sixteenth of the budget is not kept. Whether the entry is kept (a
  // paint's entries beyond the budget push out the newest of them, this one).
  bool Store(const Key& key, std::shared_ptr<const KeptPaint> paint);
  // Whether what a paint lays out now could be kept: false when the budget is spent on what this
  // very paint uses (a paint that is not kept need not be recorded).
  bool HasRoom() const;
  // Whether a paint asked for the key before (and notes that one did). A layout is kept from its
  // second paint on: a zoom passed through once, or a design shown once, is not worth the memory.
  bool SeenBefore(const Key& key);
  void SetBudget(size_t bytes);
  size_t Budget() const;
  size_t Bytes() const;
  size_t Count() const;
  size_t Hits() const;
  void Clear();
  // Off: every paint lays its texts out afresh (for comparisons); turning it off drops all.
  void SetEnabled(bool on);
  bool Enabled() const;
  // Drops everything unless another thread holds the lock; the bytes freed.
  size_t TryPurge();

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Entry {
    Key key;
    std::shared_ptr<const KeptPaint> paint;
    size_t bytes = 0;
    // Neighbours in the order of going (newer towards m_newest); a free entry's next free one is
    // `older`.
    std::uint32_t newer = kNone, older = kNone;
    std::uint32_t placed = 0;  // the paint it was put in its place for
  };
  // An open table of the keys (linear probing, at most half full), 32 bytes a slot: a look-up
  // reads one line of memory, and one that finds the cells outside the clip reads nothing else.
  struct Slot {
    Key key;
    std::uint32_t entry = kNone;  // kNone: free
    std::uint32_t paint = 0;      // the last paint that used it
    // The box of the cells a paint of cells alone paints, widened to 16 bits; kAnywhere for any
    // other paint or a box out of their range.
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  };
  static size_t HashOf(const Key& k) { return static_cast<size_t>(k.a ^ (k.b * 0x9E3779B97F4A7C15ull) ^ (k.b >> 29)); }
  const Slot* SlotOf(const Key& key) const;
  Slot* SlotOf(const Key& key) { return const_cast<Slot*>(static_cast<const KeptPaints*>(this)->SlotOf(key)); }
  Slot* Use(const Key& key);
  void Insert(const Slot& slot);
  void EraseSlot(Slot* slot);
  void Grow();
  void Erase(std::uint32_t entry);
  void Unlink(std::uint32_t entry);
  void LinkNewest(std::uint32_t entry);
  void Trim();
  void DropAll();

  mutable std::mutex m_lock;
  std::vector<Slot> m_slots;
  size_t m_count = 0;
  // In the order of their last use as of when they were put there: a use only stamps its slot,
  // and the entry is moved to the newest end when it comes up for going.
  std::vector<Entry> m_entries;
  std::uint32_t m_newest = kNone, m_oldest = kNone, m_free = kNone;
  static constexpr size_t kMaxSeen = 1 << 20;
  struct KeyHash {
    size_t operator()(const Key& k) const { return HashOf(k); }
  };
  std::unordered_set<Key, KeyHash> m_seen;
  size_t m_budget = kDefaultBudget;
  size_t m_bytes = 0;
  size_t m_paintCount = 0;  // entries the paint under way used
  size_t m_hits = 0;
  std::uint32_t m_paintSerial = 1;
  bool m_enabled = true;
};

// Tests compare stamped copies with copies laid out one by one: false lays out every copy.
bool StampCopies();
void SetStampCopies(bool stamp);

// Drops every kept layout of the process (kept paints, glyph cells) and this thread's kept
// measures: when a design closes, and when memory runs short.
void PurgeKeptLayouts();
// Counts the purges: a thread that keeps measures of its own drops them when this moves on.
std::uint64_t PurgeSerial();

}  // namespace textlayout
