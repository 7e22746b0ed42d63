/*
 * Builds Qt widgets from a dialog template and answers the numeric-id control calls on them,
 * converting CP932 text and passing notifications to the owner. The constructor makes one widget
 * per template row and maps dialog units to pixels from the dialog font's metrics. It keeps each
 * widget in m_controls by id, with its kind and, for radios, its group's first id. Code-driven
 * changes raise m_nSilent around the widget call, so signal handlers that check it stay quiet.
 * Typed or clicked changes go through Command to the owner's OnCommand, while up-down and trackbar
 * events go to OnNotify.
 */
#include "platform/ui/qt_control_host.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "platform/cp932.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/painter_backend.h"
#include "platform/qt_prompter.h"
#include "platform/ui/row_list_widget.h"
#include "platform/ui/updown.h"

// Linear search through the template rows: the first row with the id wins, and null comes back
// when none has it.
const DlgControl* FindTemplateControl(const DlgTemplate& tpl, int id) {
  for (int i = 0; i < tpl.count; ++i)
    if (tpl.controls[i].id == id) return &tpl.controls[i];
  return nullptr;
}

namespace {

// An edit that a paste bringing no text leaves as it is: a plain line edit would delete its
// selection and so empty the value the operator sees (the clipboard may hold only objects).
class CPasteGuardEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Only a paste while the clipboard holds no text is swallowed; a paste with text, and every
    // other key, takes the normal line-edit path.
    if (event->matches(QKeySequence::Paste) && QGuiApplication::clipboard()->text().isEmpty()) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

namespace {

// A frame whose owner paints it through a device context.
class OwnerDrawFrame : public QWidget {
 public:
  // Holds the address of the host's owner pointer rather than the owner, so an owner set after
  // construction is seen at the next paint.
  OwnerDrawFrame(QWidget* parent, int id, IControlOwner** owner) : QWidget(parent), m_id(id), m_owner(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Before an owner exists the frame paints nothing and stays blank.
    if (!*m_owner) return;
    QPainter painter(this);
    CPainterDC dc(painter, this);
    const CRect rect(0, 0, width(), height());
    (*m_owner)->OnDrawItem(m_id, dc, rect);
  }

 private:
  int m_id;
  IControlOwner** m_owner;
};

// A null template text becomes an empty string.
QString Q(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }

}  // namespace

// Every control starts with this font, and the dialog base units are measured from it.
QFont CQtControlHost::DialogFont() {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  return font;
}

QPoint CQtControlHost::DialogBaseUnits() {
  // Measured once per process and cached. The width unit is half the average advance of the 52
  // letters, rounded up; the height unit is the font's line height. For example, letters 312
  // pixels wide give 312/26 = 12, then (12+1)/2 = 6. Zero metrics fall back to 6 and 12.
  static const QPoint units = [] {
    const QFontMetrics fm(DialogFont());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int x = (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return QPoint(x > 0 ? x : 6, fm.height() > 0 ? fm.height() : 12);
  }();
  return units;
}

QRect CQtControlHost::DluToPixels(int x, int y, int cx, int cy) {
  const QPoint b = DialogBaseUnits();
  // MulDiv rounding, as the dialog manager maps its units.
  auto mx = [&](int v) { return (v * b.x() + 2) / 4; };
  // Horizontal units are quarters of the width unit and vertical ones eighths of the height unit,
  // rounded to nearest. With units of 6 by 15, x = 10 gives (60+2)/4 = 15 pixels and y = 10 gives
  // (150+4)/8 = 19.
  auto my = [&](int v) { return (v * b.y() + 4) / 8; };
  return QRect(mx(x), my(y), mx(cx), my(cy));
}

// The pixel size of the whole dialog, by the same rounding as its controls.
QSize CQtControlHost::TemplateSize(const DlgTemplate& tpl) { return DluToPixels(0, 0, tpl.cx, tpl.cy).size(); }

CQtControlHost::CQtControlHost(const DlgTemplate& tpl, QWidget* parent) : QObject(parent) {
  // Group boxes first, so that the controls they frame lie above them.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < tpl.count; ++i) {
      const DlgControl& c = tpl.controls[i];
      // Pass 0 takes only group boxes and pass 1 every other kind, so each row is built exactly
      // once.
      if ((c.kind == CTL_GROUP) != (pass == 0)) continue;
      QWidget* w = nullptr;
      const int id = c.id;
      switch (c.kind) {
        case CTL_EDIT: {
          // Widgets are children of the parent window, not of the host; the host is itself a
          // QObject child of that parent, so both are deleted with it.
          auto* e = new CPasteGuardEdit(parent);
          e->setText(Q(c.text));
          e->setReadOnly(c.style & CS_READONLY);
          if (c.style & CS_RIGHT) e->setAlignment(Qt::AlignRight);
          // Typed changes only; code-set texts notify from SetDlgItemText.
          connect(e, &QLineEdit::textEdited, this, [this, id] { Command(id, EN_CHANGE); });
          w = e;
          break;
        }
        case CTL_EDIT_MULTILINE: {
          auto* e = new QPlainTextEdit(parent);
          e->setPlainText(Q(c.text));
          e->setReadOnly(c.style & CS_READONLY);
          // Lines end only where the operator or the text breaks them.
          e->setLineWrapMode(QPlainTextEdit::NoWrap);
          // Unlike the single-line edit's signal, this one fires for code-set text too, so
          // SetDlgItemText raises m_nSilent and sends its own EN_CHANGE.
          connect(e, &QPlainTextEdit::textChanged, this, [this, id] {
            if (!m_nSilent) Command(id, EN_CHANGE);
          });
          w = e;
          break;
        }
        case CTL_STATIC: {
          auto* l = new QLabel(Q(c.text), parent);
          l->setAlignment((c.style & CS_CENTER ? Qt::AlignHCenter : c.style & CS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignTop);
          // A filled background lets the window colour from ApplyColors show behind the text.
          l->setAutoFillBackground(true);
          w = l;
          break;
        }
        case CTL_CHECK: {
          auto* b = new QCheckBox(Q(c.text), parent);
          connect(b, &QCheckBox::clicked, this, [this, id] { Command(id, BN_CLICKED); });
          w = b;
          break;
        }
        case CTL_RADIO: {
          auto* b = new QRadioButton(Q(c.text), parent);
          // Exclusivity is the host's, so that code can leave a group with none checked.
          b->setAutoExclusive(false);
          // The host checks the clicked radio and clears the rest of its group before the owner
          // hears BN_CLICKED.
          connect(b, &QRadioButton::clicked, this, [this, id] { RadioClicked(id); });
          w = b;
          break;
        }
        case CTL_PUSH:
        case CTL_PUSH_CHECKABLE: {
          auto* b = new QPushButton(Q(c.text), parent);
          b->setCheckable(c.kind == CTL_PUSH_CHECKABLE);
          // No button becomes default just by taking the focus; only a CS_DEFAULT row is the
          // dialog's default.
          b->setAutoDefault(false);
          b->setDefault(c.style & CS_DEFAULT);
          connect(b, &QPushButton::clicked, this, [this, id] { Command(id, BN_CLICKED); });
          w = b;
          break;
        }
        case CTL_GROUP:
          w = new QGroupBox(Q(c.text), parent);
          break;
        case CTL_LIST: {
          auto* l = new CRowListWidget(parent);
          l->setSelectionMode(QAbstractItemView::SingleSelection);
          // Rows of one line each: the view need not measure every row it is given, and places
          // them by arithmetic.
          l->setUniformItemSizes(true);
          // Row changes made by code are silenced; a row the operator picks reaches the owner as
          // LBN_SELCHANGE.
          connect(l, &QListWidget::currentRowChanged, this, [this, id](int) {
            if (!m_nSilent) Command(id, LBN_SELCHANGE);
          });
          w = l;
          break;
        }
        case CTL_COMBO: {
          auto* b = new QComboBox(parent);
          // activated fires only for the operator's choice, so rows set by code notify nothing
          // without needing m_nSilent.
          connect(b, &QComboBox::activated, this, [this, id](int) { Command(id, CBN_SELCHANGE); });
          w = b;
          break;
        }
        case CTL_PROGRESS: {
          auto* p = new QProgressBar(parent);
          p->setTextVisible(false);
          // A new bar runs from 0 to 100 and starts at 0 until SetProgressRange changes it.
          p->setRange(0, 100);
          p->setValue(0);
          w = p;
          break;
        }
        case CTL_UPDOWN: {
          auto* s = new CSpinButtonCtrl(parent);
          // The spin's notification goes straight to the owner's OnNotify with this control's id
          // stamped in; with no owner it answers FALSE.
          s->State().SetNotify([this, id](NMUPDOWN& nm) -> BOOL {
            nm.hdr.idFrom = id;
            return m_pOwner ? m_pOwner->OnNotify(id, nm) : FALSE;
          });
          w = s;
          break;
        }
        case CTL_OWNERDRAW:
          // Gets the address of m_pOwner, so it paints for whichever owner is set at paint time.
          w = new OwnerDrawFrame(parent, id, &m_pOwner);
          break;
        case CTL_SLIDER: {
          auto* t = new QSlider(Qt::Horizontal, parent);
          t->setTickPosition(QSlider::TicksBelow);
          // Only the release after a drag notifies, as NM_RELEASEDCAPTURE through OnNotify; the
          // owner's answer is ignored.
          connect(t, &QSlider::sliderReleased, this, [this, id] {
            NMUPDOWN nm;
            nm.hdr.idFrom = id;
            nm.hdr.code = NM_RELEASEDCAPTURE;
            if (m_pOwner) m_pOwner->OnNotify(id, nm);
          });
          w = t;
          break;
        }
      }
      // Every control gets the dialog font and its template place converted to pixels.
      w->setFont(DialogFont());
      w->setGeometry(DluToPixels(c.x, c.y, c.cx, c.cy));
      if (c.style & CS_DISABLED) w->setEnabled(false);
      w->setVisible(!(c.style & CS_HIDDEN));
      w->setObjectName(QString::number(id));
      // A radio's group is its link, or its own id when the link is 0, so the first radio of a
      // group names itself; other kinds keep group 0. A later row with the same id replaces the
      // entry.
      m_controls[id] = Control{c.kind, w, c.kind == CTL_RADIO ? (c.link ? c.link : id) : 0};
      // Lowered beneath its siblings, so the controls inside the frame stay visible and clickable.
      if (c.kind == CTL_GROUP) w->lower();
    }
  }
  // A separate loop after all widgets exist, because an up-down's buddy edit may come later in the
  // template.
  for (int i = 0; i < tpl.count; ++i) {
    const DlgControl& c = tpl.controls[i];
    if (c.kind != CTL_UPDOWN || !c.link) continue;
    // A link to an id the template lacks leaves the spin without a buddy.
    if (QWidget* buddy = GetControlWidget(c.link)) static_cast<CSpinButtonCtrl*>(m_controls[c.id].widget)->SetBuddy(buddy);
  }
}

// The widgets belong to the parent window, so destroying the host does not delete them; Qt ends
// their connections to the host with it.
CQtControlHost::~CQtControlHost() = default;

QWidget* CQtControlHost::GetControlWidget(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second.widget;
}

CSpinButtonCtrl* CQtControlHost::GetSpin(int id) const {
  // Null unless the id names an up-down control.
  const Control* c = Find(id, CTL_UPDOWN);
  return c ? static_cast<CSpinButtonCtrl*>(c->widget) : nullptr;
}

// The kind must match what the caller asks for, so slider, progress and spin calls on an id of
// another kind do nothing.
const CQtControlHost::Control* CQtControlHost::Find(int id, ControlKind kind) const {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return nullptr;
  if (it->second.kind == kind) return &it->second;
  // A checkable push button answers as a check box.
  if (kind == CTL_CHECK && it->second.kind == CTL_PUSH_CHECKABLE) return &it->second;
  return nullptr;
}

const CQtControlHost::Control* CQtControlHost::FindList(int id) const {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return nullptr;
  // Lists and combos share the row calls; other kinds answer as not found.
  return it->second.kind == CTL_LIST || it->second.kind == CTL_COMBO ? &it->second : nullptr;
}

void CQtControlHost::Command(int id, int code) {
  // Notifications raised before an owner is set are dropped.
  if (m_pOwner) m_pOwner->OnCommand(id, code);
}

void CQtControlHost::RadioClicked(int id) {
  const Control* c = Find(id, CTL_RADIO);
  if (!c) return;
  // An automatic radio button: the clicked one is checked, the rest of its group cleared.
  ++m_nSilent;
  CheckRadioButton(c->group, id);
  --m_nSilent;
  Command(id, BN_CLICKED);
}

void CQtControlHost::SelectTypedText(int id) {
  auto it = m_controls.find(id);
  // Only single-line edits are affected; multi-line edits and unknown ids are left alone.
  if (it == m_controls.end() || it->second.kind != CTL_EDIT) return;
  // Selected whether or not the window has the focus now: keys that reach the edit replace the
  // kept value, and a click or a tab into it sets its own cursor anyway.
  static_cast<QLineEdit*>(it->second.widget)->selectAll();
}

void CQtControlHost::SetDlgItemText(int id, const CString& text) {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return;
  const QString q = text.ToQString();
  QWidget* w = it->second.widget;
  switch (it->second.kind) {
    case CTL_EDIT:
      // setText does not emit textEdited, so the Command call here is the only notification.
      static_cast<QLineEdit*>(w)->setText(q);
      // A code-set edit text always tells its owner, changed or not.
      Command(id, EN_CHANGE);
      break;
    case CTL_EDIT_MULTILINE:
      // Silent so that textChanged does not notify during the replace; the single EN_CHANGE
      // afterwards stands for the whole set.
      ++m_nSilent;
      // The model's lines end with CR LF; the widget keeps "\n" alone.
      static_cast<QPlainTextEdit*>(w)->setPlainText(QString(q).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      --m_nSilent;
      Command(id, EN_CHANGE);
      break;
    case CTL_STATIC: static_cast<QLabel*>(w)->setText(q); break;
    case CTL_CHECK:
    case CTL_RADIO:
    case CTL_PUSH:
    case CTL_PUSH_CHECKABLE: static_cast<QAbstractButton*>(w)->setText(q); break;
    case CTL_GROUP: static_cast<QGroupBox*>(w)->setTitle(q); break;
    // On this non-editable combo, setCurrentText only chooses a row whose text matches; it adds no
    // text.
    case CTL_COMBO: static_cast<QComboBox*>(w)->setCurrentText(q); break;
    // Other kinds keep the text as the widget's window title, which is where GetDlgItemText reads
    // it back.
    default: w->setWindowTitle(q); break;
  }
}

CString CQtControlHost::GetDlgItemText(int id) const {
  auto it = m_controls.find(id);
  // An unknown id reads as an empty string.
  if (it == m_controls.end()) return CString();
  QWidget* w = it->second.widget;
  switch (it->second.kind) {
    case CTL_EDIT: return CString::FromQString(static_cast<QLineEdit*>(w)->text());
    case CTL_EDIT_MULTILINE: {
      // Windows edits separate lines with CR LF.
      QString t = static_cast<QPlainTextEdit*>(w)->toPlainText();
      // For example, "a\nb" comes back as "a\r\nb", so text set with CR LF reads back the same.
      t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
      return CString::FromQString(t);
    }
    case CTL_STATIC: return CString::FromQString(static_cast<QLabel*>(w)->text());
    case CTL_CHECK:
    case CTL_RADIO:
    case CTL_PUSH:
    case CTL_PUSH_CHECKABLE: return CString::FromQString(static_cast<QAbstractButton*>(w)->text());
    case CTL_GROUP: return CString::FromQString(static_cast<QGroupBox*>(w)->title());
    case CTL_COMBO: return CString::FromQString(static_cast<QComboBox*>(w)->currentText());
    default: return CString::FromQString(w->windowTitle());
  }
}

void CQtControlHost::SetCheck(int id, int state) {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return;
  const ControlKind k = it->second.kind;
  // Only buttons that can be checked take the call; other kinds and unknown ids are ignored.
  if (k != CTL_CHECK && k != CTL_RADIO && k != CTL_PUSH_CHECKABLE) return;
  ++m_nSilent;
  // Any nonzero state checks the button; there is no third state.
  static_cast<QAbstractButton*>(it->second.widget)->setChecked(state != 0);
  --m_nSilent;
}

int CQtControlHost::GetCheck(int id) const {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return 0;
  auto* b = qobject_cast<QAbstractButton*>(it->second.widget);
  // A button that is not checkable, or any other kind, reads as 0.
  return b && b->isCheckable() && b->isChecked() ? 1 : 0;
}

void CQtControlHost::CheckRadioButton(int first, int check) {
  // Scans every control, because a group's members need not have neighbouring ids. A check of -1,
  // or any id outside the group, clears the whole group.
  for (auto& [id, c] : m_controls)
    if (c.kind == CTL_RADIO && c.group == first) static_cast<QAbstractButton*>(c.widget)->setChecked(id == check);
}

int CQtControlHost::GetCheckedRadioButton(int first) const {
  // Returns the first checked member found, or -1 when none is checked.
  for (const auto& [id, c] : m_controls)
    if (c.kind == CTL_RADIO && c.group == first && static_cast<QAbstractButton*>(c.widget)->isChecked()) return id;
  return -1;
}

void CQtControlHost::ResetContent(int id) {
  const Control* c = FindList(id);
  if (!c) return;
  ++m_nSilent;
  // Silent so that the current-row change caused by clearing does not send LBN_SELCHANGE.
  if (c->kind == CTL_LIST) {
    static_cast<QListWidget*>(c->widget)->clear();
  } else {
    static_cast<QComboBox*>(c->widget)->clear();
  }
  --m_nSilent;
}

namespace {

// A list row shows no more than this many bytes of its text: Qt lays out, measures and elides a
// row's whole text at every paint, and a row far wider than any list is never read past its
// start. The whole text stays with the row for GetText.
constexpr int kShownRowBytes = 2048;
constexpr int kWholeRowText = Qt::UserRole + 1;

// Short texts are shown whole. Longer ones are cut at a byte boundary that never splits a
// double-byte CP932 character and get one extra character appended; the whole text is kept as
// bytes under kWholeRowText.
QListWidgetItem* ListItem(const CString& text) {
  auto* item = new QListWidgetItem;
  const int n = text.GetLength();
  if (n <= kShownRowBytes) {
    item->setText(text.ToQString());
    return item;
  }
  const char* d = text.c_str();
  int cut = 0;
  while (cut < kShownRowBytes) {
    // A lead byte takes its trail byte with it unless it is the text's last byte. For example,
    // with a lead byte at 2047 the pair would end at 2049, so the cut stops at 2047.
    const int step = cp932::IsLeadByte(static_cast<unsigned char>(d[cut])) && cut + 1 < n ? 2 : 1;
    if (cut + step > kShownRowBytes) break;
    cut += step;
  }
  item->setText(CString(d, cut).ToQString() + QChar(0x2026));
  item->setData(kWholeRowText, QByteArray(d, n));
  return item;
}

}  // namespace

// A row of -1 appends at the end.
int CQtControlHost::AddString(int id, const CString& text) { return InsertString(id, -1, text); }

int CQtControlHost::InsertString(int id, int row, const CString& text) {
  const Control* c = FindList(id);
  if (!c) return LB_ERR;
  const int count = GetCount(id);
  // Any row outside 0..count appends, and the returned row is where the text actually went: row 7
  // in a 3-row list goes in at 3 and returns 3.
  if (row < 0 || row > count) row = count;
  ++m_nSilent;
  if (c->kind == CTL_LIST) {
    static_cast<QListWidget*>(c->widget)->insertItem(row, ListItem(text));
  } else {
    auto* combo = static_cast<QComboBox*>(c->widget);
    // The current row is read before inserting, so the code can tell whether the combo had no
    // choice yet.
    const int chosen = combo->currentIndex();
    combo->insertItem(row, text.ToQString());
    // A row added to an empty combo chooses itself in Qt; a combo box keeps no row chosen
    // until one is set.
    if (chosen < 0) combo->setCurrentIndex(-1);
  }
  --m_nSilent;
  return row;
}

int CQtControlHost::DeleteString(int id, int row) {
  const Control* c = FindList(id);
  // Unknown ids and out-of-range rows answer LB_ERR and change nothing.
  if (!c || row < 0 || row >= GetCount(id)) return LB_ERR;
  ++m_nSilent;
  if (c->kind == CTL_LIST) {
    // takeItem hands back a row the list no longer owns, so it is deleted here.
    delete static_cast<QListWidget*>(c->widget)->takeItem(row);
  } else {
    static_cast<QComboBox*>(c->widget)->removeItem(row);
  }
  --m_nSilent;
  // Returns the count left after the delete.
  return GetCount(id);
}

int CQtControlHost::GetCount(int id) const {
  const Control* c = FindList(id);
  if (!c) return LB_ERR;
  return c->kind == CTL_LIST ? static_cast<QListWidget*>(c->widget)->count()
                             : static_cast<QComboBox*>(c->widget)->count();
}

int CQtControlHost::GetCurSel(int id) const {
  const Control* c = FindList(id);
  if (!c) return LB_ERR;
  const int row = c->kind == CTL_LIST ? static_cast<QListWidget*>(c->widget)->currentRow()
                                      : static_cast<QComboBox*>(c->widget)->currentIndex();
  // No current row reads as LB_ERR, the same value as CB_ERR.
  return row < 0 ? LB_ERR : row;
}

int CQtControlHost::SetCurSel(int id, int row) {
  const Control* c = FindList(id);
  if (!c) return LB_ERR;
  // Row -1, or any out-of-range row, clears the choice and returns LB_ERR.
  const bool valid = row >= 0 && row < GetCount(id);
  ++m_nSilent;
  if (c->kind == CTL_LIST) {
    auto* l = static_cast<QListWidget*>(c->widget);
    l->setCurrentRow(valid ? row : -1);
    // The view's own scrollTo: QListWidget::scrollToItem would pass over the list's placing.
    if (valid) l->scrollTo(l->model()->index(row, 0));
  } else {
    static_cast<QComboBox*>(c->widget)->setCurrentIndex(valid ? row : -1);
  }
  --m_nSilent;
  return valid ? row : LB_ERR;
}

CString CQtControlHost::GetText(int id, int row) const {
  const Control* c = FindList(id);
  if (!c || row < 0 || row >= GetCount(id)) return CString();
  if (c->kind == CTL_LIST) {
    const QListWidgetItem* item = static_cast<QListWidget*>(c->widget)->item(row);
    const QVariant whole = item->data(kWholeRowText);
    // A shortened row returns its whole stored bytes, not the cut display text.
    if (whole.isValid()) return CString(whole.toByteArray().toStdString());
    return CString::FromQString(item->text());
  }
  return CString::FromQString(static_cast<QComboBox*>(c->widget)->itemText(row));
}

void CQtControlHost::SetProgressRange(int id, int low, int high) {
  // A high below low collapses the range to the single value low.
  if (const Control* c = Find(id, CTL_PROGRESS)) static_cast<QProgressBar*>(c->widget)->setRange(low, high > low ? high : low);
}

void CQtControlHost::SetProgressPos(int id, int pos) {
  if (const Control* c = Find(id, CTL_PROGRESS)) {
    auto* p = static_cast<QProgressBar*>(c->widget);
    // Positions are clamped into the range: with a range of 0..100, 150 becomes 100.
    p->setValue(pos < p->minimum() ? p->minimum() : pos > p->maximum() ? p->maximum() : pos);
  }
}

int CQtControlHost::GetProgressPos(int id) const {
  const Control* c = Find(id, CTL_PROGRESS);
  return c ? static_cast<QProgressBar*>(c->widget)->value() : 0;
}

void CQtControlHost::SetBase(int id, int base) {
  if (CSpinButtonCtrl* s = GetSpin(id)) s->SetBase(base);
}
void CQtControlHost::SetRange32(int id, int low, int high) {
  if (CSpinButtonCtrl* s = GetSpin(id)) s->SetRange32(low, high);
}
void CQtControlHost::SetPos32(int id, int pos) {
  if (CSpinButtonCtrl* s = GetSpin(id)) s->SetPos32(pos);
}
int CQtControlHost::GetPos32(int id) const {
  CSpinButtonCtrl* s = GetSpin(id);
  return s ? s->GetPos32() : 0;
}
void CQtControlHost::SetAccel(int id, const std::vector<UDACCEL>& accel) {
  if (CSpinButtonCtrl* s = GetSpin(id)) s->SetAccel(accel);
}

void CQtControlHost::ShowWindow(int id, BOOL show) {
  // Unknown ids are ignored here and read as hidden, disabled or unfocused in the getters below.
  if (QWidget* w = GetControlWidget(id)) w->setVisible(show);
}
BOOL CQtControlHost::IsWindowVisible(int id) const {
  QWidget* w = GetControlWidget(id);
  // isHidden reports the control's own flag, so a control inside a dialog that is not shown still
  // reads as visible.
  return w && !w->isHidden();
}
void CQtControlHost::EnableWindow(int id, BOOL enable) {
  if (QWidget* w = GetControlWidget(id)) w->setEnabled(enable);
}
BOOL CQtControlHost::IsWindowEnabled(int id) const {
  QWidget* w = GetControlWidget(id);
  return w && w->isEnabled();
}
void CQtControlHost::SetFocus(int id) {
  if (QWidget* w = GetControlWidget(id)) w->setFocus(Qt::OtherFocusReason);
}
BOOL CQtControlHost::HasFocus(int id) const {
  QWidget* w = GetControlWidget(id);
  return w && w->hasFocus();
}
void CQtControlHost::Invalidate(int id) {
  // The owner is asked for colours again before the repaint, so a changed OnCtlColor answer shows.
  ApplyColors(id);
  if (QWidget* w = GetControlWidget(id)) w->update();
}
CRect CQtControlHost::GetClientRect(int id) const {
  QWidget* w = GetControlWidget(id);
  return w ? CRect(0, 0, w->width(), w->height()) : CRect(0, 0, 0, 0);
}

void CQtControlHost::SetFont(int id, int pixelHeight, BOOL bold, const CString& face) {
  QWidget* w = GetControlWidget(id);
  if (!w) return;
  // The face is mapped to an installed family first; a face with no mapping is passed to Qt under
  // its own name.
  QString family = fontengine::MapFaceName(face.str());
  if (family.isEmpty()) family = face.ToQString();
  QFont font(family);
  // A height of zero or less falls back to 12 pixels.
  font.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
  font.setBold(bold);
  w->setFont(font);
  ApplyColors(id);
}

void CQtControlHost::ApplyColors(int id) {
  auto it = m_controls.find(id);
  // Only statics take owner colours, and only while an owner is set and answers TRUE; otherwise
  // the palette is left as it is.
  if (it == m_controls.end() || it->second.kind != CTL_STATIC || !m_pOwner) return;
  COLORREF text = 0, back = 0;
  if (!m_pOwner->OnCtlColor(id, text, back)) return;
  QPalette pal = it->second.widget->palette();
  pal.setColor(QPalette::WindowText, ColorToQColor(text));
  pal.setColor(QPalette::Window, ColorToQColor(back));
  it->second.widget->setPalette(pal);
}

void CQtControlHost::SetReadOnly(int id, BOOL readOnly) {
  QWidget* w = GetControlWidget(id);
  // Both edit kinds are tried, so the call works on single and multi-line edits; other kinds are
  // ignored.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(readOnly);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(readOnly);
}

BOOL CQtControlHost::IsReadOnly(int id) const {
  QWidget* w = GetControlWidget(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->isReadOnly();
  return FALSE;
}

void CQtControlHost::SetSliderRange(int id, int min, int max) {
  if (const Control* c = Find(id, CTL_SLIDER)) static_cast<QSlider*>(c->widget)->setRange(min, max);
}

void CQtControlHost::SetButtonImage(int id, const QImage& image) {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) return;
  auto* b = qobject_cast<QPushButton*>(it->second.widget);
  if (!b) return;
  // The text is cleared so that only the picture shows, at the image's own pixel size.
  b->setText(QString());
  b->setIcon(QIcon(QPixmap::fromImage(image)));
  b->setIconSize(image.size());
}

void CQtControlHost::SetSliderPos(int id, int pos) {
  if (const Control* c = Find(id, CTL_SLIDER)) {
    // Silent around setValue; sliders notify only on release, so this sends nothing.
    ++m_nSilent;
    static_cast<QSlider*>(c->widget)->setValue(pos);
    --m_nSilent;
  }
}

int CQtControlHost::GetSliderPos(int id) const {
  const Control* c = Find(id, CTL_SLIDER);
  return c ? static_cast<QSlider*>(c->widget)->value() : 0;
}

void CQtControlHost::SetSliderTicFreq(int id, int freq) {
  if (const Control* c = Find(id, CTL_SLIDER)) static_cast<QSlider*>(c->widget)->setTickInterval(freq);
}
