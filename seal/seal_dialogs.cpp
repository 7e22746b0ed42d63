/*
 * Builds the dialogs that gather a seal's settings: a chooser of the seal kind, a personal-seal
 * dialog and a corporate-seal dialog. The last two share CSealDialogBase, which supplies number
 * fields, the CP932 check of typed text and the style picker. The picker is a picture drawn here
 * with one sample panel per style, and a click's x position maps back to a style through the same
 * panel edges. Each dialog fills its controls in OnInitDialog and reacts to clicks and edits in
 * OnCommand. In OnOK it checks text and numbers before writing them into m_Data, and a refusal
 * focuses the control and keeps the dialog open.
 */
#include "seal/seal_dialogs.h"

#include "model/object_ranges.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStringConverter>
#include <algorithm>
#include <functional>

#include "model/object_ranges.h"
#include "model/textutil.h"
#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/prompter.h"
#include "platform/ui/qt_control_host.h"
#include "res/dialog_257.h"
#include "res/dialog_266.h"
#include "res/dialog_267.h"
#include "seal/seal_layout_util.h"

namespace {

// Control id of the label that shows the style picture; InitStyleControls looks the label up by
// this id.
constexpr int IDC_STYLE_PICTURE = 1618;
// The largest size of a personal seal, as of a corporate one.
constexpr double kPersonalSealMaxMm = 100.0;
// Control id of the style combo that the shared code fills, clears and selects in every dialog.
// Its edit-change notification is what CSealDialogBase::OnCommand routes to
// OnEditchangeStyleCombo.
constexpr int IDC_STYLE = 1619;
// Combo notification of a typed change in a combo's edit.
constexpr int CBN_EDITCHANGE_CODE = 5;

// The index of each entry is the style number used everywhere: the combo row, the panel in
// StylePicture, the answer of StyleAtPicture and m_nStyle. The order must stay the same in all of
// them.
const char* const kStyles[] = {"横彫２", "姓or名 縦彫", "姓名縦彫", "横彫", "斜彫２", "斜彫", "姓名縦彫２"};
// Right edges (inclusive) of the styles in the picture; the last style takes the rest.
const int kStyleEdges[] = {66, 132, 203, 274, 340, 405};

// Every non-ASCII literal in this file is UTF-8 and goes through here to become a CString.
CString U(const char* utf8) { return CString::FromUtf8(utf8); }

// Mouse presses on a widget, as a click position from its left edge.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void(int)> click) : QObject(parent), m_click(std::move(click)) {}
  // Every mouse press is consumed, whatever its button, so the label never sees one. Only left
  // presses reach the callback, with x in widget pixels; all other events pass on unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) m_click(static_cast<int>(mouse->position().x()));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> m_click;
};

// One sample of a style: the characters' cells in a 50 mm box, drawn into the panel.
void DrawStyleSample(QPainter& p, const QRect& panel, int style) {
  // The 22 pixels taken from the height leave room for the style name drawn at the bottom, and the
  // 8 keep the circle off the panel edges. The seal circle is centred horizontally and sits 6
  // pixels from the top.
  const int side = std::min(panel.width(), panel.height() - 22) - 8;
  const QRect seal(panel.center().x() - side / 2, panel.top() + 6, side, side);
  p.setPen(QPen(QColor(180, 20, 20), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(seal);
  std::vector<CString> lines;
  // Styles 2 and 6 are shown with two lines of sample text; every other style is shown with one.
  if (style == 2 || style == 6) {
    lines = {U("山田"), U("太郎")};
  } else {
    lines = {U("山田")};
  }
  // The cells are laid out in a 40 by 40 box centred on the origin. The scale maps that box onto
  // 72% of the circle's side, so a 100-pixel circle gives 1.8 pixels per unit.
  const double box = 40.0;
  const std::vector<seal::SealCell> cells = seal::LayoutCells(lines.data(), static_cast<int>(lines.size()), box, box, style);
  const double scale = side * 0.72 / box;
  for (const seal::SealCell& cell : cells) {
    const double cw = cell.width * scale, ch = cell.height * scale;
    // Layout y grows upward and screen y grows downward, so cell.y is subtracted from the centre.
    // Each rectangle is centred on its cell's point.
    const QRectF r(seal.center().x() + cell.x * scale - cw / 2, seal.center().y() - cell.y * scale - ch / 2, cw, ch);
    QFont font(QStringLiteral("IPAGothic"));
    // The glyph takes 95% of the smaller cell side, but never less than 6 pixels, so tiny cells
    // still print something.
    font.setPixelSize(std::max(6, static_cast<int>(std::min(cw, ch) * 0.95)));
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, cell.character.ToQString());
  }
  QFont label(QStringLiteral("IPAPGothic"));
  label.setPixelSize(10);
  p.setFont(label);
  p.setPen(Qt::black);
  p.drawText(QRect(panel.left(), panel.bottom() - 18, panel.width(), 16), Qt::AlignCenter,
             QString::fromUtf8(kStyles[style]));
}

}  // namespace

namespace seal {

// Draws all seven sample panels side by side into an image of the picture's size. The result is
// the pixmap the picker label shows.
QImage StylePicture() {
  QImage image(STYLE_PICTURE_WIDTH, STYLE_PICTURE_HEIGHT, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  int left = 0;
  for (int style = 0; style < 7; ++style) {
    // Edges are inclusive, so a panel spans from left through right. Style 0 covers pixels 0 to 66
    // (67 wide) and style 1 starts at 67; the last style runs to the image's right edge.
    const int right = style < 6 ? kStyleEdges[style] : STYLE_PICTURE_WIDTH - 1;
    const QRect panel(left, 0, right - left + 1, STYLE_PICTURE_HEIGHT);
    DrawStyleSample(p, panel, style);
    // The split between two styles sits where a click changes from one to the next.
    if (style < 6) {
      p.setPen(QPen(QColor(160, 160, 160), 1));
      p.drawLine(right, 4, right, STYLE_PICTURE_HEIGHT - 4);
    }
    left = right + 1;
  }
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, STYLE_PICTURE_WIDTH - 1, STYLE_PICTURE_HEIGHT - 1);
  return image;
}

// Maps a click's x to a style with the same edges StylePicture draws. For example, d = 200 is past
// 132 and within 203, which gives style 2, and any d beyond 405 gives style 6. A negative d gives
// style 0.
int StyleAtPicture(int d) {
  for (int style = 0; style < 6; ++style)
    if (d <= kStyleEdges[style]) return style;
  return 6;
}

// Accepts an optional sign, digits with an optional fraction, and an optional exponent, with
// blanks or tabs allowed on either side only. At least one digit is needed in the mantissa, so
// ".5" and "5." pass but "." and "-" do not. An exponent must carry digits, so "1e" and "1e5x" are
// refused. Only the part between the blanks is converted, and value is left untouched when false
// is returned.
bool ParseDialogNumber(const CString& text, double& value) {
  const std::string& s = text.str();
  size_t i = 0;
  auto blank = [&](size_t k) { return k < s.size() && (s[k] == ' ' || s[k] == '\t'); };
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  while (blank(i)) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t k = i + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (!digit(k)) return false;
    while (digit(k)) ++k;
    i = k;
  }
  const size_t end = i;
  while (blank(i)) ++i;
  if (i != s.size()) return false;
  value = numfmt::Atof(s.substr(start, end - start));
  return true;
}

}  // namespace seal

// ---- shared parts ------------------------------------------------------------------------------

CSealDialogBase::~CSealDialogBase() = default;

// Answers null when there is no host or the host is not a Qt control host. Every Qt-specific step
// below is skipped in that case.
QWidget* CSealDialogBase::Widget(int id) const {
  auto* host = dynamic_cast<CQtControlHost*>(Host());
  return host ? host->GetControlWidget(id) : nullptr;
}

QString CSealDialogBase::UnicodeText(int id) const { return ControlUnicodeText(Host(), id); }

// Hidden controls are not checked. The first visible control whose text RefuseNonCp932 answers
// true for gets the focus and ends the check with false, so later ids go unchecked. No host at all
// passes as true.
bool CSealDialogBase::CheckCp932(std::initializer_list<int> ids) {
  for (int id : ids) {
    if (!Host() || !Host()->IsWindowVisible(id)) continue;
    if (!RefuseNonCp932(UnicodeText(id))) continue;
    Host()->SetFocus(id);
    return false;
  }
  return true;
}

// Fifteen significant digits with %g give back a typed value such as 12.5 exactly as "12.5",
// without trailing zeros.
void CSealDialogBase::SetNumber(int id, double value) {
  if (Host()) Host()->SetDlgItemText(id, CString(numfmt::Format("%.15g", value)));
}

// On success, value gets the parsed number with its sign of zero normalised by ZeroSigned. On any
// refusal, value is unchanged, a message box explains why, the field takes the focus and false
// returns.
bool CSealDialogBase::GetNumber(int id, double& value, bool ranged, double low, double high) {
  if (!Host()) return false;
  double v = 0.0;
  const bool number = seal::ParseDialogNumber(Host()->GetDlgItemText(id), v);
  v = ZeroSigned(v);
  // A denormal is no length a seal can have: refused with the range like any other.
  if (number && (!ranged || CObjectRange{low, high}.Holds(v))) {
    value = v;
    return true;
  }
  CString text;
  // Which message appears depends on the case. A parsed number outside the range names that
  // number. Unparsable text in a ranged field states the range, and an unranged field only asks
  // for a number.
  if (ranged && number) {
    // A number out of the range is named, so that the operator sees what was refused.
    text = RangeRefusalText(v, low, high);
  } else if (ranged) {
    text = CString(numfmt::Format("%.15g", low)) + U(" から ") + CString(numfmt::Format("%.15g", high)) +
           U(" までの数字を入力してください。");
  } else {
    text = U("数字を入力してください。");
  }
  Prompter().MessageBox(text, CString(), MB_OK | MB_ICONEXCLAMATION);
  Host()->SetFocus(id);
  return false;
}

// Combos listed here become editable, and NoInsert keeps typed text out of their lists. A typed
// edit is forwarded to OnCommand as the same edit-change code a native combo would send, which
// lets subclasses react in one place.
void CSealDialogBase::InitStyleControls(std::initializer_list<int> editableCombos) {
  IControlHost* host = Host();
  if (!host) return;
  for (int id : editableCombos)
    if (auto* combo = qobject_cast<QComboBox*>(Widget(id))) {
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                       [this, id] { OnCommand(id, CBN_EDITCHANGE_CODE); });
    }
  // The style combo is refilled from kStyles on every call, so its rows always match the style
  // numbers.
  host->ResetContent(IDC_STYLE);
  for (const char* style : kStyles) host->AddString(IDC_STYLE, U(style));
  // Opening the dialog selects no style in the combo.
  host->SetCurSel(IDC_STYLE, -1);
  if (auto* label = qobject_cast<QLabel*>(Widget(IDC_STYLE_PICTURE))) {
    label->setPixmap(QPixmap::fromImage(seal::StylePicture()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->resize(seal::STYLE_PICTURE_WIDTH, seal::STYLE_PICTURE_HEIGHT);
    // The filter is installed at most once per dialog. It is parented to the label, which owns and
    // deletes it, and its callback holds this dialog, so it reaches the overriding
    // OnClickStylePicker.
    if (!m_pPicker) {
      m_pPicker = new ClickFilter(label, [this](int d) { OnClickStylePicker(d); });
      label->installEventFilter(m_pPicker);
    }
  }
}

// Keeps m_nStyle and the combo's selection in step. OnOK of each dialog copies m_nStyle into its
// data.
void CSealDialogBase::OnClickStylePicker(int d) {
  m_nStyle = seal::StyleAtPicture(d);
  if (Host()) Host()->SetCurSel(IDC_STYLE, m_nStyle);
}

// Only typed edits of the style combo are handled here; every other command goes on to CDialog.
BOOL CSealDialogBase::OnCommand(int id, int code) {
  if (id == IDC_STYLE && code == CBN_EDITCHANGE_CODE) {
    OnEditchangeStyleCombo();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// ---- seal kind ---------------------------------------------------------------------------------

CSealKindDialog::CSealKindDialog(QWidget* parent) : CDialog(&g_Dialog266, parent) {}

// m_nKind 0 checks the personal button and 1 the corporate one. Any other value passes -1, so no
// button in the group is left checked.
BOOL CSealKindDialog::OnInitDialog() {
  if (IControlHost* host = Host())
    host->CheckRadioButton(dlg266::IDC_PERSONAL, m_nKind == 0   ? dlg266::IDC_PERSONAL
                                                 : m_nKind == 1 ? dlg266::IDC_CORPORATE
                                                                : -1);
  return TRUE;
}

void CSealKindDialog::OnOK() {
  if (IControlHost* host = Host()) {
    const int checked = host->GetCheckedRadioButton(dlg266::IDC_PERSONAL);
    // The kind becomes -1 when neither button is checked, and that value is written back before
    // the dialog closes as OK.
    m_nKind = checked == dlg266::IDC_PERSONAL ? 0 : checked == dlg266::IDC_CORPORATE ? 1 : -1;
  }
  CDialog::OnOK();
}

// ---- personal seal -----------------------------------------------------------------------------

CPersonalSealDialog::CPersonalSealDialog(const PersonalSealDialogData& data, QWidget* parent)
    : CSealDialogBase(&g_Dialog257, parent), m_Data(data) {
  // The style starts from the data so that an untouched picker still gives back the style the
  // dialog was opened with.
  m_nStyle = data.style;
}

BOOL CPersonalSealDialog::OnInitDialog() {
  IControlHost* host = Host();
  if (!host) return TRUE;
  using namespace dlg257;
  InitStyleControls({dlg257::IDC_STYLE});
  SetNumber(IDC_WIDTH, m_Data.width);
  SetNumber(IDC_HEIGHT, m_Data.height);
  SetNumber(IDC_ROUND, m_Data.round);
  SetNumber(IDC_FRAME, m_Data.frame);
  host->SetDlgItemText(IDC_FONT_NAME, m_Data.font);
  SelectShape(m_Data.shape);
  host->ResetContent(IDC_FONT);
  // Empty history entries are left out of the font combo, and row 0 (the most recent face) is
  // selected.
  for (const CString& face : m_Data.fontHist)
    if (!face.IsEmpty()) host->AddString(IDC_FONT, face);
  host->SetCurSel(IDC_FONT, 0);
  host->SetFocus(IDC_TEXT);
  return TRUE;
}

// Records the shape in m_Data at once, not only at OK. The corner-radius label and field are shown
// only for shape 2, the square button.
void CPersonalSealDialog::ShowShapeControls(int shape) {
  m_Data.shape = shape;
  if (IControlHost* host = Host()) {
    host->ShowWindow(dlg257::IDC_ROUND_LABEL, shape == 2);
    host->ShowWindow(dlg257::IDC_ROUND, shape == 2);
  }
}

void CPersonalSealDialog::SelectShape(int shape) {
  using namespace dlg257;
  if (IControlHost* host = Host())
    host->CheckRadioButton(IDC_SHAPE_ROUND, shape == 0   ? IDC_SHAPE_ROUND
                                            : shape == 1 ? IDC_SHAPE_OVAL
                                            : shape == 2 ? IDC_SHAPE_SQUARE
                                                         : -1);
  ShowShapeControls(shape);
}

void CPersonalSealDialog::OnClickStylePicker(int d) { CSealDialogBase::OnClickStylePicker(d); }

void CPersonalSealDialog::OnChooseFont() {
  FontDialogData font;
  // The font dialog opens on the first history entry and lists faces only. Cancelling leaves the
  // name, history and combo as they were.
  font.faceName = m_Data.fontHist[0];
  font.charSet = 128;
  font.faceOnly = true;
  if (!ModalDialogs().FontDialog(font)) return;
  CString face = font.faceName;
  face.Trim();
  m_Data.font = face;
  // The trimmed face goes to the front of the history at once, before OK. Here the combo is
  // rebuilt with every history entry, empty ones included.
  seal::PushFont(m_Data.fontHist, SEAL_FONT_HISTORY, face);
  if (IControlHost* host = Host()) {
    host->SetDlgItemText(dlg257::IDC_FONT_NAME, face);
    host->ResetContent(dlg257::IDC_FONT);
    for (const CString& f : m_Data.fontHist) host->AddString(dlg257::IDC_FONT, f);
    host->SetCurSel(dlg257::IDC_FONT, 0);
  }
}

BOOL CPersonalSealDialog::OnCommand(int id, int code) {
  using namespace dlg257;
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_SHAPE_ROUND: ShowShapeControls(0); return TRUE;
      case IDC_SHAPE_OVAL: ShowShapeControls(1); return TRUE;
      case IDC_SHAPE_SQUARE: ShowShapeControls(2); return TRUE;
      case IDC_CHOOSE_FONT: OnChooseFont(); return TRUE;
      default: break;
    }
  }
  return CSealDialogBase::OnCommand(id, code);
}

void CPersonalSealDialog::OnOK() {
  IControlHost* host = Host();
  if (!host) return;
  using namespace dlg257;
  // Text with characters outside CP932 stops OK before anything is read or stored.
  if (!CheckCp932({IDC_TEXT})) return;
  // One string per line of the edit, as the edit reads a line into a 2000-byte buffer.
  std::vector<CString> lines;
  const std::string text = host->GetDlgItemText(IDC_TEXT).str();
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An overlong line is cut to at most 1999 bytes without splitting a double-byte character. If
    // bytes 1997 and 1998 form a lead-and-trail pair, the cut stays at 1997, since 1997 + 2
    // exceeds 1999. Text with no line break gives one line, and empty text gives one empty line.
    if (line.size() > 1999) {
      size_t cut = 0;
      while (cut < line.size()) {
        const size_t step = cp932::IsLeadByte(static_cast<unsigned char>(line[cut])) ? 2 : 1;
        if (cut + step > 1999) break;
        cut += step;
      }
      line.resize(cut);
    }
    lines.emplace_back(line);
    if (end == std::string::npos) break;
    start = end + 2;
  }
  const int sel = host->GetCurSel(IDC_FONT);
  // The history is changed on a local copy so that a number refused below leaves m_Data untouched.
  // Only after every check passes does the copy go back. The selected font row, if any, moves to
  // its front.
  CString fontHist[SEAL_FONT_HISTORY];
  for (int i = 0; i < SEAL_FONT_HISTORY; ++i) fontHist[i] = m_Data.fontHist[i];
  if (sel >= 0) seal::PushFont(fontHist, SEAL_FONT_HISTORY, host->GetText(IDC_FONT, sel));
  double width = 0, height = 0, round = 0, frame = 0;
  // The seal is built at the size given or not at all: a size the layout cannot hold is refused
  // here, as the corporate seal's are.
  if (!GetNumber(IDC_WIDTH, width, true, 0, kPersonalSealMaxMm) ||
      !GetNumber(IDC_HEIGHT, height, true, 0, kPersonalSealMaxMm) ||
      !GetNumber(IDC_ROUND, round, true, 0, kPersonalSealMaxMm) ||
      !GetNumber(IDC_FRAME, frame, true, 0, kPersonalSealMaxMm))
    return;
  // Shape is not written here: ShowShapeControls already stored it when a shape button was
  // clicked.
  m_Data.width = width;
  m_Data.height = height;
  m_Data.round = round;
  m_Data.frame = frame;
  // The face saved is the text of the face-name field, which OnChooseFont sets, not the combo row
  // pushed into the history.
  m_Data.font = host->GetDlgItemText(IDC_FONT_NAME);
  m_Data.style = m_nStyle;
  for (int i = 0; i < SEAL_FONT_HISTORY; ++i) m_Data.fontHist[i] = fontHist[i];
  m_Data.lines = std::move(lines);
  EndDialog(IDOK);
}

// ---- corporate seal ----------------------------------------------------------------------------

CCorporateSealDialog::CCorporateSealDialog(const CorporateSealDialogData& data, QWidget* parent)
    : CSealDialogBase(&g_Dialog267, parent), m_Data(data) {
  // The ring text is cleared here and again in its field at OnInitDialog, so every opening starts
  // with it empty.
  m_nStyle = data.style;
  m_Data.ringText = CString();
}

BOOL CCorporateSealDialog::OnInitDialog() {
  IControlHost* host = Host();
  if (!host) return TRUE;
  using namespace dlg267;
  InitStyleControls({dlg267::IDC_STYLE, IDC_INNER_TEXT, IDC_INNER_IMAGE_FILE});
  // Fills one combo from an array of rows and selects row 0; an empty list leaves nothing to
  // select.
  auto fill = [host](int id, const CString* rows, size_t count) {
    host->ResetContent(id);
    for (size_t i = 0; i < count; ++i) host->AddString(id, rows[i]);
    host->SetCurSel(id, 0);
  };
  fill(IDC_RING_FONT, m_Data.sotoFont, SEAL_FONT_HISTORY);
  fill(IDC_INNER_FONT, m_Data.uchiFont, SEAL_FONT_HISTORY);
  fill(IDC_INNER_TEXT, m_Data.uchiText.data(), m_Data.uchiText.size());
  fill(IDC_INNER_IMAGE_FILE, m_Data.uchiImageFile.data(), m_Data.uchiImageFile.size());
  host->SetCheck(IDC_TENMARU, m_Data.tenmaru);
  host->SetCheck(IDC_INNER_FRAME, m_Data.uchiwaku);
  host->SetCheck(IDC_INNER_IMAGE, m_Data.uchiImage);
  host->SetCheck(IDC_SAME_FONT, m_Data.sameFont);
  SetNumber(IDC_WIDTH, m_Data.width);
  SetNumber(IDC_HEIGHT, m_Data.height);
  SetNumber(IDC_RING_SIZE, m_Data.kaibunSize);
  SetNumber(IDC_OUTER_SIZE, m_Data.sotoSize);
  SetNumber(IDC_INNER_SIZE, m_Data.uchiSize);
  host->SetDlgItemText(IDC_RING_TEXT, CString());
  UpdateInnerControls();
  DrawInnerImagePreview();
  return TRUE;
}

void CCorporateSealDialog::UpdateInnerControls() {
  IControlHost* host = Host();
  if (!host) return;
  using namespace dlg267;
  // The states are read back from the check boxes, not from m_Data, so this can run after every
  // click.
  const bool frame = host->GetCheck(IDC_INNER_FRAME) != 0;
  const bool image = host->GetCheck(IDC_INNER_IMAGE) != 0;
  const bool same = host->GetCheck(IDC_SAME_FONT) != 0;
  // Controls that belong to the inner frame follow its check box and are enabled only while it is
  // ticked.
  for (int id : {1628, 1621, 1616, 1627, 1640, 1626, 1634, 1641, 1642, 1636, 1637, 1638}) host->EnableWindow(id, frame);
  const int textIds[] = {1645, 1619, 1618, 1644, 1649, 1630, 1631, 1634};
  const int imageIds[] = {1647, 1648, 1646};
  // An inner image swaps the text controls for the image-file controls and relabels the inner
  // field to match.
  host->SetDlgItemText(IDC_INNER_LABEL, U(image ? "内枠彫刻画像ファイル" : "内枠彫刻文字"));
  for (int id : textIds) host->ShowWindow(id, !image);
  for (int id : imageIds) host->ShowWindow(id, image);
  // In text mode, with the same-font box enabled, the separate inner-font controls are hidden
  // while the same-font box is ticked.
  if (!image && host->IsWindowEnabled(IDC_SAME_FONT))
    for (int id : {IDC_INNER_FONT_LABEL, IDC_INNER_FONT, IDC_INNER_FONT_CHOOSE}) host->ShowWindow(id, !same);
}

// list is one of the m_Data font histories, SEAL_FONT_HISTORY entries long, and is changed in
// place as soon as a face is chosen. A later refusal at OK does not undo it.
void CCorporateSealDialog::ChooseFontInto(CString* list, int comboId) {
  FontDialogData font;
  font.faceName = list[0];
  font.charSet = 128;
  font.faceOnly = true;
  if (!ModalDialogs().FontDialog(font)) return;
  CString face = font.faceName;
  face.Trim();
  seal::PushFont(list, SEAL_FONT_HISTORY, face);
  if (IControlHost* host = Host()) {
    host->ResetContent(comboId);
    for (int i = 0; i < SEAL_FONT_HISTORY; ++i) host->AddString(comboId, list[i]);
    host->SetCurSel(comboId, 0);
  }
}

void CCorporateSealDialog::OnBrowseInnerImage() {
  FileDialogRequest request;
  request.filter = U("ビットマップファイル (*.bmp)|*.bmp|");
  request.defaultExt = "bmp";
  std::vector<CString> paths;
  if (!Prompter().FileDialog(request, paths) || paths.empty()) return;
  CString path = paths.front();
  path.Trim();
  std::vector<CString>& history = m_Data.uchiImageFile;
  // A path already in the history moves to the front instead of being listed twice; a new path is
  // inserted at the front.
  auto found = std::find(history.begin(), history.end(), path);
  if (found != history.end()) history.erase(found);
  history.insert(history.begin(), path);
  if (IControlHost* host = Host()) {
    host->ResetContent(dlg267::IDC_INNER_IMAGE_FILE);
    for (const CString& p : history) host->AddString(dlg267::IDC_INNER_IMAGE_FILE, p);
    host->SetCurSel(dlg267::IDC_INNER_IMAGE_FILE, 0);
  }
  DrawInnerImagePreview();
}

// m_bImageMissing is set when the combo's text does not name an existing file. In that case the
// combo and its edit are painted red.
void CCorporateSealDialog::DrawInnerImagePreview() {
  IControlHost* host = Host();
  if (!host) return;
  const QString path = UnicodeText(dlg267::IDC_INNER_IMAGE_FILE);
  m_bImageMissing = !QFileInfo(path).isFile();
  if (auto* combo = qobject_cast<QComboBox*>(Widget(dlg267::IDC_INNER_IMAGE_FILE))) {
    QPalette palette;
    if (m_bImageMissing) {
      palette = combo->palette();
      palette.setColor(QPalette::Base, QColor(255, 0, 0));
      palette.setColor(QPalette::Button, QColor(255, 0, 0));
    }
    // An empty palette gives the combo back the dialog's own colours.
    combo->setPalette(palette);
    if (combo->lineEdit()) combo->lineEdit()->setPalette(palette);
  }
}

// With an inner image ticked, clicks on the picture leave the style and the combo as they are.
void CCorporateSealDialog::OnClickStylePicker(int d) {
  // The picture stands for the text styles; with an inner image there is no text to set.
  if (Host() && Host()->GetCheck(dlg267::IDC_INNER_IMAGE)) return;
  CSealDialogBase::OnClickStylePicker(d);
}

BOOL CCorporateSealDialog::OnCommand(int id, int code) {
  using namespace dlg267;
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_INNER_FRAME:
      case IDC_INNER_IMAGE:
      case IDC_SAME_FONT: UpdateInnerControls(); return TRUE;
      // A click on this box needs no reaction; its state is read at OK.
      case IDC_TENMARU: return TRUE;
      case IDC_RING_FONT_CHOOSE: ChooseFontInto(m_Data.sotoFont, IDC_RING_FONT); return TRUE;
      case IDC_INNER_FONT_CHOOSE: ChooseFontInto(m_Data.uchiFont, IDC_INNER_FONT); return TRUE;
      case IDC_INNER_IMAGE_BROWSE: OnBrowseInnerImage(); return TRUE;
      default: break;
    }
  }
  // Each typed change of the image path checks again whether the file exists.
  if (id == IDC_INNER_IMAGE_FILE && code == CBN_EDITCHANGE_CODE) {
    DrawInnerImagePreview();
    return TRUE;
  }
  return CSealDialogBase::OnCommand(id, code);
}

void CCorporateSealDialog::OnOK() {
  IControlHost* host = Host();
  if (!host) return;
  using namespace dlg267;
  // All three text fields are checked for CP932 characters, hidden ones excepted, before anything
  // is stored.
  if (!CheckCp932({IDC_RING_TEXT, IDC_INNER_TEXT, IDC_INNER_IMAGE_FILE})) return;
  const bool image = host->GetCheck(IDC_INNER_IMAGE) != 0;
  const int combo = image ? IDC_INNER_IMAGE_FILE : IDC_INNER_TEXT;
  // The history updated is the one of the mode in use: image files when the inner image is ticked,
  // inner texts otherwise.
  std::vector<CString>& history = image ? m_Data.uchiImageFile : m_Data.uchiText;
  const CString text = host->GetDlgItemText(combo);
  int found = -1;
  for (int row = 0, n = host->GetCount(combo); row < n; ++row)
    if (host->GetText(combo, row) == text) {
      found = row;
      break;
    }
  // When the typed text matches a row, the history is reordered as that row first and the rows
  // above it one place down; rows below keep their places. With rows A, B, C, D and C chosen, it
  // becomes C, A, B, D. A text not in the list goes in front of every row: X with rows A, B gives
  // X, A, B.
  if (found >= 0) {
    // The chosen entry first, the entries above it one place down.
    if (history.size() < static_cast<size_t>(found) + 1) history.resize(found + 1);
    history[0] = host->GetText(combo, found);
    for (int i = 0; i < found; ++i) history[i + 1] = host->GetText(combo, i);
  } else {
    std::vector<CString> rebuilt{text};
    for (int row = 0, n = host->GetCount(combo); row < n; ++row) rebuilt.push_back(host->GetText(combo, row));
    history = std::move(rebuilt);
  }
  // The history above is already changed when a size is refused here; only the sizes, checks, ring
  // text and style wait for all five to pass.
  double width = 0, height = 0, ring = 0, outer = 0, inner = 0;
  // Each size must lie within 0 to 100, the same limit the personal seal uses.
  if (!GetNumber(IDC_WIDTH, width, true, 0, 100) || !GetNumber(IDC_HEIGHT, height, true, 0, 100) ||
      !GetNumber(IDC_RING_SIZE, ring, true, 0, 100) || !GetNumber(IDC_OUTER_SIZE, outer, true, 0, 100) ||
      !GetNumber(IDC_INNER_SIZE, inner, true, 0, 100))
    return;
  m_Data.width = width;
  m_Data.height = height;
  m_Data.kaibunSize = ring;
  m_Data.sotoSize = outer;
  m_Data.uchiSize = inner;
  m_Data.tenmaru = host->GetCheck(IDC_TENMARU);
  m_Data.uchiwaku = host->GetCheck(IDC_INNER_FRAME);
  m_Data.uchiImage = host->GetCheck(IDC_INNER_IMAGE);
  m_Data.sameFont = host->GetCheck(IDC_SAME_FONT);
  m_Data.ringText = host->GetDlgItemText(IDC_RING_TEXT);
  m_Data.style = m_nStyle;
  EndDialog(IDOK);
}
