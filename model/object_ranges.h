// What every field of an object may hold: one table per kind (the work area and its three
// children included), read by every way a value enters: the property setters (typed, spun or
// pasted), the tracker's resize and move, the project readers (a record past it is refused and
// named), the defaults archive and the settings file. The bounds lie far beyond every machine's
// field and every page, yet keep every coordinate that drawing and engraving derive from them
// well inside the int range, so that no value a file can carry stalls a paint or makes the
// engines disagree. NaN, the infinities and denormals lie outside every range; -0 is taken as 0.
#pragma once

#include <climits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "model/char_records.h"
#include "platform/cstring.h"

class CDrawObject;

// A number that can stand in a field at all: finite and not denormal (0 is fine).
bool IsPlainNumber(double v);
// -0 as 0; every other value as it is.
inline double ZeroSigned(double v) { return v == 0.0 ? 0.0 : v; }

struct CObjectRange {
  double lo, hi;
  // Both ends included; NaN, the infinities and denormals never pass.
  bool Holds(double v) const { return IsPlainNumber(v) && v >= lo && v <= hi; }
};

// Where each range's ends come from. The property setters take lengths within ±1000 mm (sizes,
// radii, edge sizes and the work area's lengths within 0..1000), angles within ±1000°; the
// fixed-field scanning-area page takes any offset >= 0 up to its reach of 10,000 mm; the origin
// wizards make fields of up to 2,500 mm (K3: 99999 units x 0.025); the tracker, a multi-selection
// scale and the seal layouts stop at the table's bounds. Each range below holds all of these.

// Lengths in millimetres: positions, sizes, gaps, offsets, radii, pen widths. Ten metres: the
// fixed-field offsets' reach, ten times every page's ±1000.
inline constexpr CObjectRange kLengthRange{-10000.0, 10000.0};
// Lengths that are never negative: the work area's sizes, steps, fields and the scan interval
// (the pages' 0..1000, the wizards' fields, the output-mode dialog's interval, 0 included).
inline constexpr CObjectRange kPositiveLengthRange{0.0, 10000.0};
// Angles and arc spans in degrees: ten turns either way (the pages' ±1000°, a seal ring's span
// below 360°).
inline constexpr CObjectRange kAngleRange{-3600.0, 3600.0};
// The work area's scales: the page's 0..1000, but a scale of 0 would engrave every mark of a
// design on one line, so the least is the file's one thousandth.
inline constexpr CObjectRange kScaleRange{0.001, 1000.0};

struct CIntRange {
  int lo, hi;
  bool Holds(int v) const { return v >= lo && v <= hi; }
};

// Counts and indices that a file or the settings may carry.
// Rows and columns of the repeat grid: the pages' 0..999 (the triangle's columns 0..9999).
inline constexpr CIntRange kGridCountRange{0, 999};
inline constexpr CIntRange kTriangleColumnsRange{0, 9999};
// The polygon page's "エッジの数": 3..999.
inline constexpr CIntRange kPolygonEdgesRange{3, 999};
// A counting text's digits: the page takes any count >= 0; each digit is painted and engraved
// and the counter's advance walks them, so past 99 is refused.
inline constexpr CIntRange kCountDigitsRange{0, 99};
// "彫刻角度": the drawing-data page's -360..360.
inline constexpr CIntRange kScanAngleRange{-360, 360};
// Layers 0..7: the eight colour buttons, the layer dialog's "0".."7", the settings' "LayerIndex".
inline constexpr CIntRange kLayerIndexRange{0, 7};
// A layer's "彫刻回数" 0..100, "パワー" 0..1000, "スピード" 0..100: the drawing-data page's.
inline constexpr CIntRange kLayerCountRange{0, 100};
inline constexpr CIntRange kLayerPowerRange{0, 1000};
inline constexpr CIntRange kLayerSpeedRange{0, 100};
// "解像度" (dots per mm): the page's 0..100 without 0, which the raster engines divide by.
inline constexpr CIntRange kResolutionRange{1, 100};
// "アウトライン" (area shape): the page's radios 0..4 and the rectangle with round corners, 5.
inline constexpr CIntRange kOutlineIndexRange{0, 5};
// "スキャニングのスタイル": its radios 0 and 1.
inline constexpr CIntRange kTwoWayIndexRange{0, 1};  // scan style
// "スキャニング方向": the scanning-area page's three direction buttons and the directions the
// engines scan: 0 rows, 1 columns, 2 concentric rectangles.
inline constexpr CIntRange kScanDirectionRange{0, 2};
// "出力のスタイル": radios 0 outline and 1 scanning, but the engines scan for any code other than
// 0 and the page checks no radio for one outside its group: every code is the system's own.
inline constexpr CIntRange kOutputStyleRange{INT_MIN, INT_MAX};
// "ファイル変換スタイル": radios 0..3; the page checks none for another code and its conversion
// acts on 1 only, so every code is kept as it stands.
inline constexpr CIntRange kFileIndexRange{INT_MIN, INT_MAX};
// "プロッタの位置": the field page's nine anchor buttons.
inline constexpr CIntRange kPlotIndexRange{0, 8};

// One ranged field of an object, with the operator's word for it.
struct CRangedField {
  const char* label;  // UTF-8
  double* value;
  CObjectRange range;
};

struct CRangedInt {
  const char* label;  // UTF-8
  int* value;
  CIntRange range;
};

// The ranged fields of an object of any kind (the work area: its three children's as well).
std::vector<CRangedField> RangedFields(CDrawObject& object);
std::vector<CRangedInt> RangedInts(CDrawObject& object);
// The range of one field of the object (by its address); none when the field has none here.
std::optional<CObjectRange> RangeOfField(CDrawObject& object, const double* field);
std::optional<CIntRange> RangeOfInt(CDrawObject& object, const int* field);
// The range of the character-record field at index 0 to 6 (size X, Y, offset X, Y, angle,
// font width X, Y).
const CObjectRange& CharRecordRange(int index);

// True when every ranged field, every ranged count and every character record of the object
// holds its value. Otherwise false, and `what` (optional) names the first field past its range
// and its value, e.g. "文字高さ = -1.37e+304".
bool ObjectInRange(const CDrawObject& object, CString* what = nullptr);
// Turns every -0 among the object's ranged fields and character records into 0.
void ZeroSignedFields(CDrawObject& object);

// The message that refuses a typed value: names the value and the range.
CString RangeRefusalText(double value, double lo, double hi);

// Watches the objects a step changes (a move, a resize, a scale) and puts back every field the
// step took out of its range: the step stops at the bound of that field, and a text whose frame
// is stretched far keeps its character sizes instead of scaling them past any range.
class CRangeKeeper {
 public:
  void Watch(CDrawObject* object);
  // True when a field had to be put back.
  bool PutBack();
  // Puts back every watched field, in range or not (a step refused as a whole).
  void PutBackAll();

 private:
  struct Watched {
    CDrawObject* object;
    std::vector<double> values;
    std::vector<int> ints;
    CTextCharRecords records;  // shares the object's chunks: a copy costs the chunk table
  };
  std::vector<Watched> m_Watched;
  std::unordered_set<const CDrawObject*> m_Seen;  // a selection's objects share their prototypes
};
