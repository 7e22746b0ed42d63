// Every field of the range table through every way a value enters the document: the setters
// (what the pages push, typed, spun or pasted), the tracker's resize and move, the nudge, the
// paste, the multi-selection's sizes and the defaults archive. At each way the ends of a range
// are taken, and what lies just past them, NaN, the infinities and the denormals is refused
// with the object and its prototype left as they were; -0 is taken as 0. Whatever the way, the
// design and the prototypes stay within the table (the project readers' own ranges).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "doc_fakes.h"
#include "files/settings.h"
#include "imaging/monobmp.h"
#include "model/doc_clipboard.h"
#include "model/object_ranges.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// A picture of every ranged value of an object (its records included), to compare before and after.
std::string Picture(CDrawObject& o) {
  std::string out;
  for (const CRangedField& f : RangedFields(o)) out.append(reinterpret_cast<const char*>(f.value), sizeof(double));
  for (const CRangedInt& f : RangedInts(o)) out.append(reinterpret_cast<const char*>(f.value), sizeof(int));
  if (o.m_nType == TYPE_TEXT1 || o.m_nType == TYPE_TEXT2) {
    const CTextCharRecords& r = o.m_nType == TYPE_TEXT1 ? static_cast<CText1Object&>(o).m_vCharRecords
                                                        : static_cast<CText2Object&>(o).m_vCharRecords;
    for (const CTextCharRecord& c : r) out.append(reinterpret_cast<const char*>(&c), sizeof c);
  }
  return out;
}

CTextCharRecords* RecordsOf(CDrawObject& o) {
  if (o.m_nType == TYPE_TEXT1) return &static_cast<CText1Object&>(o).m_vCharRecords;
  if (o.m_nType == TYPE_TEXT2) return &static_cast<CText2Object&>(o).m_vCharRecords;
  return nullptr;
}

bool HoldsNegativeZero(CDrawObject& o) {
  for (const CRangedField& f : RangedFields(o))
    if (*f.value == 0.0 && std::signbit(*f.value)) return true;
  return false;
}

// The values a walk tries at each range: name, value and whether it lies inside [lo, hi].
struct Trial {
  std::string name;
  double value;
  bool inside;
};

std::vector<Trial> Trials(double lo, double hi) {
  const double pastLo = lo - std::max(1e-6, std::fabs(lo) * 1e-9);
  const double pastHi = hi + std::max(1e-6, std::fabs(hi) * 1e-9);
  std::vector<Trial> t = {{"lo", lo, true},           {"hi", hi, true},           {"past lo", pastLo, false},
                          {"past hi", pastHi, false}, {"NaN", kNaN, false},       {"+inf", kInf, false},
                          {"-inf", -kInf, false},     {"denormal", kDenormal, false}, {"-denormal", -kDenormal, false},
                          {"DBL_MIN/2", DBL_MIN / 2, false}};
  if (lo <= 0.0 && hi >= 0.0) t.push_back({"-0", -0.0, true});
  return t;
}

class RangeWays : public DocumentTest {
 protected:
  void Select(int index) {
    doc->SetCurrentObject(index, TRUE, TRUE);
    log.Clear();
  }
  CDrawObject* Object(int index) { return List().GetObject(index); }
  CDrawObject* Proto(int kind) { return List().GetPrototype(kind); }
  void ExpectWithinTheTable(const char* where) {
    for (int i = 0; i < List().GetCount(); ++i) {
      CString what;
      EXPECT_TRUE(ObjectInRange(*Object(i), &what)) << where << ": entry " << i << " " << what.ToUtf8();
    }
    for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) {
      CString what;
      EXPECT_TRUE(ObjectInRange(*Proto(kind), &what)) << where << ": prototype " << kind << " " << what.ToUtf8();
    }
  }
};

// Every double control of every kind (the work area's included), walked through the setter the
// pages push into: each trial is taken exactly when it lies inside the control's range, a refused
// one changes neither the object nor the prototype, and the range a control names never reaches
// past what the project readers take.
TEST_F(RangeWays, EveryDoubleControlTakesItsEndsAndRefusesWhatLiesPast) {
  int controls = 0;
  for (int kind : {TYPE_LINE, TYPE_RECTANGLE, TYPE_CIRCLE, TYPE_TRIANGLE, TYPE_RHOMBIC, TYPE_POLYGON, TYPE_TEXT1,
                   TYPE_TEXT2, TYPE_BMP, TYPE_BARCODE, TYPE_DRAWING}) {
    const int index = kind == TYPE_DRAWING ? 0 : AddCurrent(kind);
    Select(index);
    ASSERT_EQ(doc->m_nCurrentKind, kind);
    for (int id = 1000; id < 1700; ++id) {
      double lo = 0.0, hi = 0.0;
      if (!doc->GetPropertyRange(id, 0, lo, hi)) continue;
      ++controls;
      for (const Trial& t : Trials(lo, hi)) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " control " + std::to_string(id) + " " + t.name);
        const std::string object = Picture(*Object(index));
        const std::string proto = kind == TYPE_DRAWING ? std::string() : Picture(*Proto(kind));
        const int taken = doc->SetPropertyDouble(id, t.value, 0);
        EXPECT_EQ(taken, t.inside ? 1 : 0);
        if (!taken) {
          EXPECT_EQ(Picture(*Object(index)), object);
          if (kind != TYPE_DRAWING) { EXPECT_EQ(Picture(*Proto(kind)), proto); }
          EXPECT_TRUE(IsPlainNumber(doc->m_dReplyDouble));
        }
        EXPECT_FALSE(HoldsNegativeZero(*Object(index)));
        CString what;
        ASSERT_TRUE(ObjectInRange(*Object(index), &what)) << what.ToUtf8();
        if (kind != TYPE_DRAWING) { ASSERT_TRUE(ObjectInRange(*Proto(kind), &what)) << what.ToUtf8(); }
      }
    }
  }
  EXPECT_GT(controls, 100);
}

TEST_F(RangeWays, EveryCountAndIndexControlTakesItsEndsOnly) {
  int controls = 0;
  for (int kind : {TYPE_LINE, TYPE_RECTANGLE, TYPE_CIRCLE, TYPE_TRIANGLE, TYPE_RHOMBIC, TYPE_POLYGON, TYPE_TEXT1,
                   TYPE_TEXT2, TYPE_BMP, TYPE_BARCODE, TYPE_DRAWING}) {
    const int index = kind == TYPE_DRAWING ? 0 : AddCurrent(kind);
    Select(index);
    for (int id = 1000; id < 1700; ++id) {
      int lo = 0, hi = 0;
      if (!doc->GetPropertyIntRange(id, lo, hi)) continue;
      ++controls;
      const struct {
        long long v;
        bool inside;
      } trials[] = {{lo, true}, {hi, true}, {lo - 1LL, false}, {hi + 1LL, false}, {INT_MIN, false}, {INT_MAX, false}};
      for (const auto& t : trials) {
        if (t.v < INT_MIN || t.v > INT_MAX || (!t.inside && t.v >= lo && t.v <= hi)) continue;
        SCOPED_TRACE("kind " + std::to_string(kind) + " control " + std::to_string(id) + " = " + std::to_string(t.v));
        const std::string object = Picture(*Object(index));
        const int taken = doc->SetIntProperty(id, static_cast<int>(t.v));
        // The barcode's level may be refused for its text at either end; never taken past it.
        if (kind == TYPE_BARCODE && t.inside) continue;
        EXPECT_EQ(taken, t.inside ? 1 : 0);
        if (!taken) { EXPECT_EQ(Picture(*Object(index)), object); }
        ASSERT_TRUE(ObjectInRange(*Object(index)));
      }
    }
  }
  EXPECT_GT(controls, 30);
}

// A counting text's digits are painted, engraved and advanced one by one: bounded like the rest.
TEST_F(RangeWays, TheDigitCountOfACountingTextIsBounded) {
  AddCurrent(TYPE_TEXT1);
  EXPECT_EQ(doc->SetIntProperty(1033, kCountDigitsRange.hi), 1);
  EXPECT_EQ(doc->SetIntProperty(1033, kCountDigitsRange.hi + 1), 0);
  EXPECT_EQ(doc->SetIntProperty(1033, INT_MAX), 0);
  auto* text = static_cast<CText1Object*>(doc->m_pCurrentObject);
  EXPECT_EQ(text->m_nCountDigits, kCountDigitsRange.hi);
  text->m_nCountDigits = INT_MAX;
  CString what;
  EXPECT_FALSE(ObjectInRange(*text, &what));
  EXPECT_EQ(what, CString::FromUtf8("桁数 = 2147483647"));
}

// A straight text whose frame was typed 0.001 mm high, stretched by its top handle to 34 mm:
// the character height would follow by the same ratio to 200,000 mm. The frame grows, the
// characters keep their size, and the prototype stays as loadable as the object.
TEST_F(RangeWays, AStretchedTinyTextFrameKeepsItsCharacterSize) {
  const int index = AddCurrent(TYPE_TEXT1);
  auto* text = static_cast<CText1Object*>(Object(index));
  ASSERT_EQ(doc->SetDoubleProperty(1012, 0.001), 1);
  const double charHeight = text->m_dCharHeight;
  ASSERT_GT(charHeight, 0.0);
  doc->MoveResizeObject(1, index, 0.0, 0.0, 0.0, -34.0);
  EXPECT_NEAR(text->m_dHeight, 34.001, 1e-9);
  EXPECT_EQ(text->m_dCharHeight, charHeight);
  EXPECT_EQ(static_cast<CText1Object*>(Proto(TYPE_TEXT1))->m_dCharHeight, charHeight);
  ExpectWithinTheTable("resize");
  // An ordinary stretch still scales the characters with the frame.
  doc->MoveResizeObject(1, index, 0.0, 0.0, 0.0, -34.001);
  EXPECT_NEAR(text->m_dCharHeight, 2 * charHeight, 1e-9);
}

TEST_F(RangeWays, ResizesAndScalesOfEveryKindStopAtTheTable) {
  std::vector<int> all;
  for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) {
    const int index = AddCurrent(kind);
    all.push_back(index);
    // Every handle, pulled far past any range, one object at a time.
    for (int code = 1; code <= 12; ++code) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " handle " + std::to_string(code));
      doc->MoveResizeObject(code, index, 0.0, 0.0, 5e6, -5e6);
      ExpectWithinTheTable("handle");
      doc->MoveResizeObject(0, index, 5e6, -5e6, 0.0, 0.0);
      ExpectWithinTheTable("move");
    }
  }
  // The multi-selection's tracker: scaled by a million about a corner, and moved past the field.
  std::vector<int> flags(List().GetCount(), 0);
  for (int index : all) flags[index - 1] = 1;
  doc->SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
  for (int code = 1; code <= 8; ++code) {
    doc->TransformSelection(code, 1e6, 1e6, 0.0, 0.0, {-1, 1}, {1, -1}, {-1e6, 1e6}, {1e6, -1e6});
    ExpectWithinTheTable("scale");
  }
  doc->TransformSelection(0, 1.0, 1.0, 5e6, 5e6, {-1, 1}, {1, -1}, {-1, 1}, {1, -1});
  ExpectWithinTheTable("multi move");
}

TEST_F(RangeWays, ANudgePastThePositionRangeIsNotTaken) {
  const int index = AddCurrent(TYPE_RECTANGLE);
  Object(index)->m_dPosX = kLengthRange.hi - 0.01;
  const std::string before = Picture(*Object(index));
  doc->NudgeSelection(3);  // right, by the move step (more than 0.01)
  EXPECT_EQ(Picture(*Object(index)), before);
  doc->NudgeSelection(2);  // left: taken
  EXPECT_LT(Object(index)->m_dPosX, kLengthRange.hi - 0.01);
  ExpectWithinTheTable("nudge");
}

TEST_F(RangeWays, PastedCopiesNeverLandPastThePositionRange) {
  const int index = AddCurrent(TYPE_CIRCLE);
  Object(index)->m_dPosX = kLengthRange.hi - 1.0;
  Object(index)->m_dPosY = kLengthRange.lo + 1.0;
  ObjectClipboardBlock block;
  block.nOperation = CLIPBOARD_COPY;
  block.indices = {index};
  for (int n = 1; n <= 3; ++n) doc->PasteObjects(block, n);
  EXPECT_EQ(List().GetCount(), index + 4);
  ExpectWithinTheTable("paste");
}

// Centring a selection moves it by the centre of its bounds, which can lie beyond its objects'
// positions: a centring that would carry one of them past the position range is refused whole.
TEST_F(RangeWays, ACentringThatWouldCarryAnObjectPastThePositionRangeIsRefusedWhole) {
  const int a = AddCurrent(TYPE_RECTANGLE);
  const int b = AddCurrent(TYPE_CIRCLE);
  Object(a)->m_dPosX = kLengthRange.lo + 50.0;
  Object(b)->m_dPosX = kLengthRange.hi;
  std::vector<int> flags(List().GetCount(), 0);
  flags[a - 1] = flags[b - 1] = 1;
  doc->SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
  // The rectangle reaches 1000 mm further left than its position.
  doc->SetMultiBounds(21000.0, 10.0, -500.0, 0.0);
  const std::string pa = Picture(*Object(a)), pb = Picture(*Object(b));
  doc->CenterSelection(TRUE, TRUE);
  EXPECT_EQ(Picture(*Object(a)), pa);
  EXPECT_EQ(Picture(*Object(b)), pb);
  ExpectWithinTheTable("centre");
  // A centring that keeps every position in range is taken.
  Object(a)->m_dPosX = -50.0;
  Object(b)->m_dPosX = 100.0;
  doc->SetMultiBounds(150.0, 10.0, 25.0, 0.0);
  doc->CenterSelection(TRUE, FALSE);
  EXPECT_EQ(Object(a)->m_dPosX, -75.0);
  EXPECT_EQ(Object(b)->m_dPosX, 75.0);
}

// A paste at the context menu's place: a place past the position range leaves the copy at its
// source's place on that axis; one within it is taken.
TEST_F(RangeWays, APasteAtAPlacePastThePositionRangeKeepsTheSourcesPlace) {
  const int index = AddCurrent(TYPE_RECTANGLE);
  Object(index)->m_dPosX = 5.0;
  Object(index)->m_dPosY = 7.0;
  ObjectClipboardBlock block;
  block.nOperation = CLIPBOARD_COPY;
  block.indices = {index};
  const struct {
    double x, y, wantX, wantY;
  } places[] = {{kLengthRange.hi + 1.0, 3.0, 5.0, 3.0}, {-2.0, kLengthRange.lo - 0.001, -2.0, 7.0},
                {kNaN, kInf, 5.0, 7.0}, {kLengthRange.lo, kLengthRange.hi, kLengthRange.lo, kLengthRange.hi}};
  for (const auto& p : places) {
    doc->m_ptContext = {p.x, p.y};
    doc->PasteObjectsAt(block);
    CDrawObject* copy = Object(List().GetCount() - 1);
    EXPECT_EQ(copy->m_dPosX, p.wantX);
    EXPECT_EQ(copy->m_dPosY, p.wantY);
  }
  ExpectWithinTheTable("paste at");
}

// A multi-selection's size that would scale one of its objects past the table is refused whole.
TEST_F(RangeWays, AMultiSelectionSizeThatWouldScaleAnObjectPastTheTableIsRefused) {
  const int a = AddCurrent(TYPE_RECTANGLE);
  const int b = AddCurrent(TYPE_TEXT1);
  std::vector<int> flags(List().GetCount(), 0);
  flags[a - 1] = flags[b - 1] = 1;
  doc->SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
  doc->SetMultiBounds(0.01, 0.01, 0.0, 0.0);
  const std::string pa = Picture(*Object(a)), pb = Picture(*Object(b));
  const std::string proto = Picture(*Proto(TYPE_TEXT1));
  EXPECT_EQ(doc->SetPropertyDouble(1463, 1000.0, 0), 0);
  EXPECT_EQ(Picture(*Object(a)), pa);
  EXPECT_EQ(Picture(*Object(b)), pb);
  EXPECT_EQ(Picture(*Proto(TYPE_TEXT1)), proto);
  ExpectWithinTheTable("multi size");
}

// The defaults archive: a prototype field at either end of its range is taken at the next start;
// one past it, NaN, an infinity or a denormal leaves that kind's prototype as it was built.
TEST_F(RangeWays, TheDefaultsArchiveTakesEveryEndAndRefusesEveryValuePast) {
  CKorvaneDoc fresh;
  ASSERT_TRUE(fresh.OnNewDocument());
  int walked = 0;
  for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) {
    const size_t fields = RangedFields(*Proto(kind)).size();
    for (size_t f = 0; f < fields; ++f) {
      const CRangedField field = RangedFields(*Proto(kind))[f];
      // Fields the archive does not carry (the scan interval) come back as built whatever they hold.
      for (const Trial& t : Trials(field.range.lo, field.range.hi)) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + field.label + " " + t.name);
        const double kept = *field.value;
        *field.value = t.value;
        CArchive ar;
        doc->Serialize(ar);
        *field.value = kept;
        dir.Write("korvane.arc", std::string(ar.Buffer().begin(), ar.Buffer().end()));
        CKorvaneDoc next;
        ASSERT_TRUE(next.OnNewDocument());
        CDrawObject* proto = next.GetObjectList()->GetPrototype(kind);
        const double read = *RangedFields(*proto)[f].value;
        const double built = *RangedFields(*fresh.GetObjectList()->GetPrototype(kind))[f].value;
        if (t.inside) {
          EXPECT_TRUE(read == ZeroSigned(t.value) || read == built) << read;
        } else {
          EXPECT_EQ(Picture(*proto), Picture(*fresh.GetObjectList()->GetPrototype(kind)));
        }
        EXPECT_FALSE(HoldsNegativeZero(*proto));
        for (int k = TYPE_LINE; k <= TYPE_BARCODE; ++k) EXPECT_TRUE(ObjectInRange(*next.GetObjectList()->GetPrototype(k)));
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, 500);
}

// The defaults archive, for every count and index of every prototype: an end is taken, a value
// past it is either brought to the nearest end (rows, columns, edges, as the archive always did)
// or leaves the kind's prototype as built; never past the table.
TEST_F(RangeWays, TheDefaultsArchiveKeepsEveryCountAndIndexInItsRange) {
  CKorvaneDoc fresh;
  ASSERT_TRUE(fresh.OnNewDocument());
  int walked = 0;
  for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) {
    const size_t ints = RangedInts(*Proto(kind)).size();
    for (size_t f = 0; f < ints; ++f) {
      const CRangedInt field = RangedInts(*Proto(kind))[f];
      const CIntRange r = field.range;
      const struct {
        long long v;
        bool inside;
      } trials[] = {{r.lo, true}, {r.hi, true}, {r.lo - 1LL, false}, {r.hi + 1LL, false}, {INT_MIN, false}, {INT_MAX, false}};
      for (const auto& t : trials) {
        if (t.v < INT_MIN || t.v > INT_MAX) continue;
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + field.label + " = " + std::to_string(t.v));
        const int kept = *field.value;
        *field.value = static_cast<int>(t.v);
        CArchive ar;
        doc->Serialize(ar);
        *field.value = kept;
        dir.Write("korvane.arc", std::string(ar.Buffer().begin(), ar.Buffer().end()));
        CKorvaneDoc next;
        ASSERT_TRUE(next.OnNewDocument());
        CDrawObject* proto = next.GetObjectList()->GetPrototype(kind);
        const int read = *RangedInts(*proto)[f].value;
        const int built = *RangedInts(*fresh.GetObjectList()->GetPrototype(kind))[f].value;
        if (t.inside) {
          EXPECT_TRUE(read == t.v || read == built) << read;
        } else {
          EXPECT_TRUE(read == built || read == (t.v < r.lo ? r.lo : r.hi)) << read;
        }
        CString what;
        for (int k = TYPE_LINE; k <= TYPE_BARCODE; ++k)
          EXPECT_TRUE(ObjectInRange(*next.GetObjectList()->GetPrototype(k), &what)) << what.ToUtf8();
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, 60);
}

// The defaults archive, for each of the seven values of a text prototype's character records:
// an end is taken; past it, NaN, an infinity or a denormal leaves that kind's prototype as built.
TEST_F(RangeWays, TheDefaultsArchiveTakesEveryRecordEndAndRefusesEveryRecordValuePast) {
  CKorvaneDoc fresh;
  ASSERT_TRUE(fresh.OnNewDocument());
  int walked = 0;
  for (int kind : {TYPE_TEXT1, TYPE_TEXT2}) {
    CTextCharRecords& records = *RecordsOf(*Proto(kind));
    ASSERT_FALSE(records.empty());
    for (int k = 0; k < 7; ++k) {
      for (const Trial& t : Trials(CharRecordRange(k).lo, CharRecordRange(k).hi)) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " record value " + std::to_string(k) + " " + t.name);
        const CTextCharRecords kept = records;
        CTextCharRecord c = records[0];
        double* v[7] = {&c.dSizeX, &c.dSizeY, &c.dOffsetX, &c.dOffsetY, &c.dAngle, &c.dFontWidthX, &c.dFontWidthY};
        *v[k] = t.value;
        records[0] = c;
        CArchive ar;
        doc->Serialize(ar);
        records = kept;
        dir.Write("korvane.arc", std::string(ar.Buffer().begin(), ar.Buffer().end()));
        CKorvaneDoc next;
        ASSERT_TRUE(next.OnNewDocument());
        CDrawObject* proto = next.GetObjectList()->GetPrototype(kind);
        const CTextCharRecord& r = (*RecordsOf(*proto))[0];
        const double read[7] = {r.dSizeX, r.dSizeY, r.dOffsetX, r.dOffsetY, r.dAngle, r.dFontWidthX, r.dFontWidthY};
        if (t.inside) {
          EXPECT_EQ(read[k], ZeroSigned(t.value));
          if (read[k] == 0.0) { EXPECT_FALSE(std::signbit(read[k])); }
        } else {
          EXPECT_EQ(Picture(*proto), Picture(*fresh.GetObjectList()->GetPrototype(kind)));
        }
        CString what;
        EXPECT_TRUE(ObjectInRange(*proto, &what)) << what.ToUtf8();
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, 140);
}

// Every field, count and character-record value of every kind, set at either end of its range,
// then taken through every handle of the tracker (small and far steps, and steps that are no
// number), nudged, mirrored, centred and pasted: what lands stays within the table, and a step
// that is no number changes nothing.
TEST_F(RangeWays, EveryValueAtEitherEndSurvivesEveryHandleAndEveryPaste) {
  int walked = 0;
  for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) {
    const int index = AddCurrent(kind);
    CDrawObject* o = Object(index);
    const size_t fields = RangedFields(*o).size(), ints = RangedInts(*o).size();
    const size_t values = fields + ints + ((kind == TYPE_TEXT1 || kind == TYPE_TEXT2) ? 7 : 0);
    for (size_t f = 0; f < values; ++f) {
      for (bool high : {false, true}) {
        std::vector<double> keptFields;
        std::vector<int> keptInts;
        for (const CRangedField& field : RangedFields(*o)) keptFields.push_back(*field.value);
        for (const CRangedInt& field : RangedInts(*o)) keptInts.push_back(*field.value);
        CTextCharRecords keptRecords;
        if (CTextCharRecords* rs = RecordsOf(*o)) keptRecords = *rs;
        std::string label;
        if (f < fields) {
          const CRangedField field = RangedFields(*o)[f];
          *field.value = ZeroSigned(high ? field.range.hi : field.range.lo);
          label = field.label;
        } else if (f < fields + ints) {
          const CRangedInt field = RangedInts(*o)[f - fields];
          *field.value = high ? field.range.hi : field.range.lo;
          label = field.label;
        } else {
          const int k = static_cast<int>(f - fields - ints);
          CTextCharRecords& rs = *RecordsOf(*o);
          CTextCharRecord c = rs[0];
          double* v[7] = {&c.dSizeX, &c.dSizeY, &c.dOffsetX, &c.dOffsetY, &c.dAngle, &c.dFontWidthX, &c.dFontWidthY};
          *v[k] = high ? CharRecordRange(k).hi : CharRecordRange(k).lo;
          rs[0] = c;
          label = "record value " + std::to_string(k);
        }
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + label + (high ? " at its high end" : " at its low end"));
        ASSERT_TRUE(ObjectInRange(*o));
        for (int code = 0; code <= 12; ++code) {
          for (double step : {0.5, -0.5, 1e6, -1e6}) {
            doc->MoveResizeObject(code, index, step, step, step, step);
            CString what;
            ASSERT_TRUE(ObjectInRange(*o, &what)) << "handle " << code << " by " << step << ": " << what.ToUtf8();
            ASSERT_TRUE(ObjectInRange(*Proto(kind), &what)) << "handle " << code << ": " << what.ToUtf8();
          }
          for (double step : {kNaN, kInf, -kInf, kDenormal}) {
            const std::string before = Picture(*o), proto = Picture(*Proto(kind));
            doc->MoveResizeObject(code, index, step, step, step, step);
            EXPECT_EQ(Picture(*o), before) << "handle " << code << " by " << step;
            EXPECT_EQ(Picture(*Proto(kind)), proto) << "handle " << code << " by " << step;
          }
        }
        // The nudges by the move step, the mirrors and the centring.
        for (int direction = 0; direction < 4; ++direction) {
          for (int n = 0; n < 3; ++n) doc->NudgeSelection(direction);
          CString what;
          ASSERT_TRUE(ObjectInRange(*o, &what)) << "nudged " << direction << ": " << what.ToUtf8();
        }
        doc->MirrorSelection(TRUE, TRUE);
        doc->CenterSelection(TRUE, TRUE);
        {
          CString what;
          ASSERT_TRUE(ObjectInRange(*o, &what)) << "mirrored and centred: " << what.ToUtf8();
        }
        ObjectClipboardBlock block;
        block.nOperation = CLIPBOARD_COPY;
        block.indices = {index};
        const int count = List().GetCount();
        doc->PasteObjects(block, 1);
        doc->PasteObjectsAt(block);
        for (int i = count; i < List().GetCount(); ++i) {
          CString what;
          EXPECT_TRUE(ObjectInRange(*Object(i), &what)) << "pasted: " << what.ToUtf8();
        }
        // The next value starts from the object as it was added.
        ASSERT_EQ(Object(index), o);
        for (size_t k = 0; k < fields; ++k) *RangedFields(*o)[k].value = keptFields[k];
        for (size_t k = 0; k < ints; ++k) *RangedInts(*o)[k].value = keptInts[k];
        if (CTextCharRecords* rs = RecordsOf(*o)) *rs = keptRecords;
        Select(index);
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, 200);
}

// Every work-area field and count, through the settings file that mirrors the work area: at
// either end it comes back at the next start (or as its default, for what the file only writes),
// one thousandth or one past it comes back as its default or its nearest end; the work area
// built from the file always lies within the table.
TEST_F(RangeWays, EveryWorkAreaValueThroughTheSettingsFileStaysInItsRange) {
  CKorvaneDoc fresh;
  ASSERT_TRUE(fresh.OnNewDocument());
  CDrawObject& area = *List().GetDrawingObject();
  CDrawObject& built = *fresh.GetObjectList()->GetDrawingObject();
  auto through = [&](auto set, auto restore) -> std::unique_ptr<CKorvaneDoc> {
    set();
    doc->LoadSettingPages();
    restore();
    EXPECT_TRUE(WriteSettings(doc->m_Settings));
    auto next = std::make_unique<CKorvaneDoc>();
    EXPECT_TRUE(next->OnNewDocument());
    return next;
  };
  int walked = 0;
  const size_t fields = RangedFields(area).size();
  for (size_t f = 0; f < fields; ++f) {
    const CRangedField field = RangedFields(area)[f];
    const CObjectRange r = field.range;
    for (const Trial& t : std::vector<Trial>{{"lo", r.lo, true}, {"hi", r.hi, true}, {"past lo", r.lo - 0.001, false},
                                             {"past hi", r.hi + 0.001, false}}) {
      SCOPED_TRACE(std::string(field.label) + " " + t.name);
      const double kept = *field.value;
      // A value the file holds past its range is named at the start that reads it; the frame
      // width and the radius are only written.
      const bool writtenOnly = std::string(field.label) == "枠幅" || std::string(field.label) == "R";
      if (!t.inside && !writtenOnly) prompter.ExpectMessage(IDOK, CString::FromUtf8("設定ファイル").c_str());
      auto next = through([&] { *field.value = t.value; }, [&] { *field.value = kept; });
      prompter.VerifyAllUsed();
      CDrawObject& read = *next->GetObjectList()->GetDrawingObject();
      const double v = *RangedFields(read)[f].value, def = *RangedFields(built)[f].value;
      if (t.inside) {
        EXPECT_TRUE(v == t.value || v == def) << v;
      } else {
        EXPECT_TRUE(v == def || v == r.lo || v == r.hi) << v;
      }
      CString what;
      EXPECT_TRUE(ObjectInRange(read, &what)) << what.ToUtf8();
      ++walked;
    }
  }
  const size_t ints = RangedInts(area).size();
  for (size_t f = 0; f < ints; ++f) {
    const CRangedInt field = RangedInts(area)[f];
    const CIntRange r = field.range;
    const struct {
      long long v;
      bool inside;
    } trials[] = {{r.lo, true}, {r.hi, true}, {r.lo - 1LL, false}, {r.hi + 1LL, false}, {INT_MIN, r.Holds(INT_MIN)},
                  {INT_MAX, r.Holds(INT_MAX)}};
    for (const auto& t : trials) {
      if (t.v < INT_MIN || t.v > INT_MAX) continue;
      SCOPED_TRACE(std::string(field.label) + " = " + std::to_string(t.v));
      const int kept = *field.value;
      if (!t.inside) prompter.ExpectMessage(IDOK, CString::FromUtf8("設定ファイル").c_str());
      auto next = through([&] { *field.value = static_cast<int>(t.v); }, [&] { *field.value = kept; });
      prompter.VerifyAllUsed();
      CDrawObject& read = *next->GetObjectList()->GetDrawingObject();
      const int v = *RangedInts(read)[f].value, def = *RangedInts(built)[f].value;
      if (t.inside) {
        EXPECT_TRUE(v == t.v || v == def) << v;
      } else {
        EXPECT_TRUE(v == def || v == r.lo || v == r.hi) << v;
      }
      CString what;
      EXPECT_TRUE(ObjectInRange(read, &what)) << what.ToUtf8();
      ++walked;
    }
  }
  EXPECT_GT(walked, 150);
}

// The settings file mirrors the work area: a value there past its range reads as its default (or
// its table's nearest end), so that the work area built from it is one a project file can hold,
// and the start that reads it names each such key once, in one message: the key, the value read
// and the value used, in the file's own form.
TEST_F(RangeWays, WorkAreaSettingsPastTheirRangesAreNamedAtStartAndReadAsTheirDefaults) {
  dir.Write("korvane.dat",
            "[SYSTEM]\r\nMoveStep=15\r\nZoomStep=-1\r\n"
            "[DRAWING_DATA]\r\nScaleX=1000001\r\nScaleY=-1000\r\nArea=-5\r\nScanAngle=720\r\nLayerIndex=8\r\n"
            "TIMES 0=101\r\nPOWER 3=1001\r\nSPEED 7=-1\r\n"
            "[DRAWING_AREA]\r\nWidth=-1\r\nDPM=0\r\nSpan=-25\r\nOutlineIndex=6\r\nScanDirectionIndex=3\r\nScanStyleIndex=-1\r\n"
            "OutStyleIndex=9\r\nFileIndex=4\r\n"
            "[DRAWING_FIELD]\r\nFieldX=-100000\r\nFieldY=20000000\r\nPlotIndex=9\r\n"
            "[INKAN2]\r\nUchiTextCount=1001\r\n"
            "[OBJECT_PROPERTY]\r\nObject 1_3=-25\r\n");
  const char* named[] = {
      "[SYSTEM] MoveStep = 15 → 14",       "[SYSTEM] ZoomStep = -1 → 0",
      "[DRAWING_DATA] Area = -5 → 100000", "[DRAWING_DATA] ScaleX = 1000001 → 1000",
      "[DRAWING_DATA] ScaleY = -1000 → 1000", "[DRAWING_DATA] ScanAngle = 720 → 0",
      "[DRAWING_DATA] LayerIndex = 8 → 7", "[DRAWING_DATA] TIMES 0 = 101 → 1",
      "[DRAWING_DATA] POWER 3 = 1001 → 100", "[DRAWING_DATA] SPEED 7 = -1 → 8",
      "[DRAWING_AREA] Width = -1 → 40000", "[DRAWING_AREA] DPM = 0 → 1",
      "[DRAWING_AREA] Span = -25 → 0",     "[DRAWING_AREA] OutlineIndex = 6 → 0",
      "[DRAWING_AREA] ScanStyleIndex = -1 → 0", "[DRAWING_AREA] ScanDirectionIndex = 3 → 0", "[DRAWING_FIELD] FieldX = -100000 → 100000",
      "[DRAWING_FIELD] FieldY = 20000000 → 100000", "[DRAWING_FIELD] PlotIndex = 9 → 0",
      "[INKAN2] UchiTextCount = 1001 → 1000", "[OBJECT_PROPERTY] Object 1_3 = -25 → 25",
  };
  CKorvaneDoc next;
  prompter.ExpectMessage(IDOK, CString::FromUtf8("設定ファイルの次の値は使えないため").c_str());
  ASSERT_TRUE(next.OnNewDocument());
  prompter.VerifyAllUsed();
  ASSERT_EQ(prompter.Log().size(), 1u);
  const std::string said = prompter.Log()[0].text.ToUtf8();
  size_t at = 0;
  for (const char* n : named) {
    const size_t found = said.find(std::string("\n") + n, at);
    EXPECT_NE(found, std::string::npos) << n << " in\n" << said;
    if (found != std::string::npos) at = found + 1;
  }
  // Named once each, nothing else.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), static_cast<long>(std::size(named)));
  const CKorvaneSettings& s = next.m_Settings;
  EXPECT_EQ(s.DrawingData.ScaleX, 1.0);
  EXPECT_EQ(s.DrawingData.ScaleY, 1.0);
  EXPECT_EQ(s.DrawingData.Area, 100.0);
  EXPECT_EQ(s.DrawingData.ScanAngle, 0);
  EXPECT_EQ(s.DrawingData.Layer[0].TIMES, 1);
  EXPECT_EQ(s.DrawingArea.Width, 40.0);
  EXPECT_EQ(s.DrawingArea.DPM, 1);
  EXPECT_EQ(s.DrawingArea.OutlineIndex, 0);
  EXPECT_EQ(s.DrawingArea.ScanStyleIndex, 0);
  EXPECT_EQ(s.DrawingArea.ScanDirectionIndex, 0);
  // Codes the engines and the page take as they stand: read unchanged, without a word.
  EXPECT_EQ(s.DrawingArea.OutStyleIndex, 9);
  EXPECT_EQ(s.DrawingArea.FileIndex, 4);
  EXPECT_EQ(s.DrawingField.FieldX, 100.0);
  EXPECT_EQ(s.DrawingField.FieldY, 100.0);
  EXPECT_EQ(s.DrawingField.PlotIndex, 0);
  EXPECT_EQ(s.ObjectProperty.Object[1].ScanInterval, 25);
  CString what;
  EXPECT_TRUE(ObjectInRange(*next.GetObjectList()->GetDrawingObject(), &what)) << what.ToUtf8();
  for (int k = TYPE_LINE; k <= TYPE_BARCODE; ++k) EXPECT_TRUE(ObjectInRange(*next.GetObjectList()->GetPrototype(k)));

  // A file holding only values the system itself writes is read without a word.
  CKorvaneDoc quiet;
  ASSERT_TRUE(WriteSettings(next.m_Settings));
  const size_t before = prompter.Log().size();
  ASSERT_TRUE(quiet.OnNewDocument());
  EXPECT_EQ(prompter.Log().size(), before);
}

}  // namespace
