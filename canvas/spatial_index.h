// Where each list entry's paint bound lies on the page, so that a paint of a small region finds
// the entries that meet it without a pass over the whole list.
//
// A loose grid of several levels: cells double in size from one level to the next, and an entry
// goes, by its centre, into one cell of the finest level whose cells are at least as large as
// the entry. Its bound then lies within half a cell of that cell, so a query looks at the cells
// of each level that meet the area widened by half a cell. Placing, moving and removing an entry
// cost one cell; a query costs the cells it looks at and the entries found in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// An area in millimetres, y up. Edges that are not finite stand for "anywhere".
struct SpatialBox {
  double left = 0, right = 0, low = 0, high = 0;
};

class CSpatialIndex {
 public:
  // Places entry `index` (>= 0) at `box`, or moves it there.
  void Set(int index, const SpatialBox& box);
  // Takes entry `index` out, if it is in.
  void Remove(int index);
  void Clear();
  // Appends to `out` every entry whose box meets `area` (edges touching count), each once, in
  // no particular order.
  void Query(const SpatialBox& area, std::vector<int>& out) const;
  bool Contains(int index) const;
  size_t Count() const { return m_nCount; }
  // Cells and entries looked at by queries so far: what finding the entries cost.
  long long GetQueryWork() const { return m_nQueryWork; }

  // The smallest cell, in millimetres, and the number of levels above it.
  static constexpr double kCell = 0.25;
  static constexpr int kLevels = 26;

 private:
  // Boxes are kept as floats widened outwards, so that a kept box always holds the given one.
  struct Box {
    float left, right, low, high;
  };
  struct Slot {
    std::uint64_t key = 0;
    int pos = -1;  // place in its cell's list; -1: not in the index
    int level = 0;
    Box box{};
  };
  using Cells = std::unordered_map<std::uint64_t, std::vector<int>>;

  static bool Meets(const Box& b, const SpatialBox& a);
  // The level and cell of a box; false for a box too large or too far out for any cell, which
  // then goes into the list of entries met by every query.
  static bool Place(const SpatialBox& box, int& level, std::uint64_t& key);
  void Unlink(Slot& s, int index);
  std::vector<int>& ListOf(const Slot& s);

  std::vector<Slot> m_slots;
  Cells m_cells[kLevels];
  size_t m_nAtLevel[kLevels] = {};
  std::vector<int> m_everywhere;  // entries with no cell
  size_t m_nCount = 0;
  mutable long long m_nQueryWork = 0;
};
