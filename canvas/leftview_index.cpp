// The screen paint's index of where the entries lie (canvas/paint_index.h).
#include <algorithm>
#include <cmath>

#include <QRegion>

#include "canvas/object_tracker.h"
#include "canvas/paint_index.h"
#include "model/korvane_doc.h"
#include "model/objectlist.h"

namespace {

// Pixels beyond a region's edge that an entry's bound may reach and still be drawn: the paint
// bound's own slack and a pixel of rounding.
constexpr double kRegionSlack = 4.0;

// Neither the millimetre bounds nor the index depend on the scroll, the last two values of a
// measure state.
CObjectRenderer::MeasureState WithoutScroll(CObjectRenderer::MeasureState s) {
  constexpr int n = static_cast<int>(sizeof s.values / sizeof s.values[0]);
  s.values[n - 1] = s.values[n - 2] = 0;
  return s;
}

// So many changed entries cost more to look up one by one than a pass over everything.
constexpr size_t kMostDirty = 1 << 16;

}  // namespace

void CLeftView::IndexStateDeleter::operator()(IndexState* state) const { delete state; }

CLeftView::IndexState& CLeftView::Index() {
  if (!m_pIndexState) m_pIndexState.reset(new IndexState);
  return *m_pIndexState;
}

const CSpatialIndex& CLeftView::GetSpatialIndex() { return Index().index; }

long long CLeftView::GetIndexedPaints() { return Index().indexedPaints; }

long long CLeftView::GetFullPasses() { return Index().fullPasses; }

long long CLeftView::GetEntriesExamined() { return Index().examined; }

void CLeftView::MarkIndexDirty(int index) {
  if (index <= 0) return;
  IndexState& x = Index();
  if (!x.complete) return;
  if (x.dirty.size() >= kMostDirty) {
    x.complete = false;
    std::vector<int>().swap(x.dirty);
    return;
  }
  x.dirty.push_back(index);
}

void CLeftView::MarkIndexDirty(int first, int end) {
  for (int i = std::max(first, 1); i < end && Index().complete; ++i) MarkIndexDirty(i);
}

void CLeftView::ForgetIndex() {
  IndexState& x = Index();
  x.complete = false;
  x.index.Clear();
  std::vector<int>().swap(x.dirty);
  x.count = 0;
}

CLeftView::IndexedPaint::IndexedPaint(CLeftView& view, CDC* dc, const MmToClient& map, int count)
    : m_x(view.Index()), m_nCount(count) {
  m_taken.swap(m_x.dirty);
  m_x.dirty.clear();
  m_x.visits.clear();
  const CObjectList* list = view.m_pDoc ? view.m_pDoc->GetObjectList() : nullptr;
  m_bKeeping = list && dc && dc->GetBackend() && view.m_nCopyLimit == 0 && map.sx != 0 && map.sy != 0 &&
               std::isfinite(map.sx) && std::isfinite(map.sy) && std::isfinite(map.x0) && std::isfinite(map.y0);
  if (!m_bKeeping) return;
  // Something changed that no invalidation named: this pass, over everything, finds it.
  const bool unexplained = m_x.unexplained;
  m_x.unexplained = false;
  const CObjectRenderer::MeasureState state = WithoutScroll(view.m_pRenderer->GetMeasureState());
  bool same = m_x.complete && m_x.list == list && m_x.removals == list->GetRemovalCount() && count >= m_x.count &&
              m_x.state == state;
  for (int l = 0; l < DOC_LAYER_COUNT && same; ++l) same = m_x.layers[l] == view.m_pDoc->m_bLayerVisible[l];
  if (!same) {
    // What the index holds may name other entries now: it is built again by this pass.
    if (m_x.list != list || m_x.removals != list->GetRemovalCount() || count < m_x.count) m_x.index.Clear();
    m_x.complete = false;
    m_x.state = state;
    m_x.list = list;
    m_x.removals = list->GetRemovalCount();
    for (int l = 0; l < DOC_LAYER_COUNT; ++l) m_x.layers[l] = view.m_pDoc->m_bLayerVisible[l];
    return;
  }
  if (unexplained) return;
  const QRegion* region = view.PaintingRegion();
  if (!region) return;
  CRect client;
  view.GetClientRect(&client);
  const QRect whole(client.left, client.top, client.Width(), client.Height());
  if (region->rectCount() == 1 && region->boundingRect().contains(whole)) return;
  // The part of the window painted, back in millimetres.
  for (const QRect& r : *region) {
    const double xa = (r.left() - kRegionSlack - map.x0) / map.sx;
    const double xb = (r.right() + 1 + kRegionSlack - map.x0) / map.sx;
    const double ya = (r.top() - kRegionSlack - map.y0) / map.sy;
    const double yb = (r.bottom() + 1 + kRegionSlack - map.y0) / map.sy;
    m_x.index.Query(SpatialBox{std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb)}, m_x.visits);
  }
  for (int i : m_taken)
    if (i >= 1 && i < count) m_x.visits.push_back(i);
  for (int i = std::max(m_x.count, 1); i < count; ++i) m_x.visits.push_back(i);
  if (view.m_pTracker && view.m_pTracker->m_nObjectIndex >= 1 && view.m_pTracker->m_nObjectIndex < count)
    m_x.visits.push_back(view.m_pTracker->m_nObjectIndex);
  // In list order, as a pass over everything draws them.
  std::sort(m_x.visits.begin(), m_x.visits.end());
  m_x.visits.erase(std::unique(m_x.visits.begin(), m_x.visits.end()), m_x.visits.end());
  m_bAll = false;
  ++m_x.indexedPaints;
}

CLeftView::IndexedPaint::~IndexedPaint() {
  m_x.examined += m_bAll ? std::max(m_nCount - 1, 0) : static_cast<long long>(m_x.visits.size());
  if (!m_bKeeping || m_bAbandoned) {
    m_x.complete = false;
    return;
  }
  if (m_bAll) {
    m_x.complete = true;
    ++m_x.fullPasses;
  }
  m_x.count = m_nCount;
}

void CLeftView::IndexedPaint::Drop(int index) {
  if (m_bKeeping) m_x.index.Remove(index);
}

void CLeftView::IndexedPaint::Unknown(int index) {
  if (!m_bKeeping) return;
  m_x.index.Remove(index);
  m_x.dirty.push_back(index);
}

void CLeftView::IndexedPaint::Learn(int index, const PaintReach& reach) {
  if (!m_bKeeping) return;
  switch (reach.kind) {
    case PaintReach::kNothing: m_x.index.Remove(index); break;
    case PaintReach::kBound: {
      const MmPaintRect& b = reach.bound;
      m_x.index.Set(index, SpatialBox{b.left, b.right, b.low, b.high});
      break;
    }
    default: {
      // Met by every region.
      constexpr double inf = HUGE_VAL;
      m_x.index.Set(index, SpatialBox{-inf, inf, -inf, inf});
      break;
    }
  }
}
