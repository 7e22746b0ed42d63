// The text cache of the screen. A screen paint draws every glyph from the cells it covers on the
// device, prepared once for its font (face, size, weight, slant), character, turn and mirror,
// the device's scale, how it is painted, and its place within a pixel rounded to a quarter of
// one; every copy of it is those cells moved by whole pixels. A paint then costs what its
// distinct glyphs cost to prepare, however many copies it shows, and a zoom seen before costs
// what a first visit does or less.
//
// Only the screen uses it (a paint inside a Scope, on a device that paints cells): engraving,
// machine bitmaps, exports and the printed page lay every glyph out as a path as they always did.
// Bounded by memory, least recently used first; one of the caches of platform/gdi/cache_budgets.h,
// purged when a design closes and when memory runs short.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "model/geometry.h"
#include "platform/gdi/cache_budgets.h"
#include "platform/gdi/path_cells_cache.h"

class CDC;

namespace textlayout {

// Where a glyph lands: its outline, taken relative to the point it was output at, is carried by
// the linear map (xx xy; yx yy) and moved to `at`, all in logical units.
struct GlyphPlace {
  double xx = 1, xy = 0, yx = 0, yy = 1;
  CDoublePoint at;
  // Mirrored about the centre (cx, cy) as a copy is: across x (mirror & 1), across y (mirror & 2).
  void Mirror(int mirror, double cx, double cy) {
    if (mirror & 1) {
      at.x = 2 * cx - at.x;
      xx = -xx;
      xy = -xy;
    }
    if (mirror & 2) {
      at.y = 2 * cy - at.y;
      yx = -yx;
      yy = -yy;
    }
  }
};

class ScreenGlyphs final : public gdi::KeptCache {
 public:
  // Places within a pixel a glyph is prepared for, along each axis.
  static constexpr int kPhases = 4;

  static ScreenGlyphs& Instance();

  // While one lives on a thread, the renderer paints that thread's glyphs from the cache.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool m_outer;
  };
  static bool InScope();

  // Paints the glyph of `ch` in the font selected into dc, placed by `place`, with the DC's pen
  // and brush: filled (fill 1) with the outline stroke (strokeEdge 1), or stroked. False, with
  // nothing painted, when the glyph cannot be drawn from cells; the caller paints its path.
  bool Paint(CDC* dc, const char* ch, const GlyphPlace& place, int fill, int strokeEdge);

  // The cells a whole copy of a text covered in one mapping, kept under a key its caller makes of
  // everything the copy's paint depends on (the mapping included): a repaint of the copy fills
  // them in `colour` as a plain copy at once. False, with nothing painted, when none are kept.
  struct CopyKey {
    std::uint64_t a = 0, b = 0;
  };
  bool PaintCopy(CDC* dc, const CopyKey& key, COLORREF colour);
  void KeepCopy(const CopyKey& key, const gdi::SpanRegion& cells);

  // Glyphs painted from the cache and glyphs prepared for it since the process began: a paint's
  // difference of the two is what it found kept.
  long long Drawn() const { return m_drawn.load(std::memory_order_relaxed); }
  long long Prepared() const { return m_prepared.load(std::memory_order_relaxed); }
  // Copies painted from their kept cells.
  long long CopiesFilled() const { return m_copies.load(std::memory_order_relaxed); }

  void ApplyBudgets(const gdi::CacheBudgets& budgets) override;
  size_t Purge(bool wait) override;
  size_t Count() const override;
  size_t Bytes() const;
  // Off: every glyph is prepared afresh, what is kept neither read nor added to (the same pixels,
  // for comparisons).
  void SetEnabled(bool on);
  bool Enabled() const;

 private:
  ScreenGlyphs();
  struct Key {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Key&) const = default;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // A glyph's cells packed in one block: box, counts, the area's bands and x pairs, the pen's.
  struct Entry {
    Key key;
    std::vector<int> packed;
    std::uint32_t used = 0;  // the look-up that used it last
    size_t Bytes() const { return sizeof(Entry) + 4 * sizeof(Slot) + packed.capacity() * sizeof(int); }
  };
  // An open table of the keys (linear probing, at most half full), eight bytes a slot: a
  // look-up reads one slot and its entry.
  struct Slot {
    std::uint32_t tag = 0;  // part of the key, to pass most other entries by
    std::uint32_t entry = kNone;
  };
  // The cells kept under key moved by (dx, dy) into `out`; false when none are kept.
  bool Find(const Key& key, int dx, int dy, gdi::PathCells& out);
  void Store(const Key& key, const RECT& box, const gdi::SpanRegion& area, const gdi::SpanRegion& pen);
  void Insert(std::uint32_t entry);
  // Past the budget the entries used longest ago go until three quarters of it are left.
  void Trim();
  void DropAll();

  mutable std::mutex m_lock;
  std::vector<Slot> m_slots;
  // In blocks that never move: a paint adds tens of thousands, and growing one array would
  // copy them all again and again.
  std::deque<Entry> m_entries;
  std::uint32_t m_clock = 0;
  size_t m_budget = gdi::Budgets().screenGlyphBytes;
  size_t m_bytes = 0;
  bool m_enabled = true;
  std::atomic<long long> m_drawn{0}, m_prepared{0}, m_copies{0};
};

}  // namespace textlayout
