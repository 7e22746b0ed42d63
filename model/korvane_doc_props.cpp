// The property setters by control id. Ranges include both ends and are written so that NaN and
// the infinities never pass (a comparison with NaN is false).
#include <cmath>
#include <memory>

#include "model/korvane_doc.h"
#include "model/object_ranges.h"
#include "model/objectlist.h"
#include "render/qr_encoder.h"

namespace {

// SetPropertyDouble reads this flag. Without it, a stored value on any kind up to TYPE_BARCODE is
// also copied into that kind's prototype. With it, only the current object changes. Every row
// carrying it is the first two ids of its kind, which DoubleField maps to m_dPosX and m_dPosY.
constexpr int F_OBJECT_ONLY = 1;  // positions: never into the prototype
// Each setter clears m_bRedrawAll on entry. In SetPropertyDouble this flag alone sets it back to
// 1, and only after the value has been stored.
constexpr int F_REDRAW = 2;       // the next canvas update repaints the whole window
// Record rows find their field through RecordIndex and take their bounds from both the row and
// CharRecordRange. Their row argument indexes the object's character records.
constexpr int F_RECORD = 4;       // the character record at the row
// GetPropertyRange and GetPropertyValue report nothing for such a row. SetPropertyDouble still
// returns 1, marks the document modified and updates both views. The row's bounds are never read.
constexpr int F_NO_EFFECT = 8;    // accepted without changing anything
// When m_Settings.System.FixField is set, GetPropertyRange and SetPropertyDouble replace the row's
// bounds with 0 to kFixedOffsetReachMm, and the setter also drops F_REDRAW for the call.
constexpr int F_FIXED_OFFSET = 16;  // scanning-area offsets: >= 0 with the field fixed
// A fixed-field offset beyond this lies far outside every machine's bed: refused rather than
// sent (in machine units it stays well inside the int range of the wire).
constexpr double kFixedOffsetReachMm = 10000.0;

// One double control: its kind, its id, its inclusive bounds and its F_ flags. Ids repeat across
// kinds, so a lookup must match both: 1417 is a record field in kind 7 rows and a position in kind
// 8 rows.
struct DoubleRow {
  // kind is compared with m_nCurrentKind; id is the control id that DoubleField and RecordIndex
  // switch on.
  int kind, id;
  // Both ends are included. RangeOfField or CharRecordRange may narrow these bounds further, but
  // nothing here widens them.
  double lo, hi;
  // A mask of the F_ constants above.
  int flags;
};

// The shared bound: signed values take -P to P, and sizes and widths take 0 to P.
constexpr double P = 1000.0;
// FindDouble stops at the first match, so each kind and id pair must appear once. A row counts
// only if DoubleField, or the record and multi-selection branches, also know its id; otherwise
// SetPropertyDouble returns 0 after invalidating. The four ids the multi-selection branches read
// (1457, 1460, 1463 and one more) appear here only in kind 12 rows.
constexpr DoubleRow kDoubleRows[] = {
    {0, 1148, -P, P, F_OBJECT_ONLY}, {0, 1152, -P, P, F_OBJECT_ONLY}, {0, 1155, 0, P, 0}, {0, 1158, 0, P, 0},
    {0, 1161, -P, P, 0}, {0, 1170, -P, P, 0}, {0, 1173, -P, P, 0},
    {1, 1176, -P, P, F_OBJECT_ONLY}, {1, 1180, -P, P, F_OBJECT_ONLY}, {1, 1183, 0, P, 0}, {1, 1186, 0, P, 0},
    {1, 1189, 0, P, 0}, {1, 1191, 0, P, 0}, {1, 1201, -P, P, 0}, {1, 1204, -P, P, 0},
    {2, 1210, -P, P, F_OBJECT_ONLY}, {2, 1214, -P, P, F_OBJECT_ONLY}, {2, 1217, 0, P, 0}, {2, 1220, 0, P, 0},
    {2, 1223, 0, P, 0}, {2, 1232, -P, P, 0}, {2, 1235, -P, P, 0},
    {3, 1239, -P, P, F_OBJECT_ONLY}, {3, 1242, -P, P, F_OBJECT_ONLY}, {3, 1245, 0, P, 0}, {3, 1248, 0, P, 0},
    {3, 1251, 0, P, 0}, {3, 1263, -P, P, 0}, {3, 1266, -P, P, 0},
    {4, 1273, -P, P, F_OBJECT_ONLY}, {4, 1276, -P, P, F_OBJECT_ONLY}, {4, 1279, 0, P, 0}, {4, 1282, 0, P, 0},
    {4, 1270, 0, P, 0}, {4, 1291, -P, P, 0}, {4, 1294, -P, P, 0},
    {5, 1298, -P, P, F_OBJECT_ONLY}, {5, 1301, -P, P, F_OBJECT_ONLY}, {5, 1304, 0, P, 0}, {5, 1307, 0, P, 0},
    {5, 1319, -P, P, 0}, {5, 1322, -P, P, 0},
    {6, 1003, -P, P, F_OBJECT_ONLY}, {6, 1006, -P, P, F_OBJECT_ONLY}, {6, 1009, 0, P, 0}, {6, 1012, 0, P, 0},
    {6, 1021, 0, P, 0}, {6, 1024, 0, P, 0}, {6, 1015, -P, P, 0}, {6, 1018, -P, P, 0}, {6, 1027, -P, P, 0},
    {6, 1047, -P, P, 0}, {6, 1053, -P, P, 0},
    {6, 1332, -P, P, F_RECORD}, {6, 1340, -P, P, F_RECORD}, {6, 1346, -P, P, F_RECORD}, {6, 1342, -P, P, F_RECORD},
    {6, 1352, -P, P, F_RECORD}, {6, 1355, -P, P, F_RECORD}, {6, 1349, -P, P, F_RECORD},
    {6, 1361, -P, P, 0}, {6, 1358, -P, P, 0}, {6, 1326, 0, 0, F_NO_EFFECT},
    {7, 1364, -P, P, F_OBJECT_ONLY}, {7, 1367, -P, P, F_OBJECT_ONLY}, {7, 1370, 0, P, 0}, {7, 1373, 0, P, 0},
    {7, 1376, 0, P, 0}, {7, 1379, -P, P, 0}, {7, 1382, 0, P, 0}, {7, 1385, 0, P, 0}, {7, 1397, -P, P, 0},
    {7, 1400, -P, P, 0},
    {7, 1408, -P, P, F_RECORD}, {7, 1411, -P, P, F_RECORD}, {7, 1414, -P, P, F_RECORD}, {7, 1417, -P, P, F_RECORD},
    {7, 1420, -P, P, F_RECORD}, {7, 1423, -P, P, F_RECORD}, {7, 1426, -P, P, F_RECORD},
    {7, 1429, -P, P, 0}, {7, 1432, -P, P, 0}, {7, 1389, 0, 0, F_NO_EFFECT},
    {8, 1417, -P, P, F_OBJECT_ONLY}, {8, 1420, -P, P, F_OBJECT_ONLY}, {8, 1423, 0, P, 0}, {8, 1426, 0, P, 0},
    {8, 1435, -P, P, 0}, {8, 1438, -P, P, 0},
    {9, 1435, -P, P, F_OBJECT_ONLY}, {9, 1438, -P, P, F_OBJECT_ONLY}, {9, 1441, 0, P, 0}, {9, 1444, 0, P, 0},
    {9, 1459, -P, P, 0}, {9, 1462, -P, P, 0},
    {12, 1457, -P, P, 0}, {12, 1460, -P, P, 0}, {12, 1463, 0, P, 0}, {12, 1466, 0, P, 0},
    {14, 1031, 0, P, F_REDRAW}, {14, 1035, 0, P, F_REDRAW}, {14, 1081, 0, P, 0}, {14, 1087, 0, P, 0},
    {14, 1093, 0, P, 0}, {14, 1099, 0, P, 0},
    {14, 1057, -P, P, F_REDRAW | F_FIXED_OFFSET}, {14, 1065, -P, P, F_REDRAW | F_FIXED_OFFSET},
    {14, 1069, 0, P, F_REDRAW}, {14, 1072, 0, P, F_REDRAW},
    // "R" is edit 1067 and "枠幅" edit 1073 on the scanning-area page.
    {14, 1067, 0, P, F_REDRAW}, {14, 1073, 0, P, F_REDRAW}, {14, 1080, 0, P, 0},
    {14, 1106, 0, P, 0}, {14, 1118, 0, P, 0}, {14, 1126, -P, P, 0}, {14, 1132, -P, P, 0},
};

// Int rows: a radio row stores its code (kinds 0 to 9) or the value passed (kind 14, F_VALUE).
constexpr int I_RADIO = 32;
constexpr int I_VALUE = 64;
constexpr int I_LAYER_ROW = 128;  // the layer record at the row
// For such a row, GetPropertyIntRange reports no range and SetPropertyInt skips the table check.
// RangeOfInt can still refuse the value.
constexpr int I_ANY = 256;        // no range

// One int control. For a radio row, lo and hi are zero and never read; code is what gets stored.
struct IntRow {
  // Matched as a pair by FindInt, as with the double rows.
  int kind, id;
  // Inclusive bounds, checked only when neither I_RADIO nor I_ANY is set.
  int lo, hi;
  int flags;
  // Example: the row for 1211 stores 2 whatever value the button passes.
  int code;  // radios of kinds 0 to 9
};

// The buttons of one radio group share a field through IntField. For example, 1328 and 1329 both
// land in m_nWriteDirection, so the chosen row's code (0 or 1) replaces the previous choice. The
// bounds 3 to 999 on 1310 keep m_nEdges at 3 or more.
constexpr IntRow kIntRows[] = {
    {0, 1164, 0, 999, 0, 0}, {0, 1167, 0, 999, 0, 0},
    {1, 1195, 0, 999, 0, 0}, {1, 1198, 0, 999, 0, 0}, {1, 1207, 0, 0, I_RADIO, 0}, {1, 1209, 0, 0, I_RADIO, 1},
    {1, 1211, 0, 0, I_RADIO, 2},
    {2, 1226, 0, 999, 0, 0}, {2, 1229, 0, 999, 0, 0},
    {3, 1254, 0, 0, I_RADIO, 0}, {3, 1255, 0, 0, I_RADIO, 1}, {3, 1257, 0, 999, 0, 0}, {3, 1260, 0, 9999, 0, 0},
    {4, 1285, 0, 999, 0, 0}, {4, 1288, 0, 999, 0, 0},
    {5, 1310, 3, 999, 0, 0}, {5, 1313, 0, 999, 0, 0}, {5, 1316, 0, 999, 0, 0},
    {6, 1028, 0, 0, I_ANY, 0}, {6, 1033, 0, 99, 0, 0}, {6, 1036, 0, 999, 0, 0}, {6, 1041, 0, 999, 0, 0},
    {6, 1328, 0, 0, I_RADIO, 0}, {6, 1329, 0, 0, I_RADIO, 1}, {6, 1333, 0, 0, I_RADIO, 0},
    {6, 1335, 0, 0, I_RADIO, 1}, {6, 1337, 0, 0, I_RADIO, 2}, {6, 1339, 0, 0, I_RADIO, 3},
    {7, 1391, 0, 999, 0, 0}, {7, 1394, 0, 999, 0, 0}, {7, 1403, 0, 0, I_RADIO, 0}, {7, 1404, 0, 0, I_RADIO, 1},
    {8, 1429, 0, 999, 0, 0}, {8, 1432, 0, 999, 0, 0}, {8, 1441, 0, 0, I_RADIO, 0}, {8, 1442, 0, 0, I_RADIO, 1},
    {8, 1447, 0, 0, I_RADIO, 0}, {8, 1445, 0, 0, I_RADIO, 1}, {8, 1446, 0, 0, I_RADIO, 2},
    {8, 1581, 0, 0, I_ANY, 0}, {8, 1582, 0, 0, I_ANY, 0},
    {9, 1453, 0, 999, 0, 0}, {9, 1456, 0, 999, 0, 0}, {9, 1646, 0, 3, 0, 0}, {9, 1647, -1, 40, 0, 0},
    {14, 1050, 0, 7, I_VALUE, 0}, {14, 1052, 0, 7, I_VALUE, 0}, {14, 1054, 0, 7, I_VALUE, 0},
    {14, 1056, 0, 7, I_VALUE, 0}, {14, 1058, 0, 7, I_VALUE, 0}, {14, 1060, 0, 7, I_VALUE, 0},
    {14, 1062, 0, 7, I_VALUE, 0}, {14, 1064, 0, 7, I_VALUE, 0},
    {14, 1084, -360, 360, 0, 0},
    {14, 1105, 0, 100, I_LAYER_ROW, 0}, {14, 1113, 0, 1000, I_LAYER_ROW, 0}, {14, 1122, 0, 100, I_LAYER_ROW, 0},
    // A resolution of 0 would leave the engines dividing by it.
    {14, 1075, 1, 100, 0, 0},
    {14, 1086, 0, 0, I_VALUE | I_ANY, 0}, {14, 1088, 0, 0, I_VALUE | I_ANY, 0}, {14, 1090, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1092, 0, 0, I_VALUE | I_ANY, 0}, {14, 1094, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1098, 0, 0, I_VALUE | I_ANY, 0}, {14, 1100, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1111, 0, 0, I_VALUE | I_ANY, 0}, {14, 1114, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1120, 0, 0, I_VALUE | I_ANY, 0}, {14, 1123, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1127, 0, 0, I_VALUE | I_ANY, 0}, {14, 1129, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1131, 0, 0, I_VALUE | I_ANY, 0}, {14, 1133, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1136, 0, 0, I_VALUE | I_ANY, 0}, {14, 1137, 0, 0, I_VALUE | I_ANY, 0}, {14, 1138, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1139, 0, 0, I_VALUE | I_ANY, 0}, {14, 1140, 0, 0, I_VALUE | I_ANY, 0}, {14, 1141, 0, 0, I_VALUE | I_ANY, 0},
    {14, 1142, 0, 0, I_VALUE | I_ANY, 0}, {14, 1143, 0, 0, I_VALUE | I_ANY, 0}, {14, 1144, 0, 0, I_VALUE | I_ANY, 0},
};

// The kind and check-box id pairs that SetPropertyCheck accepts. There are no bounds, so any int
// passed is stored. CheckField decides which field gets it, and for the plain shapes it ignores
// the id.
constexpr int kCheckRows[][2] = {
    {0, 1174}, {1, 1205}, {2, 1237}, {3, 1268}, {4, 1296}, {6, 1324}, {6, 1502}, {6, 1503},
    {7, 1405}, {7, 1504}, {8, 1443}, {14, 1040}, {14, 1042}, {14, 1044}, {14, 1046}, {14, 1067},
};

// A level at which the code's text fits no symbol would leave the code out of the picture and
// the output: refused as the text setter refuses such a text.
bool BarcodeStillFits(const CDrawObject* o, int id, int level) {
  // The cast is sound only because SetPropertyInt calls this for TYPE_BARCODE alone, after
  // IntField has confirmed the object's type.
  const auto* b = static_cast<const CBarcodeObject*>(o);
  // Only the level control (1646) is checked. An empty text passes at any level, and so do all
  // other ids.
  if (id != 1646 || b->m_strText.IsEmpty()) return true;
  // Encodes the current text at the proposed level with the object's present version. A zero
  // result from EncodeData counts as no fit and refuses the level.
  auto encoder = std::make_unique<CQrEncoder>();
  return encoder->EncodeData(level, b->m_nVersion, TRUE, -1, b->m_strText.c_str(), b->m_strText.GetLength()) != 0;
}

// A linear scan where the first matching pair wins. Null means the current kind has no such
// control, and every caller treats that as refusal.
const DoubleRow* FindDouble(int kind, int id) {
  for (const DoubleRow& r : kDoubleRows)
    if (r.kind == kind && r.id == id) return &r;
  return nullptr;
}
// Same lookup for int rows. Callers must use it before IntField, which falls back to default
// fields for unknown ids.
const IntRow* FindInt(int kind, int id) {
  for (const IntRow& r : kIntRows)
    if (r.kind == kind && r.id == id) return &r;
  return nullptr;
}
// True only for a listed pair. This is the only id check SetPropertyCheck makes before CheckField.
bool HasCheck(int kind, int id) {
  for (const auto& r : kCheckRows)
    if (r[0] == kind && r[1] == id) return true;
  return false;
}

// Whether o can be taken as an object of the kind: the fields below are reached through casts, and
// a current kind that trails the current object must never write through the wrong type.
bool IsOfKind(const CDrawObject* o, int kind) { return o && o->m_nType == kind; }

// The double field a control names on an object of a kind; null for none.
double* DoubleField(CDrawObject* o, int kind, int id) {
  // Refuses before any static_cast when the object's m_nType differs from the requested kind, or
  // when the object is null.
  if (!IsOfKind(o, kind)) return nullptr;
  switch (kind) {
    case TYPE_LINE: {
      auto* p = static_cast<CLineObject*>(o);
      switch (id) {
        case 1148: return &p->m_dPosX; case 1152: return &p->m_dPosY; case 1155: return &p->m_dWidth;
        case 1158: return &p->m_dHeight; case 1161: return &p->m_dAngle; case 1170: return &p->m_dRowGap;
        case 1173: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_RECTANGLE: {
      auto* p = static_cast<CRectangleObject*>(o);
      switch (id) {
        case 1176: return &p->m_dPosX; case 1180: return &p->m_dPosY; case 1183: return &p->m_dWidth;
        case 1186: return &p->m_dHeight; case 1189: return &p->m_dEdgeSize; case 1191: return &p->m_dEdgeRadius;
        case 1201: return &p->m_dRowGap; case 1204: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_CIRCLE: {
      auto* p = static_cast<CCircleObject*>(o);
      switch (id) {
        case 1210: return &p->m_dPosX; case 1214: return &p->m_dPosY; case 1217: return &p->m_dSizeX;
        case 1220: return &p->m_dSizeY; case 1223: return &p->m_dEdgeSize; case 1232: return &p->m_dRowGap;
        case 1235: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_TRIANGLE: {
      auto* p = static_cast<CTriangleObject*>(o);
      switch (id) {
        case 1239: return &p->m_dPosX; case 1242: return &p->m_dPosY; case 1245: return &p->m_dWidth;
        case 1248: return &p->m_dHeight; case 1251: return &p->m_dEdgeSize; case 1263: return &p->m_dRowGap;
        case 1266: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_RHOMBIC: {
      auto* p = static_cast<CRhombicObject*>(o);
      switch (id) {
        case 1273: return &p->m_dPosX; case 1276: return &p->m_dPosY; case 1279: return &p->m_dWidth;
        case 1282: return &p->m_dHeight; case 1270: return &p->m_dEdgeSize; case 1291: return &p->m_dRowGap;
        case 1294: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_POLYGON: {
      auto* p = static_cast<CPolygonObject*>(o);
      switch (id) {
        case 1298: return &p->m_dPosX; case 1301: return &p->m_dPosY; case 1304: return &p->m_dSize;
        case 1307: return &p->m_dEdgeSize; case 1319: return &p->m_dRowGap; case 1322: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_TEXT1: {
      auto* p = static_cast<CText1Object*>(o);
      switch (id) {
        case 1003: return &p->m_dPosX; case 1006: return &p->m_dPosY; case 1009: return &p->m_dWidth;
        case 1012: return &p->m_dHeight; case 1021: return &p->m_dCharWidth; case 1024: return &p->m_dCharHeight;
        case 1015: return &p->m_dCharGap; case 1018: return &p->m_dAngle; case 1027: return &p->m_dLineGap;
        case 1047: return &p->m_dRowGap; case 1053: return &p->m_dColumnGap; case 1361: return &p->m_dLineWidthX;
        case 1358: return &p->m_dLineWidthY;
      }
      break;
    }
    case TYPE_TEXT2: {
      auto* p = static_cast<CText2Object*>(o);
      switch (id) {
        case 1364: return &p->m_dPosX; case 1367: return &p->m_dPosY; case 1370: return &p->m_dRadiusX;
        case 1373: return &p->m_dRadiusY; case 1376: return &p->m_dSpan; case 1379: return &p->m_dAngle;
        case 1382: return &p->m_dCharWidth; case 1385: return &p->m_dCharHeight; case 1397: return &p->m_dRowGap;
        case 1400: return &p->m_dColumnGap; case 1429: return &p->m_dLineWidthX; case 1432: return &p->m_dLineWidthY;
      }
      break;
    }
    case TYPE_BMP: {
      auto* p = static_cast<CBmpObject*>(o);
      switch (id) {
        case 1417: return &p->m_dPosX; case 1420: return &p->m_dPosY; case 1423: return &p->m_dWidth;
        case 1426: return &p->m_dHeight; case 1435: return &p->m_dRowGap; case 1438: return &p->m_dColumnGap;
      }
      break;
    }
    case TYPE_BARCODE: {
      auto* p = static_cast<CBarcodeObject*>(o);
      switch (id) {
        case 1435: return &p->m_dPosX; case 1438: return &p->m_dPosY; case 1441: return &p->m_dSizeX;
        case 1444: return &p->m_dSizeY; case 1459: return &p->m_dRowGap; case 1462: return &p->m_dColumnGap;
      }
      break;
    }
    // A drawing holds its values in three owned parts. All three must exist even when the id names
    // a field of just one.
    case TYPE_DRAWING: {
      auto* d = static_cast<CDrawingObject*>(o);
      CDrawingSettingObject* s = d->m_pSetting.get();
      CDrawingAreaObject* a = d->m_pArea.get();
      CDrawingFieldObject* f = d->m_pField.get();
      // A missing part gives null, so the callers refuse instead of dereferencing.
      if (!s || !a || !f) return nullptr;
      switch (id) {
        case 1031: return &s->m_dEditArea; case 1035: return &s->m_dGridSize; case 1081: return &s->m_dScaleX;
        case 1087: return &s->m_dScaleY; case 1093: return &s->m_dHomeX; case 1099: return &s->m_dHomeY;
        case 1057: return &a->m_dPosX; case 1065: return &a->m_dPosY; case 1069: return &a->m_dWidth;
        case 1072: return &a->m_dHeight; case 1067: return &a->m_dCornerRadius; case 1073: return &a->m_dFrameWidth;
        case 1080: return &a->m_dScanSpan;
        case 1106: return &f->m_dFieldX; case 1118: return &f->m_dFieldY; case 1126: return &f->m_dPosX;
        case 1132: return &f->m_dPosY;
      }
      break;
    }
    default: break;
  }
  // Reached for an unknown id or kind. Null makes the getter return false and the setter return 0.
  return nullptr;
}

// index must lie in 0 to 6, since the array has seven entries and is not checked; RecordIndex
// returns only such values. The pointer aims into r, so r must outlive its use.
double* RecordField(CTextCharRecord& r, int index) {
  double* f[] = {&r.dSizeX, &r.dSizeY, &r.dOffsetX, &r.dOffsetY, &r.dAngle, &r.dFontWidthX, &r.dFontWidthY};
  return f[index];
}

// The field order of a record control: size X, size Y, offset X, offset Y, angle, font width X, Y.
int RecordIndex(int id) {
  switch (id) {
    case 1332: case 1408: return 0;
    case 1340: case 1411: return 1;
    case 1346: case 1414: return 2;
    case 1342: case 1417: return 3;
    case 1352: case 1420: return 4;
    case 1355: case 1423: return 5;
    case 1349: case 1426: return 6;
  }
  return 0;
}

// Chooses by the object's own m_nType rather than the current kind, so it also serves the
// prototype passed in by SetPropertyDouble. Other types, or a null object, give null.
CTextCharRecords* Records(CDrawObject* o) {
  if (!o) return nullptr;
  if (o->m_nType == TYPE_TEXT1) return &static_cast<CText1Object*>(o)->m_vCharRecords;
  if (o->m_nType == TYPE_TEXT2) return &static_cast<CText2Object*>(o)->m_vCharRecords;
  return nullptr;
}

// For rectangle, triangle, text1, text2, bmp and barcode, an unmatched id falls to a default field
// (edge style, direction, align, direction, stretch mode, version). Every caller must therefore
// first find the id in kIntRows. row matters only for the drawing's layer records.
int* IntField(CDrawObject* o, int kind, int id, int row) {
  if (!IsOfKind(o, kind)) return nullptr;
  switch (kind) {
    case TYPE_LINE: { auto* p = static_cast<CLineObject*>(o); return id == 1164 ? &p->m_nRows : id == 1167 ? &p->m_nColumns : nullptr; }
    case TYPE_RECTANGLE: {
      auto* p = static_cast<CRectangleObject*>(o);
      return id == 1195 ? &p->m_nRows : id == 1198 ? &p->m_nColumns : &p->m_nEdgeStyle;
    }
    case TYPE_CIRCLE: { auto* p = static_cast<CCircleObject*>(o); return id == 1226 ? &p->m_nRows : id == 1229 ? &p->m_nColumns : nullptr; }
    case TYPE_TRIANGLE: {
      auto* p = static_cast<CTriangleObject*>(o);
      return id == 1257 ? &p->m_nRows : id == 1260 ? &p->m_nColumns : &p->m_nDirection;
    }
    case TYPE_RHOMBIC: { auto* p = static_cast<CRhombicObject*>(o); return id == 1285 ? &p->m_nRows : id == 1288 ? &p->m_nColumns : nullptr; }
    case TYPE_POLYGON: {
      auto* p = static_cast<CPolygonObject*>(o);
      return id == 1310 ? &p->m_nEdges : id == 1313 ? &p->m_nRows : id == 1316 ? &p->m_nColumns : nullptr;
    }
    case TYPE_TEXT1: {
      auto* p = static_cast<CText1Object*>(o);
      switch (id) {
        case 1028: return &p->m_nCountStart; case 1033: return &p->m_nCountDigits; case 1036: return &p->m_nRows;
        case 1041: return &p->m_nColumns; case 1328: case 1329: return &p->m_nWriteDirection;
        default: return &p->m_nAlign;
      }
    }
    case TYPE_TEXT2: {
      auto* p = static_cast<CText2Object*>(o);
      return id == 1391 ? &p->m_nRows : id == 1394 ? &p->m_nColumns : &p->m_nDirection;
    }
    case TYPE_BMP: {
      auto* p = static_cast<CBmpObject*>(o);
      switch (id) {
        case 1429: return &p->m_nRows; case 1432: return &p->m_nColumns; case 1441: case 1442: return &p->m_bInvert;
        case 1581: return &p->m_nTone; case 1582: return &p->m_nGradation; default: return &p->m_nStretchMode;
      }
    }
    case TYPE_BARCODE: {
      auto* p = static_cast<CBarcodeObject*>(o);
      switch (id) {
        case 1453: return &p->m_nRows; case 1456: return &p->m_nColumns; case 1646: return &p->m_nLevel;
        default: return &p->m_nVersion;
      }
    }
    case TYPE_DRAWING: {
      auto* d = static_cast<CDrawingObject*>(o);
      CDrawingSettingObject* s = d->m_pSetting.get();
      CDrawingAreaObject* a = d->m_pArea.get();
      CDrawingFieldObject* f = d->m_pField.get();
      if (!s || !a || !f) return nullptr;
      // The eight current-layer ids. The id spans below also cover double ids such as 1087 and
      // 1093, which reach here only after FindInt has matched an int row.
      if (id >= 1050 && id <= 1064) return &s->m_nCurrentLayer;
      if (id == 1084) return &s->m_nScanAngle;
      if (id == 1105 || id == 1113 || id == 1122) {
        // A layer row outside 0 to LAYER_COUNT-1 gives null, and the setter refuses with a reply
        // of 0.
        if (row < 0 || row >= LAYER_COUNT) return nullptr;
        CLayerRecord& l = s->m_Layers[row];
        return id == 1105 ? &l.nCount : id == 1113 ? &l.nPower : &l.nSpeed;
      }
      if (id == 1075) return &a->m_nResolution;
      if (id >= 1086 && id <= 1094) return &a->m_nOutlineStyle;
      if (id == 1098 || id == 1100) return &a->m_nScanStyle;
      if (id == 1111 || id == 1114) return &a->m_nScanDirection;
      if (id == 1120 || id == 1123) return &a->m_nOutputStyle;
      if (id >= 1127 && id <= 1133) return &a->m_nConversionStyle;
      if (id >= 1136 && id <= 1144) return &f->m_nPlotterPosition;
      return nullptr;
    }
    default: return nullptr;
  }
}

// For line, rectangle, circle, triangle, rhombic and bmp, the id is ignored and m_bKeepAspect is
// returned; HasCheck has already narrowed the id.
int* CheckField(CDrawObject* o, int kind, int id, int row) {
  if (!IsOfKind(o, kind)) return nullptr;
  switch (kind) {
    case TYPE_LINE: return &static_cast<CLineObject*>(o)->m_bKeepAspect;
    case TYPE_RECTANGLE: return &static_cast<CRectangleObject*>(o)->m_bKeepAspect;
    case TYPE_CIRCLE: return &static_cast<CCircleObject*>(o)->m_bKeepAspect;
    case TYPE_TRIANGLE: return &static_cast<CTriangleObject*>(o)->m_bKeepAspect;
    case TYPE_RHOMBIC: return &static_cast<CRhombicObject*>(o)->m_bKeepAspect;
    case TYPE_TEXT1: {
      auto* p = static_cast<CText1Object*>(o);
      return id == 1324 ? &p->m_bVariable : id == 1502 ? &p->m_bCountUp : &p->m_bWidthDirection;
    }
    case TYPE_TEXT2: {
      auto* p = static_cast<CText2Object*>(o);
      return id == 1405 ? &p->m_bKeepAspect : &p->m_bWidthDirection;
    }
    case TYPE_BMP: return &static_cast<CBmpObject*>(o)->m_bKeepAspect;
    case TYPE_DRAWING: {
      CDrawingSettingObject* s = static_cast<CDrawingObject*>(o)->m_pSetting.get();
      if (!s) return nullptr;
      switch (id) {
        case 1040: return &s->m_bSwapXY; case 1042: return &s->m_bReverseX; case 1044: return &s->m_bReverseY;
        case 1046: return &s->m_bHomeAfter;
        // Any other id reaching the drawing case goes to the bConstant of the layer at row. A row
        // out of range gives null.
        default: return row >= 0 && row < LAYER_COUNT ? &s->m_Layers[row].bConstant : nullptr;
      }
    }
    default: return nullptr;
  }
}

// Both ends are included: with bounds -P and P, 1000 passes and 1000.0001 fails. IsPlainNumber is
// tested first.
bool InRange(double v, double lo, double hi) { return IsPlainNumber(v) && v >= lo && v <= hi; }

}  // namespace

// Reports the table bounds, possibly overridden for fixed offsets, and then intersected with any
// held range. For example, table bounds 0 to P with a held range of 0.5 to 200 report 0.5 to 200.
// A wider held range never widens the table bounds.
bool CKorvaneDoc::GetPropertyRange(int id, int row, double& lo, double& hi) {
  const DoubleRow* r = FindDouble(m_nCurrentKind, id);
  // No row, no current object, or a no-effect row all mean there is no range to show.
  if (!r || !m_pCurrentObject || (r->flags & F_NO_EFFECT)) return false;
  lo = r->lo;
  hi = r->hi;
  if ((r->flags & F_FIXED_OFFSET) && m_Settings.System.FixField) {
    lo = 0.0;
    hi = kFixedOffsetReachMm;
  }
  std::optional<CObjectRange> held;
  // Record rows narrow by CharRecordRange for their field. For the multi kind, no field is
  // consulted, so only the table bounds remain.
  if (r->flags & F_RECORD) {
    held = CharRecordRange(RecordIndex(id));
  } else if (m_nCurrentKind != TYPE_MULTI) {
    if (const double* field = DoubleField(m_pCurrentObject, m_nCurrentKind, id))
      held = RangeOfField(*m_pCurrentObject, field);
  }
  (void)row;
  if (held) {
    if (held->lo > lo) lo = held->lo;
    if (held->hi < hi) hi = held->hi;
  }
  return true;
}

// Consults neither the current object nor RangeOfInt, so the bounds are the table's alone;
// SetPropertyInt may still refuse inside them. Radio and unbounded rows report none.
bool CKorvaneDoc::GetPropertyIntRange(int id, int& lo, int& hi) {
  const IntRow* r = FindInt(m_nCurrentKind, id);
  if (!r || (r->flags & (I_RADIO | I_ANY))) return false;
  lo = r->lo;
  hi = r->hi;
  return true;
}

bool CKorvaneDoc::GetPropertyValue(int id, int row, double& value) {
  const DoubleRow* r = FindDouble(m_nCurrentKind, id);
  if (!r || !m_pCurrentObject || !m_pObjectList || (r->flags & F_NO_EFFECT)) return false;
  // The multi kind has no field of its own: the values come from the list's multi object. Any id
  // other than 1457, 1460 and 1463 reads m_dSizeY.
  if (m_nCurrentKind == TYPE_MULTI) {
    const CMultiObject* multi = m_pObjectList->GetMultiObject();
    if (!multi) return false;
    value = id == 1457 ? multi->m_dPosX : id == 1460 ? multi->m_dPosY : id == 1463 ? multi->m_dSizeX : multi->m_dSizeY;
    return true;
  }
  if (r->flags & F_RECORD) {
    CTextCharRecords* records = Records(m_pCurrentObject);
    // A row past the object's records reports nothing instead of reading out of bounds.
    if (!records || row < 0 || row >= static_cast<int>(records->size())) return false;
    // The record is read through a const view and copied, so the document is not touched here.
    CTextCharRecord record = static_cast<const CTextCharRecords&>(*records)[row];
    value = *RecordField(record, RecordIndex(id));
    return true;
  }
  const double* field = DoubleField(m_pCurrentObject, m_nCurrentKind, id);
  if (!field) return false;
  value = *field;
  return true;
}

bool CKorvaneDoc::GetPropertyIntValue(int id, int row, int& value) {
  const IntRow* r = FindInt(m_nCurrentKind, id);
  // Radio rows have no value to report; the view shows their state some other way.
  if (!r || !m_pCurrentObject || (r->flags & I_RADIO)) return false;
  const int* field = IntField(m_pCurrentObject, m_nCurrentKind, id, row);
  if (!field) return false;
  value = *field;
  return true;
}

// Returns 1 when a value is stored, or accepted as a no-effect row or a size follow-up, and 0
// otherwise. A refused value leaves the value to show back in m_dReplyDouble, except for the early
// return at 473. Invalidation comes before any check, so even a refused call repaints.
int CKorvaneDoc::SetPropertyDouble(int id, double value, int row) {
  const int kind = m_nCurrentKind;
  value = ZeroSigned(value);
  const DoubleRow* r = FindDouble(kind, id);
  // A character's record changes that character's line alone: the canvas repaints about it,
  // where it stood before the change and after it.
  const bool record = r && (r->flags & F_RECORD) && m_nSelectCount == 1 && row >= 0;
  // GetLeftView may give null; the call then falls back to invalidating the whole selection.
  IDocCanvasView* canvas = record ? GetLeftView() : nullptr;
  if (canvas)
    canvas->InvalidateCharRecord(m_nCurrentIndex, row);
  else
    InvalidateSelectionArea();
  // Cleared on every call, so a redraw request never carries over from an earlier call.
  m_bRedrawAll = 0;
  // This return leaves m_dReplyDouble untouched.
  if (!r || !m_pCurrentObject || !m_pObjectList) return 0;
  if (r->flags & F_NO_EFFECT) {
    // The texts go through SetObjectText.
  } else if (kind == TYPE_MULTI) {
    const CMultiObject* multi = m_pObjectList->GetMultiObject();
    // Example: 1463 gives 2 (size X), and any id other than 1457, 1460 and 1463 gives 3 (size Y).
    const int which = id == 1457 ? 0 : id == 1460 ? 1 : id == 1463 ? 2 : 3;
    const double old = which == 0 ? multi->m_dPosX : which == 1 ? multi->m_dPosY : which == 2 ? multi->m_dSizeX
                                                                                             : multi->m_dSizeY;
    // For sizes, a row other than 0 marks the coupled partner's call. It returns 1 below without
    // changing anything.
    if (which >= 2 && row != 0) {
      // The partner's follow-up of a coupled size change: accepted, nothing applied.
    } else {
      // A size from or to 0 would scale by 0 or infinity and could never be undone.
      if (!InRange(value, r->lo, r->hi) || (which >= 2 && (old == 0.0 || value == 0.0))) {
        m_dReplyDouble = old;
        return 0;
      }
      // A move or scale that would take any selected object past a range is refused whole.
      CRangeKeeper keeper;
      // Each selected object and its type's prototype are watched before the change, so the whole
      // selection can be put back.
      for (int index : SelectedIndices()) {
        CDrawObject* o = m_pObjectList->GetObject(index);
        keeper.Watch(o);
        if (o) keeper.Watch(m_pObjectList->GetPrototype(o->m_nType));
      }
      ApplyMultiChange(which, old, value);
      // PutBack runs on a copy and reports whether any watched object left its range. PutBackAll
      // on the original then undoes the change for all of them.
      CRangeKeeper check = keeper;
      if (check.PutBack()) {
        keeper.PutBackAll();
        m_dReplyDouble = old;
        return 0;
      }
    }
  } else if (r->flags & F_RECORD) {
    CTextCharRecords* records = Records(m_pCurrentObject);
    // A row outside the object's records names nothing (files may hold fewer records).
    if (!records || row < 0 || row >= static_cast<int>(records->size())) {
      // With no record to read, the reply is 0.
      m_dReplyDouble = 0.0;
      return 0;
    }
    double* field = RecordField((*records)[row], RecordIndex(id));
    // The value must pass both the table bounds and the record range for its field.
    if (!InRange(value, r->lo, r->hi) || !CharRecordRange(RecordIndex(id)).Holds(value)) {
      m_dReplyDouble = *field;
      return 0;
    }
    *field = value;
    // The prototype's record is mirrored only when the prototype has that many records.
    if (CTextCharRecords* proto = Records(m_pObjectList->GetPrototype(kind)))
      if (row < static_cast<int>(proto->size())) *RecordField((*proto)[row], RecordIndex(id)) = value;
  } else {
    double* field = DoubleField(m_pCurrentObject, kind, id);
    if (!field) return 0;
    // Local copies, so the fixed-field override never alters the table.
    double lo = r->lo, hi = r->hi;
    int flags = r->flags;
    if ((flags & F_FIXED_OFFSET) && m_Settings.System.FixField) {
      lo = 0.0;
      hi = kFixedOffsetReachMm;
      // With the field fixed, an offset change does not request a full redraw.
      flags &= ~F_REDRAW;
    }
    // The page's range, and never past what the project readers accept.
    const std::optional<CObjectRange> held = RangeOfField(*m_pCurrentObject, field);
    // The value must lie within the page's bounds and also within the held range when RangeOfField
    // gives one.
    if (!InRange(value, lo, hi) || (held && !held->Holds(value))) {
      m_dReplyDouble = *field;
      return 0;
    }
    *field = value;
    // Only kinds up to TYPE_BARCODE have prototypes updated, and object-only rows are excluded. A
    // null or differently typed prototype makes DoubleField give null, which skips the copy.
    if (kind <= TYPE_BARCODE && !(flags & F_OBJECT_ONLY))
      if (double* proto = DoubleField(m_pObjectList->GetPrototype(kind), kind, id)) *proto = value;
    if (flags & F_REDRAW) m_bRedrawAll = 1;
  }
  g_bModified = 1;
  m_nLastAction = HINT_PROPERTY_CHANGED;
  // The changed record is visible to the views only during UpdateBothViews, and is reset to -1
  // right after.
  m_nChangedRecord = record ? row : -1;
  UpdateBothViews(kind);
  m_nChangedRecord = -1;
  return 1;
}

// Returns 1 when the value is stored and 0 otherwise. After a refused value, m_nReplyInt holds the
// current field to show back; when no field is found, it holds 0.
int CKorvaneDoc::SetPropertyInt(int id, int value, int row) {
  InvalidateSelectionArea();
  m_bRedrawAll = 0;
  const int kind = m_nCurrentKind;
  const IntRow* r = FindInt(kind, id);
  if (!r || !m_pCurrentObject || !m_pObjectList) return 0;
  int* field = IntField(m_pCurrentObject, kind, id, row);
  if (!field) {
    m_nReplyInt = 0;
    return 0;
  }
  // Example: a radio row with code 1 stores 1 whatever value is passed, and the table bounds are
  // not checked.
  const int stored = (r->flags & I_RADIO) ? r->code : value;
  const std::optional<CIntRange> held = RangeOfInt(*m_pCurrentObject, field);
  // The three refusals are a table bound (not applied to radio or unbounded rows), the field's
  // held range, and a barcode level its text cannot fit.
  if ((!(r->flags & (I_RADIO | I_ANY)) && (stored < r->lo || stored > r->hi)) || (held && !held->Holds(stored)) ||
      (kind == TYPE_BARCODE && !BarcodeStillFits(m_pCurrentObject, id, stored))) {
    m_nReplyInt = *field;
    return 0;
  }
  *field = stored;
  // Setting the count start also sets m_nCount to the same value, on the object and on its
  // prototype.
  if (kind == TYPE_TEXT1 && id == 1028) static_cast<CText1Object*>(m_pCurrentObject)->m_nCount = stored;
  if (kind <= TYPE_BARCODE) {
    CDrawObject* proto = m_pObjectList->GetPrototype(kind);
    // IntField gives null for a null or differently typed prototype, which skips the copy.
    if (int* p = IntField(proto, kind, id, row)) {
      *p = stored;
      if (kind == TYPE_TEXT1 && id == 1028) static_cast<CText1Object*>(proto)->m_nCount = stored;
    }
  }
  // Only the drawing's outline-style ids request a full redraw from this setter.
  if (kind == TYPE_DRAWING && id >= 1086 && id <= 1094) m_bRedrawAll = 1;
  g_bModified = 1;
  m_nLastAction = HINT_PROPERTY_CHANGED;
  UpdateBothViews(kind);
  return 1;
}

// Returns 1 when stored. Check boxes have no bounds, so the value is stored as passed, with the
// seal rule below as the only refusal.
int CKorvaneDoc::SetPropertyCheck(int id, int value, int row) {
  InvalidateSelectionArea();
  const int kind = m_nCurrentKind;
  if (!HasCheck(kind, id) || !m_pCurrentObject || !m_pObjectList) return 0;
  int* field = CheckField(m_pCurrentObject, kind, id, row);
  if (!field) return 0;
  // A seal's texts are fixed parts of the seal: they never count, whatever the box is given.
  if (kind == TYPE_TEXT1 && id == 1502 && value != 0 && m_pCurrentObject->m_nGroupId != 0) {
    m_nReplyInt = *field;
    return 0;
  }
  *field = value;
  // Prototypes are updated only for kinds up to TYPE_BMP. A missing prototype or a prototype of
  // another type gives null from CheckField.
  if (kind <= TYPE_BMP)
    if (int* p = CheckField(m_pObjectList->GetPrototype(kind), kind, id, row)) *p = value;
  g_bModified = 1;
  m_nLastAction = HINT_PROPERTY_CHANGED;
  UpdateBothViews(kind);
  return 1;
}

int CKorvaneDoc::SetObjectText(int id, const CString& text) {
  InvalidateSelectionArea();
  const int kind = m_nCurrentKind;
  // Confirms the current object's type before the static_casts below.
  if (!IsOfKind(m_pCurrentObject, kind) || !m_pObjectList) return 0;
  if (kind == TYPE_TEXT1 && id == 1326) {
    static_cast<CText1Object*>(m_pCurrentObject)->SetText(text);
    // The prototype receives the same text when there is one; static_cast keeps a null pointer
    // null.
    if (auto* p = static_cast<CText1Object*>(m_pObjectList->GetPrototype(kind))) p->SetText(text);
  } else if (kind == TYPE_BARCODE && id == 1451) {
    // Delegates and returns its result directly, skipping the form refresh and the modified flag
    // below.
    return SetBarcodeText(text);
  } else if (kind == TYPE_TEXT2 && id == 1389) {
    static_cast<CText2Object*>(m_pCurrentObject)->SetText(text);
    if (auto* p = static_cast<CText2Object*>(m_pObjectList->GetPrototype(kind))) p->SetText(text);
  } else {
    return 0;
  }
  // The form view, when present, redraws the selected line's entry so that it shows the new text.
  if (IDocFormView* form = GetKorvaneView()) form->RefreshSelectedLine();
  g_bModified = 1;
  m_nLastAction = HINT_PROPERTY_CHANGED;
  UpdateBothViews(kind);
  return 1;
}
