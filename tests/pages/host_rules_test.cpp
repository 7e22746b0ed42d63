// The notification rules every dialog and page is written against, checked on the Qt host and
// on the test host alike.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "fake_control_host.h"
#include "form_fixture.h"
#include "platform/ui/qt_control_host.h"

namespace {

// Control ids for the template. The three radios form one group: each radio row ends with R1, and
// the tests read the group's choice through GetCheckedRadioButton(R1).
enum : int { E = 10, ML = 11, CHK = 12, R1 = 13, R2 = 14, R3 = 15, LST = 16, CMB = 17, ST = 18, BTN = 21 };

// One control of each kind a host builds, so that every rule below runs on the Qt host and the
// fake host from the same template.
const DlgControl kControls[] = {
    {E, CTL_EDIT, "", 5, 5, 60, 12},
    {ML, CTL_EDIT_MULTILINE, "", 5, 20, 60, 30},
    {CHK, CTL_CHECK, "グリッド", 5, 55, 60, 10},
    {R1, CTL_RADIO, "1", 5, 70, 20, 10, CS_NONE, R1},
    {R2, CTL_RADIO, "2", 30, 70, 20, 10, CS_NONE, R1},
    {R3, CTL_RADIO, "3", 55, 70, 20, 10, CS_NONE, R1},
    {LST, CTL_LIST, "", 80, 5, 60, 40},
    {CMB, CTL_COMBO, "", 80, 50, 60, 60},
    {ST, CTL_STATIC, "", 80, 70, 60, 10},
    {BTN, CTL_PUSH, "中止", 80, 85, 40, 14},
};
// The last field, 10, is the number of rows in kControls and must change with it.
const DlgTemplate kTemplate{900, "rules", 160, 110, kControls, 10};

// Records each OnCommand as an (id, code) pair in order, so tests can check both counts and the
// exact sequence.
struct Owner : IControlOwner {
  std::vector<std::pair<int, int>> got;
  BOOL OnCommand(int id, int code) override {
    got.emplace_back(id, code);
    return TRUE;
  }
  BOOL OnNotify(int, NMUPDOWN&) override { return FALSE; }
  int Count(int id, int code) const {
    int n = 0;
    // Each match adds the bool as 1.
    for (auto& [i, c] : got) n += i == id && c == code;
    return n;
  }
};

// Drives real Qt widgets with synthetic events. FakeHost offers the same three actions on the fake
// host, so the typed tests run each rule on both.
struct QtHost {
  QWidget window;
  CQtControlHost host{kTemplate, &window};
  IControlHost& Host() { return host; }
  void Type(int id, const char* utf8) {
    QWidget* w = host.GetControlWidget(id);
    for (QChar ch : QString::fromUtf8(utf8)) {
      // A surrogate pair arrives as one key press with both halves.
      static QString pending;
      pending += ch;
      if (ch.isHighSurrogate()) continue;
      // Key code 0 with a text makes the edit insert that text as if typed.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, pending);
      QCoreApplication::sendEvent(w, &press);
      pending.clear();
    }
  }
  void Click(int id) { static_cast<QAbstractButton*>(host.GetControlWidget(id))->click(); }
  void ChooseRow(int id, int row) {
    if (auto* list = qobject_cast<QListWidget*>(host.GetControlWidget(id))) list->setCurrentRow(row);
    if (auto* combo = qobject_cast<QComboBox*>(host.GetControlWidget(id))) {
      combo->setCurrentIndex(row);
      // setCurrentIndex alone is a change made by code; emitting activated makes the choice the
      // operator's.
      emit combo->activated(row);
    }
  }
};

struct FakeHost {
  CFakeControlHost host{kTemplate};
  IControlHost& Host() { return host; }
  void Type(int id, const char* utf8) { host.TypeUtf8(id, utf8); }
  void Click(int id) { host.Click(id); }
  void ChooseRow(int id, int row) { host.ChooseRow(id, row); }
};

template <class H>
class HostRulesTest : public ::testing::Test {
 protected:
  // A fresh host for each test, with the owner set before any call so that no notification is
  // missed.
  void SetUp() override {
    h = std::make_unique<H>();
    h->Host().SetOwner(&owner);
  }
  IControlHost& C() { return h->Host(); }
  QtWarningGuard warnings;
  std::unique_ptr<H> h;
  Owner owner;
};

using Hosts = ::testing::Types<QtHost, FakeHost>;
TYPED_TEST_SUITE(HostRulesTest, Hosts);

// Setting the text from code notifies EN_CHANGE even when the text does not change. Two sets give
// two notifications for each of E and ML, four in all, and the static and button add none, so the
// total stays 4.
TYPED_TEST(HostRulesTest, CodeSetEditTextNotifiesOnceEvenWhenUnchanged) {
  for (int id : {E, ML}) {
    this->C().SetDlgItemText(id, CString(" 1.000"));
    EXPECT_EQ(this->owner.Count(id, EN_CHANGE), 1) << id;
    this->C().SetDlgItemText(id, CString(" 1.000"));
    EXPECT_EQ(this->owner.Count(id, EN_CHANGE), 2) << id;
    EXPECT_EQ(this->C().GetDlgItemText(id), " 1.000");
  }
  // Statics and buttons take texts silently.
  this->C().SetDlgItemText(ST, CString("x"));
  this->C().SetDlgItemText(BTN, CString("y"));
  EXPECT_EQ(this->owner.got.size(), 4u);
}

// Each character typed is one EN_CHANGE, so "12" gives 2.
TYPED_TEST(HostRulesTest, EveryTypedCharacterNotifies) {
  this->h->Type(E, "12");
  EXPECT_EQ(this->owner.Count(E, EN_CHANGE), 2);
  EXPECT_EQ(this->C().GetDlgItemText(E), "12");
  // "-" and "." alone are typeable: the page reads them as 0 but the edit keeps them.
  this->C().SetDlgItemText(E, CString());
  this->h->Type(E, "-.");
  EXPECT_EQ(this->C().GetDlgItemText(E), "-.");
}

// SetCheck, CheckRadioButton, SetCurSel and ResetContent called from code notify nothing.
// SetCurSel returns the row, or LB_ERR for row 2 of two rows, and that failed call leaves the list
// with no selection (-1).
TYPED_TEST(HostRulesTest, CodeSetChoicesStaySilentAndClicksNotify) {
  IControlHost& c = this->C();
  c.AddString(LST, CString("a"));
  c.AddString(LST, CString("b"));
  c.AddString(CMB, CString("x"));
  c.AddString(CMB, CString("y"));
  // Filled rows choose none until code or the operator does.
  EXPECT_EQ(c.GetCurSel(CMB), -1);
  EXPECT_EQ(c.GetCurSel(LST), -1);
  c.SetCheck(CHK, 1);
  c.CheckRadioButton(R1, R2);
  EXPECT_EQ(c.SetCurSel(LST, 1), 1);
  EXPECT_EQ(c.SetCurSel(CMB, 1), 1);
  EXPECT_EQ(c.SetCurSel(LST, 2), LB_ERR);
  c.ResetContent(CMB);
  EXPECT_TRUE(this->owner.got.empty());
  EXPECT_EQ(c.GetCheck(CHK), 1);
  EXPECT_EQ(c.GetCurSel(LST), -1);

  this->h->Click(CHK);
  this->h->Click(R3);
  this->h->Click(BTN);
  // Row 0 is chosen by code first, so the operator's choice of row 1 is a change.
  c.SetCurSel(LST, 0);
  this->h->ChooseRow(LST, 1);
  c.AddString(CMB, CString("z"));
  c.AddString(CMB, CString("w"));
  // ResetContent emptied the combo, so after two more rows "w" is row 1.
  this->h->ChooseRow(CMB, 1);
  const std::vector<std::pair<int, int>> want = {
      {CHK, BN_CLICKED}, {R3, BN_CLICKED}, {BTN, BN_CLICKED}, {LST, LBN_SELCHANGE}, {CMB, CBN_SELCHANGE}};
  EXPECT_EQ(this->owner.got, want);
  EXPECT_EQ(c.GetCheck(CHK), 0);
  EXPECT_EQ(c.GetCheckedRadioButton(R1), R3);
  EXPECT_EQ(c.GetCheck(R2), 0);
  EXPECT_EQ(c.GetCurSel(LST), 1);
  EXPECT_EQ(c.GetText(CMB, 1), "w");
}

TYPED_TEST(HostRulesTest, ARadioGroupCanShowNone) {
  IControlHost& c = this->C();
  c.CheckRadioButton(R1, R1);
  EXPECT_EQ(c.GetCheckedRadioButton(R1), R1);
  // -1 clears the whole group, leaving every radio unchecked.
  c.CheckRadioButton(R1, -1);
  EXPECT_EQ(c.GetCheckedRadioButton(R1), -1);
  for (int id : {R1, R2, R3}) EXPECT_EQ(c.GetCheck(id), 0);
}

// CString holds code page 932 bytes: five double-byte characters give length 10. A character the
// code page lacks comes back as one "?".
TYPED_TEST(HostRulesTest, TextsStayCodePage932) {
  IControlHost& c = this->C();
  const CString area = CString::FromUtf8("編集エリア");
  c.SetDlgItemText(E, area);
  c.SetDlgItemText(ST, area);
  c.InsertString(LST, 0, area);
  EXPECT_EQ(c.GetDlgItemText(E), area);
  EXPECT_EQ(c.GetDlgItemText(ST), area);
  EXPECT_EQ(c.GetText(LST, 0), area);
  EXPECT_EQ(c.GetDlgItemText(E).GetLength(), 10);  // five double-byte characters
  c.SetDlgItemText(E, CString());
  this->h->Type(E, "a\xF0\x9F\x98\x80");  // an emoji code page 932 has no character for
  EXPECT_EQ(c.GetDlgItemText(E), "a?");
}

// A row far longer than any list shows keeps its whole text for the page code, double-byte
// characters included wherever the shown part of it ends.
TYPED_TEST(HostRulesTest, LongRowsKeepTheirWholeText) {
  IControlHost& c = this->C();
  const CString kanji = CString::FromUtf8("編");
  // The leading "a" shifts every following byte by one, so both byte positions at which a
  // double-byte character can start are tried.
  for (int odd : {0, 1}) {
    CString text = odd ? CString("a") : CString();
    for (int k = 0; k < 3000; ++k) text += k % 3 ? kanji : CString("x");
    c.InsertString(LST, 0, text);
    EXPECT_EQ(c.GetText(LST, 0), text) << odd;
    c.DeleteString(LST, 0);
    // The row is deleted and inserted again, and a row is appended, to show that neither step cuts
    // the long text.
    c.InsertString(LST, 0, text);
    c.AddString(LST, CString("short"));
    EXPECT_EQ(c.GetText(LST, 0), text) << odd;
    EXPECT_EQ(c.GetText(LST, 1), "short");
    c.ResetContent(LST);
  }
}

// The widget shows fewer than 2048 characters of a row of 100001, ending with U+2026, while
// GetText still returns the whole row.
TEST(QtListRows, ALongRowShowsItsStartOnly) {
  QtWarningGuard warnings;
  QWidget window;
  CQtControlHost host{kTemplate, &window};
  auto* list = qobject_cast<QListWidget*>(host.GetControlWidget(LST));
  ASSERT_TRUE(list);
  CString text("a");
  for (int k = 0; k < 100000; ++k) text += CString::FromUtf8("編");
  host.AddString(LST, text);
  const QString shown = list->item(0)->text();
  EXPECT_LT(shown.size(), 2048);
  // Whole characters from the start, and a mark that more follows.
  EXPECT_TRUE(text.ToQString().startsWith(shown.left(shown.size() - 1)));
  EXPECT_EQ(shown.back(), QChar(0x2026));
  EXPECT_EQ(host.GetText(LST, 0), text);
}

// Ctrl+V into an edit while only objects are on the clipboard brings no text: the edit keeps
// its text and says nothing (a plain line edit would delete its selection, and the page would
// take the emptied edit as a value). A paste that brings text is a paste as before.
TEST(QtEditPaste, APasteThatBringsNoTextLeavesTheEditAsItIs) {
  QtWarningGuard warnings;
  QWidget window;
  CQtControlHost host{kTemplate, &window};
  Owner owner;
  host.SetOwner(&owner);
  host.SetDlgItemText(E, CString(" 12.000"));
  owner.got.clear();
  auto* edit = qobject_cast<QLineEdit*>(host.GetControlWidget(E));
  ASSERT_NE(edit, nullptr);
  // The clipboard takes ownership of the QMimeData. Its only format is a custom one, with no text.
  auto* objects = new QMimeData;
  objects->setData(QStringLiteral("application/x-draventis"), QByteArray(8, '\0'));
  QGuiApplication::clipboard()->setMimeData(objects);
  // Both paste shortcuts are tried, each after selectAll, so a plain paste would replace the whole
  // text.
  const std::pair<Qt::Key, Qt::KeyboardModifier> pastes[] = {{Qt::Key_V, Qt::ControlModifier},
                                                             {Qt::Key_Insert, Qt::ShiftModifier}};
  for (const auto& [key, modifier] : pastes) {
    edit->selectAll();
    QKeyEvent press(QEvent::KeyPress, key, modifier);
    QCoreApplication::sendEvent(edit, &press);
    EXPECT_EQ(host.GetDlgItemText(E), " 12.000");
  }
  EXPECT_EQ(owner.Count(E, EN_CHANGE), 0);
  // With text on the clipboard, the selected " 12.000" becomes "7", with one notification.
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  edit->selectAll();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::sendEvent(edit, &press);
  EXPECT_EQ(host.GetDlgItemText(E), "7");
  EXPECT_EQ(owner.Count(E, EN_CHANGE), 1);
  QGuiApplication::clipboard()->clear();
}

}  // namespace
