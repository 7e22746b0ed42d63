/*
 * Routes every modal question through one fixed forwarding prompter. It first tells the registered
 * question listeners, on the window thread only, and then hands the question to whichever prompter
 * SetPrompter last installed. While none is installed, a refusing prompter answers instead. The
 * installed pointer is atomic, so it can be swapped from any thread, while the listener list is
 * touched only on the window thread. The IPrompter defaults for printing and popup menus decline,
 * so a prompter need only override the four pure questions.
 */
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QPoint>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Before the program or a test installs a prompter every question is answered "cancel", so
// nothing can block and nothing destructive is confirmed by accident.
class RefusingPrompter : public IPrompter {
 public:
  // The answer depends only on the button set in the type bits: an OK box answers IDOK, a yes/no
  // box IDNO, and every other set IDCANCEL.
  int MessageBox(const CString&, const CString&, UINT flags) override {
    switch (flags & MB_TYPEMASK) {
      case MB_OK: return IDOK;
      case MB_YESNO: return IDNO;
      default: return IDCANCEL;
    }
  }
  // Dialogs report cancellation and leave their out-parameters untouched; printing and popup menus
  // fall to the IPrompter defaults, which decline too.
  bool FileDialog(const FileDialogRequest&, std::vector<CString>&) override { return false; }
  bool ChooseColor(COLORREF&) override { return false; }
  bool BrowseFolder(const CString&, CString&) override { return false; }
};

RefusingPrompter g_refusing;
// Null means no prompter is installed; Installed() then answers with g_refusing.
std::atomic<IPrompter*> g_prompter{nullptr};

// Window thread only.
std::vector<std::pair<const void*, std::function<void()>>> g_questionListeners;

IPrompter& Installed() {
  // The pointer is loaded once, so a concurrent SetPrompter cannot make the null check and the
  // dereference see different prompters.
  IPrompter* p = g_prompter.load();
  return p ? *p : g_refusing;
}

void TellQuestionListeners() {
  const QCoreApplication* app = QCoreApplication::instance();
  // Questions asked from another thread, or before the application object exists, go straight to
  // the prompter with no listener told.
  if (!app || QThread::currentThread() != app->thread()) return;
  // A listener may remove itself, or another, while it is told.
  const auto listeners = g_questionListeners;
  for (const auto& [owner, listener] : listeners) {
    // Each owner is looked up in the live list before its call, so a listener removed by an
    // earlier one in this round is skipped; one added during the round waits for the next
    // question.
    const bool still = std::any_of(g_questionListeners.begin(), g_questionListeners.end(),
                                   [owner = owner](const auto& l) { return l.first == owner; });
    if (still) listener();
  }
}

// The prompter callers reach: the question listeners, then the installed prompter.
class TellingPrompter : public IPrompter {
 public:
  int MessageBox(const CString& text, const CString& caption, UINT flags) override {
    TellQuestionListeners();
    // Listeners run before the question opens, so a window has ended its press before the dialog
    // takes the mouse.
    return Installed().MessageBox(text, caption, flags);
  }
  bool FileDialog(const FileDialogRequest& request, std::vector<CString>& paths) override {
    TellQuestionListeners();
    return Installed().FileDialog(request, paths);
  }
  bool ChooseColor(COLORREF& colour) override {
    TellQuestionListeners();
    return Installed().ChooseColor(colour);
  }
  bool BrowseFolder(const CString& title, CString& folder) override {
    TellQuestionListeners();
    return Installed().BrowseFolder(title, folder);
  }
  bool PrintDialog(QPrinter& printer) override {
    TellQuestionListeners();
    return Installed().PrintDialog(printer);
  }
  bool PrintPreview(QPrinter& printer, std::function<void(QPrinter&)> paint) override {
    TellQuestionListeners();
    return Installed().PrintPreview(printer, std::move(paint));
  }
  bool PrinterSetup(QPrinter& printer) override {
    TellQuestionListeners();
    return Installed().PrinterSetup(printer);
  }
  UINT PopupMenu(const MenuTemplate& menu, QPoint screenPos, std::function<bool(UINT)> enabled) override {
    TellQuestionListeners();
    return Installed().PopupMenu(menu, screenPos, std::move(enabled));
  }
};

// The one object Prompter() hands out, so callers keep the listener step whichever prompter is
// installed.
TellingPrompter g_telling;

}  // namespace

IPrompter& Prompter() { return g_telling; }

IPrompter* InstalledPrompter() { return g_prompter.load(); }

void AddQuestionListener(const void* owner, std::function<void()> listener) {
  // Removing first keeps one listener per owner: adding again replaces the earlier one and moves
  // it to the end of the order.
  RemoveQuestionListener(owner);
  g_questionListeners.emplace_back(owner, std::move(listener));
}

void RemoveQuestionListener(const void* owner) {
  std::erase_if(g_questionListeners, [owner](const auto& l) { return l.first == owner; });
}

// The returned previous prompter can be passed back later to restore it; passing null falls back
// to the refusing prompter.
IPrompter* SetPrompter(IPrompter* prompter) { return g_prompter.exchange(prompter); }

// Goes through Prompter(), so listeners are told and a scripted test prompter answers it; the
// caption is fixed.
int AfxMessageBox(const CString& text, UINT flags) { return Prompter().MessageBox(text, "Draventis", flags); }

// Printing, preview, setup and popup menus decline by default: false, or command 0 for a menu.
bool IPrompter::PrintDialog(QPrinter&) { return false; }

bool IPrompter::PrintPreview(QPrinter&, std::function<void(QPrinter&)>) { return false; }

bool IPrompter::PrinterSetup(QPrinter&) { return false; }
UINT IPrompter::PopupMenu(const MenuTemplate&, QPoint, std::function<bool(UINT)>) { return 0; }
