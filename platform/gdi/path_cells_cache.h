// The cells that filled and stroked paths cover on a pixel device, kept between paints. Text is
// drawn glyph by glyph as paths, and a repaint draws the same glyphs (and shapes) at the same
// places again: an equal path in an equal mapping covers the same cells, so its flattening and
// scan conversion are done once. The key is everything the cells depend on (the path's logical
// points and types, the mapping, fill mode, pen width and what is drawn) and is compared whole,
// not only by its hash, so a hit paints exactly the cells a miss would. Colours and raster
// operations are applied when painting and are no part of the key.
//
// Bounded by memory: the least recently used entries go first; one of the caches kept
// (cache_budgets.h). Shared by every DC of the process; safe to use from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/cache_budgets.h"
#include "platform/gdi/span_region.h"
#include "platform/wintypes.h"

namespace gdi {

// The cells of one path: its brush area and its pen area (either may be empty).
struct PathCells {
  SpanRegion area;
  SpanRegion pen;
  RECT box{};  // bounds of both
};

// A path as it would be drawn, by reference to the caller's arrays.
struct PathCellsKey {
  const POINT* pts = nullptr;
  const BYTE* types = nullptr;
  size_t count = 0;
  double scaleX = 0, scaleY = 0;
  POINT windowOrg{}, viewportOrg{};
  int fillMode = 0;
  int penWidth = 0;  // 0: no pen
  bool fill = false;
  bool scrollExact = false;  // CDC::SetScrollExact

  std::uint64_t Hash() const;
};

// The device mapping that paths are converted in: cells found in one mapping hold in no other.
struct CellMapping {
  double scaleX = 0, scaleY = 0;
  POINT windowOrg{}, viewportOrg{};
  bool scrollExact = false;  // CDC::SetScrollExact
  bool operator==(const CellMapping& o) const {
    return scaleX == o.scaleX && scaleY == o.scaleY && windowOrg.x == o.windowOrg.x &&
           windowOrg.y == o.windowOrg.y && viewportOrg.x == o.viewportOrg.x && viewportOrg.y == o.viewportOrg.y &&
           scrollExact == o.scrollExact;
  }
};

// Takes the cells that the paths filled and stroked on this thread cover while it lives, as one
// region, for a caller that will paint them again as a plain copy in one colour and in the same
// mapping: a text's glyphs, each a path, painted again by one fill of its cells instead of being
// converted glyph by glyph. A path drawn in another mapping, colour or raster operation, on a
// device that does not paint cells, or too large to keep, spoils the record.
class CellsRecorder {
 public:
  CellsRecorder(const CellMapping& mapping, COLORREF colour);
  ~CellsRecorder();
  CellsRecorder(const CellsRecorder&) = delete;
  CellsRecorder& operator=(const CellsRecorder&) = delete;

  static CellsRecorder* Active();
  const CellMapping& Mapping() const { return m_mapping; }
  COLORREF Colour() const { return m_colour; }
  // The cells one path painted (the pen's only when `pen`, the brush's only when `fill`).
  void Take(const SpanRegion& area, const SpanRegion& pen, bool fill, bool withPen);
  void Spoil() { m_spoiled = true; }
  bool Spoiled() const { return m_spoiled; }
  // The union of every path's cells; empty when spoiled.
  SpanRegion Finish();

  // No record grows past this many spans: it would cost more to keep than to paint again.
  static constexpr size_t kMaxSpans = 1 << 16;

 private:
  CellMapping m_mapping;
  COLORREF m_colour;
  CellsRecorder* m_outer;
  bool m_spoiled = false;
  size_t m_spans = 0;
  // Every row's spans of every path, united when the record is finished.
  RowSpans m_rows{-(1 << 30), 1 << 30};
};

// Regions of recorded cells painted through CDC::FillCells since the process began (for tests).
long long CellFills();
void CountCellFill();

class PathCellsCache final : public KeptCache {
 public:
  static PathCellsCache& Instance();

  // The cells stored for an equal key (they become the most recent), or null.
  std::shared_ptr<const PathCells> Find(const PathCellsKey& key) { return Find(key, key.Hash()); }
  // The same with the key's hash already taken.
  std::shared_ptr<const PathCells> Find(const PathCellsKey& key, std::uint64_t hash);
  // Keeps a copy of the key with its cells; entries beyond the budget are dropped, oldest first.
  // An entry larger than a sixteenth of the budget is not kept.
  void Store(const PathCellsKey& key, std::shared_ptr<const PathCells> cells) {
    Store(key, key.Hash(), std::move(cells));
  }
  void Store(const PathCellsKey& key, std::uint64_t hash, std::shared_ptr<const PathCells> cells);

  void ApplyBudgets(const CacheBudgets& budgets) override;
  size_t Purge(bool wait) override;
  size_t Count() const override;
  // Memory held by the entries (keys, cells and bookkeeping), as counted against the budget.
  size_t Bytes() const;
  // Finds that were answered from the cache since the last purge.
  size_t Hits() const;
  // Off: every path is converted afresh (for comparisons).
  void SetEnabled(bool on);
  bool Enabled() const;

 private:
  PathCellsCache();
  struct Entry {
    std::uint64_t hash = 0;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    PathCellsKey params;  // pts and types point into the vectors above
    std::shared_ptr<const PathCells> cells;
    size_t bytes = 0;
  };
  using Lru = std::list<Entry>;

  static bool Same(const Entry& e, const PathCellsKey& key, std::uint64_t hash);
  void Trim();
  void DropAll();

  mutable std::mutex m_lock;
  Lru m_lru;  // most recent first
  std::unordered_map<std::uint64_t, Lru::iterator> m_index;  // one entry per hash
  size_t m_budget = Budgets().pathCellBytes;
  size_t m_bytes = 0;
  size_t m_hits = 0;
  bool m_enabled = true;
};

}  // namespace gdi
