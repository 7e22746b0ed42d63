// Straight text: lines of characters laid out in a copy's rectangle, each glyph built as a path,
// placed, and painted as a path or through a thickened glyph image; the same layout measures and
// captures outlines.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/textobject.h"
#include "model/textutil.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/span_region.h"
#include "render/object_renderer.h"
#include "render/rotation.h"
#include "render/text_layout.h"
#include "render/text_layout_dc.h"
#include "render/screen_glyphs.h"
#include "render/text_layout_kept.h"

namespace {

// The cull a character's cell must pass to be laid out; null: every character is. A plain
// pointer: a long line asks it for every character.
using CharFilter = const textlayout::LineCull*;

// A character of one or two bytes as a code: the byte, or lead x 256 + trail.
UINT CodeOf(const char* p, int n) {
  if (n <= 0) return 0;
  const UINT first = static_cast<unsigned char>(p[0]);
  return n == 1 ? first : first * 256 + static_cast<unsigned char>(p[1]);
}

// One placed character, handed to the drawing or the capturing step with its font selected.
struct Text1Glyph {
  RECT cell{};
  int a = 0;
  const char* ch = "";
  double angle = 0;
  double thickX = 0;
  double thickY = 0;
};

// The layout shared by drawing, measuring and capture. Capture takes the very fonts the drawing
// takes, so a captured outline lies where the drawn glyph does. emit(glyph) runs for every placed
// character. Before a line is laid out, skip(line) may leave it out; keep(i) then gives the test
// (or none) that a character's cell of line i, unturned, must pass to be emitted; lineDone(i)
// follows every line laid out. mergeCrowded: a screen paint, which merges the twin glyphs of a
// crowded long line (textlayout::CrowdedGlyphs); a culled one keeps the characters it draws of
// such a line under keyOf(line) (textlayout::KeptLines) and takes them from there next time.
template <class Emit, class Skip, class Keep, class LineDone, class KeyOf>
void RunText1Layout(const CObjectRenderer& r, CDC* dc, double left, double top, double right,
                    double bottom, const CText1Object* obj, Emit emit, Skip skip, Keep keep, LineDone lineDone,
                    bool mergeCrowded, KeyOf keyOf) {
  CTextUtil util;
  // Lengths scale linearly: the scales are taken once, not for every character.
  const double scale0 = r.LengthToLogicalAxis(0, 1.0), scale1 = r.LengthToLogicalAxis(1, 1.0);
  auto L0 = [scale0](double v) { return v * scale0; };
  auto L1 = [scale1](double v) { return v * scale1; };

  const double ox = (left + right) / 2;
  const double oy = (top + bottom) / 2;
  const int lineCount = util.GetLineCount(obj->m_strText);
  std::vector<CString> lines(static_cast<size_t>(lineCount));
  util.SplitLines(obj->m_strText, lines.data(), lineCount);
  // The object's records hold one for each character and two for each line break between lines.
  const CTextCharRecords& allRecords = obj->m_vCharRecords;
  const long long recordCount = static_cast<long long>(allRecords.size());
  static const CTextCharRecord kNoRecord{};
  std::vector<const CTextCharRecord*> lineRecords;

  const int vertical = obj->m_nWriteDirection;
  double size, step, pitch;
  if (vertical == 1) {
    size = L0(obj->m_dCharWidth);
    step = L0(obj->m_dLineGap) + size;
    pitch = L1(obj->m_dCharGap);
  } else {
    size = L1(obj->m_dCharHeight);
    step = L1(obj->m_dLineGap) + size;
    pitch = L0(obj->m_dCharGap);
  }

  LOGFONT base = textlayout::BaseFont(obj->m_nWeight, obj->m_nCharSet, obj->m_strFaceName);
  const int h0 = DoubleToInt(L1(obj->m_dCharHeight));
  const int w0 = DoubleToInt(L0(obj->m_dCharWidth));
  base.lfHeight = h0;
  base.lfWidth = w0;
  double k = 0;
  {
    textlayout::SelectedFont font(dc, base);
    TEXTMETRIC tm;
    gditext::GetTextMetrics(*dc, &tm);
    if (tm.tmMaxCharWidth != 0) k = static_cast<double>(w0) / tm.tmMaxCharWidth;
  }
  base.lfItalic = obj->m_bItalic != 0 ? 1 : 0;

  const int mirror = (obj->m_bMirrorX ? 1 : 0) + (obj->m_bMirrorY ? 2 : 0);
  const textlayout::Text1LineFrame frame{vertical, ox, oy, obj->m_dAngle, mirror, h0, w0, k, pitch, obj->m_nAlign,
                                         textlayout::DefaultCellOf(*dc)};
  long long before = 0;  // characters of the lines above, carried along
  std::optional<textlayout::CrowdedGlyphs> crowd;
  for (int i = 0; i < lineCount; ++i) {
    const CString& line = lines[i];
    const int m = util.GetCharCount(line);
    const long long first = before + 2LL * i;
    before += m;
    if (m == 0) continue;
    const CDoubleRect lineRect =
        textlayout::LineRect(vertical, i, left, top, right, bottom, size, step);
    lineRecords.resize(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j)
      lineRecords[j] = first + j < recordCount ? &allRecords[static_cast<size_t>(first + j)] : &kNoRecord;
    const textlayout::Text1Line shape{i, line, lineRect, lineRecords.data(), m, frame};
    if (skip(shape)) continue;
    textlayout::CountLaidOutLine();

    // Kept from line to line and paint to paint: a line of a million characters would otherwise
    // allocate tens of megabytes each time.
    thread_local std::vector<textlayout::CharMetrics> metrics;
    thread_local std::vector<int> starts;
    thread_local std::vector<RECT> cells;
    // The characters of a culled line that may meet the clip: their index, cell and bytes.
    thread_local std::vector<textlayout::KeptChar> shown;
    const gdi::TrimKeptAfter trim(metrics, starts, cells, shown);
    shown.clear();
    // The byte offset of character j, carried along: finding each from the start would make a
    // long line's layout quadratic.
    int at = 0;
    const char* bytes = line.c_str();
    textlayout::FontRun measureFont(dc);
    textlayout::CharMeasures& measures = textlayout::CharMeasures::ForThread();
    const double deviceScaleY = dc->DeviceScaleY();
    // Most characters size as the one before them: their font is the one selected.
    const CTextCharRecord* sized = nullptr;
    // Measures character j (the characters before it measured), its bytes from `at` on.
    auto measure = [&](int j, textlayout::CharMetrics& cm) {
      const CTextCharRecord& rec = *lineRecords[j];
      if (!sized || rec.dSizeX != sized->dSizeX || rec.dSizeY != sized->dSizeY) {
        LOGFONT lf = base;
        lf.lfHeight = DoubleToInt(L1(rec.dSizeY) + h0);
        lf.lfWidth = DoubleToInt((L0(rec.dSizeX) + w0) * k);
        measureFont.Select(lf);
        sized = &rec;
      }
      const int width = util.CharWidthAt(line, at);
      const int start = at;
      const UINT code = CodeOf(bytes + at, width);
      at += width;
      const textlayout::CharMeasure& got = measures.Of(*dc, deviceScaleY, measureFont, code, bytes + start, width);
      cm.a = got.abc.abcfA;
      cm.b = got.abc.abcfB;
      cm.c = got.abc.abcfC;
      if (textlayout::IsBlankCode(code)) textlayout::HalveBlank(cm.a, cm.b, cm.c);
      cm.cx = got.ext.cx;
      cm.cy = got.ext.cy;
      cm.offsetX = L0(rec.dOffsetX);
      cm.offsetY = L1(rec.dOffsetY);
      return start;
    };
    textlayout::FontRun glyphFont(dc);
    // The glyph of character j in its cell, its bytes [start, end) of the line.
    auto glyph = [&](int j, const RECT& cell, float a, int start, int end) {
      const CTextCharRecord& rec = *lineRecords[j];
      LOGFONT lf = base;
      lf.lfHeight = DoubleToInt(L1(obj->m_dCharHeight + rec.dSizeY));
      lf.lfWidth = DoubleToInt(L0(obj->m_dCharWidth + rec.dSizeX) * k);
      glyphFont.Select(lf);
      Text1Glyph g;
      g.cell = cell;
      if (obj->m_dAngle != 0)
        g.cell = textlayout::TurnCell(g.cell, ox, oy, -obj->m_dAngle, CObjectRenderer::RotatePoint);
      g.thickX = obj->m_dLineWidthX + rec.dFontWidthX;
      g.thickY = obj->m_dLineWidthY + rec.dFontWidthY;
      g.angle = -rec.dAngle - obj->m_dAngle;
      g.a = DoubleToInt(a);
      // The character's bytes up to the first zero, as the text hands them to the font.
      char ch[3] = {};
      std::memcpy(ch, bytes + start, static_cast<size_t>(end - start));
      g.ch = ch;
      emit(g, ox, oy, mirror);
    };
    const CharFilter filter = keep(i);
    const bool merge = mergeCrowded && m >= textlayout::CrowdedGlyphs::kMinChars;
    // The characters a culled screen paint draws of a crowded line painted before unchanged:
    // kept, they spare the next paint measuring and placing every character to show a few.
    textlayout::KeptLines::Key keptKey;
    std::shared_ptr<textlayout::KeptLine> drawn;  // being kept under keptKey
    auto drawKept = [&](const textlayout::KeptLine& kept) {
      kept.ForEachShown(*filter, [&](const textlayout::KeptChar& c) {
        glyph(c.j, c.cell, c.a, c.start, c.start + util.CharWidthAt(line, c.start));
      });
    };
    if (merge && filter != nullptr) {
      textlayout::KeptLines& lines = textlayout::KeptLines::Instance();
      keptKey = keyOf(shape);
      if (const auto kept = lines.Find(keptKey)) {
        drawKept(*kept);
        lineDone(i);
        continue;
      }
      if (lines.SeenBefore(keptKey)) drawn = std::make_shared<textlayout::KeptLine>(vertical, m);
    }
    if (merge) {
      if (!crowd) crowd.emplace();
      crowd->BeginLine(*dc);
    }
    // Whether the glyph of character j, its bytes [start, end) and its cell placed, is left out
    // as a crowded line's twin; asked of every character in order, before any cull.
    auto merged = [&](int j, int start, int end, const RECT& cell) {
      return merge && !crowd->Draws(CodeOf(bytes + start, end - start), *lineRecords[j], cell);
    };
    if (filter != nullptr && obj->m_nAlign == 0 && (vertical == 0 || vertical == 1)) {
      // A culled line aligned to its start: each cell is placed as its character is measured,
      // and only the characters that may meet the clip are kept for their glyphs, made once the
      // whole line is measured.
      textlayout::ForwardCells place(vertical, lineRect, pitch);
      textlayout::CharMetrics cm;
      for (int j = 0; j < m; ++j) {
        const int start = measure(j, cm);
        const RECT cell = place.Next(cm);
        if (merged(j, start, at, cell)) continue;
        if (drawn)
          drawn->Add(textlayout::KeptChar{j, cell, cm.a, start});
        else if (filter->MayMeetCell(cell))
          shown.push_back(textlayout::KeptChar{j, cell, cm.a, start});
      }
      for (const textlayout::KeptChar& s : shown)
        glyph(s.j, s.cell, s.a, s.start, s.start + util.CharWidthAt(line, s.start));
    } else {
      // Every field of every character's metrics and cell is written below before it is read.
      metrics.resize(static_cast<size_t>(m));
      starts.resize(static_cast<size_t>(m) + 1);
      textlayout::LineSums sums;
      for (int j = 0; j < m; ++j) {
        starts[j] = measure(j, metrics[j]);
        sums.Add(metrics[j], pitch);
      }
      starts[m] = at;
      // Character j in its cell, in line order.
      auto placed = [&](int j, const RECT& cell) {
        if (merged(j, starts[j], starts[j + 1], cell)) return;
        if (drawn) {
          drawn->Add(textlayout::KeptChar{j, cell, metrics[j].a, starts[j]});
          return;
        }
        // A character that cannot reach what is painted is left out before anything is made for it.
        if (filter && !filter->MayMeetCell(cell)) return;
        glyph(j, cell, metrics[j].a, starts[j], starts[j + 1]);
      };
      if (auto forward = textlayout::ForwardCells::Of(obj->m_nAlign, vertical, lineRect, pitch, sums, m)) {
        for (int j = 0; j < m; ++j) placed(j, forward->Next(metrics[j]));
      } else {
        cells.resize(static_cast<size_t>(m));
        // An alignment or writing direction the layout does not know leaves the line undrawn.
        if (!textlayout::PlaceLineCells(obj->m_nAlign, vertical, lineRect, pitch, metrics.data(), m,
                                        cells.data()))
          continue;
        for (int j = 0; j < m; ++j) placed(j, cells[j]);
      }
    }
    if (drawn) {
      drawn->Done();
      drawKept(*drawn);
      textlayout::KeptLines::Instance().Put(keptKey, std::move(drawn));
    }
    lineDone(i);
  }
}

template <class Emit>
void RunText1Layout(const CObjectRenderer& r, CDC* dc, double left, double top, double right,
                    double bottom, const CText1Object* obj, Emit emit) {
  RunText1Layout(r, dc, left, top, right, bottom, obj, emit, [](const textlayout::Text1Line&) { return false; },
                 [](int) { return CharFilter(); }, [](int) {}, false,
                 [](const textlayout::Text1Line&) { return textlayout::KeptLines::Key(); });
}

// The centre of a cell as the glyph routines take it.
void CellCentre(const RECT& cell, int& x, int& y) {
  x = sat::Add(cell.left, sat::HalfSpan(cell.right, cell.left));
  y = sat::Sub(cell.top, sat::HalfSpan(cell.top, cell.bottom));
}

}  // namespace

void CObjectRenderer::DrawText1(CDC* dc, IRenderDocument* doc, double left, double top, double right,
                                double bottom, CText1Object* obj, COLORREF colour, int fill,
                                CDoubleRect* bounds) {
  LayoutText1(dc, doc, left, top, right, bottom, obj, colour, fill, bounds, 1);
}

void CObjectRenderer::LayoutText1(CDC* dc, IRenderDocument* doc, double left, double top, double right,
                                  double bottom, CText1Object* obj, COLORREF colour, int fill,
                                  CDoubleRect* bounds, int paint) {
  if (dc == nullptr || obj == nullptr) return;
  const int strokeEdge = textlayout::StrokeEdgeOf(doc);
  textlayout::TextDcState state(dc, &colour);
  int notFirst = 0;
  auto L0 = [&](double v) { return LengthToLogicalAxis(0, v); };
  auto L1 = [&](double v) { return LengthToLogicalAxis(1, v); };
  // A paint that gathers no bounds lays out only the lines that can reach the clip box; a
  // measure takes the bounds of lines it measured before as they were, and measures the rest.
  // A paint whose cells are being kept lays out every line: a later paint may show others.
  const bool cull = paint == 1 && bounds == nullptr && !textlayout::WholeTextLayout() &&
                    gdi::CellsRecorder::Active() == nullptr;
  const bool cache = paint == 0 && bounds != nullptr && !textlayout::WholeTextLayout();
  textlayout::ClipQuad clip;
  if (cull && !textlayout::ClipBoxOf(*dc, clip)) return;  // nothing of the DC can be painted
  textlayout::Text1MeasureCache& kept = textlayout::Text1MeasureCache::ForThread();
  // The object's part of every line key, digested once, at the first line that needs a key.
  std::optional<textlayout::Text1MeasureCache::Key> objectKey;
  textlayout::Text1MeasureCache::Key lineKey{};
  CDoubleRect lineBounds;
  int lineAny = 0;
  std::optional<textlayout::LineCull> lineCull;  // the frame comes with the first line
  auto keyOf = [&](const textlayout::Text1Line& line) {
    if (!objectKey) objectKey = textlayout::Text1MeasureCache::ObjectKeyOf(*obj);
    return textlayout::Text1MeasureCache::KeyOf(line, *dc, L0(1000), L1(1000), *objectKey, fill, left, top, right,
                                                bottom);
  };
  auto skip = [&](const textlayout::Text1Line& line) {
    if (cull) {
      if (!lineCull)
        lineCull.emplace(clip, line.frame, L0(1.0), L1(1.0), obj->m_dCharHeight, obj->m_dCharWidth,
                         obj->m_dLineWidthX, obj->m_dLineWidthY);
      return !lineCull->MayMeet(line);
    }
    if (!cache) return false;
    lineKey = keyOf(line);
    lineAny = 0;
    CDoubleRect got;
    int any = 0;
    if (!kept.Find(lineKey, got, any)) return false;
    if (any) {
      UnionBounds(*bounds, got, notFirst);
      notFirst = 1;
    }
    return true;
  };
  auto lineDone = [&](int) {
    if (cache) kept.Put(lineKey, lineBounds, lineAny);
  };
  RunText1Layout(
      *this, dc, left, top, right, bottom, obj,
      [&](const Text1Glyph& g, double ox, double oy, int mirror) {
        if (paint == 1) textlayout::CountLaidOutChar();
        // A paint that gathers no bounds needs no glyph's.
        CDoubleRect glyph;
        if (!DrawText1Char(dc, ox, oy, g.cell, g.a, g.ch, colour, fill, mirror, g.angle, g.thickX, g.thickY,
                           bounds != nullptr ? &glyph : nullptr, paint, strokeEdge))
          return;
        if (bounds != nullptr) {
          UnionBounds(*bounds, glyph, notFirst);
          notFirst = 1;
          UnionBounds(lineBounds, glyph, lineAny);
          lineAny = 1;
        }
      },
      skip,
      [&](int) {
        return cull && lineCull ? &*lineCull : CharFilter();
      },
      lineDone, paint == 1 && bounds == nullptr && textlayout::ScreenPaintScope::Active(), keyOf);
}

void CObjectRenderer::GetText1Points(CDC* dc, IRenderDocument* /*doc*/, double left, double top, double right,
                                     double bottom, CText1Object* obj, TextOutlineLists& lists) {
  // Past the point limit the object is refused whole: the copies after it need no glyphs.
  if (dc == nullptr || obj == nullptr || lists.overflowed) return;
  textlayout::TextDcState state(dc, nullptr);
  RunText1Layout(*this, dc, left, top, right, bottom, obj,
                 [&](const Text1Glyph& g, double ox, double oy, int mirror) {
                   const int n = GetText1GlyphPoints(dc, ox, oy, g.cell, g.a, g.ch, lists, mirror,
                                                     DoubleToInt(g.angle), g.thickX, g.thickY);
                   lists.counts.push_back(n);
                 });
}

BOOL CObjectRenderer::DrawText1Char(CDC* dc, double cx, double cy, const RECT& cell, int a, const char* ch,
                                    COLORREF colour, int fill, int mirror, double angle, double thickX,
                                    double thickY, CDoubleRect* glyphBounds, int paint, int strokeEdge) {
  if (ch == nullptr || textlayout::IsBlankChar(CString(ch))) return FALSE;
  if (fill == 1 && (thickX != 0 || thickY != 0))
    return DrawGlyphBitmap(dc, cx, cy, cell, a, ch, colour, fill, mirror, angle, thickX, thickY, glyphBounds,
                           paint, strokeEdge);
  return DrawGlyphPath(dc, cx, cy, cell, a, ch, colour, fill, mirror, angle, thickX, thickY, glyphBounds, paint,
                       strokeEdge);
}

BOOL CObjectRenderer::DrawGlyphPath(CDC* dc, double cx, double cy, const RECT& cell, int a, const char* ch,
                                    COLORREF colour, int fill, int mirror, double angle, double /*thickX*/,
                                    double /*thickY*/, CDoubleRect* glyphBounds, int paint, int strokeEdge) {
  if (paint != 1 && mirror == 0 && angle == 0) {
    // Measuring an unturned glyph needs the bounds of its points, not the points; nothing is drawn
    // with the glyph's pen and brush.
    RECT box;
    if (!textlayout::CaptureGlyphBounds(dc, sat::Sub(cell.left, a), cell.top, ch, box)) return FALSE;
    if (glyphBounds != nullptr) glyphBounds->SetRect(box.left, box.bottom, box.right, box.top);
    return TRUE;
  }
  int ccx = 0, ccy = 0;
  CellCentre(cell, ccx, ccy);
  textlayout::GlyphTools tools(dc, colour);
  // The screen draws the glyph from its prepared cells, placed as TransformText1Path places it.
  if (paint == 1 && glyphBounds == nullptr && textlayout::ScreenGlyphs::InScope()) {
    textlayout::GlyphPlace place;
    place.at = CDoublePoint(sat::Sub(cell.left, a), cell.top);
    if (mirror >= 0 && mirror <= 3 && (mirror != 0 || angle != 0)) {
      const CRotation turn = CRotation::Of(angle);
      if (angle != 0) {
        place.at = turn.Turn(ccx, ccy, place.at.x, place.at.y);
        place = textlayout::GlyphPlace{turn.Cos(), -turn.Sin(), turn.Sin(), turn.Cos(), place.at};
      }
      place.Mirror(mirror, cx, cy);
    }
    if (textlayout::ScreenGlyphs::Instance().Paint(dc, ch, place, fill, strokeEdge)) return TRUE;
  }
  // Reused from glyph to glyph: a long text would otherwise allocate twice for every character.
  thread_local std::vector<POINT> pts;
  thread_local std::vector<BYTE> types;
  if (paint == 1 && mirror == 0 && angle == 0) {
    // Nothing moves the points between capture and paint.
    if (!textlayout::CaptureAndPaintGlyph(dc, sat::Sub(cell.left, a), cell.top, ch, fill, strokeEdge, pts, types))
      return FALSE;
    GetPointsBounds(pts.data(), static_cast<int>(pts.size()), glyphBounds, nullptr);
    return TRUE;
  }
  if (!textlayout::CaptureGlyph(dc, sat::Sub(cell.left, a), cell.top, ch, false, pts, types)) return FALSE;
  const int n = static_cast<int>(pts.size());
  TransformText1Path(mirror, angle, pts.data(), n, ccx, ccy, cx, cy);
  if (paint == 1) textlayout::PaintGlyph(dc, pts, types, fill, strokeEdge);
  GetPointsBounds(pts.data(), n, glyphBounds, nullptr);
  return TRUE;
}

BOOL CObjectRenderer::DrawGlyphBitmap(CDC* dc, double cx, double cy, const RECT& cell, int a, const char* ch,
                                      COLORREF colour, int /*fill*/, int mirror, double angle, double thickX,
                                      double thickY, CDoubleRect* glyphBounds, int paint, int strokeEdge) {
  int ccx = 0, ccy = 0;
  CellCentre(cell, ccx, ccy);
  std::vector<POINT> pts;
  std::vector<BYTE> types;
  {
    textlayout::GlyphTools tools(dc, colour);
    if (!textlayout::CaptureGlyph(dc, sat::Sub(cell.left, a), cell.top, ch, true, pts, types)) return FALSE;
  }
  TransformText1Path(mirror, angle, pts.data(), static_cast<int>(pts.size()), ccx, ccy, cx, cy);
  textlayout::PaintThickenedGlyph(*this, dc, pts, types, colour, thickX, thickY, glyphBounds, paint, strokeEdge);
  return TRUE;
}

void CObjectRenderer::TransformText1Path(int mirror, double angle, POINT* pts, int count, int cellX, int cellY,
                                         double copyX, double copyY) {
  // Unturned and unmirrored points come back as they are (an int survives the trip through double).
  if (mirror < 0 || mirror > 3 || pts == nullptr || (mirror == 0 && angle == 0)) return;
  const CRotation turn = CRotation::Of(angle);
  for (int i = 0; i < count; ++i) {
    double x = pts[i].x;
    double y = pts[i].y;
    if (angle != 0) {
      const CDoublePoint p = turn.Turn(cellX, cellY, x, y);
      x = p.x;
      y = p.y;
    }
    if (mirror & 1) x = 2 * copyX - x;
    if (mirror & 2) y = 2 * copyY - y;
    pts[i].x = DoubleToInt(x);
    pts[i].y = DoubleToInt(y);
  }
}

int CObjectRenderer::GetText1GlyphPoints(CDC* dc, double cx, double cy, const RECT& cell, int a, const char* ch,
                                         TextOutlineLists& lists, int mirror, int angle, double /*thickX*/,
                                         double /*thickY*/) {
  int ccx = 0, ccy = 0;
  CellCentre(cell, ccx, ccy);
  std::vector<POINT> pts;
  std::vector<BYTE> types;
  // Past the point limit no further glyph is worth flattening.
  if (ch == nullptr || lists.overflowed ||
      !textlayout::CaptureGlyph(dc, sat::Sub(cell.left, a), cell.top, ch, true, pts, types)) return 0;
  const int n = static_cast<int>(pts.size());
  TransformText1Path(mirror, angle, pts.data(), n, ccx, ccy, cx, cy);
  return lists.Append(pts, types) ? n : 0;
}
