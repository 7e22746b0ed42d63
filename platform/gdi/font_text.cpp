/*
 * Carries out the text calls of a DC with the font instance selected into it, or with the stock
 * system font when none is. PlaceText gathers the alignment, reference point and orientation, and
 * measures the extent only when something uses it. The three output calls then have the font
 * outline the text into one of the sinks: straight into the DC's open path, into a figure list
 * filled with the text colour, into a bounding box, or into point and type lists shaped like the
 * ones a path would record. After outlining they move the current position as a path would, then
 * past the text under TA_UPDATECP.
 */
#include "platform/gdi/font_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"

namespace gditext {
namespace {

using fontengine::FontInstance;

// font is what every caller reads; owned is set only when FontOf had to build a font for a zero
// height, and keeps that instance alive for as long as this DcFont lives.
struct DcFont {
  std::shared_ptr<const FontInstance> owned;
  const FontInstance* font = nullptr;
};

// The selected font; one without a height gets the default cell in device pixels.
DcFont FontOf(const CDC& dc) {
  // A DC with no font, or with a CFont that has no instance yet, falls back to the stock system
  // font.
  CFont* selected = dc.GetCurrentFont();
  if (!selected || !selected->Instance()) selected = StockSystemFont();
  DcFont out;
  out.font = selected->Instance();
  if (out.font->LogFont().lfHeight != 0) return out;
  LOGFONT lf = out.font->LogFont();
  const double scale = std::fabs(dc.DeviceScaleY());
  // The cell is given in device pixels and converted to logical units: a vertical scale of 0.5
  // gives 16 / 0.5 = 32 before the half added for the conversion. A zero scale falls back to 16,
  // and the max keeps a very coarse scale at height 1.
  lf.lfHeight = scale > 0 ? std::max(1, DoubleToInt(kDefaultCellPixels / scale + 0.5)) : 16;
  out.owned = fontengine::CreateFont(lf);
  out.font = out.owned.get();
  return out;
}

// right is -1 when logical x runs leftward on the device. up is the sign of y moving up the page:
// -1 for the usual downward y, +1 when the y scale is negative. Callers multiply extents, ascents
// and descents by these signs.
fontengine::Orientation OrientationOf(const CDC& dc) {
  fontengine::Orientation o;
  o.right = dc.DeviceScaleX() < 0 ? -1 : 1;
  o.up = dc.DeviceScaleY() < 0 ? 1 : -1;
  return o;
}

struct PathSink : fontengine::OutlineSink {
  explicit PathSink(CDC& d) : dc(d) {}
  void MoveTo(POINT p) override { dc.PathMoveTo(p); }
  void LineTo(POINT p) override { dc.PathLineTo(p); }
  void BezierTo(POINT c1, POINT c2, POINT end) override { dc.PathBezierTo(c1, c2, end); }
  void CloseFigure() override { dc.PathCloseFigure(); }
  CDC& dc;
};

// Collects contours for FillFigures, with no current-position bookkeeping, because nothing here is
// recorded into a path.
struct FigureSink : fontengine::OutlineSink {
  void MoveTo(POINT p) override { Add(p, PT_MOVETO); }
  void LineTo(POINT p) override { Add(p, PT_LINETO); }
  void BezierTo(POINT c1, POINT c2, POINT end) override {
    Add(c1, PT_BEZIERTO);
    Add(c2, PT_BEZIERTO);
    Add(end, PT_BEZIERTO);
  }
  void CloseFigure() override {
    if (!types.empty()) types.back() |= PT_CLOSEFIGURE;
  }
  void Add(POINT p, BYTE type) {
    pts.push_back(p);
    types.push_back(type);
  }
  std::vector<POINT> pts;
  std::vector<BYTE> types;
};

}  // namespace

CFont* StockSystemFont() {
  // Lives as long as the process, like the stock objects of the system.
  static CFont* font = [] {
    auto* f = new CFont;
    LOGFONT lf;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    const char face[] = "System";
    // sizeof(face) includes the terminating NUL, so the face name is copied terminated.
    std::copy(face, face + sizeof(face), lf.lfFaceName);
    f->CreateFontIndirect(&lf);
    return f;
  }();
  return font;
}

namespace {

// Where text output puts a string: the DC's font, alignment and orientation, the reference point
// (the current position under TA_UPDATECP) and the string's extent, measured only where it is
// used: to move the current position, or to fill an opaque background.
struct TextPlacement {
  DcFont f;
  fontengine::HAlign h = fontengine::HAlign::Left;
  fontengine::VAlign v = fontengine::VAlign::Top;
  bool updateCp = false;
  int x = 0, y = 0;
  fontengine::Orientation o;
  SIZE extent{};
};

TextPlacement PlaceText(const CDC& dc, int x, int y, const char* text, int count) {
  TextPlacement p;
  p.f = FontOf(dc);
  const UINT align = dc.GetTextAlign();
  // TA_CENTER contains TA_RIGHT's bit, so it is tested as a whole mask first; TA_BASELINE likewise
  // contains TA_BOTTOM's bit.
  if ((align & TA_CENTER) == TA_CENTER)
    p.h = fontengine::HAlign::Center;
  else if (align & TA_RIGHT)
    p.h = fontengine::HAlign::Right;
  if ((align & TA_BASELINE) == TA_BASELINE)
    p.v = fontengine::VAlign::Baseline;
  else if (align & TA_BOTTOM)
    p.v = fontengine::VAlign::Bottom;
  p.updateCp = (align & TA_UPDATECP) != 0;
  p.x = x;
  p.y = y;
  // Under TA_UPDATECP the x and y passed in are ignored.
  if (p.updateCp) {
    CPoint cp = dc.GetCurrentPosition();
    p.x = cp.x;
    p.y = cp.y;
  }
  p.o = OrientationOf(dc);
  if (p.updateCp || dc.GetBkMode() == OPAQUE) p.extent = p.f.font->TextExtent(text, count);
  return p;
}

// Example: left-aligned text at x = 100 with extent 40 in a right-running DC moves the position to
// (140, y); right-aligned, to (60, y). The y of the position never changes.
void MoveCurrentPositionPast(CDC& dc, const TextPlacement& p) {
  if (!p.updateCp) return;
  // The current position moves to the far end of the text; centred text leaves it.
  if (p.h == fontengine::HAlign::Left) dc.MoveTo(p.x + p.o.right * p.extent.cx, p.y);
  if (p.h == fontengine::HAlign::Right) dc.MoveTo(p.x - p.o.right * p.extent.cx, p.y);
}

// Boxes every point handed over, Bézier control points included, so the box can exceed the curves.
struct BoundsSink : fontengine::OutlineSink {
  void MoveTo(POINT p) override { Add(p); }
  void LineTo(POINT p) override { Add(p); }
  void BezierTo(POINT c1, POINT c2, POINT end) override {
    Add(c1);
    Add(c2);
    Add(end);
  }
  void CloseFigure() override {}
  void Add(POINT p) {
    last = p;
    if (count++ == 0) {
      box = RECT{p.x, p.y, p.x, p.y};
      return;
    }
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  RECT box{};
  POINT last{};
  size_t count = 0;
};

}  // namespace

BOOL TextOut(CDC& dc, int x, int y, const char* text, int count) {
  if (!text || count < 0) return FALSE;
  const TextPlacement p = PlaceText(dc, x, y, text, count);
  const fontengine::Orientation& o = p.o;

  if (dc.IsPathOpen()) {
    PathSink sink(dc);
    p.f.font->Outline(text, count, p.x, p.y, p.h, p.v, o, sink);
  } else {
    if (dc.GetBkMode() == OPAQUE && count > 0) {
      const TEXTMETRIC& tm = p.f.font->Metrics();
      const int cx = p.extent.cx;
      int left = p.x;
      // left becomes the edge where the text starts in the writing direction: right-aligned at x =
      // 200 with extent 50 gives 150.
      if (p.h == fontengine::HAlign::Right) left = p.x - o.right * cx;
      if (p.h == fontengine::HAlign::Center) left = p.x - o.right * cx / 2;
      int baseline = p.y;
      // With up = -1, top alignment at y = 10 and ascent 12 put the baseline at 22; the box below
      // then spans 10 to 22 + descent.
      if (p.v == fontengine::VAlign::Top) baseline = p.y - o.up * tm.tmAscent;
      if (p.v == fontengine::VAlign::Bottom) baseline = p.y + o.up * tm.tmDescent;
      // min and max order the horizontal edges when right is -1.
      RECT box{std::min(left, left + o.right * cx), baseline + o.up * tm.tmAscent,
               std::max(left, left + o.right * cx), baseline - o.up * tm.tmDescent};
      dc.FillSolidRect(&box, dc.GetBkColor());
    }
    FigureSink sink;
    p.f.font->Outline(text, count, p.x, p.y, p.h, p.v, o, sink);
    // WINDING fills overlapping contours of neighbouring glyphs without holes.
    if (!sink.pts.empty())
      dc.FillFigures(sink.pts.data(), sink.types.data(), static_cast<int>(sink.pts.size()),
                     dc.GetTextColor(), WINDING);
  }
  // This runs in both branches, so a path output and a painted output move the position alike.
  MoveCurrentPositionPast(dc, p);
  return TRUE;
}

bool TextOutlineBounds(CDC& dc, int x, int y, const char* text, int count, RECT* box) {
  if (!text || count < 0) return false;
  const TextPlacement p = PlaceText(dc, x, y, text, count);
  BoundsSink sink;
  p.f.font->Outline(text, count, p.x, p.y, p.h, p.v, p.o, sink);
  // Each point of a path moves the current position to it.
  if (sink.count > 0) dc.MoveTo(sink.last.x, sink.last.y);
  // Runs after the path-like move, so under TA_UPDATECP the position ends past the text. The
  // position moves even when the result below is false.
  MoveCurrentPositionPast(dc, p);
  // A path that long would have been refused.
  if (sink.count == 0 || sink.count > CDC::kMaxPathPoints) return false;
  if (box) *box = sink.box;
  return true;
}

namespace {

// The points a path records of the outline, as CDC's path calls record them into an empty path:
// a line or curve with no figure open starts one at the current position, and a close marks the
// figure's last point unless that is a move.
struct PointsSink : fontengine::OutlineSink {
  PointsSink(POINT start, std::vector<POINT>& p, std::vector<BYTE>& t) : cp(start), pts(p), types(t) {}
  void MoveTo(POINT p) override {
    Add(p, PT_MOVETO);
    open = true;
  }
  void LineTo(POINT p) override {
    Open();
    Add(p, PT_LINETO);
  }
  void BezierTo(POINT c1, POINT c2, POINT end) override {
    Open();
    Add(c1, PT_BEZIERTO);
    Add(c2, PT_BEZIERTO);
    Add(end, PT_BEZIERTO);
  }
  void CloseFigure() override {
    // A close right after a move leaves the move unmarked.
    if (!types.empty() && types.back() != PT_MOVETO) types.back() |= PT_CLOSEFIGURE;
    open = false;
  }
  // A line or curve with no figure open starts one at cp: the DC's position before the first
  // figure, and afterwards the last point added.
  void Open() {
    if (!open) Add(cp, PT_MOVETO);
    open = true;
  }
  void Add(POINT p, BYTE type) {
    pts.push_back(p);
    types.push_back(type);
    cp = p;
  }
  POINT cp;
  bool open = false;
  std::vector<POINT>& pts;
  std::vector<BYTE>& types;
};

}  // namespace

bool TextOutlinePoints(CDC& dc, int x, int y, const char* text, int count, std::vector<POINT>& pts,
                       std::vector<BYTE>& types) {
  // Clearing first leaves both lists empty on every false return.
  pts.clear();
  types.clear();
  if (!text || count < 0) return false;
  const TextPlacement p = PlaceText(dc, x, y, text, count);
  // Read after PlaceText, which does not move the position.
  const CPoint start = dc.GetCurrentPosition();
  PointsSink sink(POINT{start.x, start.y}, pts, types);
  p.f.font->Outline(text, count, p.x, p.y, p.h, p.v, p.o, sink);
  // Each point of a path moves the current position to it.
  if (!pts.empty()) dc.MoveTo(sink.cp.x, sink.cp.y);
  MoveCurrentPositionPast(dc, p);
  // A path that long would have been refused.
  if (pts.empty() || pts.size() > CDC::kMaxPathPoints) {
    pts.clear();
    types.clear();
    return false;
  }
  return true;
}

BOOL TextOut(CDC& dc, int x, int y, const CString& text) {
  return TextOut(dc, x, y, text.c_str(), text.GetLength());
}

BOOL GetTextMetrics(const CDC& dc, TEXTMETRIC* tm) {
  if (!tm) return FALSE;
  *tm = FontOf(dc).font->Metrics();
  return TRUE;
}

BOOL GetCharABCWidths(const CDC& dc, UINT first, UINT last, ABC* abc) {
  if (!abc || last < first) return FALSE;
  const DcFont f = FontOf(dc);
  // Breaking after c == last, rather than looping while c <= last, stops a range ending at the
  // largest UINT from wrapping round forever. abc must hold last - first + 1 entries.
  for (UINT c = first;; ++c) {
    abc[c - first] = f.font->CharABC(c);
    if (c == last) break;
  }
  return TRUE;
}

BOOL GetCharABCWidthsFloat(const CDC& dc, UINT first, UINT last, ABCFLOAT* abcf) {
  if (!abcf || last < first) return FALSE;
  const DcFont f = FontOf(dc);
  for (UINT c = first;; ++c) {
    abcf[c - first] = f.font->CharABCFloat(c);
    if (c == last) break;
  }
  return TRUE;
}

BOOL GetTextExtentPoint32(const CDC& dc, const char* text, int count, SIZE* size) {
  // A null text is accepted only with a zero count.
  if (!size || count < 0 || (!text && count > 0)) return FALSE;
  *size = FontOf(dc).font->TextExtent(text, count);
  return TRUE;
}

CSize GetTextExtent(const CDC& dc, const char* text, int count) {
  SIZE size;
  GetTextExtentPoint32(dc, text, count, &size);
  return CSize(size);
}

CSize GetTextExtent(const CDC& dc, const CString& text) {
  return GetTextExtent(dc, text.c_str(), text.GetLength());
}

}  // namespace gditext
