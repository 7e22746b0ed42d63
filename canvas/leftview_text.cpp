// The text kinds: straight and arc text drawn, engraved and captured copy by copy through the
// renderer's text layout, and the part of the window one character record can change.
#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "canvas/leftview.h"
#include "canvas/leftview_copies.h"
#include "files/mrk_binary.h"
#include "model/korvane_doc.h"
#include "model/objectlist.h"
#include "model/textobject.h"
#include "platform/cp932.h"
#include "platform/gdi/cells_backend.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/path_cells_cache.h"
#include "render/layout_pool.h"
#include "render/text_layout.h"
#include "render/text_layout_dc.h"
#include "render/text_layout_kept.h"

namespace {

int FillFlag(const CDrawObject* obj) { return obj->m_nOutputMode == 2 ? 1 : 0; }

// Characters of code page 932 in n bytes, counted as the layout counts a line's.
int CharsIn(const char* p, int n) {
  int count = 0;
  for (int i = 0; i < n;) {
    // Eight bytes below 0x80 at a character's start are eight characters of one byte: no lead
    // byte lies below 0x81.
    std::uint64_t word;
    if (n - i >= 8 && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;
      count += 8;
      continue;
    }
    i += cp932::IsLeadByte(static_cast<unsigned char>(p[i])) ? 2 : 1;
    ++count;
  }
  return count;
}

// The line of a straight text whose characters read record `record`, split as the layout splits
// the text: a line ends at a line feed found past its first byte, a CR before it dropped, and
// every line break takes two records. first and count: the line's first record and its
// characters. -1 when the record stands for a line break or lies past the text.
int LineOfRecord(const CString& text, long long record, long long& first, int& count) {
  const char* d = text.c_str();
  const int n = text.GetLength();
  long long before = 0;
  int start = 0;
  for (int i = 0;; ++i) {
    first = before + 2LL * i;
    if (record < first) return -1;
    const int f = text.Find('\n', start + 1);
    const int end = f < 0 ? n : (f - 1 >= start && d[f - 1] == '\r' ? f - 1 : f);
    count = start < end ? CharsIn(d + start, end - start) : 0;
    if (record < first + count) return i;
    // The lines after the last line feed are empty.
    if (f < 0) return -1;
    before += count;
    start = f + 1;
  }
}

}  // namespace

bool CLeftView::CharRecordBand(int index, int record, RECT& out) {
  if (!m_pDoc || !m_pDoc->GetObjectList() || m_pDoc->m_bPaintMode || !m_pRenderer || m_nCopyLimit > 0 || record < 0)
    return false;
  const CDrawObject* entry = m_pDoc->GetObjectList()->GetObject(index);
  if (!entry || entry->m_bDeleted || entry->m_nType != TYPE_TEXT1) return false;
  const auto& t = static_cast<const CText1Object&>(*entry);
  const int vertical = t.m_nWriteDirection;
  if (t.m_nRows != 1 || t.m_nColumns != 1 || t.m_dAngle != 0 || t.m_bMirrorX || t.m_bMirrorY ||
      (vertical != 0 && vertical != 1))
    return false;
  const CTextCharRecords& records = t.m_vCharRecords;
  long long first = 0;
  int count = 0;
  if (static_cast<size_t>(record) >= records.size()) return false;
  const int line = LineOfRecord(t.m_strText, record, first, count);
  if (line < 0) return false;

  std::unique_ptr<CDC> dc = GetDC();
  OnPrepareDC(dc.get());
  struct ModeScope {
    CObjectRenderer* renderer;
    int old;
    ~ModeScope() { renderer->SetMode(old); }
  } mode{m_pRenderer, m_pRenderer->SetMode(RENDER_SCREEN)};
  textlayout::TextDcState state(dc.get(), nullptr);
  auto L0 = [&](double v) { return m_pRenderer->LengthToLogicalAxis(0, v); };
  auto L1 = [&](double v) { return m_pRenderer->LengthToLogicalAxis(1, v); };
  // The line's rectangle as the layout places it: from the text's frame and sizes alone, never
  // from a record, so that no other line moves when a record changes.
  const CopyGrid grid = GetCopyGrid(entry);
  CDoubleRect frame;
  m_pRenderer->MmRectToLogical(grid.width, grid.height, grid.CentreX(0), grid.CentreY(0), &frame);
  double size = 0, step = 0;
  if (vertical == 1) {
    size = L0(t.m_dCharWidth);
    step = L0(t.m_dLineGap) + size;
  } else {
    size = L1(t.m_dCharHeight);
    step = L1(t.m_dLineGap) + size;
  }
  const CDoubleRect rect =
      textlayout::LineRect(vertical, line, frame.left, frame.top, frame.right, frame.bottom, size, step);
  // Its glyphs stand out of it by no more than the paint's line cull allows for.
  const int h0 = DoubleToInt(L1(t.m_dCharHeight));
  const int w0 = DoubleToInt(L0(t.m_dCharWidth));
  LOGFONT base = textlayout::BaseFont(t.m_nWeight, t.m_nCharSet, t.m_strFaceName);
  base.lfHeight = h0;
  base.lfWidth = w0;
  double k = 0;
  {
    textlayout::SelectedFont font(dc.get(), base);
    TEXTMETRIC tm;
    gditext::GetTextMetrics(*dc, &tm);
    if (tm.tmMaxCharWidth != 0) k = static_cast<double>(w0) / tm.tmMaxCharWidth;
  }
  const textlayout::Text1LineFrame lineFrame{vertical, (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2,
                                             t.m_dAngle, 0, h0, w0, k, 0, t.m_nAlign,
                                             textlayout::DefaultCellOf(*dc)};
  static const CTextCharRecord kNoRecord{};
  std::vector<const CTextCharRecord*> lineRecords(static_cast<size_t>(count));
  const long long recordCount = static_cast<long long>(records.size());
  for (int j = 0; j < count; ++j)
    lineRecords[static_cast<size_t>(j)] =
        first + j < recordCount ? &records[static_cast<size_t>(first + j)] : &kNoRecord;
  const CString noText;
  const textlayout::Text1Line lineOf{line, noText, rect, lineRecords.data(), count, lineFrame};
  const double margin = textlayout::LineCull::Reach(lineOf, L0(1.0), L1(1.0), t.m_dCharHeight, t.m_dCharWidth,
                                                    t.m_dLineWidthX, t.m_dLineWidthY);
  if (!(margin < 1e300)) return false;
  // The band across the window, in client pixels, with the slack of pens and rounding.
  constexpr double kSlack = 4;
  const DPOINT a = vertical ? dc->LPtoDPExact(std::min(rect.left, rect.right) - margin, 0)
                            : dc->LPtoDPExact(0, std::min(rect.top, rect.bottom) - margin);
  const DPOINT b = vertical ? dc->LPtoDPExact(std::max(rect.left, rect.right) + margin, 0)
                            : dc->LPtoDPExact(0, std::max(rect.top, rect.bottom) + margin);
  const double lo = (vertical ? std::min(a.x, b.x) : std::min(a.y, b.y)) - kSlack;
  const double hi = (vertical ? std::max(a.x, b.x) : std::max(a.y, b.y)) + kSlack;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  RECT client;
  GetClientRect(&client);
  const int from = vertical ? client.left : client.top, to = vertical ? client.right : client.bottom;
  const int bandLo = static_cast<int>(std::clamp(std::floor(lo), static_cast<double>(from), static_cast<double>(to)));
  const int bandHi = static_cast<int>(std::clamp(std::ceil(hi), static_cast<double>(from), static_cast<double>(to)));
  out = vertical ? RECT{bandLo, client.top, bandHi, client.bottom} : RECT{client.left, bandLo, client.right, bandHi};
  return true;
}

void CLeftView::InvalidateCharRecord(int index, int record) {
  Trace("---------CLeftView::InvalidateCharRecord\n");
  MarkIndexDirty(index);
  RECT band;
  if (!CharRecordBand(index, record, band)) {
    InvalidateObject(index);
    return;
  }
  if (band.right > band.left && band.bottom > band.top) CScrollView::InvalidateRect(&band, TRUE);
  m_bSkipTrackerDraw = 1;
}

namespace {

// Texts longer than this are laid out by the part a paint shows instead of being kept whole.
constexpr int kMaxKeptTextBytes = 4096;
// A grid of more copies than this is not kept copy by copy: the copies of one object would push
// out what is kept of every other.
constexpr long long kMaxKeptCopies = 256;

// What a copy's paint depends on besides the copy: the object's whole record (the bounds a paint
// writes itself left out), the scales of the renderer and of the device in the text's mapping,
// the colour, the fill and the outline stroke.
struct KeptTextBase {
  textlayout::Digest digest;
  bool digested = false;  // the digest was taken: what the object's paint lays out may be kept
  bool keep = false;      // and it is kept copy by copy
};

KeptTextBase KeptBaseOf(CDC* dc, CDrawObject* obj, const CString& text, const CObjectRenderer& renderer,
                        IRenderDocument* doc, const CopyGrid& grid) {
  KeptTextBase base;
  if (text.GetLength() > kMaxKeptTextBytes || !textlayout::KeptPaints::Instance().Enabled()) return base;
  base.digested = true;
  base.keep = static_cast<long long>(grid.rows) * grid.columns <= kMaxKeptCopies;
  const CDoubleRect bounds = obj->m_rcBounds;
  obj->m_rcBounds = CDoubleRect();
  const auto record = CMrkBinaryFile::RecordDigest(*obj);
  obj->m_rcBounds = bounds;
  textlayout::Digest& d = base.digest;
  d.Word(record.first);
  d.Word(record.second);
  d.Double(renderer.LengthToLogicalAxis(0, 1000));
  d.Double(renderer.LengthToLogicalAxis(1, 1000));
  {
    textlayout::TextDcState state(dc, nullptr);
    d.Double(dc->DeviceScaleX());
    d.Double(dc->DeviceScaleY());
  }
  d.Word(obj->m_crColor);
  d.Word(static_cast<std::uint64_t>(FillFlag(obj)));
  d.Word(static_cast<std::uint64_t>(textlayout::StrokeEdgeOf(doc)));
  return base;
}

textlayout::KeptPaints::Key KeptKeyOf(const KeptTextBase& base, const CDoubleRect& r) {
  textlayout::Digest d = base.digest;
  for (double v : {r.left, r.top, r.right, r.bottom}) d.Double(v);
  return {d.A(), d.B()};
}

// The key of a copy's device cells: its paths' key and the mapping they were converted in.
textlayout::KeptPaints::Key CellsKeyOf(const textlayout::KeptPaints::Key& paths, const gdi::CellMapping& m) {
  textlayout::Digest d;
  d.Word(0x43454C4C53ull);
  d.Word(paths.a);
  d.Word(paths.b);
  d.Double(m.scaleX);
  d.Double(m.scaleY);
  for (LONG v : {m.windowOrg.x, m.windowOrg.y, m.viewportOrg.x, m.viewportOrg.y})
    d.Word(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
  d.Word(m.scrollExact ? 1 : 0);
  return {d.A(), d.B()};
}

// A grid whose copies are this many pixels or fewer across is drawn by stamping the pixels one
// copy covers at each copy's place, rounded to whole pixels.
constexpr long long kMinStampedCopies = 2;
constexpr double kMaxStampedCopyPixels = 8;
// Room round the copy's rectangle for glyphs standing out of it.
constexpr int kStampMargin = 24;

// One run of a stamped copy on the device: row y, cells left..right-1.
struct RunPiece {
  int y, left, right;
};

// The device point a copy's top-left corner maps to.
DPOINT AnchorOf(const CDC& dc, const CDoubleRect& r) {
  CDC& d = const_cast<CDC&>(dc);
  textlayout::TextDcState state(&d, nullptr);
  return dc.LPtoDPExact(r.left, r.top);
}

bool TinyCopies(CDC* dc, const CopyGrid& grid, const CDoubleRect& r0) {
  if (static_cast<long long>(grid.rows) * grid.columns < kMinStampedCopies || dc->GetROP2() != R2_COPYPEN) return false;
  textlayout::TextDcState state(dc, nullptr);
  const DPOINT a = dc->LPtoDPExact(r0.left, r0.top), b = dc->LPtoDPExact(r0.right, r0.bottom);
  return std::fabs(b.x - a.x) <= kMaxStampedCopyPixels && std::fabs(b.y - a.y) <= kMaxStampedCopyPixels;
}

// The pixels the paint of copy r0 covers, as row runs relative to the whole pixel nearest its
// anchor, in a mapping as dc's up to whole pixels: the cells its glyph paths cover, taken on a
// device without pixels, within the square of the stamp's margin round the anchor. False when
// the copy cannot be stamped (thickened ink, anything but glyph paths, ink on the square's edge).
template <class Paint>
bool CoverOf(CDC* dc, const CDoubleRect& r0, COLORREF ink, Paint paint, std::vector<RECT>& cover) {
  const DPOINT anchor = AnchorOf(*dc, r0);
  if (!(std::fabs(anchor.x) < 1e8 && std::fabs(anchor.y) < 1e8) || dc->GetBackend() == nullptr) return false;
  const int ax = static_cast<int>(std::floor(anchor.x + 0.5)), ay = static_cast<int>(std::floor(anchor.y + 0.5));
  const int size = 2 * kStampMargin + static_cast<int>(kMaxStampedCopyPixels) + 2;
  auto owned = std::make_unique<CCellsBackend>(dc->GetBackend()->PixelsPerMetreX(),
                                               dc->GetBackend()->PixelsPerMetreY());
  CCellsBackend* device = owned.get();
  CDC cellsDC;
  if (!cellsDC.AttachBackend(std::move(owned))) return false;
  cellsDC.SetMapMode(dc->GetMapMode());
  cellsDC.SetWindowOrg(dc->GetWindowOrg());
  const CPoint vp = dc->GetViewportOrg();
  // Device cells of this DC lie as the pixels of a square with the anchor's pixel at the margin.
  cellsDC.SetViewportOrg(vp.x - ax + kStampMargin, vp.y - ay + kStampMargin);
  gdi::CellMapping mapping;
  {
    textlayout::TextDcState a(dc, nullptr), b(&cellsDC, nullptr);
    if (cellsDC.DeviceScaleX() != dc->DeviceScaleX() || cellsDC.DeviceScaleY() != dc->DeviceScaleY()) return false;
    mapping = cellsDC.CellMappingNow();
  }
  gdi::SpanRegion cells;
  {
    textlayout::KeptPaint ignored;
    textlayout::PaintRecorder recorder(ignored);
    gdi::CellsRecorder taken(mapping, ink);
    paint(&cellsDC, r0);
    if (recorder.Spoiled() || taken.Spoiled() || device->DrewOtherwise()) return false;
    cells = taken.Finish();
  }
  // Only the square round the anchor is looked at; ink on its edge may have been cut off, and
  // such a copy is not a stamp.
  const int lo = 0, hi = size;
  cover.clear();
  for (const gdi::SpanBand& band : cells.bands) {
    const int top = std::max(band.top, lo), bottom = std::min(band.bottom, hi);
    for (int y = top; y < bottom; ++y)
      for (int k = 0; k < band.count; ++k) {
        const int left = std::max(cells.xs[band.first + 2 * k], lo);
        const int right = std::min(cells.xs[band.first + 2 * k + 1], hi);
        if (left >= right) continue;
        if (left == lo || right == hi || y == lo || y == hi - 1) return false;
        cover.push_back(RECT{left - kStampMargin, y - kStampMargin, right - kStampMargin, y - kStampMargin + 1});
      }
  }
  return true;
}

struct KeptKeyHash {
  size_t operator()(const textlayout::KeptPaints::Key& k) const {
    return static_cast<size_t>(k.a ^ (k.b * 0x9E3779B97F4A7C15ull) ^ (k.b >> 29));
  }
};

// A paint that laid out no more copies afresh than this lets the next paints in its mapping go
// without laying out ahead: an edit or a strip of new copies costs less than the walk.
constexpr long long kFewFreshLayouts = 8;

}  // namespace

// What the layout pool makes for the paint under way: the copies to lay out in the order the
// paint draws them, what each made (cells and paths, empty where the copy could not be laid out
// apart from the screen), each copy by the key of its cells, and for each entry the paint visits
// its copies; and what tells whether the next paint should lay out ahead.
struct CLeftView::LaidAhead {
  struct Job {
    CDrawObject* obj = nullptr;
    CDoubleRect r;
    textlayout::KeptPaints::Key cellsKey;
  };
  struct Made {
    std::shared_ptr<const textlayout::KeptPaint> paths, cells;
  };
  struct EntryJobs {
    int step;  // the paint's step that visits the entry
    size_t first, end;
  };
  // Items that keep their places while more are added (the pool reads them meanwhile).
  template <class T>
  struct Chunked {
    static constexpr size_t kChunk = textlayout::LayoutPool::Batch::kChunk;
    std::vector<std::unique_ptr<T[]>> chunks;
    size_t count = 0;
    Chunked() { chunks.reserve(textlayout::LayoutPool::Batch::kMaxChunks); }
    T& operator[](size_t k) { return chunks.data()[k / kChunk][k % kChunk]; }
    size_t size() const { return count; }
    bool full() const { return count >= textlayout::LayoutPool::Batch::kMaxTasks; }
    void push_back(T item) {
      if (count / kChunk >= chunks.size()) chunks.push_back(std::make_unique<T[]>(kChunk));
      (*this)[count++] = std::move(item);
    }
    // Empties the items in place, keeping a few chunks for the next paint.
    void clear() {
      for (size_t k = 0; k < count; ++k) (*this)[k] = T{};
      count = 0;
      if (chunks.size() > 2) chunks.resize(2);
    }
  };
  Chunked<Job> jobs;
  Chunked<Made> made;
  std::unordered_map<textlayout::KeptPaints::Key, size_t, KeptKeyHash> byKey;
  std::vector<EntryJobs> entries;
  size_t nextEntry = 0;
  textlayout::LayoutPool::Batch batch;
  // The mappings of the last few paints and the copies each laid out and did not keep.
  struct Recent {
    gdi::CellMapping mapping;
    long long fresh = -1;
  };
  static constexpr size_t kRecent = 4;
  Recent recent[kRecent];
  size_t nextRecent = 0;
  gdi::CellMapping lastMapping;
  bool painted = false;     // a paint ran in lastMapping
  std::uint64_t purge = 0;  // the purge the recent paints came after
  long long fresh = 0;      // copies the paint under way laid out and did not keep
  long long lastFresh = 0;  // and the paint before it
};

void CLeftView::LaidAheadDeleter::operator()(LaidAhead* ahead) const { delete ahead; }

void CLeftView::WaitLaidAhead(int step) {
  if (!m_pLaidAhead || !m_pLaidAhead->batch.Running()) return;
  LaidAhead& ahead = *m_pLaidAhead;
  // Nothing of the entry is read on the pool once the paint is at it.
  while (ahead.nextEntry < ahead.entries.size() && ahead.entries[ahead.nextEntry].step <= step) {
    const LaidAhead::EntryJobs& e = ahead.entries[ahead.nextEntry++];
    for (size_t k = e.first; k < e.end; ++k) textlayout::LayoutPool::Instance().WaitFor(ahead.batch, k);
  }
}

void CLeftView::DropLaidAhead() {
  if (!m_pLaidAhead) return;
  LaidAhead& ahead = *m_pLaidAhead;
  textlayout::LayoutPool& pool = textlayout::LayoutPool::Instance();
  pool.Finish(ahead.batch);
  // What was made and not kept is freed on the pool too.
  constexpr size_t kChunk = 512;
  const size_t made = ahead.made.size();
  if (made > kChunk)
    pool.Run((made + kChunk - 1) / kChunk, [&](size_t c) {
      for (size_t k = c * kChunk; k < std::min(made, (c + 1) * kChunk); ++k) ahead.made[k] = {};
    });
  ahead.made.clear();
#ifdef __GLIBC__
  // Thousands of layouts made side by side on several threads and freed at once stay with the
  // allocator, spread over the threads' heaps: the process kept some 30 MB more than a serial
  // paint would after opening a design of 10,000 texts. They go back to the system.
  constexpr size_t kTrimAfter = 2048;
  if (made > kTrimAfter) malloc_trim(0);
#endif
  ahead.jobs.clear();
  ahead.byKey.clear();
  ahead.entries.clear();
  ahead.nextEntry = 0;
}

template <class Paint>
void CLeftView::DrawKeptCopies(CDC* pDC, CDrawObject* obj, const CString& text, Paint paint) {
  ClearCaptured(obj);
  const CopyGrid grid = GetCopyGrid(obj);
  // Only the screen's paints are kept or stamped: an engraving raster or a seal image draws
  // every copy as it always did.
  if (pDC != m_pPaintClipDC) {
    DrawCopies(obj, [&](const CDoubleRect& r) { paint(pDC, r); });
    return;
  }
  const KeptTextBase base = KeptBaseOf(pDC, obj, text, *m_pRenderer, &m_RenderDoc, grid);
  textlayout::KeptPaints& kept = textlayout::KeptPaints::Instance();
  // A grid of copies of a few pixels: each copy shows the pixels of the first, moved by whole
  // pixels. The first copy decides, whatever part of the grid a paint shows.
  CDoubleRect r0;
  m_pRenderer->MmRectToLogical(grid.width, grid.height, grid.CentreX(0), grid.CentreY(0), &r0);
  std::shared_ptr<const textlayout::KeptPaint> stamp;
  int ax0 = 0, ay0 = 0;
  if (m_nCopyLimit == 0 && textlayout::StampCopies() && TinyCopies(pDC, grid, r0)) {
    const DPOINT a0 = AnchorOf(*pDC, r0);
    ax0 = static_cast<int>(std::floor(a0.x + 0.5));
    ay0 = static_cast<int>(std::floor(a0.y + 0.5));
    // Kept under the copy's place within its pixel, with everything else that shapes it.
    textlayout::Digest d = base.digest;
    d.Word(0x5354414D50ull);
    for (double v : {r0.left, r0.top, r0.right, r0.bottom, a0.x - ax0, a0.y - ay0}) d.Double(v);
    const textlayout::KeptPaints::Key key{d.A(), d.B()};
    if (base.digested) stamp = kept.Find(key);
    if (!stamp) {
      auto made = std::make_shared<textlayout::KeptPaint>();
      if (CoverOf(pDC, r0, obj->m_crColor, [&](CDC* dc, const CDoubleRect& r) { paint(dc, r); }, made->cover)) {
        made->Pack();
        stamp = made;
        if (base.digested) kept.Store(key, std::move(made));
      }
    }
  }
  // A stamped copy keeps within the reach the copies shown are found by, so that a paint of any
  // part of the window shows what a paint of all of it does.
  double mmX = 0, mmY = 0;
  if (stamp && !CopyReach(*obj, grid, mmX, mmY)) stamp.reset();
  if (stamp) {
    double reachX = 0, reachY = 0;
    {
      CDoubleRect reach;
      m_pRenderer->MmRectToLogical(2 * mmX, 2 * mmY, 0, 0, &reach);
      textlayout::TextDcState state(pDC, nullptr);
      const DPOINT a = pDC->LPtoDPExact(reach.left, reach.top), b = pDC->LPtoDPExact(reach.right, reach.bottom);
      reachX = std::fabs(b.x - a.x) / 2;
      reachY = std::fabs(b.y - a.y) / 2;
    }
    const CPoint wo = pDC->GetWindowOrg(), vo = pDC->GetViewportOrg();
    // On a device that paints cells, the runs of every copy are gathered and filled at once: a
    // fill per run costs far more than the run.
    const bool gather = pDC->GetBackend() != nullptr && pDC->GetBackend()->PaintsCells();
    thread_local std::vector<RunPiece> pieces;
    pieces.clear();
    DrawCopies(obj, [&](const CDoubleRect& r) {
      DPOINT a, b;
      {
        textlayout::TextDcState state(pDC, nullptr);
        a = pDC->LPtoDPExact(r.left, r.top);
        b = pDC->LPtoDPExact(r.right, r.bottom);
      }
      if (!(std::fabs(a.x) < 1e8 && std::fabs(a.y) < 1e8 && std::fabs(b.x) < 1e8 && std::fabs(b.y) < 1e8)) return;
      const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
      const int x0 = static_cast<int>(std::ceil(cx - reachX)), x1 = static_cast<int>(std::floor(cx + reachX));
      const int y0 = static_cast<int>(std::ceil(cy - reachY)), y1 = static_cast<int>(std::floor(cy + reachY));
      const int ax = static_cast<int>(std::floor(a.x + 0.5)), ay = static_cast<int>(std::floor(a.y + 0.5));
      if (gather) {
        for (const RECT& run : stamp->cover) {
          const int y = run.top + ay;
          if (y < y0 || y + 1 > y1) continue;
          const int left = std::max(run.left + ax, x0), right = std::min(run.right + ax, x1);
          if (left < right) pieces.push_back(RunPiece{y, left, right});
        }
        return;
      }
      // The runs are whole device pixels: filled in MM_TEXT, the mapping put back for the walk.
      const int oldMode = pDC->SetMapMode(MM_TEXT);
      for (const RECT& run : stamp->cover) {
        const int y = run.top + ay;
        if (y < y0 || y + 1 > y1) continue;
        const int left = std::max(run.left + ax, x0), right = std::min(run.right + ax, x1);
        // Device to logical in MM_TEXT.
        if (left < right) pDC->FillSolidRect(left - vo.x + wo.x, y - vo.y + wo.y, right - left, 1, obj->m_crColor);
      }
      pDC->SetMapMode(oldMode);
    });
    if (!pieces.empty()) {
      int top = pieces.front().y, bottom = top;
      for (const RunPiece& p : pieces) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
      }
      gdi::RowSpans rows(top, bottom + 1);
      for (const RunPiece& p : pieces) rows.Add(p.y, p.left, p.right);
      thread_local gdi::SpanRegion region;
      rows.ToRegion(region);
      pDC->FillCells(region, obj->m_crColor);
      gdi::TrimKept(region.xs);
      gdi::TrimKept(region.bands);
      gdi::TrimKept(pieces);
    }
    return;
  }
  // Beside its paths, what a copy's paths cover on the device is kept in the DC's mapping: a
  // paint in the same mapping fills those cells instead of converting every glyph again.
  const COLORREF colour = obj->m_crColor;
  const bool cellsKept = base.keep && pDC->GetROP2() == R2_COPYPEN && pDC->GetBackend() != nullptr &&
                         pDC->GetBackend()->PaintsCells();
  gdi::CellMapping mapping;
  RECT clip{};
  if (cellsKept) {
    textlayout::TextDcState state(pDC, nullptr);
    mapping = pDC->CellMappingNow();
    clip = pDC->GetBackend()->ClipBox();
  }
  // Keeps the cells `recorder` took under `cellsKey`, unless anything spoilt them.
  auto keepCells = [&](gdi::CellsRecorder& recorder, const textlayout::KeptPaints::Key& cellsKey) {
    if (recorder.Spoiled()) return;
    auto cells = std::make_shared<textlayout::KeptPaint>();
    cells->cells = recorder.Finish();
    kept.Store(cellsKey, std::move(cells));
  };
  DrawCopies(obj, [&](const CDoubleRect& r) {
    if (!base.keep) {
      paint(pDC, r);
      return;
    }
    const textlayout::KeptPaints::Key key = KeptKeyOf(base, r);
    textlayout::KeptPaints::Key cellsKey;
    if (cellsKept) {
      cellsKey = CellsKeyOf(key, mapping);
      bool outside = false;
      if (const auto found = kept.FindWithin(cellsKey, clip, outside)) {
        pDC->FillCells(found->cells, colour);
        return;
      }
      if (outside) return;
      // Laid out ahead: its cells painted as a kept copy's are, and kept as its own paint's
      // would have been.
      if (m_pLaidAhead && !m_pLaidAhead->byKey.empty()) {
        const auto it = m_pLaidAhead->byKey.find(cellsKey);
        LaidAhead::Made* found = nullptr;
        if (it != m_pLaidAhead->byKey.end()) {
          textlayout::LayoutPool::Instance().WaitFor(m_pLaidAhead->batch, it->second);
          found = &m_pLaidAhead->made[it->second];
        }
        if (found && found->cells) {
          const LaidAhead::Made& made = *found;
          pDC->FillCells(made.cells->cells, colour);
          // One that is not kept is laid out afresh by the next paint too.
          if (kept.Holds(key) || !kept.SeenBefore(key) || !kept.HasRoom() || !kept.Store(key, made.paths) ||
              !kept.Store(cellsKey, made.cells))
            ++m_pLaidAhead->fresh;
          return;
        }
      }
    }
    if (const auto found = kept.Find(key)) {
      if (cellsKept && kept.HasRoom()) {
        gdi::CellsRecorder recorder(mapping, colour);
        textlayout::PaintKept(pDC, *found, colour);
        keepCells(recorder, cellsKey);
      } else {
        textlayout::PaintKept(pDC, *found, colour);
      }
      return;
    }
    if (m_pLaidAhead) ++m_pLaidAhead->fresh;
    if (!kept.SeenBefore(key) || !kept.HasRoom()) {
      paint(pDC, r);
      return;
    }
    auto made = std::make_shared<textlayout::KeptPaint>();
    bool spoiled = false;
    std::optional<gdi::CellsRecorder> cells;
    if (cellsKept) cells.emplace(mapping, colour);
    {
      textlayout::PaintRecorder recorder(*made);
      paint(pDC, r);
      spoiled = recorder.Spoiled();
    }
    if (spoiled) {
      if (cells) cells->Spoil();
      return;
    }
    made->Pack();
    kept.Store(key, std::move(made));
    if (cells) keepCells(*cells, cellsKey);
  });
}

bool CLeftView::LayOutCopy(CDrawObject* obj, const CDoubleRect& r, int ppmX, int ppmY, int mapMode, POINT windowOrg,
                           POINT viewportOrg, bool scrollExact, const gdi::CellMapping& mapping,
                           textlayout::KeptPaint& paths, gdi::SpanRegion& cells) {
  auto owned = std::make_unique<CCellsBackend>(ppmX, ppmY);
  CCellsBackend* device = owned.get();
  CDC dc;
  if (!dc.AttachBackend(std::move(owned))) return false;
  dc.SetMapMode(mapMode);
  dc.SetWindowOrg(windowOrg);
  dc.SetViewportOrg(viewportOrg);
  dc.SetScrollExact(scrollExact);
  {
    textlayout::TextDcState state(&dc, nullptr);
    if (!(dc.CellMappingNow() == mapping)) return false;
  }
  textlayout::PaintRecorder recorder(paths);
  gdi::CellsRecorder taken(mapping, obj->m_crColor);
  if (obj->m_nType == TYPE_TEXT1)
    m_pRenderer->DrawText1(&dc, &m_RenderDoc, r.left, r.top, r.right, r.bottom, static_cast<CText1Object*>(obj),
                           obj->m_crColor, FillFlag(obj), nullptr);
  else
    m_pRenderer->DrawText2(&dc, &m_RenderDoc, r.left, r.top, r.right, r.bottom, static_cast<CText2Object*>(obj),
                           obj->m_crColor, FillFlag(obj), nullptr);
  if (recorder.Spoiled() || taken.Spoiled() || device->DrewOtherwise()) return false;
  cells = taken.Finish();
  paths.Pack();
  return true;
}

void CLeftView::LayOutAhead(CDC* pDC, const std::vector<int>& visits, bool all, int count, const MmToClient& map,
                            const RECT& clip) {
  if (!m_pLaidAhead) m_pLaidAhead.reset(new LaidAhead);
  DropLaidAhead();
  LaidAhead& ahead = *m_pLaidAhead;
  ahead.lastFresh = ahead.fresh;
  ahead.fresh = 0;
  textlayout::KeptPaints& kept = textlayout::KeptPaints::Instance();
  textlayout::LayoutPool& pool = textlayout::LayoutPool::Instance();
  if (!m_pDoc || !m_pDoc->GetObjectList() || m_nCopyLimit > 0 || pDC != m_pPaintClipDC || !pDC->GetBackend() ||
      !pDC->GetBackend()->PaintsCells() || pDC->GetROP2() != R2_COPYPEN || !kept.Enabled() || pool.Workers() == 0)
    return;
  gdi::CellMapping mapping;
  {
    textlayout::TextDcState state(pDC, nullptr);
    mapping = pDC->CellMappingNow();
  }
  // A paint in a mapping that one of the last few paints had (a repaint, a scroll back and
  // forth), where that paint found nearly everything kept, lays out nothing ahead: the walk
  // would cost more than it saves.
  if (ahead.painted) {
    ahead.recent[ahead.nextRecent] = LaidAhead::Recent{ahead.lastMapping, ahead.lastFresh};
    ahead.nextRecent = (ahead.nextRecent + 1) % LaidAhead::kRecent;
  }
  ahead.lastMapping = mapping;
  ahead.painted = true;
  // What they found kept is gone once kept layouts were dropped.
  if (ahead.purge != textlayout::PurgeSerial() || kept.Count() == 0) {
    ahead.purge = textlayout::PurgeSerial();
    for (LaidAhead::Recent& recent : ahead.recent) recent = LaidAhead::Recent{};
  }
  for (const LaidAhead::Recent& recent : ahead.recent)
    if (recent.fresh >= 0 && recent.mapping == mapping && recent.fresh <= kFewFreshLayouts) return;

  // The pool lays out what the walk finds while it walks on. Each entry is only read on the pool
  // until the paint comes to it (WaitLaidAhead).
  const int ppmX = pDC->GetBackend()->PixelsPerMetreX(), ppmY = pDC->GetBackend()->PixelsPerMetreY();
  const int mapMode = pDC->GetMapMode();
  const POINT windowOrg = pDC->GetWindowOrg(), viewportOrg = pDC->GetViewportOrg();
  const bool scrollExact = pDC->GetScrollExact();
  bool started = false;
  auto start = [&] {
    started = true;
    pool.Start(ahead.batch, [=, this, &ahead](size_t k) {
      const LaidAhead::Job& job = ahead.jobs[k];
      auto paths = std::make_shared<textlayout::KeptPaint>();
      auto cells = std::make_shared<textlayout::KeptPaint>();
      if (!LayOutCopy(job.obj, job.r, ppmX, ppmY, mapMode, windowOrg, viewportOrg, scrollExact, mapping, *paths,
                      cells->cells))
        return;
      ahead.made[k] = LaidAhead::Made{std::move(paths), std::move(cells)};
    });
  };
  // Handed over a few at a time: each hand-over wakes the pool.
  constexpr size_t kHandOver = 16;
  CObjectList* list = m_pDoc->GetObjectList();
  const long long copiesDrawn = m_nCopiesDrawn;
  const int steps = all ? count - 1 : static_cast<int>(visits.size());
  for (int step = 0; step < steps; ++step) {
    const int i = all ? step + 1 : visits[static_cast<size_t>(step)];
    CDrawObject* entry = list->GetObject(i);
    if (!entry || entry->m_bDeleted || (entry->m_nType != TYPE_TEXT1 && entry->m_nType != TYPE_TEXT2) ||
        !IsLayerVisible(entry->m_nLayer) || SkipUnseen(i, *entry, map, clip, nullptr))
      continue;
    const CString& text = entry->m_nType == TYPE_TEXT1 ? static_cast<CText1Object*>(entry)->m_strText
                                                       : static_cast<CText2Object*>(entry)->m_strText;
    const CopyGrid grid = GetCopyGrid(entry);
    const KeptTextBase base = KeptBaseOf(pDC, entry, text, *m_pRenderer, &m_RenderDoc, grid);
    if (!base.keep) continue;
    // Stamped grids are painted from their first copy alone.
    if (textlayout::StampCopies()) {
      CDoubleRect r0;
      m_pRenderer->MmRectToLogical(grid.width, grid.height, grid.CentreX(0), grid.CentreY(0), &r0);
      if (TinyCopies(pDC, grid, r0)) continue;
    }
    // The walk over the copies shown, as the paint's: it leaves the bounds as it found them.
    const CDoubleRect bounds = entry->m_rcBounds;
    const size_t first = ahead.jobs.size();
    DrawCopies(entry, [&](const CDoubleRect& r) {
      const textlayout::KeptPaints::Key key = KeptKeyOf(base, r);
      const textlayout::KeptPaints::Key cellsKey = CellsKeyOf(key, mapping);
      if (ahead.jobs.full() || kept.Holds(cellsKey) || kept.Holds(key)) return;
      if (!ahead.byKey.emplace(cellsKey, ahead.jobs.size()).second) return;
      ahead.made.push_back(LaidAhead::Made{});
      ahead.jobs.push_back(LaidAhead::Job{entry, r, cellsKey});
    });
    entry->m_rcBounds = bounds;
    if (ahead.jobs.size() > first) ahead.entries.push_back(LaidAhead::EntryJobs{step, first, ahead.jobs.size()});
    if (ahead.jobs.size() >= ahead.batch.Count() + kHandOver) {
      if (!started) start();
      pool.Add(ahead.batch, ahead.jobs.size());
    }
  }
  m_nCopiesDrawn = copiesDrawn;
  if (!started && ahead.jobs.size() >= 2) start();
  if (started) {
    pool.Add(ahead.batch, ahead.jobs.size());
    pool.Close(ahead.batch);
  } else {
    DropLaidAhead();
  }
}

void CLeftView::DrawText1(CDC* pDC, CText1Object* obj) {
  Trace("---------CLeftView::DrawText1\n");
  DrawKeptCopies(pDC, obj, obj->m_strText, [&](CDC* dc, const CDoubleRect& r) {
    m_pRenderer->DrawText1(dc, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, obj->m_crColor, FillFlag(obj),
                            nullptr);
  });
}

void CLeftView::DrawText2(CDC* pDC, CText2Object* obj) {
  Trace("---------CLeftView::DrawText2\n");
  DrawKeptCopies(pDC, obj, obj->m_strText, [&](CDC* dc, const CDoubleRect& r) {
    m_pRenderer->DrawText2(dc, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, obj->m_crColor, FillFlag(obj),
                            nullptr);
  });
}

void CLeftView::EngraveText1(CDC* pDC, CText1Object* obj, CDoubleRect* bounds) {
  Trace("---------CLeftView::EngraveText1\n");
  ClearCaptured(obj);
  EngraveCopies(obj, bounds, [&](const CDoubleRect& r, CDoubleRect* drawn) {
    m_pRenderer->DrawText1(pDC, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, 0, FillFlag(obj), drawn);
  });
}

void CLeftView::EngraveText2(CDC* pDC, CText2Object* obj, CDoubleRect* bounds) {
  Trace("---------CLeftView::EngraveText2\n");
  ClearCaptured(obj);
  EngraveCopies(obj, bounds, [&](const CDoubleRect& r, CDoubleRect* drawn) {
    m_pRenderer->DrawText2(pDC, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, 0, FillFlag(obj), drawn);
  });
}

int CLeftView::TakeTextLists(std::vector<POINT>& points, std::vector<BYTE>& types, const std::vector<int>& counts) {
  long long total = 0;
  for (int c : counts) total += c > 0 ? c : 0;
  // The per-glyph counts must describe the lists; anything else is not handed on.
  if (total <= 0 || total > static_cast<long long>(points.size()) || total > static_cast<long long>(types.size()))
    return 0;
  m_pOutlinePoints.assign(points.begin(), points.begin() + total);
  m_pOutlineTypes.assign(types.begin(), types.begin() + total);
  return static_cast<int>(total);
}

int CLeftView::GetText1Points(CDC* pDC, CText1Object* obj) {
  Trace("---------CLeftView::GetText1Points\n");
  TextOutlineLists lists;
  ForEachCopy(GetCopyGrid(obj), [&](const CDoubleRect& r, int, int, int) {
    m_pRenderer->GetText1Points(pDC, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, lists);
  });
  if (lists.overflowed) return kObjectTooLarge;
  return TakeTextLists(lists.points, lists.types, lists.counts);
}

int CLeftView::GetText2Points(CDC* pDC, CText2Object* obj) {
  Trace("---------CLeftView::GetText2Points\n");
  TextOutlineLists lists;
  ForEachCopy(GetCopyGrid(obj), [&](const CDoubleRect& r, int, int, int) {
    m_pRenderer->GetText2Points(pDC, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, lists);
  });
  if (lists.overflowed) return kObjectTooLarge;
  return TakeTextLists(lists.points, lists.types, lists.counts);
}
