/*
 * Keeps, per list index, a measured device rectangle and its result, keyed by the measure state
 * and a digest of the object's record that leaves out its position and write-back fields. Find
 * needs both keys to match and then compares the stored position, so a text that was only moved
 * comes back as Moved. Keep grows the list as needed, and Trim shrinks it.
 */
#include "canvas/measured_rects.h"

#include "files/mrk_binary.h"
#include "model/drawobject.h"

bool CMeasuredRects::Keeps(int kind) { return kind == TYPE_TEXT1 || kind == TYPE_TEXT2; }

std::pair<std::uint64_t, std::uint64_t> CMeasuredRects::LayoutOf(const CDrawObject& object) {
  return CMrkBinaryFile::RecordDigest(object, CMrkBinaryFile::kLeaveWriteBacks | CMrkBinaryFile::kLeavePosition);
}

CMeasuredRects::Match CMeasuredRects::Find(int index, const CDrawObject& object,
                                           const CObjectRenderer::MeasureState& state, Kept* out) const {
  if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return Match::None;
  const Entry* e = m_entries[static_cast<size_t>(index)].get();
  // A null slot means nothing was kept there: either it was never measured, or Keep's resize to a
  // higher index created it empty.
  if (!e || !(e->state == state) || e->layout != LayoutOf(object)) return Match::None;
  out->rect = e->rect;
  out->result = e->result;
  out->posX = e->posX;
  out->posY = e->posY;
  // Exact double equality: any change in position, however small, gives Moved rather than Same.
  const bool same = e->posX == object.m_dPosX && e->posY == object.m_dPosY;
  return same ? Match::Same : Match::Moved;
}

void CMeasuredRects::Keep(int index, const CDrawObject& object, const CObjectRenderer::MeasureState& state,
                          const RECT& rect, int result) {
  if (index < 0) return;
  // Keeping index 5 in a list of 2 fills slots 2 to 4 with nulls.
  if (static_cast<size_t>(index) >= m_entries.size()) m_entries.resize(static_cast<size_t>(index) + 1);
  m_entries[static_cast<size_t>(index)] = std::make_unique<Entry>(
      Entry{LayoutOf(object), object.m_dPosX, object.m_dPosY, state, rect, result});
}

void CMeasuredRects::Trim(int count) {
  if (count < 0) count = 0;
  if (static_cast<size_t>(count) < m_entries.size()) m_entries.resize(static_cast<size_t>(count));
}
