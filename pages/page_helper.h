// The pages' second base: number formatting into controls, spin stepping, pushing one control's
// value to the document's setter by control id (and showing the kept value when it is refused),
// keep-aspect coupling, the character list of the text pages and the page memory per kind.
#pragma once

#include <map>

#include "platform/cstring.h"
#include "platform/ui/control_host.h"
#include "platform/ui/property_sheet.h"

class CKorvaneDoc;

// What the text typed so far into a numeric edit is, for a field whose values lie in [lo, hi].
enum class TypedNumber {
  Value,    // a number to push: within the range, or not written as a plain number (the setter decides)
  Waits,    // no value yet: emptied, a sign or a point alone, or below the range but the start of a
            // number within it ("1" of 12 where the range starts at 3, "0.0" of 0.05 from 0.01)
  Refused,  // out of the range, and no characters typed after it could bring it back in
};
// Decides by the characters that could still follow the text (digits, a point and digits; no
// point in an integer field). Pure: the pages and the tests that check them share it.
TypedNumber ClassifyTypedNumber(const CString& text, double lo, double hi, bool integer);
// The same for field `id` of the document's current object, by the range the document gives it
// (a field without one takes any number); `row` as the setters take it.
TypedNumber ClassifyTypedField(CKorvaneDoc& doc, int id, int row, const CString& text);

// What the pages need of the form view: the document they edit and the page memory.
class IPageFormHost {
 public:
  virtual ~IPageFormHost() = default;
  virtual CKorvaneDoc* GetPageDocument() = 0;
  virtual int GetRememberedPage(int kind) = 0;
  virtual void SetRememberedPage(int kind, int index) = 0;
};

class CPageHelper {
 public:
  CPageHelper() = default;
  virtual ~CPageHelper() = default;

  // The form view registers itself; null when none exists.
  static void SetFormHost(IPageFormHost* host);
  static IPageFormHost* GetFormHost();

  CKorvaneDoc* GetDocument() const;
  void SetTypePage(int kind, int index);
  int GetTypePage(int kind) const;

  void SetEditInt(int id, int value);
  void SetEditDouble(int id, double value, int decimals);
  double GetEditDouble(int id) const;
  // False for an edit that holds no value yet: emptied, a sign or a point alone, or the start of
  // a number its field's range begins above (see ClassifyTypedNumber).
  bool EditHoldsValue(int id) const;
  void SwapEditTexts(int a, int b);

  void InitSpin(int spin);
  void InitSpinRange(int spin, int min, int max);
  void StepEdit(int spin, int edit, const NMUPDOWN& nm, int decimals, BOOL useStep);
  void StepEditClamped(int spin, int edit, const NMUPDOWN& nm, int decimals, BOOL useStep, double min, double max);

  void ApplyEditDouble(int edit, int index = 0);
  void ApplyEditInt(int edit);
  void ApplyEditIntIndexed(int edit, int index);
  // The operator leaves a numeric edit (EN_KILLFOCUS: the focus moves on, or Enter): a number
  // still waiting there for more digits is refused now, as a typed value out of the range is; an
  // emptied edit keeps waiting.
  void LeaveEditDouble(int edit, int index = 0);
  void LeaveEditInt(int edit);
  void LeaveEditIntIndexed(int edit, int index);
  // Pushes the edit's text; false when nothing was pushed (a character the files cannot hold
  // was refused and the edit shows the stored text again).
  bool ApplyEditText(int edit);
  // Refuses the edit's text when it holds a character the files cannot hold: says which, puts
  // the current object's stored text back into the edit and returns true.
  bool RefuseTypedText(int edit);
  // Puts the current object's stored text back into the edit, without pushing it.
  void ShowStoredText(int edit);
  int ApplyCheck(int id);
  int ApplyCheckIndexed(int id, int index);
  // The setter's result: 0 when refused.
  int ApplyValue(int id, int value = 0);

  void KeepAspect(double oldValue, int changed, int partner, int decimals = 3);
  void FillCharList(int list, const CString& text);
  int CharRowToRecordIndex(int n) const;

  int m_bUpdating = 0;
  int m_bInitialized = 0;
  int m_bAspect = 0;
  // Set while an up-down steps an edit: a stepped number is whole, it never waits for more digits.
  int m_bStepping = 0;

 protected:
  // The controls the helper reads and writes: the page's host.
  IControlHost* m_pControls = nullptr;

 private:
  void Step(int spin, int edit, const NMUPDOWN& nm, int decimals, BOOL useStep, bool clamp, double min, double max);
  // A refused value: the kept one goes back into the edit without being pushed again.
  void WriteBack(int edit, const CString& text);
  // The edit's text to the field's setter; a refusal writes the kept value back and names the
  // range. `index` < 0: the plain int setter.
  void PushDouble(int edit, int index, const CString& text);
  void PushInt(int edit, int index, const CString& text);
  bool TextToPush(int edit, int index, bool leaving, CString& text);
  // Where the operator's edit of a numeric edit began: the field's value before its first key.
  void FollowEdit(int edit, int index, const CString& text);
  bool EditStartValue(int edit, double& value) const;
  void EndEdit(int edit);
  void ApplyInt(int edit, int index);
  void LeaveInt(int edit, int index);
  struct EditStart {
    CString last;       // the edit's text after the last key
    double value = 0.0;  // the field's value before the edit's first key
    bool known = false;
  };
  std::map<int, EditStart> m_Edits;  // by edit id, while an edit runs
};

// How one control of a page is pushed; the page cycle dispatches its notifications by these.
enum PageBindKind : int {
  BIND_EDIT_DOUBLE,       // ApplyEditDouble(edit, Row())
  BIND_EDIT_INT,          // ApplyEditInt
  BIND_EDIT_INT_INDEXED,  // ApplyEditIntIndexed(edit, Row())
  BIND_EDIT_TEXT,         // ApplyEditText
  BIND_CHECK,             // ApplyCheck
  BIND_CHECK_INDEXED,     // ApplyCheckIndexed(id, Row())
  BIND_RADIO,             // ApplyValue(id, value)
  BIND_COMBO,             // ApplyValue(id, selected row + value)
};

struct PageBinding {
  int id;
  PageBindKind kind;
  int spin = 0;         // the up-down that steps this edit, 0 for none
  int decimals = 3;     // for stepping
  BOOL useStep = TRUE;  // step by the move step (lengths) or by 1 (counts)
  int value = 0;        // radios: the code passed; combos: added to the row
};

// A property page of the sheet: the cycle every page shares. A page gives its template, its
// kind and index, its bindings and its fill; handlers that do more override AfterChange.
class CKorvanePage : public CPropertyPage, public CPageHelper {
 public:
  CKorvanePage(const DlgTemplate* tpl, int kind, int pageIndex);

  int GetPageKind() const { return m_nKind; }
  int GetPageIndexInKind() const { return m_nPageIndex; }
  // Set by the form view while the sheet adds the page.
  int m_bAdding = 0;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refills the controls from the current object when it is of the page's kind.
  virtual int RefreshPage();
  BOOL OnCommand(int id, int code) override;
  BOOL OnNotify(int id, NMUPDOWN& nm) override;

 protected:
  virtual const PageBinding* Bindings(int& count) const = 0;
  // Fills every control from a copy of the current object.
  virtual void Fill(class CDrawObject* copy) = 0;
  // The row passed with indexed pushes (layer or character record).
  virtual int Row() const { return 0; }
  virtual void AfterChange(int id, int code) { (void)id, (void)code; }

 private:
  const PageBinding* FindBinding(int id) const;
  int FillFromDocument(bool checkKind);

  int m_nKind;
  int m_nPageIndex;
};
