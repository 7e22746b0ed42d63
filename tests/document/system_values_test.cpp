// The system's own values, written out here as the program defines them (never read from the
// range table): every control's ends as the property setters take them, the work area's codes,
// the fixed-field offsets, the fields the origin wizard makes and the interval of 0 the
// output-mode dialog shows. Each enters through the page's setter and survives every other way:
// the tracker, the paste, the kind's prototype, the defaults archive, the settings file and both
// project readers, unchanged and without a word.
#include <cmath>
#include <string>
#include <vector>

#include "doc_fakes.h"
#include "files/mrk_doc.h"
#include "files/settings.h"
#include "imaging/monobmp.h"
#include "model/doc_clipboard.h"
#include "model/object_ranges.h"
#include "platform/numfmt.h"

namespace {

constexpr double P = 1000.0;

// A double control of a kind and the range its setter takes.
struct DoubleEnds {
  int kind, id;
  double lo, hi;
  bool record = false;  // the character record at row 0
};

// Every double control of the drawable kinds: sizes, radii, edge sizes and the arc's span
// 0..1000, positions, gaps, angles, spacings, line widths and record values -1000..1000.
const DoubleEnds kObjectDoubles[] = {
    {0, 1148, -P, P}, {0, 1152, -P, P}, {0, 1155, 0, P}, {0, 1158, 0, P}, {0, 1161, -P, P}, {0, 1170, -P, P},
    {0, 1173, -P, P},
    {1, 1176, -P, P}, {1, 1180, -P, P}, {1, 1183, 0, P}, {1, 1186, 0, P}, {1, 1189, 0, P}, {1, 1191, 0, P},
    {1, 1201, -P, P}, {1, 1204, -P, P},
    {2, 1210, -P, P}, {2, 1214, -P, P}, {2, 1217, 0, P}, {2, 1220, 0, P}, {2, 1223, 0, P}, {2, 1232, -P, P},
    {2, 1235, -P, P},
    {3, 1239, -P, P}, {3, 1242, -P, P}, {3, 1245, 0, P}, {3, 1248, 0, P}, {3, 1251, 0, P}, {3, 1263, -P, P},
    {3, 1266, -P, P},
    {4, 1273, -P, P}, {4, 1276, -P, P}, {4, 1279, 0, P}, {4, 1282, 0, P}, {4, 1270, 0, P}, {4, 1291, -P, P},
    {4, 1294, -P, P},
    {5, 1298, -P, P}, {5, 1301, -P, P}, {5, 1304, 0, P}, {5, 1307, 0, P}, {5, 1319, -P, P}, {5, 1322, -P, P},
    {6, 1003, -P, P}, {6, 1006, -P, P}, {6, 1009, 0, P}, {6, 1012, 0, P}, {6, 1021, 0, P}, {6, 1024, 0, P},
    {6, 1015, -P, P}, {6, 1018, -P, P}, {6, 1027, -P, P}, {6, 1047, -P, P}, {6, 1053, -P, P},
    {6, 1332, -P, P, true}, {6, 1340, -P, P, true}, {6, 1346, -P, P, true}, {6, 1342, -P, P, true},
    {6, 1352, -P, P, true}, {6, 1355, -P, P, true}, {6, 1349, -P, P, true}, {6, 1361, -P, P}, {6, 1358, -P, P},
    {7, 1364, -P, P}, {7, 1367, -P, P}, {7, 1370, 0, P}, {7, 1373, 0, P}, {7, 1376, 0, P}, {7, 1379, -P, P},
    {7, 1382, 0, P}, {7, 1385, 0, P}, {7, 1397, -P, P}, {7, 1400, -P, P},
    {7, 1408, -P, P, true}, {7, 1411, -P, P, true}, {7, 1414, -P, P, true}, {7, 1417, -P, P, true},
    {7, 1420, -P, P, true}, {7, 1423, -P, P, true}, {7, 1426, -P, P, true}, {7, 1429, -P, P}, {7, 1432, -P, P},
    {8, 1417, -P, P}, {8, 1420, -P, P}, {8, 1423, 0, P}, {8, 1426, 0, P}, {8, 1435, -P, P}, {8, 1438, -P, P},
    {9, 1435, -P, P}, {9, 1438, -P, P}, {9, 1441, 0, P}, {9, 1444, 0, P}, {9, 1459, -P, P}, {9, 1462, -P, P},
};

struct IntEnds {
  int kind, id, lo, hi;
};

// Rows and columns 0..999 (a triangle's columns 0..9999), a polygon's 3..999 edges, a counting
// text's digits (kept to 0..99: each is painted), a QR Code's level 0..3 and version -1..40.
const IntEnds kObjectInts[] = {
    {0, 1164, 0, 999}, {0, 1167, 0, 999}, {1, 1195, 0, 999}, {1, 1198, 0, 999}, {2, 1226, 0, 999},
    {2, 1229, 0, 999}, {3, 1257, 0, 999}, {3, 1260, 0, 9999}, {4, 1285, 0, 999}, {4, 1288, 0, 999},
    {5, 1310, 3, 999}, {5, 1313, 0, 999}, {5, 1316, 0, 999}, {6, 1033, 0, 99}, {6, 1036, 0, 999},
    {6, 1041, 0, 999}, {7, 1391, 0, 999}, {7, 1394, 0, 999}, {8, 1429, 0, 999}, {8, 1432, 0, 999},
    {9, 1453, 0, 999}, {9, 1456, 0, 999}, {9, 1646, 0, 3}, {9, 1647, -1, 40},
};

// The work area's lengths: edit area, grid, home, the scanning area's size, frame, radius and
// span, the field 0..1000; the scales from 0.001 (a scale of 0 would put every mark on one line);
// the offsets -1000..1000.
const DoubleEnds kWorkDoubles[] = {
    {14, 1031, 0, P},     {14, 1035, 0, P},     {14, 1081, 0.001, P}, {14, 1087, 0.001, P}, {14, 1093, 0, P},
    {14, 1099, 0, P},     {14, 1057, -P, P},    {14, 1065, -P, P},    {14, 1069, 0, P},     {14, 1072, 0, P},
    {14, 1067, 0, P},     {14, 1073, 0, P},     {14, 1080, 0, P},     {14, 1106, 0, P},     {14, 1118, 0, P},
    {14, 1126, -P, P},    {14, 1132, -P, P},
};

// The scan angle -360..360, a layer's count 0..100, power 0..1000 and speed 0..100 (each of the
// eight), the resolution 1..100 (the raster divides by it).
const IntEnds kWorkInts[] = {
    {14, 1084, -360, 360}, {14, 1105, 0, 100}, {14, 1113, 0, 1000}, {14, 1122, 0, 100}, {14, 1075, 1, 100},
};

// The work area's codes as the radios (and the fixed-field page's round rectangle, 5) store them,
// with the codes the program keeps as they stand: an output style the engines take as scanning,
// a conversion style the page shows with no radio checked.
struct WorkCodes {
  int outline, scanStyle, output, conversion, plot, layer;
};
const WorkCodes kCodes[] = {{0, 0, 0, 0, 0, 0}, {5, 1, 1, 3, 8, 7}, {4, 1, 2, 7, 4, 3}};

class SystemValues : public DocumentTest {
 protected:
  // What every control of the entry at `index` holds in `d`, and its prototype's, as text. The
  // defaults archive and the text format carry a counting text's digits only while it counts.
  static std::string Held(CKorvaneDoc& d, int index, bool prototypes, bool digits = true) {
    std::string out;
    d.SetCurrentObject(index, TRUE, TRUE);
    const int kind = d.m_nCurrentKind;
    int place = 0;
    for (const DoubleEnds& c : kObjectDoubles) {
      if (c.kind != kind) continue;
      double v = 0.0;
      EXPECT_TRUE(d.GetPropertyValue(c.id, 0, v)) << kind << " " << c.id;
      out += std::to_string(c.id) + "=" + numfmt::Format("%.17g", v) + " ";
      // The first two controls of a kind are its place, which never reaches the prototype.
      if (prototypes && ++place > 2) {
        // The prototype's value (positions excepted) as the setter wrote it.
        CDrawObject* proto = d.GetObjectList()->GetPrototype(kind);
        CDrawObject* was = d.m_pCurrentObject;
        d.m_pCurrentObject = proto;
        if (d.GetPropertyValue(c.id, 0, v)) out += "p" + numfmt::Format("%.17g", v) + " ";
        d.m_pCurrentObject = was;
      }
    }
    for (const IntEnds& c : kObjectInts) {
      if (c.kind != kind || (!digits && c.id == 1033)) continue;
      int v = 0;
      EXPECT_TRUE(d.GetPropertyIntValue(c.id, 0, v)) << kind << " " << c.id;
      out += std::to_string(c.id) + "=" + std::to_string(v) + " ";
    }
    return out;
  }

  // The work area's values. The settings file only writes the frame width and the radius, the
  // text format holds neither; the project files do not carry the scan angle (it is the settings
  // file's alone).
  static std::string Work(CKorvaneDoc& d, bool frame, bool angle) {
    d.SetCurrentObject(0, TRUE, TRUE);
    std::string out;
    for (const DoubleEnds& c : kWorkDoubles) {
      if (!frame && (c.id == 1067 || c.id == 1073)) continue;
      double v = 0.0;
      EXPECT_TRUE(d.GetPropertyValue(c.id, 0, v)) << c.id;
      out += std::to_string(c.id) + "=" + numfmt::Format("%.17g", v) + " ";
    }
    for (const IntEnds& c : kWorkInts) {
      if (!angle && c.id == 1084) continue;
      for (int row = 0; row < (c.id == 1105 || c.id == 1113 || c.id == 1122 ? 8 : 1); ++row) {
        int v = 0;
        EXPECT_TRUE(d.GetPropertyIntValue(c.id, row, v)) << c.id;
        out += std::to_string(c.id) + "/" + std::to_string(row) + "=" + std::to_string(v) + " ";
      }
    }
    const CDrawingObject& w = *d.GetObjectList()->GetDrawingObject();
    out += numfmt::Format("codes %d %d %d %d %d %d", w.m_pArea->m_nOutlineStyle, w.m_pArea->m_nScanStyle,
                          w.m_pArea->m_nOutputStyle, w.m_pArea->m_nConversionStyle,
                          w.m_pField->m_nPlotterPosition, w.m_pSetting->m_nCurrentLayer);
    return out;
  }

  // Every control of every kind at its low (or high) end, through the page's setter.
  void SetEnds(bool high, const std::vector<int>& objects) {
    for (int index : objects) {
      doc->SetCurrentObject(index, TRUE, TRUE);
      const int kind = doc->m_nCurrentKind;
      for (const DoubleEnds& c : kObjectDoubles) {
        if (c.kind != kind) continue;
        EXPECT_EQ(doc->SetPropertyDouble(c.id, high ? c.hi : c.lo, 0), 1) << kind << " " << c.id;
      }
      for (const IntEnds& c : kObjectInts) {
        if (c.kind != kind) continue;
        EXPECT_EQ(doc->SetPropertyInt(c.id, high ? c.hi : c.lo, 0), 1) << kind << " " << c.id;
      }
    }
    doc->SetCurrentObject(0, TRUE, TRUE);
    for (const DoubleEnds& c : kWorkDoubles) {
      EXPECT_EQ(doc->SetPropertyDouble(c.id, high ? c.hi : c.lo, 0), 1) << c.id;
    }
    for (const IntEnds& c : kWorkInts) {
      for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(doc->SetPropertyInt(c.id, high ? c.hi : c.lo, row), 1) << c.id << " row " << row;
      }
    }
  }

  void SetCodes(const WorkCodes& c) {
    doc->SetCurrentObject(0, TRUE, TRUE);
    CDrawingObject& w = *List().GetDrawingObject();
    // The radios pass the code they stand for; the others come from the settings or a file.
    EXPECT_EQ(doc->SetPropertyInt(1086, c.outline, 0), 1);
    EXPECT_EQ(doc->SetPropertyInt(1098, c.scanStyle, 0), 1);
    EXPECT_EQ(doc->SetPropertyInt(1120, c.output, 0), 1);
    EXPECT_EQ(doc->SetPropertyInt(1127, c.conversion, 0), 1);
    EXPECT_EQ(doc->SetPropertyInt(1136, c.plot, 0), 1);
    EXPECT_EQ(doc->SetPropertyInt(1050, c.layer, 0), 1);
    EXPECT_EQ(w.m_pArea->m_nOutputStyle, c.output);
    EXPECT_EQ(w.m_pArea->m_nConversionStyle, c.conversion);
  }
};

TEST_F(SystemValues, EveryValueTheProgramDefinesEntersByThePageAndSurvivesEveryOtherWayIn) {
  std::vector<int> objects;
  for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) objects.push_back(AddCurrent(kind));
  int round = 0;
  for (const bool high : {false, true}) {
    for (const WorkCodes& codes : kCodes) {
      SCOPED_TRACE(std::string(high ? "high" : "low") + " ends, codes " + std::to_string(round++));
      SetEnds(high, objects);
      SetCodes(codes);
      prompter.VerifyAllUsed();
      std::vector<std::string> held;
      for (int index : objects) held.push_back(Held(*doc, index, true));


      // The tracker: a move there and back.
      for (int index : objects) {
        doc->SetCurrentObject(index, TRUE, TRUE);
        doc->MoveResizeObject(0, index, 1.0, -1.0, 0.0, 0.0);
        doc->MoveResizeObject(0, index, -1.0, 1.0, 0.0, 0.0);
      }
      for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(Held(*doc, objects[i], true), held[i]) << "tracker";

      // The paste: each copy holds what its source holds, its place aside.
      for (int index : objects) {
        ObjectClipboardBlock block;
        block.nOperation = CLIPBOARD_COPY;
        block.indices = {index};
        const int count = List().GetCount();
        doc->PasteObjects(block, 1);
        ASSERT_EQ(List().GetCount(), count + 1) << index;
        CDrawObject* copy = List().GetObject(count);
        copy->m_dPosX = List().GetObject(index)->m_dPosX;
        copy->m_dPosY = List().GetObject(index)->m_dPosY;
        EXPECT_EQ(Held(*doc, count, false), Held(*doc, index, false)) << "pasted " << index;
        List().DeleteEntry(count);
      }

      // The defaults archive and the settings file, at the next start.
      ASSERT_TRUE(doc->SaveDefaults());
      doc->LoadSettingPages();
      ASSERT_TRUE(doc->WriteSettings());
      const size_t asked = prompter.Log().size();
      {
        CKorvaneDoc next;
        ASSERT_TRUE(next.OnNewDocument());
        next.StoreDrawDataPage();
        next.StoreDrawAreaPage();
        next.StoreDrawFieldPage();
        EXPECT_EQ(Work(next, false, true), Work(*doc, false, true)) << "settings file";
        for (size_t i = 0; i < objects.size(); ++i) {
          const int kind = List().GetObject(objects[i])->m_nType;
          if (kind == TYPE_BMP) continue;
          ASSERT_EQ(next.AddNewObject(kind), kind);
          const int made = next.GetObjectList()->GetCount() - 1;
          if (kind == TYPE_TEXT1) {
            next.SetCurrentObject(made, TRUE, TRUE);
            next.SetObjectText(1326, "AB");
          }
          if (kind == TYPE_TEXT2) {
            next.SetCurrentObject(made, TRUE, TRUE);
            next.SetObjectText(1389, "AB");
          }
          // A new object takes every value but its place from the archive's prototype.
          CDrawObject* o = next.GetObjectList()->GetObject(made);
          o->m_dPosX = List().GetObject(objects[i])->m_dPosX;
          o->m_dPosY = List().GetObject(objects[i])->m_dPosY;
          EXPECT_EQ(Held(next, made, false, false), Held(*doc, objects[i], false, false)) << "archive, kind " << kind;
        }
      }
      ASSERT_EQ(prompter.Log().size(), asked) << prompter.Log().back().text.ToUtf8();

      // Both project readers. The text format holds no QR Code and no bitmap without an image.
      for (const bool binary : {true, false}) {
        const std::string path = dir.File(binary ? "ends.mrk" : "ends.txt");
        CKorvaneDoc reopened;
        ASSERT_TRUE(reopened.OnNewDocument());
        if (binary) {
          ASSERT_TRUE(MrkSaveBinary(*doc, CString(path)));
          ASSERT_EQ(MrkLoadBinary(reopened, CString(path), TRUE), 1);
        } else {
          CKorvaneDoc textDoc;
          ASSERT_TRUE(textDoc.OnNewDocument());
          ASSERT_EQ(MrkLoadBinary(textDoc, CString(dir.File("ends.mrk")), TRUE), 1);
          // Leave out the two kinds the text format does not hold.
          for (int i = textDoc.GetObjectList()->GetCount() - 1; i >= 1; --i) {
            const int kind = textDoc.GetObjectList()->GetObject(i)->m_nType;
            if (kind == TYPE_BMP || kind == TYPE_BARCODE) textDoc.GetObjectList()->DeleteEntry(i);
          }
          ASSERT_TRUE(MrkSaveText(textDoc, CString(path)));
          prompter.ExpectMessage(IDYES, "Drawing");
          ASSERT_EQ(MrkLoadText(reopened, CString(path), TRUE), 1);
        }
        prompter.VerifyAllUsed();
        // The text file's question whether to take its drawing data; nothing else is said.
        EXPECT_EQ(prompter.Log().size(), asked + (binary ? 0u : 1u)) << (binary ? "binary" : "text");
        EXPECT_EQ(Work(reopened, binary, false), Work(*doc, binary, false)) << (binary ? "binary" : "text");
        int at = 1;
        for (size_t i = 0; i < objects.size(); ++i) {
          const int kind = List().GetObject(objects[i])->m_nType;
          if (!binary && (kind == TYPE_BMP || kind == TYPE_BARCODE)) continue;
          EXPECT_EQ(Held(reopened, at, false, binary), Held(*doc, objects[i], false, binary))
              << (binary ? "binary" : "text") << ", kind " << kind;
          ++at;
        }
      }
    }
  }
}

// Values the program makes beyond the pages: the fixed-field page takes any scanning-area offset
// from 0 to its reach of 10,000 mm; the origin wizards make fields up to 2,499.975 mm (K3 at
// 99999 units) and down to 0.025 mm; the output-mode dialog shows an interval of 0 as " 0.000".
// Each is held by the table and survives both readers and the settings file.
TEST_F(SystemValues, TheFixedFieldOffsetsTheWizardsFieldsAndAnIntervalOfZeroSurvive) {
  const int circle = AddCurrent(TYPE_CIRCLE);
  canvas.hasTracker = true;
  canvas.trackerIndex = circle;
  OutputModeDialogData chosen;
  chosen.outputMode = 2;
  chosen.fillDirection = 1;
  chosen.scanInterval = " 0.000";
  dialogs.outputModes.push_back({true, chosen});
  doc->OnOutputMode();
  EXPECT_EQ(List().GetObject(circle)->m_dScanInterval, 0.0);
  EXPECT_EQ(List().GetObject(circle)->m_nOutputMode, 2);

  doc->m_Settings.System.FixField = 1;
  doc->SetCurrentObject(0, TRUE, TRUE);
  EXPECT_EQ(doc->SetPropertyDouble(1057, 10000.0, 0), 1);
  EXPECT_EQ(doc->SetPropertyDouble(1065, 0.0, 0), 1);
  CDrawingObject& w = *List().GetDrawingObject();
  for (const double field : {2499.975, 0.025}) {
    SCOPED_TRACE(field);
    w.m_pField->m_dFieldX = field;
    w.m_pField->m_dFieldY = field;
    const std::string path = dir.File("made.mrk");
    ASSERT_TRUE(MrkSaveBinary(*doc, CString(path)));
    CKorvaneDoc reopened;
    ASSERT_TRUE(reopened.OnNewDocument());
    ASSERT_EQ(MrkLoadBinary(reopened, CString(path), TRUE), 1);
    EXPECT_TRUE(prompter.Log().empty());
    const CDrawingObject& r = *reopened.GetObjectList()->GetDrawingObject();
    EXPECT_EQ(r.m_pArea->m_dPosX, 10000.0);
    EXPECT_EQ(r.m_pField->m_dFieldX, field);
    EXPECT_EQ(r.m_pField->m_dFieldY, field);
    EXPECT_EQ(reopened.GetObjectList()->GetObject(circle)->m_dScanInterval, 0.0);

    // In the fixed field the marking field is the wizard's, held by the settings.
    doc->LoadSettingPages();
    doc->m_Settings.DrawingField.FieldX = field;
    doc->m_Settings.DrawingField.FieldY = field;
    ASSERT_TRUE(doc->WriteSettings());
    CKorvaneDoc next;
    ASSERT_TRUE(next.OnNewDocument());
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_EQ(next.m_Settings.DrawingArea.OffsetX, 10000.0);
    EXPECT_EQ(next.m_Settings.DrawingField.FieldX, field);
    EXPECT_EQ(next.m_Settings.DrawingField.FieldY, field);
    EXPECT_EQ(next.GetObjectList()->m_OutputDefaults[TYPE_CIRCLE].nScanInterval, 0);
  }
}

// What lies just past the program's own values, written out likewise: each way in refuses it
// and names it. A range widened past these would take values no page, wizard or engine makes.
TEST_F(SystemValues, JustPastTheProgramsOwnValuesEveryReaderRefusesAndNames) {
  const struct {
    const char* named;
    void (*set)(CDrawObject&);
  } past[] = {
      {"横幅 = 10000.001", [](CDrawObject& o) { static_cast<CRectangleObject&>(o).m_dWidth = 10000.001; }},
      {"オフセットX = -10000.001", [](CDrawObject& o) { o.m_dPosX = -10000.001; }},
      {"行数 = 1000", [](CDrawObject& o) { static_cast<CRectangleObject&>(o).m_nRows = 1000; }},
      {"レイヤー = 8", [](CDrawObject& o) { o.m_nLayer = 8; }},
      {"レイヤー = -1", [](CDrawObject& o) { o.m_nLayer = -1; }},
      {"エッジスタイル = 3", [](CDrawObject& o) { static_cast<CRectangleObject&>(o).m_nEdgeStyle = 3; }},
  };
  size_t said = 0;
  for (const auto& p : past) {
    for (const bool binary : {true, false}) {
      SCOPED_TRACE(std::string(p.named) + (binary ? " binary" : " text"));
      const int rect = AddCurrent(TYPE_RECTANGLE);
      p.set(*List().GetObject(rect));
      const std::string path = dir.File(binary ? "past.mrk" : "past.txt");
      ASSERT_TRUE(binary ? MrkSaveBinary(*doc, CString(path)) : MrkSaveText(*doc, CString(path)));
      List().DeleteEntry(rect);
      CKorvaneDoc reopened;
      ASSERT_TRUE(reopened.OnNewDocument());
      if (!binary) prompter.ExpectMessage(IDNO, "Drawing");
      prompter.ExpectMessage(IDOK, CString::FromUtf8(p.named).c_str());
      if (binary) {
        MrkLoadBinary(reopened, CString(path), TRUE);
      } else {
        MrkLoadText(reopened, CString(path), TRUE);
      }
      prompter.VerifyAllUsed();
      said = prompter.Log().size();
      EXPECT_EQ(reopened.GetObjectList()->GetCount(), 1);
    }
  }
  // The settings file names the work area's values just past them at the start that reads them.
  dir.Write("korvane.dat",
            "[DRAWING_DATA]\r\nScaleX=1000001\r\nScaleY=0\r\nHomeX=10000001\r\nLayerIndex=8\r\nPOWER 0=1001\r\n"
            "[DRAWING_AREA]\r\nDPM=101\r\nOutlineIndex=6\r\n"
            "[DRAWING_FIELD]\r\nFieldX=-1\r\nOffsetY=-10000001\r\nPlotIndex=9\r\n");
  prompter.ExpectMessage(IDOK, CString::FromUtf8("設定ファイル").c_str());
  CKorvaneDoc next;
  ASSERT_TRUE(next.OnNewDocument());
  prompter.VerifyAllUsed();
  ASSERT_EQ(prompter.Log().size(), said + 1);
  const std::string text = prompter.Log().back().text.ToUtf8();
  for (const char* key : {"ScaleX = 1000001", "ScaleY = 0", "HomeX = 10000001", "LayerIndex = 8", "POWER 0 = 1001",
                          "DPM = 101", "OutlineIndex = 6", "FieldX = -1", "OffsetY = -10000001", "PlotIndex = 9"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
  }
}

}  // namespace
