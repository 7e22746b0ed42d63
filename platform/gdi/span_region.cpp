/*
 * Builds, queries and combines sets of unit cells kept as bands, where each band is a run of rows
 * sharing one sorted list of left/right edge pairs inside the shared xs array. Every shape
 * producer feeds rows in increasing order to SpanRegionBuilder, which merges touching spans and
 * extends the previous band when a row repeats it. Polygons are snapped to 1/256 fixed point so
 * crossings come from exact integer division at each row centre, while ellipses and rounded
 * rectangles use doubles through FirstCellAtOrAfter. Per-thread scratch vectors are reused across
 * calls and trimmed past kKeptScratchLimit.
 */
#include "platform/gdi/span_region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_types.h"

namespace gdi {

namespace {

constexpr double kCellLimit = 1073741824.0;  // 2^30: far beyond any surface

// NaN gives 0 and values past ±2^30 saturate, so the int cast never overflows; callers pass
// results of ceil, so the cast does not drop a fraction.
int ClampCell(double v) {
  if (std::isnan(v)) return 0;
  if (v > kCellLimit) return 1 << 30;
  if (v < -kCellLimit) return -(1 << 30);
  return static_cast<int>(v);
}

using i128 = __int128;

// Smallest integer q with q * d >= n (d > 0).
std::int64_t CeilDiv(i128 n, i128 d) {
  // Division truncates toward zero, which already yields the ceiling for negative quotients; only
  // a positive inexact quotient needs the bump. For example, 7/2 gives 3, then 4, while -7/2 gives
  // -3, which is already ceil(-3.5).
  i128 q = n / d;
  if (q * d < n) ++q;
  return static_cast<std::int64_t>(q);
}

// The same where n and d fit 64 bits (as fixed-point coordinates and the cell size do).
std::int64_t CeilDiv64(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if (q * d < n) ++q;
  return q;
}

// An unknown mode keeps a's membership unchanged.
bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Sweeps both sorted edge lists at once, with counts given as pairs and doubled to edge counts.
// Each edge toggles its side, and an edge is emitted whenever the combined result flips. Equal
// edges in both lists are consumed together, so for OR, [0,2] and [2,4] give [0,4], and for AND,
// [0,4] and [2,6] give [2,4]. A null list with count 0 is never read.
void Combine1D(int mode, const int* a, int na, const int* b, int nb, std::vector<int>& out) {
  out.clear();
  int i = 0, j = 0;
  na *= 2;
  nb *= 2;
  bool inA = false, inB = false, prev = false;
  while (i < na || j < nb) {
    int x = (i < na && (j >= nb || a[i] <= b[j])) ? a[i] : b[j];
    while (i < na && a[i] == x) { inA = !inA; ++i; }
    while (j < nb && b[j] == x) { inB = !inB; ++j; }
    bool now = Apply(mode, inA, inB);
    if (now != prev) {
      out.push_back(x);
      prev = now;
    }
  }
}

}  // namespace

// Scales by kFix and rounds halves up, so 1.3 becomes 332.8 and then 333. The clamp keeps the
// result inside int64, and NaN becomes 0.
FixPoint ToFix(double x, double y) {
  auto f = [](double v) -> std::int64_t {
    double s = v * static_cast<double>(kFix);
    if (std::isnan(s)) return 0;
    const double lim = 4.0e15;
    if (s > lim) s = lim;
    if (s < -lim) s = -lim;
    return static_cast<std::int64_t>(std::floor(s + 0.5));
  };
  return FixPoint{f(x), f(y)};
}

// Cell x has its centre at x + 0.5 >= v exactly when x >= v - 0.5. So v = 2.5 gives cell 2 (its
// centre sits on the edge and counts), and v = 2.6 gives 3.
int FirstCellAtOrAfter(double v) { return ClampCell(std::ceil(v - 0.5)); }

void SpanRegion::SetRect(int left, int top, int right, int bottom) {
  Clear();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // A zero-width or zero-height rectangle leaves the region empty rather than making a band with
  // no cells.
  if (left == right || top == bottom) return;
  xs = {left, right};
  bands.push_back(SpanBand{top, bottom, 0, 1});
}

RECT SpanRegion::Box() const {
  RECT r;
  if (bands.empty()) return r;
  // Bands are kept in row order, so the first and last give the vertical extent; the horizontal
  // extent needs every band's first and last edge.
  r.top = bands.front().top;
  r.bottom = bands.back().bottom;
  r.left = xs[bands.front().first];
  r.right = xs[bands.front().first + 1];
  for (const SpanBand& b : bands) {
    r.left = std::min(r.left, xs[b.first]);
    r.right = std::max(r.right, xs[b.first + 2 * b.count - 1]);
  }
  return r;
}

int SpanRegion::Kind() const {
  if (bands.empty()) return NULLREGION;
  // One band holding one span is exactly a rectangle.
  if (bands.size() == 1 && bands[0].count == 1) return SIMPLEREGION;
  return COMPLEXREGION;
}

bool SpanRegion::Contains(int x, int y) const {
  // This finds the first band ending below y; since bands are ordered and disjoint, y is covered
  // only if it also reaches that band's top.
  auto it = std::upper_bound(bands.begin(), bands.end(), y,
                             [](int v, const SpanBand& b) { return v < b.bottom; });
  if (it == bands.end() || y < it->top) return false;
  const int* s = xs.data() + it->first;
  const int* e = s + 2 * it->count;
  // Number of edges at or left of x: odd means inside.
  const int* p = std::upper_bound(s, e, x);
  // With edges [2,5], x = 2 has one edge at or before it and is inside, while x = 5 has two and is
  // outside: right edges are exclusive.
  return ((p - s) & 1) != 0;
}

void SpanRegion::Offset(int dx, int dy) {
  for (SpanBand& b : bands) {
    b.top += dy;
    b.bottom += dy;
  }
  for (int& x : xs) x += dx;
}

// Compares layout, not cells: two sets of equal cells match only when both are in the builder's
// merged form.
bool SpanRegion::operator==(const SpanRegion& o) const {
  if (bands.size() != o.bands.size()) return false;
  for (size_t i = 0; i < bands.size(); ++i) {
    const SpanBand& a = bands[i];
    const SpanBand& b = o.bands[i];
    if (a.top != b.top || a.bottom != b.bottom || a.count != b.count) return false;
    if (!std::equal(xs.begin() + a.first, xs.begin() + a.first + 2 * a.count,
                    o.xs.begin() + b.first))
      return false;
  }
  return true;
}

long long SpanRegion::CellCount() const {
  long long n = 0;
  for (const SpanBand& b : bands) {
    long long w = 0;
    // Widths are summed in long long before multiplying by band height, so large regions do not
    // overflow int.
    for (int i = 0; i < b.count; ++i) w += xs[b.first + 2 * i + 1] - xs[b.first + 2 * i];
    n += w * (b.bottom - b.top);
  }
  return n;
}

namespace {

// Buffers handed from one short-lived builder or span list to the next on a thread: text paints
// thousands of small paths, each of which would otherwise allocate them anew. One in use while
// another is alive (nested builders) simply allocates its own.
template <class T>
std::vector<T>& SpareOf() {
  // There is one spare per element type per thread.
  thread_local std::vector<T> spare;
  return spare;
}

template <class T>
void TakeSpare(std::vector<T>& v) {
  // v takes over the spare's capacity and leaves its own buffer as the spare, so a nested user of
  // the same spare gets an empty vector and allocates.
  v.swap(SpareOf<T>());
  v.clear();
}

template <class T>
void GiveBack(std::vector<T>& v) {
  std::vector<T>& spare = SpareOf<T>();
  // The spare keeps only a larger buffer, and never one past kKeptScratchLimit.
  if (v.capacity() > spare.capacity() && v.capacity() <= kKeptScratchLimit) spare.swap(v);
}

}  // namespace

SpanRegionBuilder::SpanRegionBuilder(SpanRegion& out) : out_(out) {
  // Old contents of out are dropped, but its capacity is reused.
  out_.Clear();
  TakeSpare(tmp_);
}

SpanRegionBuilder::~SpanRegionBuilder() { GiveBack(tmp_); }

// Spans must arrive sorted by left edge. Because l <= back() also merges spans that only touch,
// [0,3], [3,5], [7,8] become [0,5], [7,8]. Empty spans are skipped.
void SpanRegionBuilder::AddBand(int top, int bottom, const int* spans, int pairCount) {
  if (bottom <= top || pairCount <= 0) return;
  // Merge touching and overlapping spans.
  tmp_.clear();
  for (int i = 0; i < pairCount; ++i) {
    int l = spans[2 * i], r = spans[2 * i + 1];
    if (r <= l) continue;
    if (!tmp_.empty() && l <= tmp_.back()) {
      tmp_.back() = std::max(tmp_.back(), r);
    } else {
      tmp_.push_back(l);
      tmp_.push_back(r);
    }
  }
  if (tmp_.empty()) return;
  int n = static_cast<int>(tmp_.size()) / 2;
  if (!out_.bands.empty()) {
    SpanBand& last = out_.bands.back();
    // A row joins the previous band only when it starts exactly at that band's bottom and has
    // identical edges; otherwise a gap or a change starts a new band.
    if (last.bottom == top && last.count == n &&
        std::equal(tmp_.begin(), tmp_.end(), out_.xs.begin() + last.first)) {
      last.bottom = bottom;
      return;
    }
  }
  out_.bands.push_back(SpanBand{top, bottom, static_cast<int>(out_.xs.size()), n});
  out_.xs.insert(out_.xs.end(), tmp_.begin(), tmp_.end());
}

// A reversed range collapses to empty, so Add then rejects every row.
RowSpans::RowSpans(int top, int bottom) : top_(top), bottom_(bottom > top ? bottom : top) { TakeSpare(pieces_); }

RowSpans::~RowSpans() { GiveBack(pieces_); }

void RowSpans::Add(int y, int x0, int x1) {
  if (x1 <= x0 || y < top_ || y >= bottom_) return;
  pieces_.push_back(Piece{y, x0, x1});
}

SpanRegion RowSpans::ToRegion() {
  SpanRegion out;
  ToRegion(out);
  return out;
}

void RowSpans::ToRegion(SpanRegion& out) {
  SpanRegionBuilder b(out);
  // Row by row, each row's spans by left then right edge.
  auto byX = [](const Piece& a, const Piece& c) { return a.x0 != c.x0 ? a.x0 < c.x0 : a.x1 < c.x1; };
  int top = top_, bottom = bottom_;
  // Counting by row pays off only when the row range is small compared with the piece count. It is
  // checked twice: for example, a range of a million rows holding 10 pieces on rows 5 to 7 fails
  // first, is narrowed to rows 5 to 8, and then passes.
  auto fewRows = [&] {
    const long long rows = static_cast<long long>(bottom) - top;
    return rows > 0 && rows <= 4 * static_cast<long long>(pieces_.size()) + 4096;
  };
  if (!fewRows()) {
    // The rows the pieces take, which may be far fewer than the rows they were allowed (a
    // recorder of a whole copy's cells allows any).
    top = bottom_;
    bottom = top_;
    for (const Piece& p : pieces_) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y + 1);
    }
  }
  const long long rows = static_cast<long long>(bottom) - top;
  if (fewRows()) {
    // Many pieces over few rows (a grid's stamped copies, a text's glyphs): placed row by row
    // as counted, and each row's few sorted alone.
    std::vector<size_t> start(static_cast<size_t>(rows) + 1, 0);
    // This is a counting sort: start[r + 1] first counts row r, prefix sums turn the counts into
    // offsets, and at[] is each row's write cursor.
    for (const Piece& p : pieces_) ++start[static_cast<size_t>(p.y - top) + 1];
    for (size_t r = 0; r < static_cast<size_t>(rows); ++r) start[r + 1] += start[r];
    std::vector<size_t> at(start.begin(), start.end() - 1);
    std::vector<Piece> placed(pieces_.size());
    for (const Piece& p : pieces_) placed[at[static_cast<size_t>(p.y - top)]++] = p;
    pieces_.swap(placed);
    for (size_t r = 0; r < static_cast<size_t>(rows); ++r)
      if (start[r + 1] - start[r] > 1)
        std::sort(pieces_.begin() + static_cast<std::ptrdiff_t>(start[r]),
                  pieces_.begin() + static_cast<std::ptrdiff_t>(start[r + 1]), byX);
  } else {
    std::sort(pieces_.begin(), pieces_.end(), [&](const Piece& a, const Piece& c) {
      return a.y != c.y ? a.y < c.y : byX(a, c);
    });
  }
  // The buffer is per thread and persists across calls, like the builder's.
  thread_local std::vector<int> flat;
  for (size_t i = 0; i < pieces_.size();) {
    const int y = pieces_[i].y;
    flat.clear();
    for (; i < pieces_.size() && pieces_[i].y == y; ++i) {
      flat.push_back(pieces_[i].x0);
      flat.push_back(pieces_[i].x1);
    }
    // The pieces are sorted by left edge here, so the builder merges overlapping pieces of the row
    // into their union.
    b.AddRow(y, flat.data(), static_cast<int>(flat.size()) / 2);
  }
  TrimKept(flat);
}

SpanRegion SpanRegion::Combine(const SpanRegion& a, const SpanRegion& b, int mode) {
  // RGN_COPY yields a copy of a, ignoring b.
  if (mode == RGN_COPY) return a;
  std::vector<int> ys;
  ys.reserve(2 * (a.bands.size() + b.bands.size()));
  for (const SpanBand& s : a.bands) { ys.push_back(s.top); ys.push_back(s.bottom); }
  for (const SpanBand& s : b.bands) { ys.push_back(s.top); ys.push_back(s.bottom); }
  // Between consecutive band edges of either region neither side changes, so each slab is combined
  // once in one dimension. For example, a over rows 0 to 10 and b over rows 5 to 15 give slabs
  // [0,5), [5,10) and [10,15).
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  SpanRegion out;
  SpanRegionBuilder builder(out);
  std::vector<int> row;
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands.size() && a.bands[ia].bottom <= y0) ++ia;
    while (ib < b.bands.size() && b.bands[ib].bottom <= y0) ++ib;
    const int* sa = nullptr;
    int na = 0;
    const int* sb = nullptr;
    int nb = 0;
    // A band counts for the slab only if it has already begun by y0, since the slab may lie in a
    // gap of a.
    if (ia < a.bands.size() && a.bands[ia].top <= y0) {
      sa = a.xs.data() + a.bands[ia].first;
      na = a.bands[ia].count;
    }
    if (ib < b.bands.size() && b.bands[ib].top <= y0) {
      sb = b.xs.data() + b.bands[ib].first;
      nb = b.bands[ib].count;
    }
    // Slabs covered by neither region are skipped, leaving a gap in the output.
    if (na == 0 && nb == 0) continue;
    Combine1D(mode, sa, na, sb, nb, row);
    builder.AddBand(y0, y1, row.data(), static_cast<int>(row.size()) / 2);
  }
  return out;
}

namespace {

// Endpoints are stored with y0 < y1; dir records whether the original edge ran downward (+1) or
// upward (-1), for winding; rowStart and rowEnd bound the rows whose centres it crosses.
struct PolygonEdge {
  std::int64_t x0, y0, x1, y1;
  int dir;
  int rowStart, rowEnd;
  bool narrow;  // every product of the crossing fits 64 bits
};

}  // namespace

SpanRegion SpanRegion::Polygon(const std::vector<std::vector<FixPoint>>& rings, int fillMode,
                               const Clip& clip) {
  SpanRegion out;
  PolygonInto(rings, fillMode, clip, out);
  return out;
}

void SpanRegion::PolygonInto(const std::vector<std::vector<FixPoint>>& rings, int fillMode, const Clip& clip,
                             SpanRegion& out) {
  using Edge = PolygonEdge;
  constexpr std::int64_t kNarrow = std::int64_t{1} << 29;
  const std::int64_t half = kFix / 2;
  // Kept from call to call on the thread: nothing below calls back in.
  thread_local std::vector<Edge> edges;
  thread_local std::vector<const Edge*> active;
  thread_local std::vector<std::pair<std::int64_t, int>> cross;
  thread_local std::vector<int> spans;
  edges.clear();
  active.clear();
  out.Clear();
  for (const auto& ring : rings) {
    size_t n = ring.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      FixPoint p = ring[i];
      FixPoint q = ring[(i + 1) % n];
      if (p.y == q.y) continue;
      Edge e;
      e.dir = p.y < q.y ? 1 : -1;
      if (p.y > q.y) std::swap(p, q);
      e.x0 = p.x; e.y0 = p.y; e.x1 = q.x; e.y1 = q.y;
      // Rows whose centre y * kFix + half lies in [y0, y1).
      // Fixed-point coordinates stay far inside 64 bits (ToFix bounds them).
      std::int64_t rs = CeilDiv64(p.y - half, kFix);
      std::int64_t re = CeilDiv64(q.y - half, kFix);
      rs = std::max<std::int64_t>(rs, clip.top);
      re = std::min<std::int64_t>(re, clip.bottom);
      if (rs >= re) continue;
      e.rowStart = static_cast<int>(rs);
      e.rowEnd = static_cast<int>(re);
      e.narrow = std::max({std::llabs(e.x0), std::llabs(e.x1), std::llabs(e.y0), std::llabs(e.y1)}) <= kNarrow;
      edges.push_back(e);
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.rowStart < b.rowStart; });
  SpanRegionBuilder builder(out);
  size_t next = 0;
  int y = edges.front().rowStart;
  while (next < edges.size() || !active.empty()) {
    // This jumps over rows where no edge is active instead of stepping through them one by one.
    if (active.empty() && next < edges.size() && edges[next].rowStart > y) y = edges[next].rowStart;
    while (next < edges.size() && edges[next].rowStart <= y) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(),
                                [y](const Edge* e) { return e->rowEnd <= y; }),
                 active.end());
    if (active.empty()) continue;
    cross.clear();
    // yc is the row's centre in fixed point.
    const i128 yc = i128(y) * kFix + half;
    for (const Edge* e : active) {
      if (e->narrow) {
        // The same division in 64 bits, which most edges allow.
        const std::int64_t dy = e->y1 - e->y0;
        // The edge's x at yc is num / dy. The first cell whose centre is at or right of it is
        // ceil((num - half*dy) / (kFix*dy)), and dy > 0 keeps the divisor positive. A vertical
        // edge at pixel 2 (512) gives ceil(1.5) = 2.
        const std::int64_t num = e->x0 * dy + (static_cast<std::int64_t>(yc) - e->y0) * (e->x1 - e->x0);
        const std::int64_t n = num - half * dy, d = kFix * dy;
        std::int64_t q = n / d;
        if (q * d < n) ++q;
        cross.emplace_back(q, e->dir);
        continue;
      }
      i128 dy = e->y1 - e->y0;
      i128 num = i128(e->x0) * dy + (yc - e->y0) * (e->x1 - e->x0);
      // First cell whose centre is at or right of x = num / dy.
      std::int64_t px = CeilDiv(num - i128(half) * dy, i128(kFix) * dy);
      cross.emplace_back(px, e->dir);
    }
    std::sort(cross.begin(), cross.end());
    spans.clear();
    int wind = 0;
    bool inside = false;
    for (size_t k = 0; k < cross.size(); ++k) {
      wind += cross[k].second;
      // After crossing k, k + 1 crossings have been passed, so alternate mode is inside when k is
      // even. Two same-direction nested rings crossing at 0, 2, 4 and 6 give [0,6] under WINDING
      // (wind 1, 2, 1, 0) but [0,2] and [4,6] under alternate.
      bool now = fillMode == WINDING ? wind != 0 : (k % 2 == 0);
      if (now != inside) {
        // Clamping can make spans empty, and the builder then drops them.
        std::int64_t x = std::clamp<std::int64_t>(cross[k].first, clip.left, clip.right);
        spans.push_back(static_cast<int>(x));
        inside = now;
      }
    }
    // If the last crossing leaves the row inside, the span runs to clip.right.
    if (spans.size() % 2) spans.push_back(clip.right);
    builder.AddRow(y, spans.data(), static_cast<int>(spans.size()) / 2);
    ++y;
  }
  TrimKept(edges);
  TrimKept(active);
  TrimKept(cross);
  TrimKept(spans);
}

SpanRegion SpanRegion::Ellipse(double cx, double cy, double rx, double ry, const Clip& clip) {
  SpanRegion out;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // The negated comparisons also reject NaN radii.
  if (!(rx > 0) || !(ry > 0)) return out;
  SpanRegionBuilder b(out);
  // For the centre (5, 5) with radius 2, this gives rows 3 to 6. Row 3 has t = -0.75 and hw ≈
  // 1.32, which gives the span [ceil(3.18), ceil(5.82)) = cells 4 and 5.
  int y0 = std::max(FirstCellAtOrAfter(cy - ry), clip.top);
  int y1 = std::min(FirstCellAtOrAfter(cy + ry), clip.bottom);
  int span[2];
  for (int y = y0; y < y1; ++y) {
    double t = (y + 0.5 - cy) / ry;
    double k = 1.0 - t * t;
    // Rows whose centre only reaches the top or bottom pole have no width and are skipped.
    if (k <= 0) continue;
    double hw = rx * std::sqrt(k);
    span[0] = std::max(FirstCellAtOrAfter(cx - hw), clip.left);
    span[1] = std::min(FirstCellAtOrAfter(cx + hw), clip.right);
    b.AddRow(y, span, 1);
  }
  return out;
}

SpanRegion SpanRegion::EllipseInBox(int left, int top, int right, int bottom, const Clip& clip) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The sums are taken in double, so opposite box edges near the int limits do not overflow. The
  // box 0, 0, 4, 2 gives the centre (2, 1) and radii 2 and 1.
  return Ellipse((double(left) + right) / 2, (double(top) + bottom) / 2, (double(right) - left) / 2,
                 (double(bottom) - top) / 2, clip);
}

SpanRegion SpanRegion::RoundRect(int left, int top, int right, int bottom, int cornerW, int cornerH,
                                 const Clip& clip) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  SpanRegion out;
  if (left == right || top == bottom) return out;
  // Corner sizes are made positive and capped at the box size, so a corner can at most round a
  // whole side.
  double w = std::min(std::fabs(double(cornerW)), double(right) - left);
  double h = std::min(std::fabs(double(cornerH)), double(bottom) - top);
  if (w <= 0 || h <= 0) {
    out.SetRect(left, top, right, bottom);
    return out;
  }
  double rx = w / 2, ry = h / 2;
  SpanRegionBuilder b(out);
  int y0 = std::max(top, clip.top), y1 = std::min(bottom, clip.bottom);
  int span[2];
  for (int y = y0; y < y1; ++y) {
    double yc = y + 0.5;
    double dy = 0;
    // Only rows within ry of the top or bottom are narrowed, by the corner ellipse with radii rx
    // and ry, whose centre is inset by rx and ry. For a box 0 to 10 with corners 4 by 4, row 0 has
    // dy = 1.5 and hw ≈ 1.32, so the span is cells 1 to 8.
    if (yc < top + ry) dy = top + ry - yc;
    else if (yc > bottom - ry) dy = yc - (bottom - ry);
    double l = left, r = right;
    if (dy > 0) {
      double t = dy / ry;
      double k = 1.0 - t * t;
      if (k <= 0) continue;
      double hw = rx * std::sqrt(k);
      l = left + rx - hw;
      r = right - rx + hw;
    }
    span[0] = std::max(FirstCellAtOrAfter(l), clip.left);
    span[1] = std::min(FirstCellAtOrAfter(r), clip.right);
    b.AddRow(y, span, 1);
  }
  return out;
}

}  // namespace gdi
