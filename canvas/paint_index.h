// The screen paint's index of where the list entries lie, and its part in one paint: a paint of
// part of the window visits only the entries the index finds in the painted region, those
// changed since the last paint and those appended since; a paint of the whole window passes over
// every entry, as a check of everything the index holds, and brings the index up to date.
//
// The index trusts that every change of an entry is followed by an invalidation that names it
// (InvalidateObject, a measure of its device rectangle, a hint naming it) or by a repaint of the
// whole window. It is given up, and rebuilt by the next pass over everything, when the zoom or
// anything else the bounds are worked out in changes, when a layer is shown or hidden, and when
// entries leave the list.
#pragma once

#include <vector>

#include "canvas/leftview.h"
#include "canvas/spatial_index.h"
#include "model/korvane_doc.h"
#include "model/objectlist.h"

struct CLeftView::IndexState {
  CSpatialIndex index;
  bool complete = false;  // every entry below `count` is placed, hidden or known to be deleted
  CObjectRenderer::MeasureState state;
  int layers[DOC_LAYER_COUNT] = {};
  const CObjectList* list = nullptr;
  unsigned removals = 0;
  int count = 0;  // entries the index has seen
  // Entries changed since the last paint, and those a paint visits without learning a bound (the
  // one under the tracker), for the next paint.
  std::vector<int> dirty;
  std::vector<int> visits;
  // An area was invalidated for a reason the view does not know.
  bool unexplained = false;
  long long indexedPaints = 0;
  long long fullPasses = 0;
  long long examined = 0;  // entries the paints looked at
};

class CLeftView::IndexedPaint {
 public:
  IndexedPaint(CLeftView& view, CDC* dc, const MmToClient& map, int count);
  ~IndexedPaint();
  IndexedPaint(const IndexedPaint&) = delete;
  IndexedPaint& operator=(const IndexedPaint&) = delete;

  // Whether the paint passes over every entry; else it visits Visits(), ascending.
  bool All() const { return m_bAll; }
  const std::vector<int>& Visits() const { return m_x.visits; }
  // A deleted or hidden entry: no region finds it.
  void Drop(int index);
  // An entry drawn without its bound being worked out: the next paint visits it again.
  void Unknown(int index);
  void Learn(int index, const PaintReach& reach);
  // The paint stopped part way: the next one passes over everything.
  void Abandon() { m_bAbandoned = true; }

 private:
  IndexState& m_x;
  int m_nCount;
  bool m_bAll = true;
  bool m_bKeeping = false;
  bool m_bAbandoned = false;
  std::vector<int> m_taken;  // the dirty entries this paint took
};
