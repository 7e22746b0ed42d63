// The parts of the text layout that need no device: line rectangles, placing the character cells
// of a line under its alignment, the places of arc text, packing the character records of a
// multi-line text, and thickening the ink of a 1-bit glyph image.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/geometry.h"
#include "model/textobject.h"
#include "platform/cstring.h"
#include "platform/gdi/cache_budgets.h"
#include "platform/gdi/dc.h"
#include "platform/wintypes.h"
#include "render/saturate.h"

// The text settings the renderer reads of the document beyond IRenderDocument. The document
// implements it alongside; a document without it draws filled text with its outline stroke.
class ITextRenderSettings {
 public:
  // The "V2004String" setting: filled text without the one-pixel outline stroke.
  virtual int GetV2004String() const = 0;

 protected:
  ~ITextRenderSettings() = default;
};

// The outline capture of text: the flattened glyph outlines of a copy, point by point with their
// path point types, and for each character the number of its points.
struct TextOutlineLists {
  std::vector<POINT> points;
  std::vector<BYTE> types;
  std::vector<int> counts;
  // One object's capture never holds more points than a path may: past that the lists are
  // emptied and stay empty, so nothing of the object is handed on (overflowed tells why).
  static constexpr size_t kMaxPoints = 50000000;
  bool overflowed = false;
  // Appends one glyph's points; false (and nothing kept) once the limit is passed.
  bool Append(const std::vector<POINT>& pts, const std::vector<BYTE>& tps) {
    if (overflowed) return false;
    if (points.size() + pts.size() > kMaxPoints) {
      overflowed = true;
      std::vector<POINT>().swap(points);
      std::vector<BYTE>().swap(types);
      return false;
    }
    points.insert(points.end(), pts.begin(), pts.end());
    types.insert(types.end(), tps.begin(), tps.end());
    return true;
  }
};

namespace textlayout {

// What the cell placement needs of one character, in logical units of the current mode.
struct CharMetrics {
  float a = 0, b = 0, c = 0;    // ABC widths (a blank's already halved)
  int cx = 0, cy = 0;           // text extent
  double offsetX = 0;           // the record's offset X, logical
  double offsetY = 0;           // the record's offset Y, logical
};

// The line (or, in vertical writing, column) rectangle i of a text box (left, top, right,
// bottom; y up). size is the line height (column width), step the size plus the line gap.
CDoubleRect LineRect(int vertical, int i, double left, double top, double right, double bottom,
                     double size, double step);

// A blank draws nothing and advances by half its font advance: the single-byte space and the
// full-width space (0x8140).
bool IsBlankCode(UINT code);
bool IsBlankChar(const CString& ch);
// A character of one or two bytes as a code: the byte, or lead x 256 + trail.
UINT CharCode(const CString& ch);
// The ABC widths of a blank replaced by its half advance.
void HalveBlank(float& a, float& b, float& c);

// What centring and spreading a line place by: its characters' widths (heights, down) and
// advances, added in line order as they are measured.
struct LineSums {
  double sumB = 0, advance = 0, sumCy = 0, extent = 0;
  void Add(const CharMetrics& ch, double pitch) {
    sumB += ch.b;
    advance += ch.b + pitch;
    sumCy += ch.cy;
    extent += ch.cy + pitch;
  }
};

// The cells of a line placed from its start, one after another, as PlaceLineCells places them:
// each depends on the characters before it and the line's sums only, so a long line is placed
// in one pass, and one aligned to its start while it is measured. Every alignment but to the
// end, which is placed from the line's end back.
class ForwardCells {
 public:
  // Aligned to its start (alignment 0); vertical is 0 or 1.
  ForwardCells(int vertical, const CDoubleRect& line, double pitch)
      : ForwardCells(vertical, line, vertical ? line.top : line.left, pitch) {}
  // Null for an alignment to the end, or one the layout does not know.
  static std::optional<ForwardCells> Of(int align, int vertical, const CDoubleRect& line, double pitch,
                                        const LineSums& sums, int m);
  RECT Next(const CharMetrics& ch) {
    RECT cell;
    if (m_vertical == 0) {
      // Centred on the line vertically.
      const double c = m_middle + ch.offsetY;
      const int half = ch.cy / 2;
      cell.top = DoubleToInt(c + half);
      cell.bottom = DoubleToInt(c - half);
      cell.left = DoubleToInt(ch.offsetX + m_at);
      cell.right = DoubleToInt(cell.left + ch.b);
      m_at += ch.b + m_step;
    } else {
      // Centred in the column by the full advance.
      cell.left = DoubleToInt(ch.a + ch.offsetX + m_lx + (m_w - (ch.a + ch.b + ch.c)) / 2);
      cell.right = DoubleToInt(cell.left + ch.b);
      cell.top = DoubleToInt(ch.offsetY + m_at);
      cell.bottom = sat::Sub(cell.top, ch.cy);
      m_at -= ch.cy + m_step;
    }
    return cell;
  }

 private:
  // The first cell starts at `start` along the line; each next one `step` past the one before.
  ForwardCells(int vertical, const CDoubleRect& line, double start, double step)
      : m_vertical(vertical), m_lx(line.left), m_w(line.right - line.left),
        m_middle(line.top + (line.bottom - line.top) / 2), m_step(step), m_at(start) {}
  int m_vertical;
  double m_lx, m_w, m_middle, m_step;
  double m_at;  // where the next cell starts along the line
};

// Places the m cells (left, top, right, bottom; y up) of one line. Returns false, placing
// nothing, when the alignment is not 0..3 or the vertical flag not 0/1: such a line is skipped.
bool PlaceLineCells(int align, int vertical, const CDoubleRect& line, double pitch,
                    const CharMetrics* chars, int m, RECT* cells);

// Turns a cell about a centre (its own centre turned, the half sizes kept); rotate turns a
// point, as the renderer does.
template <class Rotate>
RECT TurnCell(const RECT& cell, double cx, double cy, double degrees, Rotate rotate) {
  const int hw = sat::Clamp((static_cast<std::int64_t>(cell.right) - cell.left) / 2);
  const int hh = sat::Clamp((static_cast<std::int64_t>(cell.bottom) - cell.top) / 2);  // negative: y up
  CDoublePoint p;
  rotate(&p, cx, cy, sat::Add(cell.left, hw), sat::Add(cell.top, hh), degrees);
  RECT r;
  r.left = DoubleToInt(p.x - hw);
  r.top = DoubleToInt(p.y - hh);
  r.right = DoubleToInt(p.x + hw);
  r.bottom = DoubleToInt(p.y + hh);
  return r;
}

// The angles (degrees) of the first and the last place of arc text.
struct ArcAngles {
  double first = 0;
  double last = 0;
};
ArcAngles ArcGuideAngles(double start, double span, int lower);
// The step between neighbouring places: 0 for one character.
double ArcStep(int n, double span, int lower);
// The whole-degree parameter angle of place i.
int ArcPlaceAngle(int i, double step, double first);

// Packs the records of the characters of each line, skipping the two positions of every line
// break. Records beyond the end of `records` read as zeros; packing stops at capacity.
void PackCharRecords(const CString* lines, int lineCount, int capacity, CTextCharRecord* packed,
                     const CTextCharRecord* records, int recordCount);

// ---- Long straight texts: lines left out of a paint, lines measured before ------------------

// What places every line of a straight text's copy, beside the line's own characters.
struct Text1LineFrame {
  int vertical = 0;
  double ox = 0, oy = 0;  // the copy's centre, logical
  double angle = 0;       // the object's angle
  int mirror = 0;         // 1 x, 2 y
  int h0 = 0, w0 = 0;     // the base font's height and width, logical
  double k = 0;           // font width per character width
  double pitch = 0;
  int align = 0;
  double cell = 0;  // the height of a font that comes out without one, logical
};

// The height the DC gives a font whose LOGFONT has none (its default cell), logical units.
double DefaultCellOf(const CDC& dc);

// One line as the layout is about to place it: its rectangle and each character's record.
struct Text1Line {
  int index;
  const CString& text;
  CDoubleRect rect;
  const CTextCharRecord* const* records;
  int count;
  const Text1LineFrame& frame;
};

// Tests compare with the layout of every line, nothing kept: true lays out all of them.
bool WholeTextLayout();
void SetWholeTextLayout(bool whole);
// Lines of straight text laid out so far: what a paint or a measure cost.
long long LaidOutLines();
void CountLaidOutLine();
// Characters of straight text laid out by paints so far.
long long LaidOutChars();
void CountLaidOutChar();

// The device clip box of a paint, a few pixels larger for pens and rounding, as the four corners
// in logical units. all: the DC gives no box, so nothing can be left out.
struct ClipQuad {
  CDoublePoint corner[4];
  bool all = false;
};
// False when the DC can paint nothing at all.
bool ClipBoxOf(const CDC& dc, ClipQuad& out);

// Whether any glyph of a line can reach the clip box. Conservative: the line's band across its
// writing direction, grown by several times its largest character (sizes, lifted or shifted
// characters, their turn, the thickening), is tested against the clip box brought back through
// the copy's mirror and turn; along the line nothing is bounded. Made once per copy: the clip
// box's span across the lines is the same for every line of it.
class LineCull {
 public:
  // scale0, scale1: millimetres to logical units along x and y.
  LineCull(const ClipQuad& clip, const Text1LineFrame& frame, double scale0, double scale1, double charHeight,
           double charWidth, double lineWidthX, double lineWidthY);
  bool MayMeet(const Text1Line& line) const;
  // Whether a character's cell (unturned, unmirrored) of the line last given to MayMeet can
  // reach the clip box along the line, by the same margin.
  bool MayMeetCell(const RECT& cell) const {
    if (m_all || !(m_reach < 1e300)) return true;
    const double a = m_vertical ? cell.top : cell.left, b = m_vertical ? cell.bottom : cell.right;
    return m_amax >= std::min(a, b) - m_reach && m_amin <= std::max(a, b) + m_reach;
  }
  // The span [lo, hi] along the line that a cell passing MayMeetCell reaches into; false when
  // every cell passes.
  bool Along(double& lo, double& hi) const {
    if (m_all || !(m_reach < 1e300)) return false;
    lo = m_amin - m_reach;
    hi = m_amax + m_reach;
    return true;
  }
  // How far across its band a line's glyphs may stand out of it (logical units): the margin
  // MayMeet grows the band by. Not below 1e300 when nothing bounds them.
  static double Reach(const Text1Line& line, double scale0, double scale1, double charHeight, double charWidth,
                      double lineWidthX, double lineWidthY);

 private:
  bool m_all = false;  // nothing can be left out
  int m_vertical = 0;
  double m_cmin = 0, m_cmax = 0;  // the clip box across the lines
  double m_amin = 0, m_amax = 0;  // and along them
  mutable double m_reach = 1e300;  // the margin of the line last asked about
  double m_s0, m_s1, m_charHeight, m_charWidth, m_lineWidthX, m_lineWidthY;
};

// The glyph bounds of lines measured before, by everything that places their glyphs. Kept per
// thread within a fixed number of lines, and dropped at the first use after a purge.
class Text1MeasureCache {
 public:
  struct Key {
    std::uint64_t a = 0, b = 0;
  };
  static Text1MeasureCache& ForThread();
  // What every line of the object shares: its record but its position, its string and records
  // (each line's key takes its own part of them) and what the canvas writes back into it.
  static Key ObjectKeyOf(const CText1Object& obj);
  // The key of a line in a copy (left..bottom, logical) of the object of key `object`, measured
  // into dc.
  static Key KeyOf(const Text1Line& line, const CDC& dc, double l0, double l1, const Key& object, int fill,
                   double left, double top, double right, double bottom);
  bool Find(const Key& key, CDoubleRect& bounds, int& any) const;
  void Put(const Key& key, const CDoubleRect& bounds, int any);
  void Clear() { decltype(m_entries)().swap(m_entries); }
  size_t Count() const { return m_entries.size(); }

 private:
  struct Entry {
    std::uint64_t check = 0;
    CDoubleRect bounds;
    int any = 0;
  };
  std::unordered_map<std::uint64_t, Entry> m_entries;
  gdi::PurgeWatch m_purges;
};

// Set while the canvas paints the screen (on this thread): only there are a crowded line's twin
// glyphs merged. Machine bitmaps, exports and print draw every glyph.
class ScreenPaintScope {
 public:
  ScreenPaintScope();
  ~ScreenPaintScope();
  ScreenPaintScope(const ScreenPaintScope&) = delete;
  ScreenPaintScope& operator=(const ScreenPaintScope&) = delete;
  static bool Active();

 private:
  bool m_was;
};

// A line of thousands of characters squeezed into its box (spread over it, or a negative pitch)
// piles hundreds of glyphs on each pixel of the screen. A glyph of such a line is drawn only when
// the character before it of the same code and record starts on another device pixel: what it
// would add lies within a pixel of that twin's. Which glyphs are drawn follows from the whole
// line, never from the part a paint shows, so any part painted equals that part of a whole
// paint; a line whose like characters stand a pixel or more apart draws every glyph.
class CrowdedGlyphs {
 public:
  // Lines shorter than this draw every glyph.
  static constexpr int kMinChars = 4096;
  CrowdedGlyphs() = default;
  ~CrowdedGlyphs();
  CrowdedGlyphs(const CrowdedGlyphs&) = delete;
  CrowdedGlyphs& operator=(const CrowdedGlyphs&) = delete;
  // Starts a line, with the DC in the text's mapping.
  void BeginLine(const CDC& dc);
  // Whether the glyph of a character (its code, record and unturned cell, in line order) is
  // drawn; every character of the line is asked about, drawn or not.
  bool Draws(UINT code, const CTextCharRecord& record, const RECT& cell);
  // Glyphs left out so far, by every instance.
  static long long Merged();

 private:
  struct Last {
    unsigned line = 0;  // 0: none yet
    long long px = 0, py = 0;
    const CTextCharRecord* record = nullptr;
  };
  std::vector<Last> m_last;  // by code
  unsigned m_line = 0;
  long long m_merged = 0;
  double m_x0 = 0, m_xx = 0, m_xy = 0, m_y0 = 0, m_yx = 0, m_yy = 0;  // logical to device
};

// One character a screen paint draws of a crowded line: its index in the line, its cell
// (unturned, unmirrored), its A width and where its bytes start in the line.
struct KeptChar {
  int j;
  RECT cell;
  float a;
  int start;
};

// The characters a screen paint draws of a crowded line, in line order, as the paint that laid
// the whole line out placed them (its twins left out).
class KeptLine {
 public:
  // vertical: the line runs down (1) or across (0); room for `count` characters.
  KeptLine(int vertical, int count);
  // The next character drawn, in line order.
  void Add(const KeptChar& c) {
    const double a = m_vertical ? c.cell.top : c.cell.left, b = m_vertical ? c.cell.bottom : c.cell.right;
    if (m_chars.size() % kRun == 0) m_runs.push_back(Span{HUGE_VAL, -HUGE_VAL});
    Span& run = m_runs.back();
    run.lo = std::min({run.lo, a, b});
    run.hi = std::max({run.hi, a, b});
    m_chars.push_back(c);
  }
  // After the last character: the room not taken goes.
  void Done();
  // Calls shown(c) for every character, in line order, whose cell passes cull.MayMeetCell (the
  // cull last asked about this line). Runs of characters whose cells all lie outside the span
  // the cull lets pass are stepped over whole.
  template <class Shown>
  void ForEachShown(const LineCull& cull, Shown shown) const {
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    if (cull.Along(lo, hi)) {
      // Wider by rounding: every character of a run stepped into is still asked.
      const double slack = 1 + 1e-9 * (std::fabs(lo) + std::fabs(hi));
      lo -= slack;
      hi += slack;
    }
    for (size_t run = 0; run < m_runs.size(); ++run) {
      if (m_runs[run].hi < lo || m_runs[run].lo > hi) continue;
      const size_t end = std::min(m_chars.size(), (run + 1) * kRun);
      for (size_t k = run * kRun; k < end; ++k)
        if (cull.MayMeetCell(m_chars[k].cell)) shown(m_chars[k]);
    }
  }
  size_t Bytes() const {
    return sizeof *this + m_chars.capacity() * sizeof(KeptChar) + m_runs.capacity() * sizeof(Span);
  }

 private:
  static constexpr size_t kRun = 256;
  // Where the cells of a run of kRun characters lie along the line, end to end.
  struct Span {
    double lo, hi;
  };
  int m_vertical;
  std::vector<KeptChar> m_chars;
  std::vector<Span> m_runs;
};

// The crowded lines the screen drew, by their key (Text1MeasureCache::KeyOf: the line, its
// records, its copy and the DC's mapping): spreading or centring a line takes every
// character's width, and which of its glyphs are drawn follows from the whole line, so without
// them every paint would measure and place a million characters to show a few. Only screen
// paints use them, from a line's second paint on. Within the budget's bytes; the oldest go first.
class KeptLines final : public gdi::KeptCache {
 public:
  using Key = Text1MeasureCache::Key;
  static KeptLines& Instance();
  std::shared_ptr<const KeptLine> Find(const Key& key);
  // Whether a line not kept was painted before under the key; notes it for the next time. A
  // line is kept from its second paint unchanged on: one a key has just changed is likely to
  // change again.
  bool SeenBefore(const Key& key);
  // Keeps a line unless it is larger than the budget.
  void Put(const Key& key, std::shared_ptr<const KeptLine> line);
  // Takes its part (keptLineBytes); the oldest lines beyond it go.
  void ApplyBudgets(const gdi::CacheBudgets& budgets) override;
  // Drops every line and gives how many. Unless `wait` (memory running short, perhaps while
  // this thread keeps a line), lines held at the moment are left as they are.
  size_t Purge(bool wait) override;
  size_t Count() const override;
  // Lines painted from what was kept, by every paint so far.
  static long long Used();

 private:
  KeptLines();
  struct Entry {
    Key key;
    std::shared_ptr<const KeptLine> line;
  };
  void Trim();  // with the lock held
  mutable std::mutex m_lock;
  std::list<Entry> m_lines;  // the newest first
  std::list<Key> m_seen;     // painted once, not kept; the newest first
  size_t m_bytes = 0;
  size_t m_budget;
};

// The rotation the layout turns cells with, for the clip box brought back (degrees).
void TurnPoint(CDoublePoint* out, double cx, double cy, double x, double y, double degrees);


}  // namespace textlayout
