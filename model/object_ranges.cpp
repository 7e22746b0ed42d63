/*
 * Lists, for any draw object, the addresses of its numeric fields, each with a label and the range
 * it may hold. Those lists serve to look up a field's range, to check a whole object, to clear
 * signed zeros and to keep objects in range across an edit. The lists are built afresh on each
 * call and, while an object keeps its kind, parts and layers, come out in the same order.
 * CRangeKeeper relies on that order: Watch copies the listed values and any text character records
 * before a change, then PutBack sets out-of-range values back, or PutBackAll sets every value back
 * to its copy.
 */
#include "model/object_ranges.h"

#include <cmath>

#include "model/bmpobject.h"
#include "model/drawingobject.h"
#include "model/drawobject.h"
#include "model/textobject.h"
#include "platform/numfmt.h"

namespace {

// The range for lengths that must not be negative: the scan interval and the work area's sizes,
// spans, frame, radius and field.
constexpr CObjectRange kPositiveLength = kPositiveLengthRange;

// A field given no range is held to kLengthRange; the stored pointer aims into the object, so the
// list is only good while that object lives.
void Add(std::vector<CRangedField>& out, const char* label, double& v, const CObjectRange& range = kLengthRange) {
  out.push_back({label, &v, range});
}

void Common(std::vector<CRangedField>& out, CDrawObject& o) {
  Add(out, "オフセットX", o.m_dPosX);
  Add(out, "オフセットY", o.m_dPosY);
  // The output-mode dialog's "走査間隔(mm)": a fill steps by it, so it is never negative.
  Add(out, "走査間隔(mm)", o.m_dScanInterval, kPositiveLength);
}

// Serves every class that has members with these two names, whatever else the class holds.
template <class Kind>
void Gaps(std::vector<CRangedField>& out, Kind& o) {
  Add(out, "行間", o.m_dRowGap);
  Add(out, "列間", o.m_dColumnGap);
}

template <class Kind>
void WidthHeight(std::vector<CRangedField>& out, Kind& o) {
  Add(out, "横幅", o.m_dWidth);
  Add(out, "縦幅", o.m_dHeight);
}

// Casts by m_nType, so the type code must match the object's real class; a kind not in the switch
// adds nothing. Each case lists its fields in a fixed order that the keeper pairs by position.
void KindFields(std::vector<CRangedField>& out, CDrawObject& object) {
  switch (object.m_nType) {
    case TYPE_LINE: {
      auto& o = static_cast<CLineObject&>(object);
      WidthHeight(out, o);
      Add(out, "角度", o.m_dAngle, kAngleRange);
      Gaps(out, o);
      break;
    }
    case TYPE_RECTANGLE: {
      auto& o = static_cast<CRectangleObject&>(object);
      WidthHeight(out, o);
      Add(out, "エッジサイズ", o.m_dEdgeSize);
      Add(out, "エッジ半径", o.m_dEdgeRadius);
      Gaps(out, o);
      break;
    }
    case TYPE_CIRCLE: {
      auto& o = static_cast<CCircleObject&>(object);
      Add(out, "サイズX", o.m_dSizeX);
      Add(out, "サイズY", o.m_dSizeY);
      Add(out, "エッジサイズ", o.m_dEdgeSize);
      Gaps(out, o);
      break;
    }
    case TYPE_TRIANGLE: {
      auto& o = static_cast<CTriangleObject&>(object);
      WidthHeight(out, o);
      Add(out, "枠幅", o.m_dEdgeSize);
      Gaps(out, o);
      break;
    }
    case TYPE_RHOMBIC: {
      auto& o = static_cast<CRhombicObject&>(object);
      WidthHeight(out, o);
      Add(out, "枠幅", o.m_dEdgeSize);
      Gaps(out, o);
      break;
    }
    case TYPE_POLYGON: {
      auto& o = static_cast<CPolygonObject&>(object);
      Add(out, "サイズ", o.m_dSize);
      Add(out, "エッジサイズ", o.m_dEdgeSize);
      Gaps(out, o);
      break;
    }
    case TYPE_TEXT1: {
      auto& o = static_cast<CText1Object&>(object);
      WidthHeight(out, o);
      Add(out, "サイズX", o.m_dCharWidth);
      Add(out, "サイズY", o.m_dCharHeight);
      Add(out, "字間", o.m_dCharGap);
      Add(out, "角度", o.m_dAngle, kAngleRange);
      Add(out, "行間", o.m_dLineGap);
      Add(out, "線幅X", o.m_dLineWidthX);
      Add(out, "線幅Y", o.m_dLineWidthY);
      Gaps(out, o);
      break;
    }
    case TYPE_TEXT2: {
      auto& o = static_cast<CText2Object&>(object);
      Add(out, "半径X", o.m_dRadiusX);
      Add(out, "半径Y", o.m_dRadiusY);
      // The span is held to the angle range, not the length range.
      Add(out, "両端サイズ", o.m_dSpan, kAngleRange);
      Add(out, "角度", o.m_dAngle, kAngleRange);
      Add(out, "サイズX", o.m_dCharWidth);
      Add(out, "サイズY", o.m_dCharHeight);
      Add(out, "線幅X", o.m_dLineWidthX);
      Add(out, "線幅Y", o.m_dLineWidthY);
      Gaps(out, o);
      break;
    }
    case TYPE_BMP: {
      auto& o = static_cast<CBmpObject&>(object);
      WidthHeight(out, o);
      Gaps(out, o);
      break;
    }
    case TYPE_BARCODE: {
      auto& o = static_cast<CBarcodeObject&>(object);
      Add(out, "サイズX", o.m_dSizeX);
      Add(out, "サイズY", o.m_dSizeY);
      Gaps(out, o);
      break;
    }
    case TYPE_DRAWING: {
      auto& o = static_cast<CDrawingObject&>(object);
      // Each part of the work area adds its fields only when it exists, so the list's length
      // follows which parts are present.
      if (CDrawingSettingObject* s = o.m_pSetting.get()) {
        Add(out, "編集エリア", s->m_dEditArea, kPositiveLength);
        Add(out, "グリッド", s->m_dGridSize, kPositiveLength);
        Add(out, "スケールX", s->m_dScaleX, kScaleRange);
        Add(out, "スケールY", s->m_dScaleY, kScaleRange);
        Add(out, "ホームX", s->m_dHomeX);
        Add(out, "ホームY", s->m_dHomeY);
      }
      if (CDrawingAreaObject* a = o.m_pArea.get()) {
        // The fixed-field page takes any offset >= 0 up to the setters' reach (10,000 mm).
        Add(out, "オフセットX", a->m_dPosX);
        Add(out, "オフセットY", a->m_dPosY);
        Add(out, "横幅", a->m_dWidth, kPositiveLength);
        Add(out, "縦幅", a->m_dHeight, kPositiveLength);
        Add(out, "走査間隔", a->m_dScanSpan, kPositiveLength);
        Add(out, "枠幅", a->m_dFrameWidth, kPositiveLength);
        Add(out, "R", a->m_dCornerRadius, kPositiveLength);
      }
      if (CDrawingFieldObject* f = o.m_pField.get()) {
        Add(out, "フィールドX", f->m_dFieldX, kPositiveLength);
        Add(out, "フィールドY", f->m_dFieldY, kPositiveLength);
        Add(out, "オフセットX", f->m_dPosX);
        Add(out, "オフセットY", f->m_dPosY);
      }
      break;
    }
    default: break;
  }
}

void AddInt(std::vector<CRangedInt>& out, const char* label, int& v, const CIntRange& range) {
  out.push_back({label, &v, range});
}

// Rows always use kGridCountRange; columns do too unless a kind passes its own range, as the
// triangle does.
template <class Kind>
void Counts(std::vector<CRangedInt>& out, Kind& o, const CIntRange& columns = kGridCountRange) {
  AddInt(out, "行数", o.m_nRows, kGridCountRange);
  AddInt(out, "列数", o.m_nColumns, columns);
}

// Like KindFields it casts by m_nType and lists in a fixed order; an unlisted kind adds no
// integers.
void KindInts(std::vector<CRangedInt>& out, CDrawObject& object) {
  switch (object.m_nType) {
    case TYPE_LINE: Counts(out, static_cast<CLineObject&>(object)); break;
    case TYPE_RECTANGLE: {
      auto& o = static_cast<CRectangleObject&>(object);
      Counts(out, o);
      AddInt(out, "エッジスタイル", o.m_nEdgeStyle, {0, 2});  // radios 直角, ラウンド, 傾斜
      break;
    }
    case TYPE_CIRCLE: Counts(out, static_cast<CCircleObject&>(object)); break;
    case TYPE_TRIANGLE: {
      auto& o = static_cast<CTriangleObject&>(object);
      Counts(out, o, kTriangleColumnsRange);
      AddInt(out, "グラフィックスタイル", o.m_nDirection, {0, 1});  // radios 上, 下
      break;
    }
    case TYPE_RHOMBIC: Counts(out, static_cast<CRhombicObject&>(object)); break;
    case TYPE_POLYGON: {
      auto& o = static_cast<CPolygonObject&>(object);
      Counts(out, o);
      AddInt(out, "エッジの数", o.m_nEdges, kPolygonEdgesRange);
      break;
    }
    case TYPE_TEXT1: {
      auto& o = static_cast<CText1Object&>(object);
      Counts(out, o);
      AddInt(out, "文字列方向", o.m_nWriteDirection, {0, 1});  // radios 横書き, 縦書き
      AddInt(out, "文字列の位置揃え", o.m_nAlign, {0, 3});  // radios 左上, 右上, 中央, 両端揃え
      AddInt(out, "桁数", o.m_nCountDigits, kCountDigitsRange);
      break;
    }
    case TYPE_TEXT2: {
      auto& o = static_cast<CText2Object&>(object);
      Counts(out, o);
      AddInt(out, "文字方向", o.m_nDirection, {0, 1});  // radios 上, 下
      break;
    }
    case TYPE_BMP: Counts(out, static_cast<CBmpObject&>(object)); break;
    case TYPE_BARCODE: {
      auto& o = static_cast<CBarcodeObject&>(object);
      Counts(out, o);
      AddInt(out, "レベル", o.m_nLevel, {0, 3});  // the four items of combo 1646
      AddInt(out, "バージョン", o.m_nVersion, {-1, 40});  // the setter's range of combo 1647
      break;
    }
    case TYPE_DRAWING: {
      auto& o = static_cast<CDrawingObject&>(object);
      if (CDrawingSettingObject* s = o.m_pSetting.get()) {
        AddInt(out, "彫刻角度", s->m_nScanAngle, kScanAngleRange);
        AddInt(out, "レイヤー", s->m_nCurrentLayer, kLayerIndexRange);
        // Three integers per layer record, so the list grows with the number of layers.
        for (CLayerRecord& l : s->m_Layers) {
          AddInt(out, "彫刻回数", l.nCount, kLayerCountRange);
          AddInt(out, "パワー", l.nPower, kLayerPowerRange);
          AddInt(out, "スピード", l.nSpeed, kLayerSpeedRange);
        }
      }
      if (CDrawingAreaObject* a = o.m_pArea.get()) {
        AddInt(out, "解像度", a->m_nResolution, kResolutionRange);
        AddInt(out, "アウトライン", a->m_nOutlineStyle, kOutlineIndexRange);
        AddInt(out, "スキャニングのスタイル", a->m_nScanStyle, kTwoWayIndexRange);
        AddInt(out, "スキャニング方向", a->m_nScanDirection, kScanDirectionRange);
        AddInt(out, "出力のスタイル", a->m_nOutputStyle, kOutputStyleRange);
        AddInt(out, "ファイル変換スタイル", a->m_nConversionStyle, kFileIndexRange);
      }
      if (CDrawingFieldObject* f = o.m_pField.get()) AddInt(out, "プロッタの位置", f->m_nPlotterPosition, kPlotIndexRange);
      break;
    }
    default: break;
  }
}

// Character records of the two text kinds, or null for any other kind, which callers take as
// nothing to check.
const CTextCharRecords* CharRecords(const CDrawObject& o) {
  if (o.m_nType == TYPE_TEXT1) return &static_cast<const CText1Object&>(o).m_vCharRecords;
  if (o.m_nType == TYPE_TEXT2) return &static_cast<const CText2Object&>(o).m_vCharRecords;
  return nullptr;
}

// The character page's words for the seven record fields.
constexpr const char* kRecordLabels[7] = {"サイズX", "サイズY", "オフセットX", "オフセットY", "角度", "フォント幅X", "フォント幅Y"};

// The value as the pages print a number, to as many digits as tell it apart from its neighbours.
CString Describe(const char* label, double value) {
  // For a value of 12.5 the result is the label followed by " = 12.5"; a very large value prints
  // in exponent form, such as 1e+20.
  return CString::FromUtf8(label) + CString(numfmt::Format(" = %.15g", value));
}

}  // namespace

// Built anew on each call, with pointers into object; the common fields come before the kind's
// own.
std::vector<CRangedField> RangedFields(CDrawObject& object) {
  std::vector<CRangedField> out;
  // The work area's own position is no offset anyone sees; its children carry the values.
  if (object.m_nType != TYPE_DRAWING) Common(out, object);
  KindFields(out, object);
  return out;
}

// The layer comes first for every kind but the work area, then the kind's own integers.
std::vector<CRangedInt> RangedInts(CDrawObject& object) {
  std::vector<CRangedInt> out;
  // The layer indexes the layer tables everywhere (its colour, its engraving values).
  if (object.m_nType != TYPE_DRAWING) AddInt(out, "レイヤー", object.m_nLayer, kLayerIndexRange);
  KindInts(out, object);
  return out;
}

// Matches by address, not by value: field must point at one of this object's listed integers, else
// the result is empty, as for a field of another object or one its kind does not list.
std::optional<CIntRange> RangeOfInt(CDrawObject& object, const int* field) {
  for (const CRangedInt& f : RangedInts(object)) {
    if (f.value == field) return f.range;
  }
  return std::nullopt;
}

// Zero and normal numbers pass; NaN, infinities and subnormals do not.
bool IsPlainNumber(double v) {
  const int c = std::fpclassify(v);
  return c == FP_NORMAL || c == FP_ZERO;
}

// Passes every listed double through ZeroSigned, then gives the text kinds' character records the
// same treatment one record at a time.
void ZeroSignedFields(CDrawObject& object) {
  for (const CRangedField& f : RangedFields(object)) *f.value = ZeroSigned(*f.value);
  if (object.m_nType != TYPE_TEXT1 && object.m_nType != TYPE_TEXT2) return;
  CTextCharRecords& records = object.m_nType == TYPE_TEXT1 ? static_cast<CText1Object&>(object).m_vCharRecords
                                                           : static_cast<CText2Object&>(object).m_vCharRecords;
  // Reads go through the const view, so only a record that changes is written through records.
  const CTextCharRecords& view = records;
  for (size_t i = 0; i < records.size(); ++i) {
    const CTextCharRecord& r = view[i];
    // Most records are shared zeros: only a record that holds a -0 is written.
    const double v[7] = {r.dSizeX, r.dSizeY, r.dOffsetX, r.dOffsetY, r.dAngle, r.dFontWidthX, r.dFontWidthY};
    bool negativeZero = false;
    for (double x : v) negativeZero |= x == 0.0 && std::signbit(x);
    if (!negativeZero) continue;
    // The record is changed on a copy and then written back whole.
    CTextCharRecord c = r;
    for (double* x : {&c.dSizeX, &c.dSizeY, &c.dOffsetX, &c.dOffsetY, &c.dAngle, &c.dFontWidthX, &c.dFontWidthY})
      *x = ZeroSigned(*x);
    records[i] = c;
  }
}

// Prints the value, the lower bound and the upper bound with %.15g between fixed phrases; for
// 20000 against 0 and 10000 the numbers appear in that order.
CString RangeRefusalText(double value, double lo, double hi) {
  return CString(numfmt::Format("%.15g", value)) + CString::FromUtf8(" は範囲の外です。") +
         CString(numfmt::Format("%.15g", lo)) + CString::FromUtf8(" から ") + CString(numfmt::Format("%.15g", hi)) +
         CString::FromUtf8(" までの数字を入力してください。");
}

// The same address lookup as RangeOfInt, for doubles.
std::optional<CObjectRange> RangeOfField(CDrawObject& object, const double* field) {
  for (const CRangedField& f : RangedFields(object)) {
    if (f.value == field) return f.range;
  }
  return std::nullopt;
}

// Index 4 is the angle in the seven-value record order; every other record value is a length.
const CObjectRange& CharRecordRange(int index) { return index == 4 ? kAngleRange : kLengthRange; }

// Checks doubles, then integers, then text records, and stops at the first value out of range;
// what, when given, receives that value's label and number. A failure in the third record is
// reported with 3 before the label. A kind with nothing listed passes.
bool ObjectInRange(const CDrawObject& object, CString* what) {
  // The walk hands out addresses for the setters' sake; nothing is written through them here.
  CDrawObject& o = const_cast<CDrawObject&>(object);
  for (const CRangedField& f : RangedFields(o)) {
    if (f.range.Holds(*f.value)) continue;
    if (what) *what = Describe(f.label, *f.value);
    return false;
  }
  for (const CRangedInt& f : RangedInts(o)) {
    if (f.range.Holds(*f.value)) continue;
    if (what) *what = CString::FromUtf8(f.label) + CString(numfmt::Format(" = %d", *f.value));
    return false;
  }
  if (const CTextCharRecords* records = CharRecords(object)) {
    for (size_t i = 0; i < records->size(); ++i) {
      const CTextCharRecord& r = (*records)[i];
      const double v[7] = {r.dSizeX, r.dSizeY, r.dOffsetX, r.dOffsetY, r.dAngle, r.dFontWidthX, r.dFontWidthY};
      for (int k = 0; k < 7; ++k) {
        if (CharRecordRange(k).Holds(v[k])) continue;
        if (what) {
          *what = CString(numfmt::Format("%d", static_cast<int>(i + 1))) + CString::FromUtf8("文字目 ") +
                  Describe(kRecordLabels[k], v[k]);
        }
        return false;
      }
    }
  }
  return true;
}

namespace {

// The writable twin of CharRecords, used by the keeper to restore records.
CTextCharRecords* MutableRecords(CDrawObject& o) {
  if (o.m_nType == TYPE_TEXT1) return &static_cast<CText1Object&>(o).m_vCharRecords;
  if (o.m_nType == TYPE_TEXT2) return &static_cast<CText2Object&>(o).m_vCharRecords;
  return nullptr;
}

// The same seven checks as the record loop in ObjectInRange, without the message.
bool RecordInRange(const CTextCharRecord& r) {
  const double v[7] = {r.dSizeX, r.dSizeY, r.dOffsetX, r.dOffsetY, r.dAngle, r.dFontWidthX, r.dFontWidthY};
  for (int k = 0; k < 7; ++k)
    if (!CharRecordRange(k).Holds(v[k])) return false;
  return true;
}

// A value that is not plain becomes 0 if the range holds 0, else the lower bound; a plain value is
// clamped. With a range of -5 to 5, 7 gives 5 and NaN gives 0; with 1 to 40, NaN gives 1.
double Into(const CObjectRange& range, double v) {
  if (!IsPlainNumber(v)) return range.lo <= 0.0 && range.hi >= 0.0 ? 0.0 : range.lo;
  return v < range.lo ? range.lo : (v > range.hi ? range.hi : v);
}

}  // namespace

// Null and an object already watched are skipped, so a second Watch keeps the first snapshot. The
// copies follow the order of RangedFields and RangedInts, and the records are copied whole.
void CRangeKeeper::Watch(CDrawObject* object) {
  if (!object || !m_Seen.insert(object).second) return;
  Watched w{object, {}, {}, {}};
  for (const CRangedField& f : RangedFields(*object)) w.values.push_back(*f.value);
  for (const CRangedInt& f : RangedInts(*object)) w.ints.push_back(*f.value);
  if (const CTextCharRecords* records = CharRecords(*object)) w.records = *records;
  m_Watched.push_back(std::move(w));
}

// Walks each object's lists again and pairs them by position with the snapshot, the shorter length
// bounding each loop. A double in range stays, passed through ZeroSigned; one out of range takes
// its old value if that was in range, else Into's. An integer out of range takes its old value
// whether or not that was in range. Returns true if anything was set back.
bool CRangeKeeper::PutBack() {
  bool putBack = false;
  for (Watched& w : m_Watched) {
    const std::vector<CRangedField> fields = RangedFields(*w.object);
    for (size_t i = 0; i < fields.size() && i < w.values.size(); ++i) {
      double& now = *fields[i].value;
      if (fields[i].range.Holds(now)) {
        now = ZeroSigned(now);
        continue;
      }
      now = fields[i].range.Holds(w.values[i]) ? w.values[i] : Into(fields[i].range, now);
      putBack = true;
    }
    const std::vector<CRangedInt> ints = RangedInts(*w.object);
    for (size_t i = 0; i < ints.size() && i < w.ints.size(); ++i) {
      if (ints[i].range.Holds(*ints[i].value)) continue;
      *ints[i].value = w.ints[i];
      putBack = true;
    }
    CTextCharRecords* records = MutableRecords(*w.object);
    if (!records) continue;
    const CTextCharRecords& view = *records;
    // Chunks still shared with the kept copy are unchanged and not read.
    if (view == w.records) continue;
    const CTextCharRecords& kept = w.records;
    // Only records out of range are restored, each from the kept record at the same position;
    // records in range keep their new values.
    for (size_t i = 0; i < records->size() && i < w.records.size(); ++i) {
      if (RecordInRange(view[i])) continue;
      (*records)[i] = kept[i];
      putBack = true;
    }
  }
  return putBack;
}

// Sets every listed value and the whole record list back to the snapshot, in range or not, and
// leaves the watch list as it is.
void CRangeKeeper::PutBackAll() {
  for (Watched& w : m_Watched) {
    const std::vector<CRangedField> fields = RangedFields(*w.object);
    for (size_t i = 0; i < fields.size() && i < w.values.size(); ++i) *fields[i].value = w.values[i];
    const std::vector<CRangedInt> ints = RangedInts(*w.object);
    for (size_t i = 0; i < ints.size() && i < w.ints.size(); ++i) *ints[i].value = w.ints[i];
    if (CTextCharRecords* records = MutableRecords(*w.object)) *records = w.records;
  }
}
