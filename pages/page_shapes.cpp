// The shape pages, the multiple-selection page and what every object page shares.
#include "model/drawobject.h"
#include "model/korvane_doc.h"
#include "pages/object_page_util.h"
#include "pages/object_pages.h"
#include "res/dialog_134.h"
#include "res/dialog_135.h"
#include "res/dialog_136.h"
#include "res/dialog_137.h"
#include "res/dialog_138.h"
#include "res/dialog_144.h"
#include "res/dialog_148.h"

// ---- CObjectPage ---------------------------------------------------------------------------------

int CObjectPage::RefreshPage() {
  // The flag is up only while the shared refresh runs, so FillKeepAspect can tell a refill from
  // other fills. It is lowered again before returning, so later fills read a flag of 2 as checked
  // again.
  m_bInRefresh = 1;
  const int result = CKorvanePage::RefreshPage();
  m_bInRefresh = 0;
  return result;
}

void CObjectPage::Fill(CDrawObject* copy) {
  // A null copy, or a copy whose type is not the page's kind, leaves every control as it was. The
  // kind casts in each FillObject rely on this test.
  if (copy && copy->m_nType == GetPageKind()) FillObject(copy);
}

void CObjectPage::SetRadios(std::initializer_list<int> ids, int value) {
  // Clears every radio in the list, then checks only the one whose position in the list equals
  // `value`, counting from 0. For the list {square, round, bevel} and value 1, only round ends up
  // checked. A negative value, or one at or past the list's length, leaves all of them cleared.
  if (!m_pControls) return;
  int i = 0;
  for (int id : ids) m_pControls->SetCheck(id, 0);
  for (int id : ids) {
    if (i++ == value) m_pControls->SetCheck(id, 1);
  }
}

int CObjectPage::GetTextLineCount(int id) const {
  // Without a control host the count falls back to one line. That is also the count for empty
  // text.
  if (!m_pControls) return 1;
  // The edit does not wrap, so its lines are the text's lines.
  const std::string s = m_pControls->GetDlgItemText(id).str();
  int lines = 1;
  // A "\r\n" pair counts once, through its '\n'. A '\r' that is alone or last counts as its own
  // break, so "a\r\nb\rc" gives 3.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') ++lines;
    else if (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')) ++lines;
  }
  return lines;
}

// ---- CSizedPage ----------------------------------------------------------------------------------

BOOL CSizedPage::OnCommand(int id, int code) {
  // Every helper call below reads m_pControls, so it is set to this page's host before anything is
  // dispatched.
  m_pControls = Host();
  if (id == m_nSizeX && code == EN_CHANGE) {
    OnChangeSizeX();
    return TRUE;
  }
  if (id == m_nSizeY && code == EN_CHANGE) {
    OnChangeSizeY();
    return TRUE;
  }
  if (id == m_nKeepAspectBox && code == BN_CLICKED) {
    OnKeepAspect();
    return TRUE;
  }
  // Every other control and code goes to the shared cycle, which looks the control up in the
  // page's bindings. That includes the size edits' other notifications.
  return CKorvanePage::OnCommand(id, code);
}

// m_nKeepAspect takes whatever ApplyCheck returns, and OnChangeSize tests it before coupling the
// sizes.
void CSizedPage::OnKeepAspect() { m_nKeepAspect = ApplyCheck(m_nKeepAspectBox); }

void CSizedPage::FillKeepAspect(int flag) {
  // During a refresh the box is checked only for a stored flag of exactly 1. At other times any
  // nonzero flag checks it.
  const int on = m_bInRefresh ? (flag == 1) : (flag != 0);
  if (m_pControls) m_pControls->SetCheck(m_nKeepAspectBox, on);
  m_nKeepAspect = on;
}

void CSizedPage::OnChangeSize(int edit, int partner, bool x) {
  // Nothing couples while the page fills itself: a refill would otherwise rewrite the partner
  // from a half-filled page (a size of 0 filled first turns the other into 0 too).
  if (!m_bInitialized || m_bUpdating) return;
  // With the box unchecked the edit is only pushed, and the partner size is left alone.
  if (!m_nKeepAspect) {
    ApplyEditDouble(edit);
    return;
  }
  CKorvaneDoc* doc = GetDocument();
  CDrawObject* copy = doc ? doc->CopyCurrentObject() : nullptr;
  // Without a document or a current object nothing is pushed at all, not even the typed size.
  if (!copy) return;
  const bool sameKind = copy->m_nType == GetPageKind();
  // The old size has to be read from a copy taken before the push, because KeepAspect scales the
  // partner by old against new. For a copy of another kind the old size is 0 and no coupling
  // happens.
  const double old = sameKind ? GetSize(copy, x) : 0.0;
  // The copy is freed before the push, so a push cannot leave it stale.
  CKorvaneDoc::FreeObject(copy);
  ApplyEditDouble(edit);
  if (sameKind) KeepAspect(old, edit, partner);
}

// ---- the shape pages -----------------------------------------------------------------------------

using namespace objpage;

namespace {

// Each page's controls with the fields they show, in the order the page fills them.
namespace line {
using namespace dlg134;
using O = CLineObject;
// Each entry ties an edit and its up-down to a member of the object. FillFields reads these
// members into the edits, and SizeIn picks a size from them.
constexpr Field<O> kFields[] = {
    Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X, &O::m_dPosX),     Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y, &O::m_dPosY),
    Length(IDC_SIZE_X, IDC_SPIN_SIZE_X, &O::m_dWidth),        Length(IDC_SIZE_Y, IDC_SPIN_SIZE_Y, &O::m_dHeight),
    Length(IDC_ANGLE, IDC_SPIN_ANGLE, &O::m_dAngle),          Count(IDC_ROWS, IDC_SPIN_ROWS, &O::m_nRows),
    Count(IDC_COLUMNS, IDC_SPIN_COLUMNS, &O::m_nColumns),     Length(IDC_ROW_GAP, IDC_SPIN_ROW_GAP, &O::m_dRowGap),
    Length(IDC_COLUMN_GAP, IDC_SPIN_COLUMN_GAP, &O::m_dColumnGap),
};
// The bindings are built at compile time from the same list, so an entry added here is bound as
// well as filled.
constexpr auto kTable = BindingsOf(kFields);
}  // namespace line

namespace rectangle {
using namespace dlg135;
using O = CRectangleObject;
// The codes 0, 1 and 2 given to the corner radios are what BIND_RADIO passes to the setter. They
// must stay in step with the list order in SetCornerRadios, which checks a radio by its position.
constexpr Field<O> kFields[] = {
    Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X, &O::m_dPosX),     Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y, &O::m_dPosY),
    Length(IDC_SIZE_X, IDC_SPIN_SIZE_X, &O::m_dWidth),        Length(IDC_SIZE_Y, IDC_SPIN_SIZE_Y, &O::m_dHeight),
    Length(IDC_EDGE_SIZE, IDC_SPIN_EDGE_SIZE, &O::m_dEdgeSize),
    Length(IDC_EDGE_RADIUS, IDC_SPIN_EDGE_RADIUS, &O::m_dEdgeRadius),
    Count(IDC_ROWS, IDC_SPIN_ROWS, &O::m_nRows),              Count(IDC_COLUMNS, IDC_SPIN_COLUMNS, &O::m_nColumns),
    Length(IDC_ROW_GAP, IDC_SPIN_ROW_GAP, &O::m_dRowGap),     Length(IDC_COLUMN_GAP, IDC_SPIN_COLUMN_GAP, &O::m_dColumnGap),
    Radio(IDC_CORNER_SQUARE, 0),                              Radio(IDC_CORNER_ROUND, 1),
    Radio(IDC_CORNER_BEVEL, 2),
};
constexpr auto kTable = BindingsOf(kFields);
}  // namespace rectangle

namespace circle {
using namespace dlg136;
using O = CCircleObject;
constexpr Field<O> kFields[] = {
    Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X, &O::m_dPosX),     Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y, &O::m_dPosY),
    Length(IDC_SIZE_X, IDC_SPIN_SIZE_X, &O::m_dSizeX),        Length(IDC_SIZE_Y, IDC_SPIN_SIZE_Y, &O::m_dSizeY),
    Length(IDC_EDGE_SIZE, IDC_SPIN_EDGE_SIZE, &O::m_dEdgeSize), Count(IDC_ROWS, IDC_SPIN_ROWS, &O::m_nRows),
    Count(IDC_COLUMNS, IDC_SPIN_COLUMNS, &O::m_nColumns),     Length(IDC_ROW_GAP, IDC_SPIN_ROW_GAP, &O::m_dRowGap),
    Length(IDC_COLUMN_GAP, IDC_SPIN_COLUMN_GAP, &O::m_dColumnGap),
};
constexpr auto kTable = BindingsOf(kFields);
}  // namespace circle

namespace triangle {
using namespace dlg137;
using O = CTriangleObject;
// The apex codes 0 and 1 must keep matching the order of the list in SetApexRadios.
constexpr Field<O> kFields[] = {
    Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X, &O::m_dPosX),     Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y, &O::m_dPosY),
    Length(IDC_SIZE_X, IDC_SPIN_SIZE_X, &O::m_dWidth),        Length(IDC_SIZE_Y, IDC_SPIN_SIZE_Y, &O::m_dHeight),
    Length(IDC_EDGE_SIZE, IDC_SPIN_EDGE_SIZE, &O::m_dEdgeSize), Count(IDC_ROWS, IDC_SPIN_ROWS, &O::m_nRows),
    Count(IDC_COLUMNS, IDC_SPIN_COLUMNS, &O::m_nColumns),     Length(IDC_ROW_GAP, IDC_SPIN_ROW_GAP, &O::m_dRowGap),
    Length(IDC_COLUMN_GAP, IDC_SPIN_COLUMN_GAP, &O::m_dColumnGap),
    Radio(IDC_APEX_UP, 0),                                    Radio(IDC_APEX_DOWN, 1),
};
constexpr auto kTable = BindingsOf(kFields);
}  // namespace triangle

namespace rhombic {
using namespace dlg138;
using O = CRhombicObject;
constexpr Field<O> kFields[] = {
    Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X, &O::m_dPosX),     Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y, &O::m_dPosY),
    Length(IDC_SIZE_X, IDC_SPIN_SIZE_X, &O::m_dWidth),        Length(IDC_SIZE_Y, IDC_SPIN_SIZE_Y, &O::m_dHeight),
    Length(IDC_EDGE_SIZE, IDC_SPIN_EDGE_SIZE, &O::m_dEdgeSize), Count(IDC_ROWS, IDC_SPIN_ROWS, &O::m_nRows),
    Count(IDC_COLUMNS, IDC_SPIN_COLUMNS, &O::m_nColumns),     Length(IDC_ROW_GAP, IDC_SPIN_ROW_GAP, &O::m_dRowGap),
    Length(IDC_COLUMN_GAP, IDC_SPIN_COLUMN_GAP, &O::m_dColumnGap),
};
constexpr auto kTable = BindingsOf(kFields);
}  // namespace rhombic

namespace polygon {
using namespace dlg144;
using O = CPolygonObject;
// The polygon has a single size and no keep-aspect box, which is why this page derives from
// CObjectPage rather than CSizedPage.
constexpr Field<O> kFields[] = {
    Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X, &O::m_dPosX),     Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y, &O::m_dPosY),
    Length(IDC_SIZE, IDC_SPIN_SIZE, &O::m_dSize),             Length(IDC_EDGE_SIZE, IDC_SPIN_EDGE_SIZE, &O::m_dEdgeSize),
    Count(IDC_EDGES, IDC_SPIN_EDGES, &O::m_nEdges),           Count(IDC_ROWS, IDC_SPIN_ROWS, &O::m_nRows),
    Count(IDC_COLUMNS, IDC_SPIN_COLUMNS, &O::m_nColumns),     Length(IDC_ROW_GAP, IDC_SPIN_ROW_GAP, &O::m_dRowGap),
    Length(IDC_COLUMN_GAP, IDC_SPIN_COLUMN_GAP, &O::m_dColumnGap),
};
constexpr auto kTable = BindingsOf(kFields);
}  // namespace polygon

}  // namespace

CPageLine::CPageLine() : CSizedPage(&g_Dialog134, TYPE_LINE, 1155, 1158, 1174) {}
const PageBinding* CPageLine::Bindings(int& count) const { return Table(line::kTable, count); }
// OnChangeSize calls this for the size before a push, on a copy already checked to be of this
// kind.
double CPageLine::GetSize(const CDrawObject* copy, bool x) const { return SizeIn(copy, line::kFields, x); }

void CPageLine::FillObject(CDrawObject* copy) {
  // The cast relies on Fill, which passes on only a copy of TYPE_LINE.
  auto* o = static_cast<CLineObject*>(copy);
  FillFields(o, line::kFields);
  // The box is filled after the fields, through FillKeepAspect, so that the refresh rule for the
  // stored flag applies to it.
  FillKeepAspect(o->m_bKeepAspect);
}

CPageRectangle::CPageRectangle() : CSizedPage(&g_Dialog135, TYPE_RECTANGLE, 1183, 1186, 1205) {}
const PageBinding* CPageRectangle::Bindings(int& count) const { return Table(rectangle::kTable, count); }
double CPageRectangle::GetSize(const CDrawObject* copy, bool x) const { return SizeIn(copy, rectangle::kFields, x); }

void CPageRectangle::FillObject(CDrawObject* copy) {
  auto* o = static_cast<CRectangleObject*>(copy);
  FillFields(o, rectangle::kFields);
  // Radios are set from the stored style by their position in the list, apart from the field list.
  SetCornerRadios(o->m_nEdgeStyle);
  FillKeepAspect(o->m_bKeepAspect);
}

void CPageRectangle::SetCornerRadios(int style) {
  using namespace dlg135;
  SetRadios({IDC_CORNER_SQUARE, IDC_CORNER_ROUND, IDC_CORNER_BEVEL}, style);
}

CPageCircle::CPageCircle() : CSizedPage(&g_Dialog136, TYPE_CIRCLE, 1217, 1220, 1237) {}
const PageBinding* CPageCircle::Bindings(int& count) const { return Table(circle::kTable, count); }
double CPageCircle::GetSize(const CDrawObject* copy, bool x) const { return SizeIn(copy, circle::kFields, x); }

void CPageCircle::FillObject(CDrawObject* copy) {
  auto* o = static_cast<CCircleObject*>(copy);
  FillFields(o, circle::kFields);
  FillKeepAspect(o->m_bKeepAspect);
}

CPageTriangle::CPageTriangle() : CSizedPage(&g_Dialog137, TYPE_TRIANGLE, 1245, 1248, 1268) {}
const PageBinding* CPageTriangle::Bindings(int& count) const { return Table(triangle::kTable, count); }
double CPageTriangle::GetSize(const CDrawObject* copy, bool x) const { return SizeIn(copy, triangle::kFields, x); }

void CPageTriangle::FillObject(CDrawObject* copy) {
  auto* o = static_cast<CTriangleObject*>(copy);
  FillFields(o, triangle::kFields);
  // The direction picks a radio by its position, in the same way as the corner style.
  SetApexRadios(o->m_nDirection);
  FillKeepAspect(o->m_bKeepAspect);
}

void CPageTriangle::SetApexRadios(int direction) {
  using namespace dlg137;
  SetRadios({IDC_APEX_UP, IDC_APEX_DOWN}, direction);
}

CPageRhombic::CPageRhombic() : CSizedPage(&g_Dialog138, TYPE_RHOMBIC, 1279, 1282, 1296) {}
const PageBinding* CPageRhombic::Bindings(int& count) const { return Table(rhombic::kTable, count); }
double CPageRhombic::GetSize(const CDrawObject* copy, bool x) const { return SizeIn(copy, rhombic::kFields, x); }

void CPageRhombic::FillObject(CDrawObject* copy) {
  auto* o = static_cast<CRhombicObject*>(copy);
  FillFields(o, rhombic::kFields);
  FillKeepAspect(o->m_bKeepAspect);
}

// Without a CSizedPage base, the polygon's size goes straight to its setter through the plain
// bindings.
CPagePolygon::CPagePolygon() : CObjectPage(&g_Dialog144, TYPE_POLYGON, 0) {}
const PageBinding* CPagePolygon::Bindings(int& count) const { return Table(polygon::kTable, count); }
void CPagePolygon::FillObject(CDrawObject* copy) { FillFields(static_cast<CPolygonObject*>(copy), polygon::kFields); }

// ---- CPageObjects --------------------------------------------------------------------------------

CPageObjects::CPageObjects() : CObjectPage(&g_Dialog148, TYPE_MULTI, 0) {}

const PageBinding* CPageObjects::Bindings(int& count) const {
  using namespace dlg148;
  // These are the four lengths the selection page pushes. They are bound only through this table,
  // not through a field list.
  static constexpr PageBinding kTable[] = {
      Length(IDC_OFFSET_X, IDC_SPIN_OFFSET_X), Length(IDC_OFFSET_Y, IDC_SPIN_OFFSET_Y),
      Length(IDC_SIZE_X, IDC_SPIN_SIZE_X),     Length(IDC_SIZE_Y, IDC_SPIN_SIZE_Y),
  };
  return Table(kTable, count);
}

void CPageObjects::FillObject(CDrawObject* copy) {
  using namespace dlg148;
  auto* o = static_cast<CMultiObject*>(copy);
  // Each SetLength here can raise EN_CHANGE. While m_bUpdating is set, the size handler only calls
  // ApplyBounds, and that waits until all four edits hold values.
  SetLength(IDC_SIZE_X, o->m_dSizeX);
  SetLength(IDC_SIZE_Y, o->m_dSizeY);
  SetLength(IDC_OFFSET_X, o->m_dPosX);
  SetLength(IDC_OFFSET_Y, o->m_dPosY);
}

int CPageObjects::RefreshPage() {
  const int result = CObjectPage::RefreshPage();
  // The document's multiple-selection flag is cleared only after a refresh that reports success.
  if (result)
    if (CKorvaneDoc* doc = GetDocument()) doc->SetMultiFlag(0);
  return result;
}

BOOL CPageObjects::OnCommand(int id, int code) {
  using namespace dlg148;
  m_pControls = Host();
  // Leaving any of the four edits refuses a number that is still waiting for more digits. Other
  // controls' kill-focus notifications are reported as unhandled.
  if (code == EN_KILLFOCUS) {
    switch (id) {
      case IDC_OFFSET_X:
      case IDC_OFFSET_Y:
      case IDC_SIZE_X:
      case IDC_SIZE_Y: LeaveEditDouble(id); return TRUE;
      default: return FALSE;
    }
  }
  // Every other notification is reported as unhandled here, without falling back to the shared
  // binding cycle.
  if (code != EN_CHANGE) return FALSE;
  switch (id) {
    case IDC_OFFSET_X:
    case IDC_OFFSET_Y:
      ApplyEditDouble(id);
      // After an offset is pushed, the bounds are pushed again from all four edits.
      ApplyBounds();
      return TRUE;
    case IDC_SIZE_X: OnChangeSize(IDC_SIZE_X, IDC_SIZE_Y, true); return TRUE;
    case IDC_SIZE_Y: OnChangeSize(IDC_SIZE_Y, IDC_SIZE_X, false); return TRUE;
    default: return FALSE;
  }
}

void CPageObjects::OnChangeSize(int edit, int partner, bool x) {
  // Before the page is initialised a size change does nothing, not even push the bounds.
  if (!m_bInitialized) return;
  if (m_bUpdating) {
    // A refill: the bounds follow the page, nothing is coupled or scaled.
    ApplyBounds();
    return;
  }
  CKorvaneDoc* doc = GetDocument();
  CDrawObject* copy = doc ? doc->CopyCurrentObject() : nullptr;
  if (!copy) return;
  // When the current object is not a selection, the copy is freed and nothing is pushed.
  if (copy->m_nType != TYPE_MULTI) {
    CKorvaneDoc::FreeObject(copy);
    return;
  }
  auto* multi = static_cast<CMultiObject*>(copy);
  // A selection with m_bValid set takes the size as it is, with index 0 and no coupling to the
  // partner.
  if (multi->m_bValid) {
    ApplyEditDouble(edit, 0);
  } else {
    // The old size is read from the copy before the push, so that KeepAspect can scale the partner
    // by the ratio of new to old.
    const double old = x ? multi->m_dSizeX : multi->m_dSizeY;
    // Index 1 marks the partner's follow-up, which the first change has already scaled.
    ApplyEditDouble(edit, m_bAspect);
    KeepAspect(old, edit, partner);
  }
  // The copy is freed only after both pushes, and the bounds then follow what the four edits show.
  CKorvaneDoc::FreeObject(copy);
  ApplyBounds();
}

void CPageObjects::ApplyBounds() {
  using namespace dlg148;
  CKorvaneDoc* doc = GetDocument();
  // Without a document or a control host nothing is pushed.
  if (!doc || !m_pControls) return;
  // An emptied edit holds no bound: a selection of size 0 could never be scaled again.
  for (int id : {IDC_SIZE_X, IDC_SIZE_Y, IDC_OFFSET_X, IDC_OFFSET_Y})
    if (!EditHoldsValue(id)) return;
  // The arguments go in the order size X, size Y, offset X, offset Y.
  doc->SetMultiBounds(GetEditDouble(IDC_SIZE_X), GetEditDouble(IDC_SIZE_Y), GetEditDouble(IDC_OFFSET_X),
                      GetEditDouble(IDC_OFFSET_Y));
}
