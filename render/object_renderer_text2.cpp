// Arc text: one line of characters set one by one along an ellipse, on its upper side (tops
// outward) or its lower side (tops toward the centre), each glyph turned square to the radius
// through its place.
#include <vector>

#include "model/textobject.h"
#include "model/textutil.h"
#include "platform/gdi/font_text.h"
#include "render/object_renderer.h"
#include "render/rotation.h"
#include "render/text_layout.h"
#include "render/screen_glyphs.h"
#include "render/text_layout_dc.h"

namespace {

// One placed character of arc text, handed on with its font selected.
struct Text2Glyph {
  // Glyph box: the left and top edges sit at the glyph's point on the ellipse, and the box runs
  // the text extent to the right and downward. For example, a point at (500, 300) with an extent
  // of 40 x 50 gives the box (500, 300, 540, 250).
  CDoubleRect box;
  // The glyph's ABC A width. FrameOf adds it to half the box width to form the shift t.
  int a = 0;
  double offX = 0;
  double offY = 0;
  // Points into the string made for this character inside the layout loop, so it is valid only
  // while the emit call runs.
  const char* ch = "";
  // Turn of the glyph on the arc, in degrees. It is the angle returned by GetEllipseAngle, less 90
  // on the upper side or plus 90 on the lower side.
  int angle = 0;
  double recordAngle = 0;
  // The object's line width plus the record's font width. If either axis is nonzero and fill is 1,
  // DrawText2Char sends the glyph to the bitmap path.
  double thickX = 0;
  double thickY = 0;
};

// The layout shared by drawing, measuring and capture; capture takes the very fonts the drawing
// takes, so a captured outline lies where the drawn glyph does.
template <class Emit>
void RunText2Layout(const CObjectRenderer& r, CDC* dc, double left, double top, double right,
                    double bottom, const CText2Object* obj, Emit emit) {
  // Calls emit once for each character, in text order, after that character's font has been
  // selected in dc, so the emit callback measures and captures with that font.
  CTextUtil util;
  auto L0 = [&](double v) { return r.LengthToLogicalAxis(0, v); };
  auto L1 = [&](double v) { return r.LengthToLogicalAxis(1, v); };

  // Newlines are removed first, so the whole text is set as one run along the arc and n counts its
  // characters.
  const CString text = util.RemoveNewLines(obj->m_strText);
  const int n = util.GetCharCount(text);
  const double ox = (left + right) / 2;
  const double oy = (top + bottom) / 2;
  const double rx = L0(obj->m_dRadiusX);
  const double ry = L1(obj->m_dRadiusY);
  // Any nonzero direction puts the text on the lower side.
  const int lower = obj->m_nDirection != 0 ? 1 : 0;
  // With a null dc, DrawArcGuide draws nothing and only returns the angles. Its x is the place
  // angle of the first character.
  const double first =
      CObjectRenderer::DrawArcGuide(nullptr, left, top, right, bottom, rx, ry, obj->m_dAngle, obj->m_dSpan, lower).x;
  const double step = textlayout::ArcStep(n, obj->m_dSpan, lower);

  LOGFONT base = textlayout::BaseFont(obj->m_nWeight, obj->m_nCharSet, obj->m_strFaceName);
  // The height is negated; in a LOGFONT, a negative lfHeight asks for that character height rather
  // than the cell height.
  const int h0 = DoubleToInt(-L1(obj->m_dCharHeight));
  const int w0 = DoubleToInt(-L0(obj->m_dCharWidth));
  base.lfHeight = h0;
  base.lfWidth = w0;
  // k scales each record's width to the font. For example, a requested width of 200 logical units
  // and a tmMaxCharWidth of 250 give k = 0.8. If the metrics report a zero width, k stays 0 and
  // every lfWidth becomes 0, which lets GDI choose the width.
  double k = 0;
  {
    textlayout::SelectedFont font(dc, base);
    TEXTMETRIC tm;
    gditext::GetTextMetrics(*dc, &tm);
    if (tm.tmMaxCharWidth != 0) k = L0(obj->m_dCharWidth) / tm.tmMaxCharWidth;
  }
  // Italic is set only after the metrics are read, so k is measured from the upright font.
  base.lfItalic = obj->m_bItalic != 0 ? 1 : 0;

  // Bit 0 mirrors x and bit 1 mirrors y about the copy centre. For example, mirroring both axes
  // gives 3.
  const int mirror = (obj->m_bMirrorX ? 1 : 0) + (obj->m_bMirrorY ? 2 : 0);
  int at = 0;  // byte offset of character i, carried along to stay linear
  textlayout::FontRun font(dc);
  for (int i = 0; i < n; ++i) {
    const CTextCharRecord rec = obj->GetCharRecord(i);
    LOGFONT lf = base;
    // A record's size is subtracted from the negative base height, which makes the glyph larger.
    // For example, h0 = -100 with a record size of 20 gives -120.
    lf.lfHeight = DoubleToInt(h0 - L1(rec.dSizeY));
    lf.lfWidth = DoubleToInt((w0 - L0(rec.dSizeX)) * k);
    font.Select(lf);

    // CharWidthAt gives the byte count of the character at offset at, so a multi-byte character is
    // taken whole.
    const int width = util.CharWidthAt(text, at);
    const CString ch = text.Mid(at, width);
    at += width;
    const UINT code = textlayout::CharCode(ch);
    ABC abc;
    gditext::GetCharABCWidths(*dc, code, code, &abc);
    SIZE ext{};
    gditext::GetTextExtentPoint32(*dc, ch.c_str(), ch.GetLength(), &ext);

    const int theta = textlayout::ArcPlaceAngle(i, step, first);
    CDoublePoint p;
    // The point p becomes the top-left of the glyph box. The returned angle is turned by 90
    // degrees, one way or the other depending on the side, to give the glyph's turn.
    const double q = CObjectRenderer::GetEllipseAngle(ox, oy, rx, ry, theta, &p);
    Text2Glyph g;
    g.angle = DoubleToInt(lower ? q + 90 : q - 90);
    g.box = CDoubleRect(p.x, p.y, p.x + ext.cx, p.y - ext.cy);
    g.a = abc.abcA;
    g.thickX = obj->m_dLineWidthX + rec.dFontWidthX;
    g.thickY = obj->m_dLineWidthY + rec.dFontWidthY;
    g.offX = L0(rec.dOffsetX);
    g.offY = L1(rec.dOffsetY);
    g.recordAngle = rec.dAngle;
    g.ch = ch.c_str();
    emit(g, ox, oy, mirror, lower);
  }
}

// Anchor, box centre, shift and lift of a glyph box.
struct Text2Frame {
  int ax, ay;
  double bx, by;
  int t, u;
};

Text2Frame FrameOf(const CDoubleRect& box, int a, int lower) {
  Text2Frame f;
  f.ax = DoubleToInt(box.left);
  f.ay = DoubleToInt(box.top);
  f.bx = (box.left + box.right) / 2;
  f.by = (box.top + box.bottom) / 2;
  // The shift is half the box width plus the A width. For example, a box 40 wide with a = 2 gives
  // t = 22.
  f.t = DoubleToInt((box.right - box.left) / 2 + a);
  // On the lower side, the lift is the box height (top minus bottom). For example, an extent of 50
  // gives u = 50. On the upper side there is no lift.
  f.u = lower ? DoubleToInt(box.top - box.bottom) : 0;
  return f;
}

}  // namespace

void CObjectRenderer::DrawText2(CDC* dc, IRenderDocument* doc, double left, double top, double right,
                                double bottom, CText2Object* obj, COLORREF colour, int fill,
                                CDoubleRect* bounds) {
  // Paint flag 1 draws each glyph. The measuring path calls LayoutText2 with 0 instead, which only
  // gathers bounds.
  LayoutText2(dc, doc, left, top, right, bottom, obj, colour, fill, bounds, 1);
}

void CObjectRenderer::LayoutText2(CDC* dc, IRenderDocument* doc, double left, double top, double right,
                                  double bottom, CText2Object* obj, COLORREF colour, int fill,
                                  CDoubleRect* bounds, int paint) {
  // Without a dc or an object, nothing is drawn and bounds are left as they were.
  if (dc == nullptr || obj == nullptr) return;
  const int strokeEdge = textlayout::StrokeEdgeOf(doc);
  textlayout::TextDcState state(dc, &colour);
  // Tells UnionBounds whether any glyph has been merged yet, so the first drawn glyph starts the
  // bounds.
  int notFirst = 0;
  RunText2Layout(*this, dc, left, top, right, bottom, obj,
                 [&](const Text2Glyph& g, double ox, double oy, int mirror, int lower) {
                   // A paint that gathers no bounds needs no glyph's.
                   CDoubleRect glyph;
                   // A character that yields nothing, such as a blank or a failed capture, adds
                   // nothing to the bounds.
                   if (!DrawText2Char(dc, ox, oy, g.box, g.a, g.offX, g.offY, g.ch, colour, fill, mirror, g.angle,
                                      g.recordAngle, lower, g.thickX, g.thickY, bounds != nullptr ? &glyph : nullptr,
                                      paint, strokeEdge))
                     return;
                   if (bounds != nullptr) {
                     UnionBounds(*bounds, glyph, notFirst);
                     notFirst = 1;
                   }
                 });
}

void CObjectRenderer::GetText2Points(CDC* dc, IRenderDocument* /*doc*/, double left, double top, double right,
                                     double bottom, CText2Object* obj, TextOutlineLists& lists) {
  // Past the point limit the object is refused whole: the copies after it need no glyphs.
  if (dc == nullptr || obj == nullptr || lists.overflowed) return;
  textlayout::TextDcState state(dc, nullptr);
  RunText2Layout(*this, dc, left, top, right, bottom, obj,
                 [&](const Text2Glyph& g, double ox, double oy, int mirror, int lower) {
                   const int n = GetText2GlyphPoints(dc, ox, oy, g.box, g.a, g.offX, g.offY, g.ch, mirror, g.angle,
                                                     g.recordAngle, lower, g.thickX, g.thickY, lists);
                   // The count is pushed even when it is 0. This keeps exactly one entry in counts
                   // for each character of the text.
                   lists.counts.push_back(n);
                 });
}

BOOL CObjectRenderer::DrawText2Char(CDC* dc, double cx, double cy, const CDoubleRect& box, int a, double offX,
                                    double offY, const char* ch, COLORREF colour, int fill, int mirror, int angle,
                                    double recordAngle, int lower, double thickX, double thickY,
                                    CDoubleRect* glyphBounds, int paint, int strokeEdge) {
  // Blanks return FALSE, so their callers leave them out of the bounds.
  if (ch == nullptr || textlayout::IsBlankChar(CString(ch))) return FALSE;
  // A filled glyph with any thickness takes the bitmap path. Every other glyph is drawn as a path.
  if (fill == 1 && (thickX != 0 || thickY != 0))
    return DrawText2GlyphBitmap(dc, cx, cy, box, a, offX, offY, ch, colour, fill, mirror, angle, recordAngle,
                                lower, thickX, thickY, glyphBounds, paint, strokeEdge);
  return DrawText2GlyphPath(dc, cx, cy, box, a, offX, offY, ch, colour, fill, mirror, angle, recordAngle, lower,
                            thickX, thickY, glyphBounds, paint, strokeEdge);
}

BOOL CObjectRenderer::DrawText2GlyphPath(CDC* dc, double cx, double cy, const CDoubleRect& box, int a,
                                         double offX, double offY, const char* ch, COLORREF colour, int fill,
                                         int mirror, int angle, double recordAngle, int lower,
                                         double /*thickX*/, double /*thickY*/, CDoubleRect* glyphBounds,
                                         int paint, int strokeEdge) {
  const Text2Frame f = FrameOf(box, a, lower);
  textlayout::GlyphTools tools(dc, colour);
  // The screen draws the glyph from its prepared cells, placed as TransformText2Path places it.
  if (paint == 1 && glyphBounds == nullptr && textlayout::ScreenGlyphs::InScope()) {
    textlayout::GlyphPlace place;
    place.at = CDoublePoint(f.ax, f.ay);
    // A mirror value outside 0 to 3 leaves place as only the anchor, unturned.
    if (mirror >= 0 && mirror <= 3) {
      const CRotation onArc = CRotation::Of(angle);
      const CRotation byRecord = CRotation::Of(recordAngle);
      // The pivot for the record's own turn is the shifted box centre turned about the anchor, the
      // same point TransformText2Path uses.
      const CDoublePoint ref = onArc.Turn(f.ax, f.ay, f.bx - f.t, f.by + f.u);
      // The anchor itself, shifted and turned. It is the translation the prepared cells are placed
      // at.
      CDoublePoint q = onArc.Turn(f.ax, f.ay, static_cast<double>(f.ax) - f.t, static_cast<double>(f.ay) + f.u);
      double c = onArc.Cos(), s = onArc.Sin();
      if (recordAngle != 0) {
        q = byRecord.Turn(ref.x, ref.y, q.x, q.y);
        // The two turns in one.
        const double c2 = byRecord.Cos(), s2 = byRecord.Sin();
        // Angle-sum rules give the cosine and sine of both angles together. For example, 30 plus
        // 60 gives c = 0 and s = 1.
        const double cc = c2 * c - s2 * s, ss = s2 * c + c2 * s;
        c = cc;
        s = ss;
      }
      place = textlayout::GlyphPlace{c, -s, s, c, CDoublePoint(offX + q.x, offY + q.y)};
      place.Mirror(mirror, cx, cy);
    }
    // When the prepared cells cannot paint the glyph, drawing falls through to capturing its
    // outline.
    if (textlayout::ScreenGlyphs::Instance().Paint(dc, ch, place, fill, strokeEdge)) return TRUE;
  }
  std::vector<POINT> pts;
  std::vector<BYTE> types;
  // The outline is captured at the anchor. If capture fails, nothing is painted and FALSE is
  // returned.
  if (!textlayout::CaptureGlyph(dc, f.ax, f.ay, ch, false, pts, types)) return FALSE;
  const int n = static_cast<int>(pts.size());
  // The transform runs even when paint is 0, so measured bounds match the drawn glyph.
  TransformText2Path(mirror, angle, pts.data(), n, f.ax, f.ay, offX, offY, f.bx, f.by, cx, cy, recordAngle, f.t,
                     f.u);
  if (paint == 1) textlayout::PaintGlyph(dc, pts, types, fill, strokeEdge);
  GetPointsBounds(pts.data(), n, glyphBounds, nullptr);
  return TRUE;
}

BOOL CObjectRenderer::DrawText2GlyphBitmap(CDC* dc, double cx, double cy, const CDoubleRect& box, int a,
                                           double offX, double offY, const char* ch, COLORREF colour,
                                           int /*fill*/, int mirror, int angle, double recordAngle, int lower,
                                           double thickX, double thickY, CDoubleRect* glyphBounds, int paint,
                                           int strokeEdge) {
  const Text2Frame f = FrameOf(box, a, lower);
  std::vector<POINT> pts;
  std::vector<BYTE> types;
  {
    // The tools are held only for the capture, which happens before the points are turned.
    textlayout::GlyphTools tools(dc, colour);
    if (!textlayout::CaptureGlyph(dc, f.ax, f.ay, ch, false, pts, types)) return FALSE;
  }
  TransformText2Path(mirror, angle, pts.data(), static_cast<int>(pts.size()), f.ax, f.ay, offX, offY, f.bx, f.by,
                     cx, cy, recordAngle, f.t, f.u);
  // The transformed outline is drawn thickened by the thickness on each axis, with its bounds
  // gathered the same way as on the path route.
  textlayout::PaintThickenedGlyph(*this, dc, pts, types, colour, thickX, thickY, glyphBounds, paint, strokeEdge);
  return TRUE;
}

void CObjectRenderer::TransformText2Path(int mirror, int angle, POINT* pts, int count, int ax, int ay,
                                         double offX, double offY, double bx, double by, double copyX,
                                         double copyY, double recordAngle, int t, int u) {
  // Points are left as captured when the mirror value is out of range or there are no points.
  if (mirror < 0 || mirror > 3 || pts == nullptr) return;
  // Every point turns by the character's place on the arc and then by its record's own angle:
  // both turns are worked out once for the character.
  const CRotation onArc = CRotation::Of(angle);
  const CRotation byRecord = CRotation::Of(recordAngle);
  // Same pivot as the screen placement, so both routes put the glyph in one spot.
  const CDoublePoint ref = onArc.Turn(ax, ay, bx - t, by + u);
  for (int i = 0; i < count; ++i) {
    // Each point is shifted left by t and moved by u in y, then turned about the anchor by the
    // angle on the arc.
    CDoublePoint q = onArc.Turn(ax, ay, static_cast<double>(pts[i].x) - t, static_cast<double>(pts[i].y) + u);
    if (recordAngle != 0) q = byRecord.Turn(ref.x, ref.y, q.x, q.y);
    double x = offX + q.x;
    double y = offY + q.y;
    // A mirrored coordinate is reflected about the copy centre. For example, with copyX = 100, an
    // x of 130 becomes 70.
    if (mirror & 1) x = 2 * copyX - x;
    if (mirror & 2) y = 2 * copyY - y;
    pts[i].x = DoubleToInt(x);
    pts[i].y = DoubleToInt(y);
  }
}

int CObjectRenderer::GetText2GlyphPoints(CDC* dc, double cx, double cy, const CDoubleRect& box, int a,
                                         double offX, double offY, const char* ch, int mirror, int angle,
                                         double recordAngle, int lower, double /*thickX*/, double /*thickY*/,
                                         TextOutlineLists& lists) {
  const Text2Frame f = FrameOf(box, a, lower);
  std::vector<POINT> pts;
  std::vector<BYTE> types;
  // Past the point limit no further glyph is worth flattening.
  if (ch == nullptr || lists.overflowed || !textlayout::CaptureGlyph(dc, f.ax, f.ay, ch, true, pts, types)) return 0;
  const int n = static_cast<int>(pts.size());
  TransformText2Path(mirror, angle, pts.data(), n, f.ax, f.ay, offX, offY, f.bx, f.by, cx, cy, recordAngle, f.t,
                     f.u);
  // Returns the number of points appended, or 0 when the lists refuse them, so the counts stay
  // true to the lists.
  return lists.Append(pts, types) ? n : 0;
}
