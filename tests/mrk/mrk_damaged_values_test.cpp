// Files whose fields hold what no way into the program produces: NaN, the infinities, denormals,
// -0, values just past a range, indices past their tables and a counting text of two thousand
// million digits. Both readers refuse each such record and name it with the field and the value,
// as they do for 1e308; -0 reads as 0; the ends of every range load without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "files/mrk_binary.h"
#include "files/mrk_doc.h"
#include "files/mrk_text.h"
#include "model/korvane_doc.h"
#include "model/object_ranges.h"
#include "model/textobject.h"
#include "mrk_test_util.h"
#include "platform/numfmt.h"
#include "scripted_prompter.h"
#include "temp_dir.h"

namespace {

const CString kReadFailed = CString::FromUtf8("ファイルの読み込みに失敗しました");
// A value no field holds, written where the text format cannot spell the value under test.
constexpr double kMarker = 4321.125;

class MrkDamagedValues : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    g_bModified = 0;
    doc = std::make_unique<CKorvaneDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    const std::vector<BYTE> image = mrktest::SmallImage();
    bmpPath = dir.File("logo.bmp");
    ASSERT_TRUE(fileio::WriteAtomically(bmpPath, image.data(), image.size()));
  }
  void TearDown() override {
    doc.reset();
    g_bModified = 0;
  }
  bool Binary() const { return GetParam(); }
  CObjectList& List() { return *doc->GetObjectList(); }

  // Every kind the format keeps, `set` applied to each live object; in the text format each
  // marker written is then replaced by `spelled`.
  template <class Set>
  std::string Craft(const std::string& name, Set set, const std::string& spelled = std::string()) {
    CObjectList source;
    source.Initialize();
    mrktest::BuildEveryKind(source, bmpPath);
    for (int i = 0; i < source.GetCount(); ++i) {
      CDrawObject* o = source.GetObject(i);
      if (o->m_bDeleted || (!Binary() && o->m_nType == TYPE_BARCODE)) continue;
      set(*o);
    }
    std::vector<BYTE> bytes;
    if (Binary()) {
      bytes = CMrkBinaryFile::Serialize(source);
    } else {
      CMrkTextFile file(CMrkTextFile::modeWrite);
      file.FormatList(source);
      bytes = file.GetBytes();
      std::string text(bytes.begin(), bytes.end());
      const std::string marker = numfmt::Format("%7.3f", kMarker);
      for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        text.replace(at, marker.size(), spelled);
      bytes.assign(text.begin(), text.end());
    }
    const std::string path = dir.File(name + (Binary() ? ".mrk" : ".txt.mrk"));
    EXPECT_TRUE(fileio::WriteAtomically(path, bytes.data(), bytes.size()));
    return path;
  }
  // The text format keeps neither the scanning area's frame width nor its corner radius.
  bool Stored(CDrawObject& o, const double* field) const {
    if (Binary() || o.m_nType != TYPE_DRAWING) return true;
    const CDrawingAreaObject& a = *static_cast<CDrawingObject&>(o).m_pArea;
    return field != &a.m_dFrameWidth && field != &a.m_dCornerRadius;
  }
  void Load(const std::string& path, bool lost) {
    g_bModified = 0;
    if (!Binary()) prompter.ExpectMessage(IDYES, "Drawing");
    if (lost) prompter.ExpectMessage(IDOK, kReadFailed.c_str());
    if (Binary()) {
      MrkLoadBinary(*doc, path.c_str(), TRUE);
    } else {
      MrkLoadText(*doc, path.c_str(), TRUE);
    }
    prompter.VerifyAllUsed();
  }
  // The load message names every expected "label = value"; the design holds only what the table holds.
  void ExpectNamed(const std::vector<std::string>& named) {
    ASSERT_FALSE(prompter.Log().empty());
    const CString& text = prompter.Log().back().text;
    for (const std::string& n : named) EXPECT_NE(text.Find(CString::FromUtf8(n.c_str())), -1) << n << " in " << text.ToUtf8();
    ExpectWithinTheTable();
  }
  // Every ranged value of the design, to compare before and after a refused load.
  std::string DesignPicture() {
    std::string out;
    for (int i = 0; i < List().GetCount(); ++i) {
      for (const CRangedField& f : RangedFields(*List().GetObject(i)))
        out.append(reinterpret_cast<const char*>(f.value), sizeof(double));
      for (const CRangedInt& f : RangedInts(*List().GetObject(i)))
        out.append(reinterpret_cast<const char*>(f.value), sizeof(int));
    }
    return out;
  }
  void ExpectWithinTheTable() {
    for (int i = 0; i < List().GetCount(); ++i) {
      CString what;
      EXPECT_TRUE(ObjectInRange(*List().GetObject(i), &what)) << i << " " << what.ToUtf8();
      for (const CRangedField& f : RangedFields(*List().GetObject(i)))
        EXPECT_FALSE(*f.value == 0.0 && std::signbit(*f.value)) << f.label;
    }
  }

  TempDir dir;
  std::string bmpPath;
  ScriptedPrompter prompter;
  std::unique_ptr<CKorvaneDoc> doc;
};

// Field f of every kind at once, for each damaged value: every object that has the field is
// named with it and left out.
TEST_P(MrkDamagedValues, EveryFieldHoldingNoPlainNumberOrJustPastItsRangeIsNamed) {
  struct Bad {
    const char* name;
    double value;       // the binary format's
    const char* text;   // how the text format spells it; null: as the writer writes the value
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const Bad bads[] = {{"NaN", nan, nullptr},  {"+inf", inf, nullptr},          {"-inf", -inf, nullptr},
                      {"denormal", tiny, "4.94066e-324"}, {"-denormal", -tiny, "-4.94066e-324"},
                      {"past hi", 0.0, nullptr}, {"past lo", 0.0, nullptr}};
  // As many fields as the kind with the most has: a field added to the table is walked too.
  int most = 0;
  {
    CObjectList probe;
    probe.Initialize();
    mrktest::BuildEveryKind(probe, bmpPath);
    for (int i = 0; i < probe.GetCount(); ++i)
      most = std::max(most, static_cast<int>(RangedFields(*probe.GetObject(i)).size()));
  }
  int walked = 0;
  for (const Bad& bad : bads) {
    // The text format spells no NaN nor infinity: its reader takes such a word as 0.
    if (!Binary() && !bad.text && std::string(bad.name).rfind("past", 0) != 0) continue;
    for (int f = 0; f < most; ++f) {
      std::vector<std::string> named;
      const std::string path = Craft(
          std::string(bad.name) + std::to_string(f),
          [&](CDrawObject& o) {
            std::vector<CRangedField> fields = RangedFields(o);
            if (f >= static_cast<int>(fields.size()) || !Stored(o, fields[f].value)) return;
            const CObjectRange r = fields[f].range;
            double v = bad.value;
            if (std::string(bad.name) == "past hi") v = r.hi + 0.001;
            if (std::string(bad.name) == "past lo") v = r.lo - 0.001;
            *fields[f].value = bad.text && !Binary() ? kMarker : v;
            named.push_back(std::string(fields[f].label) + " = " + numfmt::Format("%.15g", v));
          },
          bad.text ? bad.text : "");
      if (named.empty()) continue;
      SCOPED_TRACE(std::string(bad.name) + " in field " + std::to_string(f));
      Load(path, true);
      ExpectNamed(named);
      ++walked;
    }
  }
  EXPECT_GT(walked, Binary() ? 100 : 30);
}

// The work area's scales, fields and sizes: what once loaded without a word and then engraved
// every mark on one line, or changed the stream.
TEST_P(MrkDamagedValues, DamagedWorkAreaValuesRefuseTheRecordAndNameIt) {
  struct Value {
    double v;           // the binary format's
    const char* spelt;  // the text format's
  };
  const Value values[] = {{std::numeric_limits<double>::quiet_NaN(), nullptr},
                          {-std::numeric_limits<double>::infinity(), nullptr},
                          {5e-324, "5e-324"},
                          {0.0, "0"},
                          {-0.0, "-0"},
                          {-1.0, "-1"}};
  int walked = 0;
  for (const char* label : {"スケールX", "スケールY", "フィールドX", "フィールドY", "枠幅", "R"}) {
    for (const Value& value : values) {
      if (!Binary() && !value.spelt) continue;
      bool present = false;
      std::string expected;
      const std::string path = Craft(
          "work",
          [&](CDrawObject& o) {
            if (o.m_nType != TYPE_DRAWING) return;
            for (const CRangedField& f : RangedFields(o)) {
              if (std::string(f.label) != label || !Stored(o, f.value)) continue;
              if (f.range.Holds(ZeroSigned(value.v))) continue;  // 0 is a frame width like any other
              present = true;
              *f.value = Binary() ? value.v : kMarker;
              expected = std::string(label) + " = " + numfmt::Format("%.15g", ZeroSigned(value.v));
            }
          },
          value.spelt ? value.spelt : "");
      if (!present) continue;
      SCOPED_TRACE(expected);
      const double before = doc->GetObjectList()->GetDrawingObject()->m_pSetting->m_dScaleX;
      Load(path, true);
      ExpectNamed({expected});
      EXPECT_EQ(doc->GetObjectList()->GetDrawingObject()->m_pSetting->m_dScaleX, before);
      ++walked;
    }
  }
  EXPECT_GE(walked, Binary() ? 20 : 12);
}

// Indices past their tables and an unbounded digit count: named and refused, where they once
// loaded and then sent nothing, blamed the objects or froze the engraving.
TEST_P(MrkDamagedValues, IndicesAndDigitCountsPastTheirRangesAreNamed) {
  struct Case {
    const char* named;
    void (*set)(CDrawObject&);
  };
  const Case cases[] = {
      {"スキャニング方向 = 3", [](CDrawObject& o) { static_cast<CDrawingObject&>(o).m_pArea->m_nScanDirection = 3; }},
      {"スキャニング方向 = -1", [](CDrawObject& o) { static_cast<CDrawingObject&>(o).m_pArea->m_nScanDirection = -1; }},
      {"アウトライン = 6", [](CDrawObject& o) { static_cast<CDrawingObject&>(o).m_pArea->m_nOutlineStyle = 6; }},
      {"アウトライン = -2147483648",
       [](CDrawObject& o) { static_cast<CDrawingObject&>(o).m_pArea->m_nOutlineStyle = INT_MIN; }},
      {"プロッタの位置 = 9", [](CDrawObject& o) { static_cast<CDrawingObject&>(o).m_pField->m_nPlotterPosition = 9; }},
      {"桁数 = 2147483647", [](CDrawObject& o) { static_cast<CText1Object&>(o).m_nCountDigits = INT_MAX; }},
      {"桁数 = 100", [](CDrawObject& o) { static_cast<CText1Object&>(o).m_nCountDigits = 100; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const bool work = std::string(c.named).find("桁数") == std::string::npos;
    const std::string path = Craft("index", [&](CDrawObject& o) {
      if (o.m_nType == (work ? TYPE_DRAWING : TYPE_TEXT1)) c.set(o);
    });
    Load(path, true);
    ExpectNamed({c.named});
  }
  // The last digit count the table holds loads without a word.
  const std::string path = Craft("digits", [](CDrawObject& o) {
    if (o.m_nType == TYPE_TEXT1) static_cast<CText1Object&>(o).m_nCountDigits = kCountDigitsRange.hi;
  });
  Load(path, false);
  ExpectWithinTheTable();
  // An output style or a conversion style outside its radios is the system's own (the engines
  // scan for any output style but 0, the page checks no radio): both load as they stand.
  const std::string styles = Craft("styles", [](CDrawObject& o) {
    if (o.m_nType != TYPE_DRAWING) return;
    static_cast<CDrawingObject&>(o).m_pArea->m_nOutputStyle = 2;
    static_cast<CDrawingObject&>(o).m_pArea->m_nConversionStyle = 7;
  });
  Load(styles, false);
  const CDrawingAreaObject& area = *doc->GetObjectList()->GetDrawingObject()->m_pArea;
  EXPECT_EQ(area.m_nOutputStyle, 2);
  EXPECT_EQ(area.m_nConversionStyle, 7);
}

// -0 anywhere reads as 0, without a word, where 0 lies in the range.
TEST_P(MrkDamagedValues, MinusZeroReadsAsZero) {
  const std::string path = Craft(
      "minus0",
      [&](CDrawObject& o) {
        for (const CRangedField& f : RangedFields(o))
          if (f.range.Holds(0.0) && Stored(o, f.value)) *f.value = Binary() ? -0.0 : kMarker;
      },
      " -0");
  Load(path, false);
  ExpectWithinTheTable();
}

// Every count and index of the table, kind by kind, one past either end and at the int range's
// ends. The record alone is refused and named with the field and the value, the layers and the
// counts the readers used to keep to their ranges included; no file is refused whole for one
// record. The scan angle is the settings file's alone. Whatever the way, the design holds only
// what the table holds.
TEST_P(MrkDamagedValues, EveryCountAndIndexPastItsRangeIsNamed) {
  std::map<int, size_t> ints;
  {
    CObjectList probe;
    probe.Initialize();
    mrktest::BuildEveryKind(probe, bmpPath);
    for (int i = 0; i < probe.GetCount(); ++i) {
      CDrawObject& o = *probe.GetObject(i);
      if (!o.m_bDeleted && (Binary() || o.m_nType != TYPE_BARCODE)) ints[o.m_nType] = RangedInts(o).size();
    }
  }
  int walked = 0;
  for (const auto& entry : ints) {
    const int kind = entry.first;
    for (size_t f = 0; f < entry.second; ++f) {
      for (int which = 0; which < 4; ++which) {
        std::string label, named;
        const std::string path = Craft("ints", [&](CDrawObject& o) {
          if (o.m_nType != kind) return;
          const CRangedInt field = RangedInts(o)[f];
          const CIntRange r = field.range;
          // A field that takes every int has nothing past it.
          if ((which == 0 || which == 2) && r.lo == INT_MIN) return;
          if ((which == 1 || which == 3) && r.hi == INT_MAX) return;
          const int v = which == 0 ? r.lo - 1 : which == 1 ? r.hi + 1 : which == 2 ? INT_MIN : INT_MAX;
          *field.value = v;
          label = field.label;
          named = label + " = " + std::to_string(v);
        });
        if (label.empty()) continue;
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + named);
        if (label == "彫刻角度") {
          Load(path, false);
        } else {
          Load(path, true);
          ExpectNamed({named});
        }
        ExpectWithinTheTable();
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, Binary() ? 150 : 130);
}

// Each of the seven values of a character record, damaged in one character of every text: the
// record is refused and the character named.
TEST_P(MrkDamagedValues, EveryCharacterRecordValuePastItsRangeIsNamed) {
  const char* labels[7] = {"サイズX", "サイズY", "オフセットX", "オフセットY", "角度", "フォント幅X", "フォント幅Y"};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  int walked = 0;
  for (int k = 0; k < 7; ++k) {
    const CObjectRange r = CharRecordRange(k);
    struct Bad {
      double value;
      const char* text;  // how the text format spells it; null: as the writer writes the value
    } bads[] = {{r.hi + 0.001, nullptr}, {r.lo - 0.001, nullptr}, {nan, nullptr}, {-inf, nullptr},
                {5e-324, "4.94066e-324"}};
    for (const Bad& bad : bads) {
      if (!Binary() && !bad.text && !std::isfinite(bad.value)) continue;
      bool present = false;
      const std::string path = Craft(
          "record",
          [&](CDrawObject& o) {
            if (o.m_nType != TYPE_TEXT1 && o.m_nType != TYPE_TEXT2) return;
            CTextCharRecords& rs = o.m_nType == TYPE_TEXT1 ? static_cast<CText1Object&>(o).m_vCharRecords
                                                           : static_cast<CText2Object&>(o).m_vCharRecords;
            if (rs.empty()) return;
            CTextCharRecord c = rs[0];
            double* fields[7] = {&c.dSizeX, &c.dSizeY, &c.dOffsetX, &c.dOffsetY, &c.dAngle, &c.dFontWidthX, &c.dFontWidthY};
            *fields[k] = bad.text && !Binary() ? kMarker : bad.value;
            rs[0] = c;
            present = true;
          },
          bad.text ? bad.text : "");
      if (!present) continue;
      SCOPED_TRACE(std::string(labels[k]) + " = " + numfmt::Format("%.15g", bad.value));
      Load(path, true);
      ExpectNamed({std::string("1文字目 ") + labels[k] + " = " + numfmt::Format("%.15g", bad.value)});
      ++walked;
    }
  }
  EXPECT_GE(walked, Binary() ? 35 : 21);
}

// Every field, count and record value of every kind at the low end of its range, then at the high
// end: the file loads without a word and holds exactly those values.
TEST_P(MrkDamagedValues, EveryFieldAtEitherEndLoadsAsItIs) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "high ends" : "low ends");
    auto end = [high](const CObjectRange& r) { return ZeroSigned(high ? r.hi : r.lo); };
    auto set = [&](CDrawObject& o) {
      for (const CRangedField& f : RangedFields(o))
        if (Stored(o, f.value)) *f.value = end(f.range);
      for (const CRangedInt& f : RangedInts(o)) *f.value = high ? f.range.hi : f.range.lo;
      if (o.m_nType != TYPE_TEXT1 && o.m_nType != TYPE_TEXT2) return;
      CTextCharRecords& rs = o.m_nType == TYPE_TEXT1 ? static_cast<CText1Object&>(o).m_vCharRecords
                                                     : static_cast<CText2Object&>(o).m_vCharRecords;
      for (size_t i = 0; i < rs.size(); ++i) {
        CTextCharRecord c = rs[i];
        double* fields[7] = {&c.dSizeX, &c.dSizeY, &c.dOffsetX, &c.dOffsetY, &c.dAngle, &c.dFontWidthX, &c.dFontWidthY};
        for (int k = 0; k < 7; ++k) *fields[k] = end(CharRecordRange(k));
        rs[i] = c;
      }
    };
    const std::string path = Craft(high ? "high" : "low", set);
    Load(path, false);
    ExpectWithinTheTable();
    for (int i = 0; i < List().GetCount(); ++i) {
      CDrawObject& o = *List().GetObject(i);
      if (o.m_bDeleted) continue;
      for (const CRangedField& f : RangedFields(o))
        if (Stored(o, f.value)) { EXPECT_EQ(*f.value, end(f.range)) << o.m_nType << " " << f.label; }
      // The scan angle is the settings file's alone.
      for (const CRangedInt& f : RangedInts(o))
        if (std::string(f.label) != "彫刻角度") { EXPECT_EQ(*f.value, high ? f.range.hi : f.range.lo) << o.m_nType << " " << f.label; }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, MrkDamagedValues, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

}  // namespace
