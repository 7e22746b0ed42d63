// The seal dialogs over the real Qt control host, driven with QTest as the operator would.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>

#include "form_fixture.h"
#include "model/object_ranges.h"
#include "model/textutil.h"
#include "platform/numfmt.h"
#include "platform/ui/qt_control_host.h"
#include "res/dialog_257.h"
#include "res/dialog_266.h"
#include "res/dialog_267.h"
#include "scripted_prompter.h"
#include "seal/seal_dialogs.h"
#include "seal/seal_font_choice.h"
#include "modal_driver.h"
#include "temp_dir.h"

namespace {

// Builds a CString from a UTF-8 literal, so the Japanese texts below compare against what the
// dialogs hold.
CString U8(const char* utf8) { return CString::FromUtf8(utf8); }

// Font dialogs answered from a list of faces (an empty face: Cancel).
class FontAnswers : public IModalDialogs {
 public:
  // Installs itself as the modal dialogs and keeps the handler it replaced; the destructor puts
  // that one back. An instance must exist before a click reaches a font button, and it must be
  // destroyed before anything it displaced.
  FontAnswers() { m_previous = SetModalDialogs(this); }
  ~FontAnswers() override { SetModalDialogs(m_previous); }
  // Only font requests are answered here; layer and output-mode requests come back as cancelled.
  bool LayerDialog(LayerDialogData&) override { return false; }
  bool OutputModeDialog(OutputModeDialogData&) override { return false; }
  // Each request is copied into asked before any answer is written, so asked shows what the dialog
  // offered. The next queued face is then taken. An exhausted queue or an empty face answers
  // Cancel. For example, {"  Face4 ", "NewFace", ""} answers three clicks: the untrimmed Face4,
  // then NewFace, then Cancel.
  bool FontDialog(FontDialogData& data) override {
    asked.push_back(data);
    if (faces.empty()) return false;
    const CString face = faces.front();
    faces.pop_front();
    if (face.IsEmpty()) return false;
    data.faceName = face;
    return true;
  }
  // Consumed front to back, one face for each font request.
  std::deque<CString> faces;
  // One copy of each request, in the order they came.
  std::vector<FontDialogData> asked;

 private:
  // Restored by the destructor.
  IModalDialogs* m_previous = nullptr;
};

// A dialog's controls on a shown widget, the dialog attached and initialised.
template <class Dialog>
struct Running {
  // Order matters: the widget is sized from the template before the host builds its controls on
  // it. The host is attached before OnInitDialog so initialisation can fill the controls. The
  // widget is shown last, so the QTest clicks land on visible controls.
  template <class... Args>
  explicit Running(const DlgTemplate& tpl, Args&&... args) : dialog(std::forward<Args>(args)...) {
    widget.resize(CQtControlHost::TemplateSize(tpl));
    host = std::make_unique<CQtControlHost>(tpl, &widget);
    dialog.AttachHost(host.get());
    dialog.OnInitDialog();
    widget.show();
  }
  // Edit and Combo below cast this widget and give null when the control is of another class.
  QWidget* W(int id) const { return host->GetControlWidget(id); }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(W(id)); }
  QComboBox* Combo(int id) const { return qobject_cast<QComboBox*>(W(id)); }
  // Clicks a few pixels in from the top-left corner, so small buttons and check boxes are hit too.
  void Click(int id) { QTest::mouseClick(W(id), Qt::LeftButton, {}, QPoint(4, 4)); }
  // Selecting everything before inserting replaces the whole contents, as the operator typing over
  // the field would.
  void Retype(int id, const char* utf8) {
    QLineEdit* e = Edit(id);
    e->selectAll();
    e->insert(QString::fromUtf8(utf8));
  }
  // Clicks at horizontal offset d, 20 pixels down. The tests expect the same style that
  // seal::StyleAtPicture gives for d.
  void PickStyle(int d) { QTest::mouseClick(W(1618), Qt::LeftButton, {}, QPoint(d, 20)); }

  // Declared first, so it is constructed before and destroyed after every other member.
  // Destruction runs dialog, host, widget, then guard.
  QtWarningGuard guard;
  QWidget widget;
  std::unique_ptr<CQtControlHost> host;
  // Built from the forwarded arguments before the constructor body attaches it to the host.
  Dialog dialog;
};

// Fixed starting values the personal tests check against. The font-list tests expect ten history
// entries.
PersonalSealDialogData PersonalData() {
  PersonalSealDialogData d;
  d.width = 15;
  d.height = 15;
  d.round = 1;
  d.frame = 0.8;
  d.font = U8("IPAMincho");
  d.style = 3;
  d.shape = 0;
  // The names Face0, Face1 and onward let each rotation be traced by index.
  for (int i = 0; i < SEAL_FONT_HISTORY; ++i) d.fontHist[i] = CString(numfmt::Format("Face%d", i));
  return d;
}

// Starting values for the corporate dialog: two ten-entry font histories and a three-entry
// inner-text history.
CorporateSealDialogData CorporateData() {
  CorporateSealDialogData d;
  for (int i = 0; i < SEAL_FONT_HISTORY; ++i) {
    d.sotoFont[i] = CString(numfmt::Format("Ring%d", i));
    d.uchiFont[i] = CString(numfmt::Format("Inner%d", i));
  }
  d.uchiText = {U8("代表取締役印"), U8("社長之印"), U8("銀行之印")};
  d.width = 21;
  d.height = 21;
  d.kaibunSize = 30;
  d.sotoSize = 1;
  d.uchiSize = 0.5;
  d.uchiwaku = 1;
  return d;
}

}  // namespace

// The thresholds checked are 67, 133, 204, 275, 341 and 406, each the first x of the next style.
// Each x before one stays in the style to its left, so 66 gives 0 and 67 gives 1.
TEST(SealDialogs, StylePictureSplitsAtThePickersThresholds) {
  const QImage picture = seal::StylePicture();
  EXPECT_EQ(picture.size(), QSize(470, 150));
  EXPECT_EQ(seal::StyleAtPicture(0), 0);
  EXPECT_EQ(seal::StyleAtPicture(66), 0);
  EXPECT_EQ(seal::StyleAtPicture(67), 1);
  EXPECT_EQ(seal::StyleAtPicture(132), 1);
  EXPECT_EQ(seal::StyleAtPicture(203), 2);
  EXPECT_EQ(seal::StyleAtPicture(274), 3);
  EXPECT_EQ(seal::StyleAtPicture(340), 4);
  EXPECT_EQ(seal::StyleAtPicture(405), 5);
  EXPECT_EQ(seal::StyleAtPicture(406), 6);
  // Every panel holds a drawing: some ink between each pair of splits.
  const int edges[] = {0, 67, 133, 204, 275, 341, 406, 470};
  // Each panel is scanned 3 pixels in from its splits and from the top and bottom. Pixels darker
  // than mid grey count as ink. Style 0, for example, is scanned over x 3 to 63.
  for (int s = 0; s < 7; ++s) {
    int ink = 0;
    for (int x = edges[s] + 3; x < edges[s + 1] - 3; ++x)
      for (int y = 3; y < 147; ++y) ink += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50) << "style " << s;
  }
}

// Surrounding spaces and an exponent are accepted. The refused texts cover empty input, trailing
// letters, two points, a lone point, an exponent without digits, and a space after the sign.
// FirstNonCp932Character gives an empty string when every character is in code page 932, and
// otherwise gives the first one outside it.
TEST(SealDialogs, StrictNumbersAndCodePage932) {
  double v = 0;
  EXPECT_TRUE(seal::ParseDialogNumber(" 12.5 ", v));
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_TRUE(seal::ParseDialogNumber("-1e2", v));
  EXPECT_DOUBLE_EQ(v, -100);
  for (const char* bad : {"", "abc", "12a", "1.2.3", ".", "1e", "- 1"}) EXPECT_FALSE(seal::ParseDialogNumber(bad, v)) << bad;
  EXPECT_TRUE(FirstNonCp932Character(QString::fromUtf8("山田ｱ①abc")).isEmpty());
  EXPECT_EQ(FirstNonCp932Character(QString::fromUtf8("山한田")), QString::fromUtf8("한"));
}

// The first dialog lives in its own scope, so its widgets are gone before the second is built. OK
// with no radio chosen still closes with IDOK, leaving m_nKind at -1.
TEST(SealDialogs, KindDialogTakesTheRadioOrMinusOne) {
  {
    Running<CSealKindDialog> r(g_Dialog266);
    r.dialog.OnOK();
    EXPECT_EQ(r.dialog.GetResult(), IDOK);
    EXPECT_EQ(r.dialog.m_nKind, -1);
  }
  Running<CSealKindDialog> r(g_Dialog266);
  r.Click(dlg266::IDC_CORPORATE);
  r.dialog.OnOK();
  EXPECT_EQ(r.dialog.m_nKind, 1);
}

// The edit texts show the numbers without trailing zeros: 15 and 0.8. With shape 0, radio 1611 is
// checked and the three controls checked next start hidden.
TEST(SealDialogs, PersonalShapesPickerAndLines) {
  ScriptedPrompter prompter;
  Running<CPersonalSealDialog> r(g_Dialog257, PersonalData());
  IControlHost& h = *r.host;
  EXPECT_EQ(h.GetDlgItemText(1614), CString("15"));
  EXPECT_EQ(h.GetDlgItemText(1624), CString("0.8"));
  EXPECT_EQ(h.GetCheckedRadioButton(1611), 1611);
  EXPECT_FALSE(h.IsWindowVisible(1616));
  EXPECT_FALSE(h.IsWindowVisible(1621));
  EXPECT_FALSE(h.IsWindowVisible(1623));
  // Seven styles, none chosen on opening; the combo can be typed into and that changes nothing.
  EXPECT_EQ(h.GetCount(1619), 7);
  EXPECT_EQ(h.GetText(1619, 1), U8("姓or名 縦彫"));
  EXPECT_EQ(h.GetCurSel(1619), -1);
  ASSERT_TRUE(r.Combo(1619)->isEditable());
  // Typing into the editable style combo leaves the style at 3, the value PersonalData gave.
  QTest::keyClicks(r.Combo(1619)->lineEdit(), QStringLiteral("x"));
  EXPECT_EQ(r.dialog.GetStyle(), 3);
  // Only the fonts in use, the first chosen.
  EXPECT_EQ(h.GetCount(1625), 10);
  EXPECT_EQ(h.GetCurSel(1625), 0);

  // Clicking 1613 shows the hidden controls and 1612 hides them again. The final click on 1613
  // leaves the shape that OK reports as 2.
  r.Click(1613);
  EXPECT_TRUE(h.IsWindowVisible(1616));
  EXPECT_TRUE(h.IsWindowVisible(1621));
  r.Click(1612);
  EXPECT_FALSE(h.IsWindowVisible(1616));
  r.Click(1613);

  // Each pick moves both the style and the combo selection. The last pick, 200, falls between 133
  // and 204, so style 2 is the value OK takes.
  const std::pair<int, int> picks[] = {{66, 0}, {67, 1}, {405, 5}, {406, 6}, {200, 2}};
  for (auto [d, style] : picks) {
    r.PickStyle(d);
    EXPECT_EQ(r.dialog.GetStyle(), style) << d;
    EXPECT_EQ(h.GetCurSel(1619), style) << d;
  }

  // The text is split at the newline into one entry per line.
  qobject_cast<QPlainTextEdit*>(r.W(1617))->setPlainText(QString::fromUtf8("山田\n太郎"));
  r.Retype(1616, "2.5");
  r.dialog.OnOK();
  ASSERT_EQ(r.dialog.GetResult(), IDOK);
  const PersonalSealDialogData& d = r.dialog.m_Data;
  EXPECT_EQ(d.shape, 2);
  EXPECT_DOUBLE_EQ(d.round, 2.5);
  EXPECT_EQ(d.style, 2);
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[0], U8("山田"));
  EXPECT_EQ(d.lines[1], U8("太郎"));
  // No message was scripted, so this also checks that OK showed none.
  prompter.VerifyAllUsed();
}

TEST(SealDialogs, PersonalRefusesWhatItCannotTake) {
  ScriptedPrompter prompter;
  Running<CPersonalSealDialog> r(g_Dialog257, PersonalData());
  // A field that is no number stops OK before the text is read, so lines stays empty.
  r.Retype(1614, "abc");
  prompter.ExpectMessage(IDOK, U8("数字を入力してください。").str().c_str());
  r.dialog.OnOK();
  EXPECT_NE(r.dialog.GetResult(), IDOK);
  EXPECT_TRUE(r.dialog.m_Data.lines.empty());

  // A size the seal cannot have is refused, naming the value and the range, not built at
  // another size.
  for (int id : {1614, 1615, 1624}) {
    r.Retype(id, "100000");
    prompter.ExpectMessage(IDOK, U8("100000 は範囲の外です。0 から 100 までの数字を入力してください。").str().c_str());
    r.dialog.OnOK();
    EXPECT_NE(r.dialog.GetResult(), IDOK);
    r.Retype(id, "12");
  }
  r.Retype(1614, "-1");
  prompter.ExpectMessage(IDOK, U8("-1 は範囲の外です。").str().c_str());
  r.dialog.OnOK();
  EXPECT_NE(r.dialog.GetResult(), IDOK);
  // A denormal is no size either, though it lies between the ends.
  r.Retype(1614, "5e-324");
  prompter.ExpectMessage(IDOK, U8("4.94065645841247e-324 は範囲の外です。0 から 100 までの").str().c_str());
  r.dialog.OnOK();
  EXPECT_NE(r.dialog.GetResult(), IDOK);

  r.Retype(1614, "12");
  qobject_cast<QPlainTextEdit*>(r.W(1617))->setPlainText(QString::fromUtf8("山한"));
  // The refusal names the character by code point. Width is still 15 even though the field holds
  // 12: a refused OK writes nothing back.
  prompter.ExpectMessage(IDOK, U8("この文字は使用できません: U+D55C").str().c_str());
  r.dialog.OnOK();
  EXPECT_NE(r.dialog.GetResult(), IDOK);
  EXPECT_DOUBLE_EQ(r.dialog.m_Data.width, 15);

  // With an allowed character the same OK succeeds and picks up the 12 typed earlier.
  qobject_cast<QPlainTextEdit*>(r.W(1617))->setPlainText(QString::fromUtf8("山"));
  r.dialog.OnOK();
  EXPECT_EQ(r.dialog.GetResult(), IDOK);
  EXPECT_DOUBLE_EQ(r.dialog.m_Data.width, 12);
  prompter.VerifyAllUsed();
}

TEST(SealDialogs, PersonalFontListRotation) {
  ScriptedPrompter prompter;
  FontAnswers fonts;
  Running<CPersonalSealDialog> r(g_Dialog257, PersonalData());
  IControlHost& h = *r.host;
  // Three answers for three clicks: a padded face already in the history, a new face, and Cancel.
  fonts.faces = {CString("  Face4 "), CString("NewFace"), CString()};
  r.Click(1622);
  ASSERT_EQ(fonts.asked.size(), 1u);
  // The dialog is opened on the head of the history, asking for faces only with character set 128.
  EXPECT_EQ(fonts.asked[0].faceName, CString("Face0"));
  EXPECT_EQ(fonts.asked[0].charSet, 128);
  EXPECT_TRUE(fonts.asked[0].faceOnly);
  // The padded answer is trimmed, and Face4 moves from index 4 to the front. Face0 to Face3 shift
  // down one, and Face5 to Face9 keep their places.
  const char* afterFour[] = {"Face4", "Face0", "Face1", "Face2", "Face3", "Face5", "Face6", "Face7", "Face8", "Face9"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.dialog.m_Data.fontHist[i], CString(afterFour[i])) << i;
  EXPECT_EQ(h.GetDlgItemText(1623), CString("Face4"));
  EXPECT_EQ(h.GetText(1625, 0), CString("Face4"));
  EXPECT_EQ(h.GetCurSel(1625), 0);

  // NewFace is not in the history, so it is put in front and every entry shifts down. Face9 falls
  // off the end.
  r.Click(1622);
  EXPECT_EQ(fonts.asked[1].faceName, CString("Face4"));
  EXPECT_EQ(r.dialog.m_Data.fontHist[0], CString("NewFace"));
  EXPECT_EQ(r.dialog.m_Data.fontHist[9], CString("Face8"));  // the old last entry dropped out

  r.Click(1622);  // cancelled: nothing moves
  EXPECT_EQ(r.dialog.m_Data.fontHist[0], CString("NewFace"));

  // A face picked in the combo goes first on OK.
  r.Combo(1625)->setCurrentIndex(3);
  r.dialog.OnOK();
  ASSERT_EQ(r.dialog.GetResult(), IDOK);
  EXPECT_EQ(r.dialog.m_Data.fontHist[0], CString("Face1"));
  EXPECT_EQ(r.dialog.m_Data.fontHist[1], CString("NewFace"));
  EXPECT_EQ(r.dialog.m_Data.fontHist[3], CString("Face0"));
}

TEST(SealDialogs, CorporateInnerControlsFollowTheChecks) {
  ScriptedPrompter prompter;
  Running<CCorporateSealDialog> r(g_Dialog267, CorporateData());
  IControlHost& h = *r.host;
  // The ring text starts empty. Ten outer fonts and three inner texts are listed, and the first
  // inner text is shown.
  EXPECT_TRUE(h.GetDlgItemText(1636).IsEmpty());
  EXPECT_EQ(h.GetCount(1637), 10);
  EXPECT_EQ(h.GetCount(1649), 3);
  EXPECT_EQ(h.GetDlgItemText(1649), U8("代表取締役印"));
  EXPECT_TRUE(h.IsWindowEnabled(1636));

  // Clicking 1632 disables the listed inner controls and leaves the size fields and 1635 enabled.
  // Clicking again restores them for the steps below.
  r.Click(1632);  // inner frame off
  for (int id : {1628, 1636, 1637, 1638, 1616, 1626, 1634}) EXPECT_FALSE(h.IsWindowEnabled(id)) << id;
  for (int id : {1614, 1615, 1635}) EXPECT_TRUE(h.IsWindowEnabled(id)) << id;
  r.Click(1632);

  r.Click(1634);  // same font: the inner font goes
  EXPECT_FALSE(h.IsWindowVisible(1630));
  EXPECT_FALSE(h.IsWindowVisible(1644));
  r.Click(1634);
  EXPECT_TRUE(h.IsWindowVisible(1630));

  // The mode switch relabels 1643, shows the image controls and hides the text ones, the style
  // picker among them.
  r.Click(1633);  // inner image
  EXPECT_EQ(h.GetDlgItemText(1643), U8("内枠彫刻画像ファイル"));
  for (int id : {1647, 1648, 1646}) EXPECT_TRUE(h.IsWindowVisible(id)) << id;
  for (int id : {1645, 1619, 1618, 1644, 1649, 1630, 1631, 1634}) EXPECT_FALSE(h.IsWindowVisible(id)) << id;
  // The handler is called directly because the hidden picker cannot be clicked. In image mode it
  // leaves the style at 0.
  r.dialog.OnClickStylePicker(400);
  EXPECT_EQ(r.dialog.GetStyle(), 0);
  r.Click(1633);
  EXPECT_EQ(h.GetDlgItemText(1643), U8("内枠彫刻文字"));
  // Back in text mode the click works: 400 lies between 341 and 406, so the style is 5.
  r.PickStyle(400);
  EXPECT_EQ(r.dialog.GetStyle(), 5);
}

TEST(SealDialogs, CorporateImageHistoryAndPreview) {
  ScriptedPrompter prompter;
  TempDir dir;
  const QString bmp = QString::fromStdString(dir.Path() + "/inner.bmp");
  QFile file(bmp);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A two-byte file is enough to clear the missing mark below.
  file.write("BM");
  file.close();
  CorporateSealDialogData data = CorporateData();
  data.uchiImage = 1;
  data.uchiImageFile = {U8("/nowhere/missing.bmp")};
  Running<CCorporateSealDialog> r(g_Dialog267, data);
  // The one history path does not exist, so the image is marked missing and the combo is painted
  // red.
  EXPECT_TRUE(r.dialog.IsInnerImageMissing());
  EXPECT_EQ(r.Combo(1647)->palette().color(QPalette::Base), QColor(255, 0, 0));

  prompter.ExpectFile(CString::FromQString(bmp));
  r.Click(1646);
  EXPECT_FALSE(r.dialog.IsInnerImageMissing());
  // The same path with a trailing space is trimmed and merged, so the history holds the chosen
  // file first and the missing one second.
  prompter.ExpectFile(CString::FromQString(bmp) + " ");
  r.Click(1646);
  ASSERT_EQ(r.dialog.m_Data.uchiImageFile.size(), 2u);
  EXPECT_EQ(r.dialog.m_Data.uchiImageFile[0], CString::FromQString(bmp));
  ASSERT_FALSE(prompter.Log().empty());

  // Typing a name that is not there turns the combo red again.
  QTest::keyClicks(r.Combo(1647)->lineEdit(), QStringLiteral("x"));
  EXPECT_TRUE(r.dialog.IsInnerImageMissing());
  prompter.VerifyAllUsed();
}

TEST(SealDialogs, CorporateOkRangesAndHistory) {
  ScriptedPrompter prompter;
  FontAnswers fonts;
  Running<CCorporateSealDialog> r(g_Dialog267, CorporateData());
  // A face chosen before Cancel is already in the list the document lends.
  fonts.faces = {CString("Ring5")};
  r.Click(1638);
  EXPECT_EQ(r.dialog.m_Data.sotoFont[0], CString("Ring5"));
  EXPECT_EQ(r.dialog.m_Data.sotoFont[5], CString("Ring4"));
  EXPECT_EQ(r.host->GetCount(1637), 10);

  // Past 100 is refused. The field is then set back to 24 so the OK below succeeds.
  r.Retype(1614, "100.5");
  prompter.ExpectMessage(IDOK, U8("0 から 100 までの数字を入力してください。").str().c_str());
  r.dialog.OnOK();
  EXPECT_NE(r.dialog.GetResult(), IDOK);
  r.Retype(1614, "24");

  // A chosen history entry goes first, those above it move down.
  r.Combo(1649)->setCurrentIndex(2);
  r.Edit(1636)->insert(QString::fromUtf8("株式会社山田商事"));
  r.dialog.OnOK();
  ASSERT_EQ(r.dialog.GetResult(), IDOK);
  const CorporateSealDialogData& d = r.dialog.m_Data;
  ASSERT_EQ(d.uchiText.size(), 3u);
  EXPECT_EQ(d.uchiText[0], U8("銀行之印"));
  EXPECT_EQ(d.uchiText[1], U8("代表取締役印"));
  EXPECT_EQ(d.uchiText[2], U8("社長之印"));
  EXPECT_DOUBLE_EQ(d.width, 24);
  EXPECT_EQ(d.ringText, U8("株式会社山田商事"));
  prompter.VerifyAllUsed();
}

TEST(SealDialogs, CorporateTypedInnerTextIsNewAndCheckedForCodePage932) {
  ScriptedPrompter prompter;
  Running<CCorporateSealDialog> r(g_Dialog267, CorporateData());
  // Typing into the combo's own line edit gives a text not in the history. OK puts it in front,
  // and the history grows to four.
  QLineEdit* inner = r.Combo(1649)->lineEdit();
  inner->selectAll();
  inner->insert(QString::fromUtf8("認印"));
  r.dialog.OnOK();
  ASSERT_EQ(r.dialog.GetResult(), IDOK);
  const std::vector<CString>& h = r.dialog.m_Data.uchiText;
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0], U8("認印"));
  EXPECT_EQ(h[1], U8("代表取締役印"));

  // A second dialog with its own widget. The emoji lies outside code page 932 and is named by its
  // code point.
  Running<CCorporateSealDialog> again(g_Dialog267, CorporateData());
  again.Edit(1636)->insert(QString::fromUtf8("山田"));
  again.Edit(1636)->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
  prompter.ExpectMessage(IDOK, U8("この文字は使用できません: U+1F600").str().c_str());
  again.dialog.OnOK();
  EXPECT_NE(again.dialog.GetResult(), IDOK);
  prompter.VerifyAllUsed();
}

// The seal's font choice offers the Japanese scalable faces by name only: no style, no size.
TEST(SealDialogs, TheFontChoiceOffersJapaneseFacesByNameOnly) {
  // Every offered face must support Japanese and be scalable. Any Latin family without Japanese
  // must be left out.
  const QStringList faces = CSealFontChoice::Faces();
  ASSERT_FALSE(faces.isEmpty());
  for (const QString& face : faces) {
    EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese)) << face.toStdString();
    EXPECT_TRUE(QFontDatabase::isScalable(face)) << face.toStdString();
  }
  for (const QString& latinOnly : QFontDatabase::families(QFontDatabase::Latin)) {
    if (!QFontDatabase::writingSystems(latinOnly).contains(QFontDatabase::Japanese)) {
      EXPECT_FALSE(faces.contains(latinOnly)) << latinOnly.toStdString();
    }
  }

  // Opened on the current face; the operator picks the last one and confirms.
  QString face = faces.first();
  // Starts true, so the check below also fails if the callback never ran.
  bool sizeOrStyle = true;
  // The callback gets the dialog that ChooseSealFont opens. An ASSERT failure inside it returns
  // only from the lambda.
  modal::WhenShown([&](QDialog& dialog) {
    // A spin box or combo anywhere in the dialog would mean a size or style choice is offered.
    sizeOrStyle = !dialog.findChildren<QAbstractSpinBox*>().isEmpty() || !dialog.findChildren<QComboBox*>().isEmpty();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("faces"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentItem()->text(), faces.first());
    list->setCurrentRow(list->count() - 1);
    dialog.accept();
  });
  ASSERT_TRUE(ChooseSealFont(nullptr, face));
  EXPECT_FALSE(sizeOrStyle);
  EXPECT_EQ(face, faces.last());

  // Rejected, the call returns false and leaves face as it was.
  modal::WhenShown([](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(ChooseSealFont(nullptr, face));
  EXPECT_EQ(face, faces.last());
}

namespace {

// Opened on the program's default face (drawn in IPAMincho) or on none, OK keeps that face; a
// face that is not installed becomes the nearest installed one of its style, and the dialog says
// so; a typed name is what is returned, not the list's previous entry.
TEST(SealDialogs, TheFontChoiceKeepsItsFaceAndStandsInByStyle) {
  const QString msMincho = QString::fromUtf8("ＭＳ 明朝");
  // Both the default face and an empty name open the list on the face the default is drawn in. OK
  // returns the default name unchanged.
  for (const QString& given : {msMincho, QString()}) {
    QString face = given;
    QString listed;
    modal::WhenShown([&](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>(QStringLiteral("faces"));
      ASSERT_TRUE(list && list->currentItem());
      listed = list->currentItem()->text();
      dialog.accept();
    });
    ASSERT_TRUE(ChooseSealFont(nullptr, face));
    EXPECT_EQ(face, msMincho);
    EXPECT_EQ(listed, QStringLiteral("IPAMincho"));
  }

  // This face is not installed. The returned face and the visible note both name the installed
  // face of the same style.
  QString face = QString::fromUtf8("ＨＧ正楷書体明朝");
  QString note;
  modal::WhenShown([&](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("note"));
    ASSERT_NE(label, nullptr);
    note = label->isVisibleTo(&dialog) ? label->text() : QString();
    // A screenshot is saved only when the environment variable names a folder.
    if (const char* shots = std::getenv("KORVANE_SCREENSHOT_DIR"))
      dialog.grab().save(QString::fromUtf8(shots) + QStringLiteral("/seal_font_stand_in.png"));
    dialog.accept();
  });
  ASSERT_TRUE(ChooseSealFont(nullptr, face));
  EXPECT_EQ(face, QStringLiteral("IPAMincho"));
  EXPECT_TRUE(note.contains(QStringLiteral("IPAMincho"))) << note.toStdString();

  face = msMincho;
  modal::WhenShown([](QDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("face"));
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Sample Gothic"));
    dialog.accept();
  });
  ASSERT_TRUE(ChooseSealFont(nullptr, face));
  EXPECT_EQ(face, QStringLiteral("IPAGothic"));
}

}  // namespace

// Every number of both seal dialogs through its range: each end is taken; just past either end,
// the largest double, a denormal and its negative are refused, naming the value and the range;
// -0 is 0; a word that is no number asks for one. Refused, the dialog stays open.
TEST(SealDialogs, EveryNumberOfBothDialogsTakesItsEndsAndNamesWhatLiesPast) {
  ScriptedPrompter prompter;
  // Each entry says which dialog to open and which edit to fill. Nine edits with eleven texts each
  // make the 99 cases counted at the end.
  const struct {
    bool corporate;
    int id;
  } edits[] = {{false, dlg257::IDC_WIDTH},     {false, dlg257::IDC_HEIGHT},     {false, dlg257::IDC_ROUND},
               {false, dlg257::IDC_FRAME},     {true, dlg267::IDC_WIDTH},       {true, dlg267::IDC_HEIGHT},
               {true, dlg267::IDC_RING_SIZE}, {true, dlg267::IDC_OUTER_SIZE}, {true, dlg267::IDC_INNER_SIZE}};
  const double lo = 0.0, hi = 100.0;
  const char* texts[] = {"0", "100", "-0", "-0.000001", "100.000001", "1e999", "-1e999", "5e-324", "-5e-324", "nan", "inf"};
  int walked = 0;
  for (const auto& e : edits) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(e.corporate ? "corporate " : "personal ") + std::to_string(e.id) + " <" + text + ">");
      double v = 0.0;
      // The expected outcome is worked out with the same parser, so texts such as nan, inf or
      // 1e999 are judged whichever way ParseDialogNumber takes them.
      const bool number = seal::ParseDialogNumber(CString(text), v);
      // Turns -0 into 0, so -0 is expected to pass as 0.
      v = ZeroSigned(v);
      // A text that parses must still lie within the closed range 0 to 100. For example, -0.000001
      // and 100.000001 fall outside, and 0 and 100 are taken.
      const bool inside = number && CObjectRange{lo, hi}.Holds(v);
      // No number gives the request for one; a number outside the range gives the refusal naming
      // it; a number inside gives no message.
      if (!number) {
        prompter.ExpectMessage(IDOK, U8(" までの数字を入力してください。").str().c_str());
      } else if (!inside) {
        prompter.ExpectMessage(IDOK, RangeRefusalText(v, lo, hi).c_str());
      }
      int result = 0;
      // Starts at -1, a value no accepted case can produce.
      double taken = -1.0;
      // A fresh dialog for each case. Every number field is first set to 10 and the text is made
      // valid, so only the field under test can refuse.
      if (e.corporate) {
        Running<CCorporateSealDialog> r(g_Dialog267, CorporateData());
        for (int id : {dlg267::IDC_WIDTH, dlg267::IDC_HEIGHT, dlg267::IDC_RING_SIZE, dlg267::IDC_OUTER_SIZE,
                       dlg267::IDC_INNER_SIZE})
          r.Retype(id, "10");
        r.Edit(1636)->insert(QString::fromUtf8("株式会社山田商事"));
        r.Retype(e.id, text);
        r.dialog.OnOK();
        result = r.dialog.GetResult();
        const CorporateSealDialogData& d = r.dialog.m_Data;
        taken = e.id == dlg267::IDC_WIDTH       ? d.width
                : e.id == dlg267::IDC_HEIGHT    ? d.height
                : e.id == dlg267::IDC_RING_SIZE ? d.kaibunSize
                : e.id == dlg267::IDC_OUTER_SIZE ? d.sotoSize
                                                 : d.uchiSize;
      } else {
        Running<CPersonalSealDialog> r(g_Dialog257, PersonalData());
        for (int id : {dlg257::IDC_WIDTH, dlg257::IDC_HEIGHT, dlg257::IDC_ROUND, dlg257::IDC_FRAME}) r.Retype(id, "10");
        qobject_cast<QPlainTextEdit*>(r.W(1617))->setPlainText(QString::fromUtf8("山"));
        r.Retype(e.id, text);
        r.dialog.OnOK();
        result = r.dialog.GetResult();
        const PersonalSealDialogData& d = r.dialog.m_Data;
        taken = e.id == dlg257::IDC_WIDTH ? d.width : e.id == dlg257::IDC_HEIGHT ? d.height
                                          : e.id == dlg257::IDC_ROUND ? d.round : d.frame;
      }
      prompter.VerifyAllUsed();
      // The dialog must close exactly when the value is inside the range.
      EXPECT_EQ(result == IDOK, inside);
      if (inside) {
        // The stored value must equal the expected one exactly, and its sign bit must be clear, so
        // -0 is stored as 0.
        EXPECT_EQ(taken, v);
        EXPECT_FALSE(std::signbit(taken));
      }
      ++walked;
    }
  }
  EXPECT_EQ(walked, 99);
}
