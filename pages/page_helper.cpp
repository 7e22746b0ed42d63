#include "pages/page_helper.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "model/doc_hints.h"
#include "model/korvane_doc.h"
#include "model/object_ranges.h"
#include "model/textobject.h"
#include "model/textutil.h"
#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/prompter.h"

namespace {
IPageFormHost* g_pFormHost = nullptr;

// The text a text-bearing object holds.
CString StoredText(const CDrawObject& o) {
  switch (o.m_nType) {
    case TYPE_TEXT1: return static_cast<const CText1Object&>(o).m_strText;
    case TYPE_TEXT2: return static_cast<const CText2Object&>(o).m_strText;
    case TYPE_BARCODE: return static_cast<const CBarcodeObject&>(o).m_strText;
    default: return CString();
  }
}
}

namespace {
// Whether some value of [a, b) (integers: [a, b]) of magnitudes, with the sign, lies in [lo, hi].
bool Meets(double a, double b, bool negative, double lo, double hi, bool integer) {
  // The open end is reached by no typed text: "1.24" never reaches 1.25, whatever the last bit
  // of 1.24 + 0.01 comes to.
  const auto fuzz = [integer](double bound) { return integer ? 0.0 : 1e-12 * std::max(1.0, std::fabs(bound)); };
  if (!negative) return a <= hi && (integer ? b >= lo : b > lo + fuzz(lo));
  return -a >= lo && (integer ? -b <= hi : -b < hi - fuzz(hi));
}
}  // namespace

TypedNumber ClassifyTypedNumber(const CString& text, double lo, double hi, bool integer) {
  const std::string& s = text.str();
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos) return TypedNumber::Waits;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
  std::string whole, fraction;
  while (i < s.size() && digit(s[i])) whole += s[i++];
  bool point = false;
  if (i < s.size() && s[i] == '.') {
    point = true;
    for (++i; i < s.size() && digit(s[i]); ++i) fraction += s[i];
  }
  // Anything else ("1e3", a word) is read by the parser's prefix rule: the setter decides.
  if (s.find_first_not_of(" \t", i) != std::string::npos) return TypedNumber::Value;
  if (whole.empty() && fraction.empty()) return TypedNumber::Waits;
  const double value = integer ? numfmt::Atoi(s) : ZeroSigned(numfmt::Atof(s));
  if (IsPlainNumber(value) && value >= lo && value <= hi) return TypedNumber::Value;
  // What the digits typed so far can still become.
  const double magnitude = numfmt::Atof(whole + "." + fraction);
  if (point) {
    // An integer field reads no point: what follows it changes nothing.
    if (integer) return TypedNumber::Refused;
    const double unit = std::pow(10.0, -static_cast<double>(fraction.size()));
    return Meets(magnitude, magnitude + unit, negative, lo, hi, false) ? TypedNumber::Waits : TypedNumber::Refused;
  }
  double reach = std::max(std::fabs(lo), std::fabs(hi));
  if (!std::isfinite(reach)) reach = 1e300;
  // k more digits: [W * 10^k, (W + 1) * 10^k), and a point and digits after W itself.
  double scale = 1.0;
  for (int k = 0; k <= 330; ++k, scale *= 10.0) {
    const double a = magnitude * scale, b = (magnitude + 1.0) * scale;
    if (!std::isfinite(b) || a > reach) break;
    if (Meets(a, integer ? b - 1.0 : b, negative, lo, hi, integer)) return TypedNumber::Waits;
  }
  return TypedNumber::Refused;
}

TypedNumber ClassifyTypedField(CKorvaneDoc& doc, int id, int row, const CString& text) {
  double lo = 0.0, hi = 0.0;
  if (doc.GetPropertyRange(id, row, lo, hi)) return ClassifyTypedNumber(text, lo, hi, false);
  int ilo = 0, ihi = 0;
  if (doc.GetPropertyIntRange(id, ilo, ihi)) return ClassifyTypedNumber(text, ilo, ihi, true);
  return ClassifyTypedNumber(text, -HUGE_VAL, HUGE_VAL, false);
}

void CPageHelper::SetFormHost(IPageFormHost* host) { g_pFormHost = host; }
IPageFormHost* CPageHelper::GetFormHost() { return g_pFormHost; }

CKorvaneDoc* CPageHelper::GetDocument() const { return g_pFormHost ? g_pFormHost->GetPageDocument() : nullptr; }

void CPageHelper::SetTypePage(int kind, int index) {
  if (g_pFormHost) g_pFormHost->SetRememberedPage(kind, index);
}

int CPageHelper::GetTypePage(int kind) const { return g_pFormHost ? g_pFormHost->GetRememberedPage(kind) : 0; }

void CPageHelper::SetEditInt(int id, int value) {
  if (!m_pControls) return;
  EndEdit(id);
  m_pControls->SetDlgItemText(id, numfmt::Format(" %d", value));
}

void CPageHelper::SetEditDouble(int id, double value, int decimals) {
  if (!m_pControls) return;
  const std::string format = numfmt::Format(" %%.%df", decimals);
  EndEdit(id);
  m_pControls->SetDlgItemText(id, numfmt::Format(format.c_str(), value));
}

double CPageHelper::GetEditDouble(int id) const {
  return m_pControls ? numfmt::Atof(m_pControls->GetDlgItemText(id).str()) : 0.0;
}

void CPageHelper::SwapEditTexts(int a, int b) {
  if (!m_pControls) return;
  const CString ta = m_pControls->GetDlgItemText(a), tb = m_pControls->GetDlgItemText(b);
  m_pControls->SetDlgItemText(a, tb);
  m_pControls->SetDlgItemText(b, ta);
}

void CPageHelper::InitSpin(int spin) { InitSpinRange(spin, -99999, 99999); }

void CPageHelper::InitSpinRange(int spin, int min, int max) {
  if (!m_pControls) return;
  m_pControls->SetBase(spin, 10);
  m_pControls->SetRange32(spin, min, max);
  m_pControls->SetPos32(spin, 0);
}

void CPageHelper::StepEdit(int spin, int edit, const NMUPDOWN& nm, int decimals, BOOL useStep) {
  Step(spin, edit, nm, decimals, useStep, false, 0, 0);
}

void CPageHelper::StepEditClamped(int spin, int edit, const NMUPDOWN& nm, int decimals, BOOL useStep, double min,
                                  double max) {
  Step(spin, edit, nm, decimals, useStep, true, min, max);
}

void CPageHelper::Step(int spin, int edit, const NMUPDOWN& nm, int decimals, BOOL useStep, bool clamp, double min,
                       double max) {
  if (!m_pControls) return;
  double value = GetEditDouble(edit);
  if (useStep) {
    CKorvaneDoc* doc = GetDocument();
    value += nm.iDelta * (doc ? doc->GetMoveStep() : g_MoveStepTable[0]);
  } else {
    value += nm.iDelta;
  }
  if (clamp) {
    if (value < min) value = min;
    if (value > max) value = max;
  }
  const std::string format = numfmt::Format(" %%.%df", decimals);
  const CString text = numfmt::Format(format.c_str(), value);
  m_pControls->SetPos32(spin, 0);
  // The edit's EN_CHANGE pushes the value as if it had been typed, whole.
  const int was = m_bStepping;
  m_bStepping = 1;
  m_pControls->SetDlgItemText(edit, text);
  m_bStepping = was;
  // A step is an edit of its own, whole when it is made.
  EndEdit(edit);
}

void CPageHelper::WriteBack(int edit, const CString& text) {
  // A kept value the setter would refuse again (read from a file, or accepted under another
  // mode) must not be pushed back: that would recurse without end.
  const int was = m_bUpdating;
  m_bUpdating = 1;
  m_pControls->SetDlgItemText(edit, text);
  m_bUpdating = was;
  EndEdit(edit);
  // Typing goes on after a refusal: it replaces the kept value instead of running on behind it.
  m_pControls->SelectTypedText(edit);
}

namespace {
// A sign or a point alone begins a number being typed: it is no value yet, and pushing it as 0
// would refill the edit under the operator's fingers.
bool IsUnfinishedNumber(const CString& text) {
  const std::string s = text.str();
  size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  const size_t start = i;
  if (s[i] == '-' || s[i] == '+') ++i;
  if (i < s.size() && s[i] == '.') ++i;
  return i > start && s.find_first_not_of(' ', i) == std::string::npos;
}

// An emptied edit (every character deleted, or a paste that brought no text) holds no value:
// the field keeps the one it has until a number is typed.
bool IsBlank(const CString& text) { return text.str().find_first_not_of(" \t") == std::string::npos; }

// A value the page refuses for its range is named with the range; one refused for another
// reason (the selection would leave its range) only goes back.
void SayOutOfRange(double value, double lo, double hi) {
  if (IsPlainNumber(value) && value >= lo && value <= hi) return;
  Prompter().MessageBox(RangeRefusalText(value, lo, hi), CString(), MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

void CPageHelper::EndEdit(int edit) {
  m_Edits.erase(edit);
}

void CPageHelper::FollowEdit(int edit, int index, const CString& text) {
  // One edit is a run of keys, each adding to or taking from the end of the text before it. Any
  // other change (the text selected and typed over, a paste) begins another edit, and so does
  // the first change after the page filled the edit, put a value back or was left.
  const auto it = m_Edits.find(edit);
  const std::string& now = text.str();
  if (it != m_Edits.end()) {
    const std::string& last = it->second.last.str();
    // The same text again is no key: a paste or a refill that begins another edit.
    const bool grows =
        now != last && (now.compare(0, last.size(), last) == 0 || last.compare(0, now.size(), now) == 0);
    if (grows) {
      it->second.last = text;
      return;
    }
  }
  EditStart start;
  start.last = text;
  CKorvaneDoc* doc = GetDocument();
  const int id = m_pControls->GetDlgCtrlID(edit);
  int whole = 0;
  if (doc && doc->GetPropertyValue(id, index, start.value)) {
    start.known = true;
  } else if (doc && doc->GetPropertyIntValue(id, index < 0 ? 0 : index, whole)) {
    start.value = whole;
    start.known = true;
  }
  m_Edits[edit] = start;
}

bool CPageHelper::EditStartValue(int edit, double& value) const {
  const auto it = m_Edits.find(edit);
  if (it == m_Edits.end() || !it->second.known) return false;
  value = it->second.value;
  return true;
}

// A refused value puts the field back as it was before the edit began: the numbers typed on the
// way to it ("5", "50", "500" of 5000) were each taken, and the last of them is no value the
// operator meant. When the start cannot be put back, the field keeps what it holds.
void CPageHelper::PushDouble(int edit, int index, const CString& text) {
  CKorvaneDoc* doc = GetDocument();
  const double value = ZeroSigned(numfmt::Atof(text.str()));
  const int id = m_pControls->GetDlgCtrlID(edit);
  if (doc->SetPropertyDouble(id, value, index)) return;
  double kept = doc->m_dReplyDouble, start = 0.0;
  if (EditStartValue(edit, start) && start != kept && doc->SetPropertyDouble(id, start, index)) kept = start;
  WriteBack(edit, numfmt::Format(" %.3f", kept));
  double lo = 0.0, hi = 0.0;
  if (doc->GetPropertyRange(id, index, lo, hi)) SayOutOfRange(value, lo, hi);
}

void CPageHelper::PushInt(int edit, int index, const CString& text) {
  CKorvaneDoc* doc = GetDocument();
  const int value = numfmt::Atoi(text.str());
  const int id = m_pControls->GetDlgCtrlID(edit);
  auto push = [&](int v) { return index < 0 ? doc->SetIntProperty(id, v) : doc->SetPropertyInt(id, v, index); };
  if (push(value)) return;
  int kept = doc->m_nReplyInt;
  double start = 0.0;
  if (EditStartValue(edit, start) && static_cast<int>(start) != kept && push(static_cast<int>(start)))
    kept = static_cast<int>(start);
  WriteBack(edit, numfmt::Format(" %d", kept));
  int lo = 0, hi = 0;
  if (doc->GetPropertyIntRange(id, lo, hi)) SayOutOfRange(value, lo, hi);
}

// Whether the edit's text goes to the field now (in `text`). Typing sends a number unless it is
// still on its way into the range ("0." of a scale, "1" of 12; a stepped one is whole); leaving
// the edit sends only one left waiting, to be refused. An emptied edit, a sign or a point alone
// keep waiting: the field keeps its value.
bool CPageHelper::TextToPush(int edit, int index, bool leaving, CString& text) {
  CKorvaneDoc* doc = GetDocument();
  if (m_bUpdating || !m_pControls || !doc) return false;
  text = m_pControls->GetDlgItemText(edit);
  if (!leaving) FollowEdit(edit, index, text);
  if (IsBlank(text) || IsUnfinishedNumber(text)) return false;
  if (!leaving && m_bStepping) return true;
  const bool waits = ClassifyTypedField(*doc, m_pControls->GetDlgCtrlID(edit), index, text) == TypedNumber::Waits;
  return leaving == waits;
}

void CPageHelper::ApplyEditDouble(int edit, int index) {
  CString text;
  if (TextToPush(edit, index, false, text)) PushDouble(edit, index, text);
}

void CPageHelper::ApplyInt(int edit, int index) {
  CString text;
  if (TextToPush(edit, index, false, text)) PushInt(edit, index, text);
}

void CPageHelper::ApplyEditInt(int edit) { ApplyInt(edit, -1); }
void CPageHelper::ApplyEditIntIndexed(int edit, int index) { ApplyInt(edit, index); }

void CPageHelper::LeaveEditDouble(int edit, int index) {
  CString text;
  if (TextToPush(edit, index, true, text)) PushDouble(edit, index, text);
  // The edit ends here: what the field holds now is where the next one begins.
  EndEdit(edit);
}

void CPageHelper::LeaveInt(int edit, int index) {
  CString text;
  if (TextToPush(edit, index, true, text)) PushInt(edit, index, text);
  EndEdit(edit);
}

void CPageHelper::LeaveEditInt(int edit) { LeaveInt(edit, -1); }
void CPageHelper::LeaveEditIntIndexed(int edit, int index) { LeaveInt(edit, index); }

bool CPageHelper::EditHoldsValue(int id) const {
  if (!m_pControls) return false;
  const CString text = m_pControls->GetDlgItemText(id);
  if (IsBlank(text) || IsUnfinishedNumber(text)) return false;
  CKorvaneDoc* doc = GetDocument();
  return m_bStepping || !doc || ClassifyTypedField(*doc, m_pControls->GetDlgCtrlID(id), 0, text) != TypedNumber::Waits;
}

bool CPageHelper::ApplyEditText(int edit) {
  CKorvaneDoc* doc = GetDocument();
  if (m_bUpdating || !m_pControls || !doc) return false;
  if (RefuseTypedText(edit)) return false;
  doc->SetObjectText(m_pControls->GetDlgCtrlID(edit), m_pControls->GetDlgItemText(edit));
  return true;
}

bool CPageHelper::RefuseTypedText(int edit) {
  if (!RefuseNonCp932(ControlUnicodeText(m_pControls, edit))) return false;
  ShowStoredText(edit);
  return true;
}

void CPageHelper::ShowStoredText(int edit) {
  CKorvaneDoc* doc = GetDocument();
  CDrawObject* copy = doc && m_pControls ? doc->CopyCurrentObject() : nullptr;
  if (!copy) return;
  WriteBack(edit, StoredText(*copy));
  CKorvaneDoc::FreeObject(copy);
}

int CPageHelper::ApplyCheck(int id) {
  CKorvaneDoc* doc = GetDocument();
  if (!m_pControls) return 0;
  int state = m_pControls->GetCheck(id);
  if (!doc) return state;
  // A refused state is replaced in the box by the one the document kept.
  doc->m_nReplyInt = -1;
  if (!doc->SetCheckProperty(m_pControls->GetDlgCtrlID(id), state) && doc->m_nReplyInt >= 0) {
    state = doc->m_nReplyInt != 0;
    m_pControls->SetCheck(id, state);
  }
  return state;
}

int CPageHelper::ApplyCheckIndexed(int id, int index) {
  CKorvaneDoc* doc = GetDocument();
  if (!m_pControls) return 0;
  const int state = m_pControls->GetCheck(id);
  if (doc) doc->SetPropertyCheck(m_pControls->GetDlgCtrlID(id), state, index);
  return state;
}

int CPageHelper::ApplyValue(int id, int value) {
  CKorvaneDoc* doc = GetDocument();
  return doc ? doc->SetIntProperty(id, value) : 0;
}

void CPageHelper::KeepAspect(double oldValue, int changed, int partner, int decimals) {
  // An emptied edit holds no size: the partner keeps its own instead of following it to 0.
  if (m_bAspect || !EditHoldsValue(changed)) return;
  m_bAspect = 1;
  const double now = GetEditDouble(changed);
  double other = GetEditDouble(partner);
  other = oldValue != 0.0 ? other * now / oldValue : now;
  if ((now < 0) != (other < 0)) other = -other;
  SetEditDouble(partner, other, decimals);
  m_bAspect = 0;
}

void CPageHelper::FillCharList(int list, const CString& text) {
  if (!m_pControls) return;
  m_pControls->ResetContent(list);
  const std::string& s = text.str();
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (cp932::IsLeadByte(c) && i + 1 < s.size()) {
      m_pControls->AddString(list, CString(s.substr(i, 2)));
      i += 2;
    } else {
      if (c != '\r' && c != '\n') m_pControls->AddString(list, CString(s.substr(i, 1)));
      ++i;
    }
  }
  m_pControls->SetCurSel(list, 0);
}

int CPageHelper::CharRowToRecordIndex(int n) const {
  if (m_bUpdating) return -1;
  CKorvaneDoc* doc = GetDocument();
  CDrawObject* copy = doc ? doc->CopyCurrentObject() : nullptr;
  if (!copy) return -1;
  std::string s;
  if (copy->m_nType == TYPE_TEXT1) s = static_cast<CText1Object*>(copy)->m_strText.str();
  if (copy->m_nType == TYPE_TEXT2) s = static_cast<CText2Object*>(copy)->m_strText.str();
  CKorvaneDoc::FreeObject(copy);
  int row = 0, record = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (cp932::IsLeadByte(c)) {
      if (row == n) return record;
      i += 2, ++row, ++record;
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      i += 2, record += 2;
    } else {
      if (row == n) return record;
      ++i, ++row, ++record;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------

CKorvanePage::CKorvanePage(const DlgTemplate* tpl, int kind, int pageIndex)
    : CPropertyPage(tpl), m_nKind(kind), m_nPageIndex(pageIndex) {}

const PageBinding* CKorvanePage::FindBinding(int id) const {
  int count = 0;
  const PageBinding* b = Bindings(count);
  for (int i = 0; i < count; ++i)
    if (b[i].id == id) return &b[i];
  return nullptr;
}

int CKorvanePage::FillFromDocument(bool checkKind) {
  m_bUpdating = 1;
  CKorvaneDoc* doc = GetDocument();
  CDrawObject* copy = doc ? doc->CopyCurrentObject() : nullptr;
  if (!copy) {
    m_bUpdating = 0;
    return 0;
  }
  if (checkKind && copy->m_nType != m_nKind) {
    CKorvaneDoc::FreeObject(copy);
    m_bUpdating = 0;
    return 0;
  }
  Fill(copy);
  CKorvaneDoc::FreeObject(copy);
  m_bUpdating = 0;
  return 1;
}

BOOL CKorvanePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_pControls = Host();
  int count = 0;
  const PageBinding* b = Bindings(count);
  for (int i = 0; i < count; ++i)
    if (b[i].spin) InitSpin(b[i].spin);
  if (m_bInitialized) return TRUE;
  if (!FillFromDocument(false)) return FALSE;
  m_bInitialized = 1;
  return TRUE;
}

BOOL CKorvanePage::OnSetActive() {
  const BOOL result = CPropertyPage::OnSetActive();
  m_pControls = Host();
  RefreshPage();
  SetTypePage(m_nKind, m_nPageIndex);
  return result;
}

int CKorvanePage::RefreshPage() {
  m_pControls = Host();
  return FillFromDocument(true);
}

BOOL CKorvanePage::OnCommand(int id, int code) {
  m_pControls = Host();
  const PageBinding* b = FindBinding(id);
  if (!b) return FALSE;
  if (code == EN_KILLFOCUS) {
    // Leaving changes nothing by itself: a refusal's write-back has told the page through EN_CHANGE.
    switch (b->kind) {
      case BIND_EDIT_DOUBLE: LeaveEditDouble(id, Row()); break;
      case BIND_EDIT_INT: LeaveEditInt(id); break;
      case BIND_EDIT_INT_INDEXED: LeaveEditIntIndexed(id, Row()); break;
      default: break;
    }
    return TRUE;
  }
  switch (b->kind) {
    case BIND_EDIT_DOUBLE: if (code == EN_CHANGE) ApplyEditDouble(id, Row()); break;
    case BIND_EDIT_INT: if (code == EN_CHANGE) ApplyEditInt(id); break;
    case BIND_EDIT_INT_INDEXED: if (code == EN_CHANGE) ApplyEditIntIndexed(id, Row()); break;
    case BIND_EDIT_TEXT: if (code == EN_CHANGE) ApplyEditText(id); break;
    case BIND_CHECK: if (code == BN_CLICKED) ApplyCheck(id); break;
    case BIND_CHECK_INDEXED: if (code == BN_CLICKED) ApplyCheckIndexed(id, Row()); break;
    case BIND_RADIO: if (code == BN_CLICKED) ApplyValue(id, b->value); break;
    case BIND_COMBO:
      // A refused choice: the combo shows the kept one again.
      if (code == CBN_SELCHANGE && m_pControls && !ApplyValue(id, m_pControls->GetCurSel(id) + b->value))
        if (CKorvaneDoc* doc = GetDocument()) m_pControls->SetCurSel(id, doc->m_nReplyInt - b->value);
      break;
  }
  AfterChange(id, code);
  return TRUE;
}

BOOL CKorvanePage::OnNotify(int id, NMUPDOWN& nm) {
  m_pControls = Host();
  int count = 0;
  const PageBinding* b = Bindings(count);
  for (int i = 0; i < count; ++i) {
    if (b[i].spin != id) continue;
    StepEdit(id, b[i].id, nm, b[i].decimals, b[i].useStep);
    break;
  }
  return CPropertyPage::OnNotify(id, nm);
}
