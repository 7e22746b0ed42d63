/*
 * Runs a loose multi-level grid over page boxes. Set places an entry by its centre into one cell
 * of the finest level whose cell size is at least the box's larger side, or into m_everywhere if
 * no level fits. Each slot records its level, key and position in its cell's list, so moving or
 * removing an entry is a swap-remove in one list. Query scans m_everywhere, then, for each
 * non-empty level, either looks up the cells around the area or walks every occupied cell,
 * whichever is fewer.
 */
#include "canvas/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cell numbers stay well inside 32 bits, so that a cell's key is its two numbers side by side.
constexpr double kMostCells = 1 << 30;

// Rounds toward minus infinity: if the nearest float lies above v, it steps one float down, so a
// kept left or low edge never sits inside the given box.
float Down(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

float Up(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// Negative cell numbers keep their 32-bit two's-complement form, so ix = -1 fills the high word
// with all ones, and the keys of negative and positive cells stay distinct.
std::uint64_t KeyOf(long long ix, long long iy) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) | static_cast<std::uint32_t>(iy);
}

// Cell size is kCell·2^level; for example, level 2 gives 1 mm.
double CellSize(int level) { return std::ldexp(CSpatialIndex::kCell, level); }

bool Finite(const SpatialBox& b) {
  return std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.low) && std::isfinite(b.high);
}

}  // namespace

// Every comparison with NaN is false, so each negated test holds and the box counts as meeting the
// area.
bool CSpatialIndex::Meets(const Box& b, const SpatialBox& a) {
  // Written so that an area edge that is not a number meets everything.
  return !(b.left > a.right) && !(a.left > b.right) && !(b.low > a.high) && !(a.low > b.high);
}

// Example: a box from 0 to 0.6 on x and from 0 to 0.2 on y has extent 0.6; 0.25 and 0.5 are
// smaller, so level 2 (cells of 1 mm) is chosen, and centre x 0.3 gives floor(0.3) = 0.
bool CSpatialIndex::Place(const SpatialBox& box, int& level, std::uint64_t& key) {
  if (!Finite(box)) return false;
  const double extent = std::max(box.right - box.left, box.high - box.low);
  // An inverted box, with right below left on both axes, has a negative extent and goes to the
  // everywhere list.
  if (!(extent >= 0)) return false;
  level = 0;
  while (level < kLevels && CellSize(level) < extent) ++level;
  if (level == kLevels) return false;
  const double size = CellSize(level);
  const double cx = std::floor((box.left + box.right) / 2 / size), cy = std::floor((box.low + box.high) / 2 / size);
  if (!(std::fabs(cx) < kMostCells && std::fabs(cy) < kMostCells)) return false;
  key = KeyOf(static_cast<long long>(cx), static_cast<long long>(cy));
  return true;
}

std::vector<int>& CSpatialIndex::ListOf(const Slot& s) {
  return s.level < 0 ? m_everywhere : m_cells[s.level][s.key];
}

// Swap-remove: the list's last entry moves into s.pos and its slot is repointed; this is why Query
// gives no order. An emptied cell is erased so that cells.size() in Query counts only occupied
// cells.
void CSpatialIndex::Unlink(Slot& s, int index) {
  (void)index;
  std::vector<int>& list = ListOf(s);
  const int last = list.back();
  list[static_cast<size_t>(s.pos)] = last;
  m_slots[static_cast<size_t>(last)].pos = s.pos;
  list.pop_back();
  if (s.level >= 0) {
    --m_nAtLevel[s.level];
    if (list.empty()) m_cells[s.level].erase(s.key);
  }
  s.pos = -1;
  --m_nCount;
}

void CSpatialIndex::Set(int index, const SpatialBox& box) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= m_slots.size()) m_slots.resize(static_cast<size_t>(index) + 1);
  int level = -1;
  std::uint64_t key = 0;
  // Place may have left level set to some value before failing, so it is reset here; -1 selects
  // m_everywhere in ListOf.
  if (!Place(box, level, key)) level = -1;
  Slot& s = m_slots[static_cast<size_t>(index)];
  // A box whose edges are not all numbers meets everything.
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Box kept = Finite(box) ? Box{Down(box.left), Up(box.right), Down(box.low), Up(box.high)}
                               : Box{-inf, inf, -inf, inf};
  // If the entry stays in the same cell, or stays in the everywhere list, only its box changes and
  // it is not relinked.
  if (s.pos >= 0 && s.level == level && (level < 0 || s.key == key)) {
    s.box = kept;
    return;
  }
  if (s.pos >= 0) Unlink(s, index);
  s.level = level;
  s.key = key;
  s.box = kept;
  std::vector<int>& list = ListOf(s);
  s.pos = static_cast<int>(list.size());
  list.push_back(index);
  if (level >= 0) ++m_nAtLevel[level];
  ++m_nCount;
}

void CSpatialIndex::Remove(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_slots.size()) return;
  Slot& s = m_slots[static_cast<size_t>(index)];
  if (s.pos >= 0) Unlink(s, index);
}

bool CSpatialIndex::Contains(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_slots.size() && m_slots[static_cast<size_t>(index)].pos >= 0;
}

void CSpatialIndex::Clear() {
  m_slots.clear();
  m_slots.shrink_to_fit();
  for (int level = 0; level < kLevels; ++level) {
    Cells().swap(m_cells[level]);
    m_nAtLevel[level] = 0;
  }
  std::vector<int>().swap(m_everywhere);
  m_nCount = 0;
}

void CSpatialIndex::Query(const SpatialBox& area, std::vector<int>& out) const {
  auto take = [&](const std::vector<int>& list) {
    m_nQueryWork += static_cast<long long>(list.size());
    for (int index : list)
      if (Meets(m_slots[static_cast<size_t>(index)].box, area)) out.push_back(index);
  };
  take(m_everywhere);
  for (int level = 0; level < kLevels; ++level) {
    if (m_nAtLevel[level] == 0) continue;
    const Cells& cells = m_cells[level];
    const double size = CellSize(level);
    // A box of this level lies within half a cell of its own cell.
    const double x0 = std::floor((area.left - size / 2) / size), x1 = std::floor((area.right + size / 2) / size);
    const double y0 = std::floor((area.low - size / 2) / size), y1 = std::floor((area.high + size / 2) / size);
    const bool bounded = std::fabs(x0) < kMostCells && std::fabs(x1) < kMostCells && std::fabs(y0) < kMostCells &&
                         std::fabs(y1) < kMostCells;
    // An area that is unbounded or NaN fails the bounded test and scans all cells of the level.
    if (!bounded || (x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<double>(cells.size())) {
      // Looking at every cell of the level costs less than looking up each cell of the area.
      m_nQueryWork += static_cast<long long>(cells.size());
      for (const auto& [key, list] : cells) take(list);
      continue;
    }
    // Each entry lives in exactly one list, and each cell is visited once per level, so no index
    // is appended twice.
    for (long long ix = static_cast<long long>(x0); ix <= static_cast<long long>(x1); ++ix)
      for (long long iy = static_cast<long long>(y0); iy <= static_cast<long long>(y1); ++iy) {
        ++m_nQueryWork;
        const auto found = cells.find(KeyOf(ix, iy));
        if (found != cells.end()) take(found->second);
      }
  }
}
