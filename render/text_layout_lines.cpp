// Long straight texts: which lines a paint can leave out, and the kept bounds of lines measured
// before, so that a text of many lines costs what is shown and what changed.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "files/mrk_binary.h"
#include "model/textobject.h"
#include "platform/gdi/cache_budgets.h"
#include "platform/gdi/dc_backend.h"
#include "platform/gdi/font_text.h"
#include "render/digest.h"
#include "render/object_renderer.h"
#include "render/text_layout.h"

namespace textlayout {

namespace {

// Read and set only through WholeTextLayout and SetWholeTextLayout; false until set.
bool g_wholeLayout = false;
// Two distinct tags mixed into a line's digest. One precedes each non-zero record, and the other,
// plus the run's length, stands for a run of zero records, so a run and a record can never feed
// the same words.
constexpr std::uint64_t kRecordTag = 0x5245434F52440000ull;
constexpr std::uint64_t kZeroRunTag = 0x5A45524F00000000ull;
// Counters for lines and characters laid out, kept with relaxed order; they only count and order
// no other memory.
std::atomic<long long> g_laidOut{0};
std::atomic<long long> g_laidOutChars{0};

}  // namespace

bool WholeTextLayout() { return g_wholeLayout; }

void SetWholeTextLayout(bool whole) { g_wholeLayout = whole; }

long long LaidOutLines() { return g_laidOut.load(std::memory_order_relaxed); }

void CountLaidOutLine() { g_laidOut.fetch_add(1, std::memory_order_relaxed); }

long long LaidOutChars() { return g_laidOutChars.load(std::memory_order_relaxed); }

void CountLaidOutChar() { g_laidOutChars.fetch_add(1, std::memory_order_relaxed); }

// The default cell in pixels divided by the vertical device scale gives it in logical units. At
// 0.5 pixels per unit the cell is twice its pixel count.
double DefaultCellOf(const CDC& dc) {
  const double scale = std::fabs(dc.DeviceScaleY());
  // A mapping that gives no scale bounds nothing.
  return scale > 0 ? gditext::kDefaultCellPixels / scale : HUGE_VAL;
}

// The clip is given as four logical corners, not a rectangle, because under a rotated or mirrored
// mapping the device box becomes a turned quad. No backend means nothing clips, and an empty box
// answers false, meaning nothing is visible.
bool ClipBoxOf(const CDC& dc, ClipQuad& out) {
  out = ClipQuad{};
  const CDCBackend* backend = dc.GetBackend();
  if (!backend) {
    out.all = true;
    return true;
  }
  const RECT box = backend->ClipBox();
  if (box.right <= box.left || box.bottom <= box.top) return false;
  constexpr double kSlack = 4;  // pens, outline strokes and the rounding of cells
  // Each side is widened by 4 device pixels before it is mapped, so a glyph whose stroke or
  // rounded cell touches the edge is not left out.
  const double x0 = box.left - kSlack, y0 = box.top - kSlack, x1 = box.right + kSlack, y1 = box.bottom + kSlack;
  const DPOINT c[4] = {dc.DPtoLPExact(x0, y0), dc.DPtoLPExact(x1, y0), dc.DPtoLPExact(x1, y1), dc.DPtoLPExact(x0, y1)};
  for (int k = 0; k < 4; ++k) out.corner[k] = CDoublePoint(c[k].x, c[k].y);
  return true;
}

void TurnPoint(CDoublePoint* out, double cx, double cy, double x, double y, double degrees) {
  CObjectRenderer::RotatePoint(out, cx, cy, x, y, degrees);
}

LineCull::LineCull(const ClipQuad& clip, const Text1LineFrame& f, double scale0, double scale1, double charHeight,
                   double charWidth, double lineWidthX, double lineWidthY)
    : m_s0(scale0), m_s1(scale1), m_charHeight(charHeight), m_charWidth(charWidth), m_lineWidthX(lineWidthX),
      m_lineWidthY(lineWidthY) {
  m_all = clip.all || (f.vertical != 0 && f.vertical != 1);
  m_vertical = f.vertical;
  if (m_all) return;
  for (int c = 0; c < 4; ++c) {
    CDoublePoint q = clip.corner[c];
    if (f.mirror & 1) q.x = 2 * f.ox - q.x;
    if (f.mirror & 2) q.y = 2 * f.oy - q.y;
    if (f.angle != 0) {
      CDoublePoint p;
      TurnPoint(&p, f.ox, f.oy, q.x, q.y, f.angle);
      q = p;
    }
    // The across range (m_cmin to m_cmax) is y for horizontal lines and x for vertical ones; the
    // along range is the other axis.
    const double v = f.vertical ? q.x : q.y;
    const double w = f.vertical ? q.y : q.x;
    // A value differs from itself only when it is not a number. A corner that maps to one stops
    // culling, and every line is drawn.
    if (!(v == v) || !(w == w)) {
      m_all = true;
      return;
    }
    // The first corner sets min and max; the remaining three widen them.
    m_cmin = c == 0 ? v : std::min(m_cmin, v);
    m_cmax = c == 0 ? v : std::max(m_cmax, v);
    m_amin = c == 0 ? w : std::min(m_amin, w);
    m_amax = c == 0 ? w : std::max(m_amax, w);
  }
}

// The farthest a line's ink may reach past its rectangle is taken over its records. Each record
// adds its offsets, three times its height and width, and twice the pen thickness; the largest sum
// wins. For example, charHeight 10, scale1 2, dSizeY 0 and h0 0 give glyph 20 but measured 0. That
// is under 1, so the default cell is added to the height. Any overflow or NaN returns 1e300, which
// MayMeet treats as reaching everywhere.
double LineCull::Reach(const Text1Line& line, double scale0, double scale1, double charHeight, double charWidth,
                       double lineWidthX, double lineWidthY) {
  const Text1LineFrame& f = line.frame;
  auto mag = [](double v) { return v < 0 ? -v : v; };
  const double unit = std::max(mag(scale0), mag(scale1));
  // A width factor under 1 never shrinks the margin; only a larger |k| widens it.
  const double kk = std::max(1.0, mag(f.k));
  double margin = 0;
  // Untouched records all reach alike: the first of them stands for the rest.
  bool zeroSeen = false;
  for (int j = 0; j < line.count; ++j) {
    const CTextCharRecord& r = *line.records[j];
    if (r.dSizeX == 0 && r.dSizeY == 0 && r.dOffsetX == 0 && r.dOffsetY == 0 && r.dFontWidthX == 0 &&
        r.dFontWidthY == 0) {
      if (zeroSeen) continue;
      zeroSeen = true;
    }
    const double glyph = mag((charHeight + r.dSizeY) * scale1), measured = mag(r.dSizeY * scale1 + f.h0);
    double height = glyph + mag(r.dSizeY * scale1) + mag(f.h0);
    // A character height of less than a logical unit leaves its font the default cell.
    if (!(glyph >= 1 && measured >= 1)) height += f.cell;
    const double width = (mag((charWidth + r.dSizeX) * scale0) + mag(r.dSizeX * scale0) + mag(f.w0)) * kk;
    const double thick = (mag(lineWidthX + r.dFontWidthX) + mag(lineWidthY + r.dFontWidthY)) * unit;
    const double m = mag(r.dOffsetX * scale0) + mag(r.dOffsetY * scale1) + 3 * (height + width) + 2 * thick;
    if (!(m < 1e300)) return 1e300;  // not a number, or beyond any box
    margin = std::max(margin, m);
  }
  return margin;
}

// Only the across extent is compared: the line's rectangle, widened by the reach on both sides,
// must overlap the clip's across range. With the clip at 100 to 200, a line at 250 to 260 and a
// reach of 40, 200 < 210, so the line is left out; a reach of 60 keeps it. The reach is stored in
// m_reach as well.
bool LineCull::MayMeet(const Text1Line& line) const {
  if (m_all) return true;
  const Text1LineFrame& f = line.frame;
  const double margin = Reach(line, m_s0, m_s1, m_charHeight, m_charWidth, m_lineWidthX, m_lineWidthY);
  m_reach = margin;
  if (!(margin < 1e300)) return true;
  const double lo0 = f.vertical ? std::min(line.rect.left, line.rect.right) : std::min(line.rect.top, line.rect.bottom);
  const double hi0 = f.vertical ? std::max(line.rect.left, line.rect.right) : std::max(line.rect.top, line.rect.bottom);
  return m_cmax >= lo0 - margin && m_cmin <= hi0 + margin;
}

namespace {
// A per-thread flag, so a paint on one thread does not mark another thread's paint as a screen
// paint.
thread_local bool t_screenPaint = false;
std::atomic<long long> g_merged{0};
}  // namespace

// The previous value is kept and put back on destruction, so nested scopes leave the outer one's
// state in force.
ScreenPaintScope::ScreenPaintScope() : m_was(t_screenPaint) { t_screenPaint = true; }

ScreenPaintScope::~ScreenPaintScope() { t_screenPaint = m_was; }

bool ScreenPaintScope::Active() { return t_screenPaint; }

// The 65536-slot table is made once, at the first line. Raising the line number makes every slot
// stale without clearing it. The DC mapping is taken as an origin and two unit vectors, so Draws
// maps a logical point with six numbers and no DC call.
void CrowdedGlyphs::BeginLine(const CDC& dc) {
  if (m_last.empty()) m_last.resize(0x10000);
  ++m_line;
  const DPOINT o = dc.LPtoDPExact(0, 0), x = dc.LPtoDPExact(1, 0), y = dc.LPtoDPExact(0, 1);
  m_x0 = o.x;
  m_y0 = o.y;
  m_xx = x.x - o.x;
  m_yx = x.y - o.y;
  m_xy = y.x - o.x;
  m_yy = y.y - o.y;
}

// A glyph is skipped when the last glyph with the same low 16 code bits, on this line, landed in
// the same device pixel with the same record or a byte-identical one. Two copies of one character
// whose cell corners fall in one pixel draw once. Codes sharing their low 16 bits share a slot,
// and the slot is overwritten on every call, so an interleaved code only loses a merge.
bool CrowdedGlyphs::Draws(UINT code, const CTextCharRecord& record, const RECT& cell) {
  const double x = m_x0 + cell.left * m_xx + cell.top * m_xy, y = m_y0 + cell.left * m_yx + cell.top * m_yy;
  // Beyond any screen every glyph is drawn, as it always was.
  if (!(std::fabs(x) < 1e15 && std::fabs(y) < 1e15)) return true;
  const auto px = static_cast<long long>(std::floor(x)), py = static_cast<long long>(std::floor(y));
  Last& last = m_last[code & 0xFFFF];
  const bool twin = last.line == m_line && last.px == px && last.py == py &&
                    (last.record == &record || std::memcmp(last.record, &record, sizeof record) == 0);
  last = Last{m_line, px, py, &record};
  m_merged += twin ? 1 : 0;
  return !twin;
}

// Each object's merges reach the shared count once, when it is destroyed, instead of one atomic
// add per glyph.
CrowdedGlyphs::~CrowdedGlyphs() {
  if (m_merged) g_merged.fetch_add(m_merged, std::memory_order_relaxed);
}

long long CrowdedGlyphs::Merged() { return g_merged.load(std::memory_order_relaxed); }

namespace {
std::atomic<long long> g_keptUsed{0};
}  // namespace

// A negative count reserves nothing. The runs get one slot per kRun characters or part of them,
// rounded up from the reserved capacity.
KeptLine::KeptLine(int vertical, int count) : m_vertical(vertical) {
  // Room for every character at once: growing by steps would copy a million of them.
  m_chars.reserve(static_cast<size_t>(std::max(count, 0)));
  m_runs.reserve((m_chars.capacity() + kRun - 1) / kRun);
}

// Memory goes back only when under half the reserved room was used; a line that kept most of its
// characters keeps its capacity.
void KeptLine::Done() {
  // A crowded line draws a few of its characters.
  if (m_chars.size() < m_chars.capacity() / 2) {
    m_chars.shrink_to_fit();
    m_runs.shrink_to_fit();
  }
}

// The budget comes from the global budgets at first use; ApplyBudgets changes it later.
KeptLines::KeptLines() : gdi::KeptCache("kept lines"), m_budget(gdi::Budgets().keptLineBytes) {}

KeptLines& KeptLines::Instance() {
  // Never destroyed: a paint or a purge may come after the statics of the process are gone.
  static KeptLines* lines = new KeptLines;
  return *lines;
}

// Searched front to back, so a hit is moved to the front and the list stays in most-recently-used
// order for Trim. Both halves of the key must match. The iterator still names the moved entry
// after splice, so its line is returned.
std::shared_ptr<const KeptLine> KeptLines::Find(const Key& key) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
    if (it->key.a != key.a || it->key.b != key.b) continue;
    m_lines.splice(m_lines.begin(), m_lines, it);
    g_keptUsed.fetch_add(1, std::memory_order_relaxed);
    return it->line;
  }
  return nullptr;
}

// The first sight of a key answers false and records it; a second sight answers true and forgets
// it, so the third is a first again. Only the 64 most recent unanswered keys are remembered, with
// the oldest dropped first.
bool KeptLines::SeenBefore(const Key& key) {
  // As many as a design shows long lines at once, and the few states an operator goes back to.
  constexpr size_t kSeen = 64;
  std::lock_guard<std::mutex> hold(m_lock);
  for (auto it = m_seen.begin(); it != m_seen.end(); ++it) {
    if (it->a != key.a || it->b != key.b) continue;
    m_seen.erase(it);
    return true;
  }
  m_seen.push_front(key);
  if (m_seen.size() > kSeen) m_seen.pop_back();
  return false;
}

// A line larger than the whole budget is never kept. An entry already present under the same key
// is not removed; Find reaches the newer one first, since it sits at the front.
void KeptLines::Put(const Key& key, std::shared_ptr<const KeptLine> line) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!line || line->Bytes() > m_budget) return;
  m_bytes += line->Bytes();
  m_lines.push_front(Entry{key, std::move(line)});
  Trim();
}

// A lower budget drops the least recently used lines at once, not at the next Put.
void KeptLines::ApplyBudgets(const gdi::CacheBudgets& budgets) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_budget = budgets.keptLineBytes;
  Trim();
}

// Evicts from the back, the least recently used end, until the bytes fit or nothing is left.
void KeptLines::Trim() {
  while (m_bytes > m_budget && !m_lines.empty()) {
    m_bytes -= m_lines.back().line->Bytes();
    m_lines.pop_back();
  }
}

// Without wait, PurgeLock may give a lock it does not own; then nothing is dropped and 0 is
// returned, as the memory-shortage path needs when another thread holds the lock. The answer is
// the number of lines dropped, and the seen keys are forgotten too.
size_t KeptLines::Purge(bool wait) {
  const std::unique_lock<std::mutex> hold = gdi::PurgeLock(m_lock, wait);
  if (!hold.owns_lock()) return 0;
  const size_t dropped = m_lines.size();
  m_lines.clear();
  m_seen.clear();
  m_bytes = 0;
  return dropped;
}

size_t KeptLines::Count() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_lines.size();
}

long long KeptLines::Used() { return g_keptUsed.load(std::memory_order_relaxed); }

// The static registers this cache's kind once and is never freed. Each thread has its own cache,
// which empties itself at its first use after a purge.
Text1MeasureCache& Text1MeasureCache::ForThread() {
  [[maybe_unused]] static const auto* kind = new gdi::PerThreadCache<Text1MeasureCache>("line measures");
  thread_local Text1MeasureCache cache;
  if (cache.m_purges.Purged()) cache.Clear();
  return cache;
}

// Write-backs, position and text are left out, so objects differing only in those share this key.
// Each line's text and rectangle go into KeyOf instead.
Text1MeasureCache::Key Text1MeasureCache::ObjectKeyOf(const CText1Object& obj) {
  const auto d = CMrkBinaryFile::RecordDigest(
      obj, CMrkBinaryFile::kLeaveWriteBacks | CMrkBinaryFile::kLeavePosition | CMrkBinaryFile::kLeaveText);
  return Key{d.first, d.second};
}

// Everything that can move a line's measured bounds goes into the digest: the object key, the line
// and given rectangles, the frame, the scales, fill and mapping mode, where the DC maps two
// points, the text, and the records. Records Z, Z, R, Z go in as a run of 2, the tag and fields of
// R, then a run of 1.
Text1MeasureCache::Key Text1MeasureCache::KeyOf(const Text1Line& line, const CDC& dc, double l0, double l1,
                                                const Key& object, int fill, double left, double top,
                                                double right, double bottom) {
  CDigest h;
  h.Word(object.a);
  h.Word(object.b);
  const Text1LineFrame& f = line.frame;
  for (double d : {line.rect.left, line.rect.top, line.rect.right, line.rect.bottom, left, top, right, bottom,
                   f.ox, f.oy, f.angle, f.k, f.pitch, l0, l1})
    h.Double(d);
  for (long long v : {static_cast<long long>(f.vertical), static_cast<long long>(f.mirror),
                      static_cast<long long>(f.h0), static_cast<long long>(f.w0), static_cast<long long>(f.align),
                      static_cast<long long>(fill), static_cast<long long>(dc.GetMapMode())})
    h.Word(static_cast<std::uint64_t>(v));
  // The DC's mapping: where two logical points land.
  for (const DPOINT& p : {dc.LPtoDPExact(0, 0), dc.LPtoDPExact(1000, 1000)}) {
    h.Double(p.x);
    h.Double(p.y);
  }
  h.Bytes(line.text.c_str(), static_cast<size_t>(line.text.GetLength()));
  // A run of untouched records goes in as its length: a long text is keyed line by line on every
  // measure, and most of its records are zero. Tags keep the two forms apart.
  static const CTextCharRecord kZero{};
  std::uint64_t zeros = 0;
  for (int j = 0; j < line.count; ++j) {
    const CTextCharRecord& r = *line.records[j];
    if (std::memcmp(&r, &kZero, sizeof r) == 0) {  // bitwise: a -0 stays apart from 0
      ++zeros;
      continue;
    }
    // A pending run of zero records is written before the next record, so runs on either side of
    // it stay apart.
    if (zeros) h.Word(kZeroRunTag + zeros), zeros = 0;
    h.Word(kRecordTag);
    for (double d : {r.dSizeX, r.dSizeY, r.dOffsetX, r.dOffsetY, r.dAngle, r.dFontWidthX, r.dFontWidthY}) h.Double(d);
  }
  if (zeros) h.Word(kZeroRunTag + zeros);
  return Key{h.A(), h.B()};
}

// The entry is found by the first half of the key and must match the second; a mismatch counts as
// a miss, not a wrong answer.
bool Text1MeasureCache::Find(const Key& key, CDoubleRect& bounds, int& any) const {
  const auto it = m_entries.find(key.a);
  if (it == m_entries.end() || it->second.check != key.b) return false;
  bounds = it->second.bounds;
  any = it->second.any;
  return true;
}

// At the limit every entry goes, not just the oldest, and this one starts the new set. A key with
// the same first half replaces the entry already there.
void Text1MeasureCache::Put(const Key& key, const CDoubleRect& bounds, int any) {
  // A fixed budget: past it, what was kept goes and the lines are measured afresh.
  if (m_entries.size() >= gdi::Budgets().measuredLines) m_entries.clear();
  m_entries[key.a] = Entry{key.b, bounds, any};
}

}  // namespace textlayout
