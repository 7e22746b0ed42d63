// The text kinds: straight and arc text drawn, engraved and captured copy by copy through the
// renderer's text layout, and the part of the window one character record can change.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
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
#include "render/digest.h"
#include "render/screen_glyphs.h"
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

// A grid of copies is drawn by stamping the pixels its first copy covers at each copy's place,
// rounded to whole pixels, whatever the zoom: a copy larger than this many pixels across (a long
// line's) is laid out copy by copy, by the part shown.
constexpr long long kMinStampedCopies = 2;
constexpr int kMaxStampHalf = 1024;
// Room round the copy's reach for the rounding of glyphs and pens.
constexpr int kStampMargin = 4;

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

// The pixels the paint of copy r0 covers, as row runs relative to the whole pixel nearest its
// anchor, in a mapping as dc's up to whole pixels: the cells its glyph paths cover, taken on a
// device without pixels, within halfX and halfY pixels of the anchor. False when the copy cannot
// be stamped (thickened ink, anything but glyph paths, ink on the edge of that box).
template <class Paint>
bool CoverOf(CDC* dc, const CDoubleRect& r0, COLORREF ink, Paint paint, int halfX, int halfY,
             std::vector<RECT>& cover) {
  const DPOINT anchor = AnchorOf(*dc, r0);
  if (!(std::fabs(anchor.x) < 1e8 && std::fabs(anchor.y) < 1e8) || dc->GetBackend() == nullptr) return false;
  const int ax = static_cast<int>(std::floor(anchor.x + 0.5)), ay = static_cast<int>(std::floor(anchor.y + 0.5));
  auto owned = std::make_unique<CCellsBackend>(dc->GetBackend()->PixelsPerMetreX(),
                                               dc->GetBackend()->PixelsPerMetreY());
  CCellsBackend* device = owned.get();
  CDC cellsDC;
  if (!cellsDC.AttachBackend(std::move(owned))) return false;
  cellsDC.SetMapMode(dc->GetMapMode());
  cellsDC.SetWindowOrg(dc->GetWindowOrg());
  const CPoint vp = dc->GetViewportOrg();
  // Device cells of this DC lie as the pixels of a box with the anchor's pixel at its middle.
  cellsDC.SetViewportOrg(vp.x - ax + halfX, vp.y - ay + halfY);
  gdi::CellMapping mapping;
  {
    textlayout::TextDcState a(dc, nullptr), b(&cellsDC, nullptr);
    if (cellsDC.DeviceScaleX() != dc->DeviceScaleX() || cellsDC.DeviceScaleY() != dc->DeviceScaleY()) return false;
    mapping = cellsDC.CellMappingNow();
  }
  gdi::SpanRegion cells;
  {
    gdi::CellsRecorder taken(mapping, ink);
    paint(&cellsDC, r0);
    if (taken.Spoiled() || device->DrewOtherwise()) return false;
    cells = taken.Finish();
  }
  // Only the box round the anchor is looked at; ink on its edge may have been cut off, and such
  // a copy is not a stamp.
  const int w = 2 * halfX + 1, h = 2 * halfY + 1;
  cover.clear();
  for (const gdi::SpanBand& band : cells.bands) {
    const int top = std::max(band.top, 0), bottom = std::min(band.bottom, h);
    for (int y = top; y < bottom; ++y)
      for (int k = 0; k < band.count; ++k) {
        const int left = std::max(cells.xs[band.first + 2 * k], 0);
        const int right = std::min(cells.xs[band.first + 2 * k + 1], w);
        if (left >= right) continue;
        if (left == 0 || right == w || y == 0 || y == h - 1) return false;
        cover.push_back(RECT{left - halfX, y - halfY, right - halfX, y - halfY + 1});
      }
  }
  return true;
}

}  // namespace

template <class Paint>
void CLeftView::DrawTextCopies(CDC* pDC, CDrawObject* obj, Paint paint) {
  ClearCaptured(obj);
  const CopyGrid grid = GetCopyGrid(obj);
  // Only the screen's paints take glyphs from the screen's cache or stamp copies: an engraving
  // raster, a seal image or a printed page draws every copy as it always did.
  if (pDC != m_pPaintClipDC) {
    DrawCopies(obj, [&](const CDoubleRect& r) { paint(pDC, r); });
    return;
  }
  textlayout::ScreenGlyphs::Scope screen;
  // A grid of copies: each copy shows the pixels of the first, moved by whole pixels. The first
  // copy decides, whatever part of the grid a paint shows.
  CDoubleRect r0;
  m_pRenderer->MmRectToLogical(grid.width, grid.height, grid.CentreX(0), grid.CentreY(0), &r0);
  // A stamped copy keeps within the reach the copies shown are found by, so that a paint of any
  // part of the window shows what a paint of all of it does.
  std::vector<RECT> cover;
  bool stamp = false;
  double reachX = 0, reachY = 0, mmX = 0, mmY = 0;
  if (m_nCopyLimit == 0 && textlayout::StampCopies() && pDC->GetROP2() == R2_COPYPEN &&
      static_cast<long long>(grid.rows) * grid.columns >= kMinStampedCopies && CopyReach(*obj, grid, mmX, mmY)) {
    CDoubleRect reach;
    m_pRenderer->MmRectToLogical(2 * mmX, 2 * mmY, 0, 0, &reach);
    DPOINT a, b, c, d;
    {
      textlayout::TextDcState state(pDC, nullptr);
      a = pDC->LPtoDPExact(reach.left, reach.top);
      b = pDC->LPtoDPExact(reach.right, reach.bottom);
      c = pDC->LPtoDPExact(r0.left, r0.top);
      d = pDC->LPtoDPExact(r0.right, r0.bottom);
    }
    reachX = std::fabs(b.x - a.x) / 2;
    reachY = std::fabs(b.y - a.y) / 2;
    // From the anchor (a corner of the copy) past the far side of the reach round its centre.
    const double halfX = std::ceil(std::fabs(d.x - c.x) + reachX) + kStampMargin;
    const double halfY = std::ceil(std::fabs(d.y - c.y) + reachY) + kStampMargin;
    if (halfX <= kMaxStampHalf && halfY <= kMaxStampHalf)
      stamp = CoverOf(pDC, r0, obj->m_crColor, [&](CDC* dc, const CDoubleRect& r) { paint(dc, r); },
                      static_cast<int>(halfX), static_cast<int>(halfY), cover);
  }
  if (stamp) {
    const CPoint wo = pDC->GetWindowOrg(), vo = pDC->GetViewportOrg();
    // On a device that paints cells, the runs of every copy are gathered and filled at once: a
    // fill per run costs far more than the run.
    const bool gather = pDC->GetBackend() != nullptr && pDC->GetBackend()->PaintsCells();
    thread_local std::vector<RunPiece> pieces;
    pieces.clear();
    DrawCopies(obj, [&](const CDoubleRect& r) {
      ++m_nCopiesStamped;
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
        for (const RECT& run : cover) {
          const int y = run.top + ay;
          if (y < y0 || y + 1 > y1) continue;
          const int left = std::max(run.left + ax, x0), right = std::min(run.right + ax, x1);
          if (left < right) pieces.push_back(RunPiece{y, left, right});
        }
        return;
      }
      // The runs are whole device pixels: filled in MM_TEXT, the mapping put back for the walk.
      const int oldMode = pDC->SetMapMode(MM_TEXT);
      for (const RECT& run : cover) {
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
  // Each copy's cells are kept in the DC's mapping: a repaint fills them instead of laying the
  // copy out again. A long text is laid out by the part shown instead.
  textlayout::ScreenGlyphs& glyphs = textlayout::ScreenGlyphs::Instance();
  const CString& text = obj->m_nType == TYPE_TEXT1 ? static_cast<CText1Object*>(obj)->m_strText
                                                   : static_cast<CText2Object*>(obj)->m_strText;
  if (text.GetLength() > kMaxKeptTextBytes || pDC->GetROP2() != R2_COPYPEN || !glyphs.Enabled()) {
    DrawCopies(obj, [&](const CDoubleRect& r) { paint(pDC, r); });
    return;
  }
  gdi::CellMapping mapping;
  CDigest base;
  {
    const auto record = CMrkBinaryFile::RecordDigest(*obj, CMrkBinaryFile::kLeaveWriteBacks);
    base.Word(record.first);
    base.Word(record.second);
    base.Double(m_pRenderer->LengthToLogicalAxis(0, 1000));
    base.Double(m_pRenderer->LengthToLogicalAxis(1, 1000));
    base.Word(static_cast<std::uint64_t>(textlayout::StrokeEdgeOf(&m_RenderDoc)));
    textlayout::TextDcState state(pDC, nullptr);
    mapping = pDC->CellMappingNow();
    base.Double(mapping.scaleX);
    base.Double(mapping.scaleY);
    for (LONG v : {mapping.windowOrg.x, mapping.windowOrg.y, mapping.viewportOrg.x, mapping.viewportOrg.y})
      base.Word(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    base.Word(mapping.scrollExact ? 1 : 0);
  }
  const COLORREF colour = obj->m_crColor;
  DrawCopies(obj, [&](const CDoubleRect& r) {
    CDigest d = base;
    for (double v : {r.left, r.top, r.right, r.bottom}) d.Double(v);
    const textlayout::ScreenGlyphs::CopyKey key{d.A(), d.B()};
    if (glyphs.PaintCopy(pDC, key, colour)) return;
    gdi::CellsRecorder recorder(mapping, colour);
    paint(pDC, r);
    if (!recorder.Spoiled()) glyphs.KeepCopy(key, recorder.Finish());
  });
}

void CLeftView::DrawText1(CDC* pDC, CText1Object* obj) {
  Trace("---------CLeftView::DrawText1\n");
  DrawTextCopies(pDC, obj, [&](CDC* dc, const CDoubleRect& r) {
    m_pRenderer->DrawText1(dc, &m_RenderDoc, r.left, r.top, r.right, r.bottom, obj, obj->m_crColor, FillFlag(obj),
                            nullptr);
  });
}

void CLeftView::DrawText2(CDC* pDC, CText2Object* obj) {
  Trace("---------CLeftView::DrawText2\n");
  DrawTextCopies(pDC, obj, [&](CDC* dc, const CDoubleRect& r) {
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
