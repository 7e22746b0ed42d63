/*
 * Steps a position by notified increments from two stacked arrow buttons and from the Up and Down
 * keys of a buddy widget. CUpDownState holds the range, the position, the acceleration table and
 * the held direction; CSpinButtonCtrl feeds it presses, timer repeats, releases and buddy keys,
 * and redraws the sunken button. A press calls Press, arms a single-shot-then-fast timer whose
 * ticks call Repeat, and ends through release, disabling, a blocking modal window or
 * EndHeldPresses. Every live control sits in one shared registry so that EndHeldPresses can reach
 * them all.
 */
#include "platform/ui/updown.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

long long SteadyMs() {
  // Started on the first call, so the values count milliseconds from then; only differences
  // between them are used.
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer.elapsed();
}

// The first repeat waits as a held key does; then repeats follow quickly.
constexpr int kFirstRepeatMs = 400;
// The timer starts at kFirstRepeatMs and its timeout handler switches it to this interval, so a
// hold repeats after 400 ms, then every 60 ms.
constexpr int kRepeatMs = 60;

// Every control alive, so that a failure can end the presses held now.
std::vector<CSpinButtonCtrl*>& LiveControls() {
  // Controls add themselves in the constructor and remove themselves in the destructor, so every
  // pointer here is alive.
  static std::vector<CSpinButtonCtrl*> controls;
  return controls;
}

}  // namespace

CUpDownState::CUpDownState() : m_vAccel{{0, 1}, {2, 5}, {5, 20}}, m_clock(SteadyMs) {}

void CUpDownState::SetPos32(int pos) {
  m_nPos = Clamp(pos);
  // Flags the change so that a Step in progress keeps this position instead of applying its delta
  // over it.
  if (m_bNotifying) m_bRepositioned = true;
}

void CUpDownState::SetAccel(const std::vector<UDACCEL>& accel) {
  // An empty table is ignored, so the table is never empty after construction.
  if (!accel.empty()) m_vAccel = accel;
}

int CUpDownState::Clamp(long long value) const {
  // The bounds may be given in either order: with a range of 100 to 0, a value of 150 gives 100
  // and -5 gives 0. The long long argument lets position plus delta pass here without int
  // overflow.
  const long long lo = m_nLow < m_nHigh ? m_nLow : m_nHigh;
  const long long hi = m_nLow < m_nHigh ? m_nHigh : m_nLow;
  return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

int CUpDownState::IncrementAfter(long long heldMs) const {
  // The front entry's increment applies even before its seconds have passed; the fallback of 1
  // covers only an empty table.
  int inc = m_vAccel.empty() ? 1 : static_cast<int>(m_vAccel.front().nInc);
  for (const UDACCEL& a : m_vAccel)
    if (static_cast<long long>(a.nSec) * 1000 <= heldMs) inc = static_cast<int>(a.nInc);
  return inc;
}

void CUpDownState::Step(int direction, int increment) {
  NMUPDOWN nm;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = m_nPos;
  nm.iDelta = direction >= 0 ? increment : -increment;
  m_bNotifying = true;
  m_bRepositioned = false;
  // nm goes by reference, so the owner may change iDelta and the position then moves by the
  // changed delta; with no handler set, the step is never refused.
  const BOOL refused = m_notify ? m_notify(nm) : FALSE;
  m_bNotifying = false;
  // An owner that set the position from inside the notification (the pages put it back to 0
  // after every step) keeps the position it set.
  if (refused || m_bRepositioned) return;
  m_nPos = Clamp(static_cast<long long>(m_nPos) + nm.iDelta);
}

void CUpDownState::Press(int direction) {
  m_nHeld = direction >= 0 ? 1 : -1;
  // The hold time for the acceleration is measured from here; Repeat subtracts it from the clock.
  m_llPressedAt = m_clock();
  Step(m_nHeld, IncrementAfter(0));
}

void CUpDownState::Repeat() {
  if (!m_nHeld) return;
  // Held 2500 ms, the increment is that of the last entry whose seconds times 1000 are at most
  // 2500.
  Step(m_nHeld, IncrementAfter(m_clock() - m_llPressedAt));
}

// ---------------------------------------------------------------------------------------------

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent), m_pTimer(new QTimer(this)) {
  // The buddy keeps the keyboard focus; this control only takes clicks.
  setFocusPolicy(Qt::NoFocus);
  connect(m_pTimer, &QTimer::timeout, this, [this] {
    m_pTimer->setInterval(kRepeatMs);
    m_state.Repeat();
  });
  LiveControls().push_back(this);
}

CSpinButtonCtrl::~CSpinButtonCtrl() {
  auto& live = LiveControls();
  // The filters come off only if the widgets still exist: both pointers are QPointer and are null
  // once their widget is deleted.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (m_pBuddy) m_pBuddy->removeEventFilter(this);
  if (m_pWatched) m_pWatched->removeEventFilter(this);
}

bool CSpinButtonCtrl::IsRepeating() const { return m_pTimer->isActive(); }

void CSpinButtonCtrl::EndPress() {
  const bool held = m_state.HeldDirection() != 0;
  m_pTimer->stop();
  m_state.Release();
  // Repaints only when a button was shown sunken.
  if (held) update();
}

void CSpinButtonCtrl::EndHeldPresses() {
  // A copy: ending a press may run code that makes or deletes controls.
  const std::vector<CSpinButtonCtrl*> live = LiveControls();
  for (CSpinButtonCtrl* control : live) {
    const auto& now = LiveControls();
    // A control deleted by an earlier iteration is skipped; the copy alone would still hold its
    // pointer.
    if (std::find(now.begin(), now.end(), control) == now.end()) continue;
    if (control->m_state.HeldDirection() != 0 || control->IsRepeating()) control->EndPress();
  }
}

void CSpinButtonCtrl::WatchWindow() {
  QWidget* top = window();
  // window() is looked up on each press, so a control moved to another top-level window is watched
  // there.
  if (top == m_pWatched) return;
  if (m_pWatched) m_pWatched->removeEventFilter(this);
  // A top-level control has no outer window to watch.
  m_pWatched = top != this ? top : nullptr;
  if (m_pWatched) m_pWatched->installEventFilter(this);
}

void CSpinButtonCtrl::changeEvent(QEvent* event) {
  // Disabled while held: no release will come.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) EndPress();
  QWidget::changeEvent(event);
}

void CSpinButtonCtrl::SetBuddy(QWidget* buddy) {
  if (m_pBuddy) m_pBuddy->removeEventFilter(this);
  m_pBuddy = buddy;
  if (m_pBuddy) m_pBuddy->installEventFilter(this);
}

void CSpinButtonCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int half = height() / 2;
  // The lower button takes the odd pixel: a height of 23 gives 11 rows up and 12 down.
  const QRect up(0, 0, width(), half), down(0, half, width(), height() - half);
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = i == 0 ? up : down;
    const bool pressed = m_state.HeldDirection() == (i == 0 ? 1 : -1);
    button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &p, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.rect.adjusted(3, 2, -3, -2);
    style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  }
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  WatchWindow();
  // Stopped first, so a press never leaves an earlier repeat's timer running at its fast interval.
  m_pTimer->stop();
  m_state.Press(event->position().y() < height() / 2.0 ? 1 : -1);
  // The step may have ended the press (a failed move, a modal window): then nothing repeats and
  // the release that follows finds nothing held.
  if (m_state.HeldDirection() != 0) m_pTimer->start(kFirstRepeatMs);
  update();
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pTimer->stop();
  m_state.Release();
  update();
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
  // A modal window over ours takes the mouse: the release would never come here.
  if (watched == m_pWatched && event->type() == QEvent::WindowBlocked) EndPress();
  if (watched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // One step with the first increment and no hold, so a buddy key never starts a repeat;
      // returning true keeps the key from the buddy.
      m_state.Step(key == Qt::Key_Up ? 1 : -1, m_state.IncrementAfter(0));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
