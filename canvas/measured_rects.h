// The device rectangles the canvas measured last, one per list entry. A text's measure lays out
// every glyph, and the same place is asked for again and again (where a text is before each
// change, where it is after, where a drag's release takes it from), so each rectangle is kept
// with the digest of the object's record it came from and the renderer's state then: a changed
// object, zoom, scroll or page layout no longer matches and is measured anew.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/wintypes.h"
#include "render/object_renderer.h"

class CDrawObject;

class CMeasuredRects {
 public:
  // Whether a measure of this kind is worth keeping (the texts; every other kind is a few sums).
  static bool Keeps(int kind);
  // What Find knows of an entry: its rectangle and result, and the position it was measured at.
  struct Kept {
    RECT rect{};
    int result = 0;
    double posX = 0.0;
    double posY = 0.0;
  };
  enum class Match { None, Same, Moved };
  // Same when `object` and `state` are what entry `index` was measured from; Moved when only the
  // object's position differs (a text moved as a whole lays out the same, shifted); None else.
  Match Find(int index, const CDrawObject& object, const CObjectRenderer::MeasureState& state, Kept* out) const;
  // Keeps a measure of entry `index`, made of `object`.
  void Keep(int index, const CDrawObject& object, const CObjectRenderer::MeasureState& state, const RECT& rect,
            int result);
  // Forgets the entries from `count` on (the list got shorter), or all of them.
  void Trim(int count);
  void Clear() { Trim(0); }

 private:
  struct Entry {
    // The object's record but its position and what the canvas writes back into it.
    std::pair<std::uint64_t, std::uint64_t> layout;
    double posX = 0.0;
    double posY = 0.0;
    CObjectRenderer::MeasureState state;
    RECT rect{};
    int result = 0;
  };
  static std::pair<std::uint64_t, std::uint64_t> LayoutOf(const CDrawObject& object);
  // A slot per list entry up to the last one measured; most stay empty.
  std::vector<std::unique_ptr<Entry>> m_entries;
};
