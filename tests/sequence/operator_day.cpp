#include "operator_day.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "app/korvane_view.h"
#include "app/main_frame.h"
#include "canvas/leftview.h"
#include "canvas/object_tracker.h"
#include "fake_control_host.h"
#include "files/mrk_binary.h"
#include "files/mrk_design.h"
#include "files/mrk_text.h"
#include "files/settings.h"
#include "imaging/monobmp.h"
#include "machine_simulator.h"
#include "model/doc_archive.h"
#include "model/korvane_doc.h"
#include "model/object_ranges.h"
#include "model/objectlist.h"
#include "model/textobject.h"
#include "model/textutil.h"
#include "output/thread_engrave_engine.h"
#include "pages/korvane_property_sheet.h"
#include "pages/page_helper.h"
#include "platform/archive.h"
#include "platform/numfmt.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/modal_dialogs.h"
#include "platform/ui/qt_control_host.h"
#include "res/dialog_101.h"
#include "res/dialog_139.h"
#include "res/resource.h"
#include "surface_compare.h"

namespace {

constexpr int kDrawDataTemplate = 131;
constexpr int kQrTemplate = 281, kQrData = 1451, kQrConfirm = 1325;
constexpr int kArcTextTemplate = 141, kArcText = 1389, kArcConfirm = 1388;
constexpr UINT kAddCommands[] = {ID_ADD_LINE,    ID_ADD_RECTANGLE, ID_ADD_CIRCLE,   ID_ADD_TRIANGLE, ID_ADD_RHOMBUS,
                                 ID_ADD_POLYGON, ID_ADD_TEXT,      ID_ADD_ARC_TEXT, ID_ADD_BARCODE};

bool ParseNumber(const std::string& s, double& out) {
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  if (!*p) return false;
  char* end = nullptr;
  out = std::strtod(p, &end);
  while (end && *end == ' ') ++end;
  return end && !*end;
}

// Values as a page shows them: numbers compare by value (a typed "12" is the stored 12.000).
bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  double x = 0, y = 0;
  if (a.size() > 2 && b.size() > 2 && a[0] == 't' && b[0] == 't' && ParseNumber(a.substr(2), x) &&
      ParseNumber(b.substr(2), y))
    return std::fabs(x - y) <= 0.0005 + 1e-9 * std::fabs(x);
  return false;
}

// What an edit shows, read as the program reads a number from it (the prefix rule; a whole
// number where the page shows one), is the value stored.
bool ShowsStoredNumber(const std::string& shown, const std::string& stored) {
  if (SameValue(shown, stored)) return true;
  double y = 0;
  if (shown.size() < 2 || stored.size() < 3 || shown[0] != 't' || stored[0] != 't' || !ParseNumber(stored.substr(2), y))
    return false;
  const std::string text = shown.substr(2);
  const double x = stored.find('.') == std::string::npos ? numfmt::Atoi(text) : numfmt::Atof(text);
  return std::fabs(x - y) <= 0.0005 + 1e-9 * std::fabs(x);
}

// A page's edits, checks and combos through a host (control id -> "t:text", "c:check", "s:row").
std::map<int, std::string> ValuesOf(const CKorvanePage& page, const IControlHost& host) {
  std::map<int, std::string> out;
  const DlgTemplate& tpl = *page.GetTemplate();
  for (int i = 0; i < tpl.count; ++i) {
    const DlgControl& c = tpl.controls[i];
    switch (c.kind) {
      case CTL_EDIT:
      case CTL_EDIT_MULTILINE: out[c.id] = "t:" + host.GetDlgItemText(c.id).ToUtf8(); break;
      case CTL_CHECK:
      case CTL_RADIO: out[c.id] = "c:" + std::to_string(host.GetCheck(c.id)); break;
      case CTL_COMBO: out[c.id] = "s:" + std::to_string(host.GetCurSel(c.id)); break;
      default: break;
    }
  }
  return out;
}

// The button that takes what was typed into a field, 0 when typing takes it at once.
int TakingButton(int page, int control) {
  if (page == dlg139::IDD && control == dlg139::IDC_TEXT) return dlg139::IDC_CONFIRM;
  if (page == dlg139::IDD && (control == dlg139::IDC_COUNT_START || control == dlg139::IDC_COUNT_DIGITS))
    return dlg139::IDC_RESET_COUNTER;
  if (page == kQrTemplate && control == kQrData) return kQrConfirm;
  if (page == kArcTextTemplate && control == kArcText) return kArcConfirm;
  return 0;
}

bool IsAxisSwap(int page, int control) {
  return page == kDrawDataTemplate && (control == 1040 || control == 1042 || control == 1044);
}

// Typed characters as the keyboard sends them (QTest's key clicks know ASCII only).
void TypeInto(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    const int key = ch == QLatin1Char('\n') ? Qt::Key_Return : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key ? QString() : QString(ch));
    QApplication::sendEvent(w, &press);
  }
}


// The words of a script line: blanks separate them, "..." holds a text (\n, \" and \\ inside),
// '#' starts a comment.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      std::string w;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          const char n = line[++i];
          w += n == 'n' ? '\n' : n;
        } else {
          w += line[i];
        }
      }
      ++i;
      out.push_back(w);
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

// A command's line, its name as a comment where it has one.
std::string CommandLine(UINT id) {
  static const std::map<UINT, const char*> kNames = {
      {ID_ADD_LINE, "add line"},          {ID_ADD_RECTANGLE, "add rectangle"},
      {ID_ADD_CIRCLE, "add circle"},      {ID_ADD_TRIANGLE, "add triangle"},
      {ID_ADD_RHOMBUS, "add rhombus"},    {ID_ADD_POLYGON, "add polygon"},
      {ID_ADD_TEXT, "add text"},          {ID_ADD_ARC_TEXT, "add arc text"},
      {ID_ADD_BARCODE, "add QR Code"},    {ID_NUDGE_UP, "nudge up"},
      {ID_NUDGE_DOWN, "nudge down"},      {ID_NUDGE_LEFT, "nudge left"},
      {ID_NUDGE_RIGHT, "nudge right"},    {ID_ZOOM_IN, "zoom in"},
      {ID_ZOOM_OUT, "zoom out"},          {ID_MIRROR_X, "mirror x"},
      {ID_MIRROR_Y, "mirror y"},          {ID_CENTER_BOTH, "centre"},
      {ID_CENTER_HORZ, "centre left-right"}, {ID_CENTER_VERT, "centre top-bottom"},
      {ID_EDIT_COPY, "copy"},             {ID_EDIT_PASTE, "paste"},
      {ID_EDIT_CUT, "cut"},               {ID_EDIT_CLEAR, "delete"},
      {ID_FILE_NEW, "new"},               {ID_LAYER_SHOW_ALL, "show all layers"},
      {ID_LAYER_HIDE_ALL, "hide all layers"}, {ID_VIEW_GRID, "grid"},
      {ID_STEP_UP, "larger step"},        {ID_STEP_DOWN, "smaller step"},
      {ID_SELECTION_TO_IMAGE, "selection to image"}, {ID_SCAN_AREA_TO_IMAGE, "scanning area to image"},
      {ID_V2004_FILL_TEXT, "filled text"}, {ID_ENGRAVE, "job"},
  };
  std::string line = "command " + std::to_string(id);
  if (const auto it = kNames.find(id); it != kNames.end()) line += std::string("  # ") + it->second;
  else if (id >= ID_SET_LAYER_0 && id < ID_SET_LAYER_0 + 8) line += "  # layer " + std::to_string(id - ID_SET_LAYER_0);
  else if (id >= ID_LAYER_TOGGLE_0 && id < ID_LAYER_TOGGLE_0 + 8)
    line += "  # show or hide layer " + std::to_string(id - ID_LAYER_TOGGLE_0);
  return line;
}

// Two byte images alike but for the sign of a zero double (a -0 reads back as 0).
bool SameButZeroSigns(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if ((static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i])) != 0x80 || i < 7) return false;
    for (size_t k = i - 7; k < i; ++k)
      if (a[k] != 0 || b[k] != 0) return false;
  }
  return true;
}

// An object's record as the text format writes it. A zero's sign is left out: a -0 reads back
// as 0.
std::string TextRecord(const CDrawObject& object) {
  CMrkTextFile file(CMrkTextFile::modeWrite);
  file.FormatObject(&object);
  std::string out;
  for (const CString& line : file.GetLines()) out += line.str() + "\n";
  for (size_t at = out.find("-0.000"); at != std::string::npos; at = out.find("-0.000", at)) {
    const size_t end = at + 6;
    if (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) {
      ++at;
      continue;
    }
    out[at] = ' ';
  }
  return out;
}

// Two records alike to the format's precision: a size the reader works out again from another
// value of the record (an arc text's from its radius) may come back one thousandth off.
bool SameRecords(const std::string& a, const std::string& b) {
  if (a == b) return true;
  size_t i = 0, j = 0;
  const auto number = [](const std::string& s, size_t& at, double& v) {
    size_t k = at;
    while (k < s.size() && s[k] == ' ') ++k;
    const size_t start = k;
    if (k < s.size() && s[k] == '-') ++k;
    while (k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.')) ++k;
    if (k == start || s.find('.', start) >= k) return false;
    v = std::strtod(s.c_str() + start, nullptr);
    at = k;
    return true;
  };
  while (i < a.size() && j < b.size()) {
    double x = 0, y = 0;
    size_t ni = i, nj = j;
    if (number(a, ni, x) && number(b, nj, y)) {
      if (std::fabs(x - y) > 0.0015) return false;
      i = ni, j = nj;
      continue;
    }
    if (a[i] != b[j]) return false;
    ++i, ++j;
  }
  return i == a.size() && j == b.size();
}

}  // namespace

std::string MachineReader::AfterJob(const std::string& portPath) {
  std::string bytes = TempDir::Read(portPath);
  std::remove(portPath.c_str());
  return bytes;
}

// ---- the operator's answers -------------------------------------------------------------------

// Questions in a random day cannot all be scripted: an unscripted message gets the cautious
// ---- the operator's answers -------------------------------------------------------------------

// Questions in a random day cannot all be scripted: an unscripted message gets the cautious
// answer (OK, or No where there is one), and every question is kept for the checks.
class OperatorDay::Prompter : public ScriptedPrompter {
 public:
  int MessageBox(const CString& text, const CString&, UINT flags) override {
    asked.push_back(text.ToUtf8());
    if (!answers.empty()) {
      const int a = answers.front();
      answers.pop_front();
      return a;
    }
    switch (flags & MB_TYPEMASK) {
      case MB_YESNO:
      case MB_YESNOCANCEL: return IDNO;
      default: return IDOK;
    }
  }
  bool FileDialog(const FileDialogRequest&, std::vector<CString>& paths) override {
    paths.clear();
    if (files.empty()) return false;
    paths.push_back(files.front());
    files.pop_front();
    return !paths.back().IsEmpty();
  }
  bool ChooseColor(COLORREF&) override { return false; }
  bool BrowseFolder(const CString&, CString&) override { return false; }
  // A context menu: the command the step names when it is offered, else nothing; a step being
  // generated names it here, among the offered ones.
  UINT PopupMenu(const MenuTemplate& menu, QPoint, std::function<bool(UINT)> enabled) override {
    std::vector<UINT> offered;
    Offered(menu, enabled, offered);
    menus.push_back(offered);
    if (chooseMenu) {
      menuChoice = offered.empty() ? 0 : offered[chooseMenu(static_cast<int>(offered.size()))];
      chooseMenu = nullptr;
    }
    const UINT id = menuChoice;
    menuChoice = 0;
    lastChosen = std::find(offered.begin(), offered.end(), id) != offered.end() ? id : 0;
    return lastChosen;
  }
  bool AskedContaining(const char* utf8, size_t from = 0) const {
    for (size_t i = from; i < asked.size(); ++i)
      if (asked[i].find(utf8) != std::string::npos) return true;
    return false;
  }
  std::deque<int> answers;
  std::deque<CString> files;
  std::vector<std::string> asked;
  std::vector<std::vector<UINT>> menus;
  UINT menuChoice = 0;
  UINT lastChosen = 0;
  std::function<int(int)> chooseMenu;

 private:
  static void Offered(const MenuTemplate& menu, const std::function<bool(UINT)>& enabled, std::vector<UINT>& out) {
    for (const MenuTemplate& item : menu.items) {
      if (item.IsPopup()) Offered(item, enabled, out);
      else if (!item.IsSeparator() && (!enabled || enabled(item.id))) out.push_back(item.id);
    }
  }
};

class OperatorDay::Dialogs : public IModalDialogs {
 public:
  Dialogs() : m_previous(SetModalDialogs(this)) {}
  ~Dialogs() override { SetModalDialogs(m_previous); }
  bool LayerDialog(LayerDialogData& d) override {
    d.layer = layer;
    return true;
  }
  // The output-mode and font dialogs answer once with what the step set, else cancel.
  bool OutputModeDialog(OutputModeDialogData& d) override {
    if (!outputMode) return false;
    d = *outputMode;
    outputMode.reset();
    return true;
  }
  bool FontDialog(FontDialogData& d) override {
    if (!font) return false;
    d.faceName = font->faceName;
    d.pointSizeTenths = font->pointSizeTenths;
    d.weight = font->weight;
    d.italic = font->italic;
    font.reset();
    return true;
  }
  bool SaveFileDialog(const FileDialogRequest& request, CString& path, int& filter) override {
    saveRequests.push_back(request.initialPath);
    if (savePath.IsEmpty()) return false;
    path = savePath;
    filter = saveFilter;
    savePath.Empty();
    return true;
  }
  bool SealKindDialog(SealKindDialogData& d) override {
    d.kind = sealKind;
    return true;
  }
  // A seal's texts: those the step names, else the usual ones.
  bool PersonalSealDialog(PersonalSealDialogData& d) override {
    d.lines.clear();
    for (const std::string& line : sealTexts) d.lines.push_back(CString::FromUtf8(line));
    if (sealTexts.empty()) d.lines = {CString::FromUtf8("山田")};
    return true;
  }
  bool CorporateSealDialog(CorporateSealDialogData& d) override {
    d.ringText = CString::FromUtf8(sealTexts.empty() ? "ドラヴェン株式会社" : sealTexts[0]);
    if (sealTexts.size() > 1) d.uchiText.insert(d.uchiText.begin(), CString::FromUtf8(sealTexts[1]));
    if (d.uchiText.empty()) d.uchiText.push_back(CString::FromUtf8("代表印"));
    return true;
  }
  bool EngraveLayerDialog(EngraveLayerDialogData& d) override {
    for (int n = 0; n < 8; ++n) d.checks[n] = d.used[n];
    return true;
  }
  int layer = 0;
  int sealKind = 0;
  std::vector<std::string> sealTexts;
  std::optional<OutputModeDialogData> outputMode;
  std::optional<FontDialogData> font;
  CString savePath;
  int saveFilter = 1;
  std::vector<CString> saveRequests;

 private:
  IModalDialogs* m_previous;
};
// ---- the run ----------------------------------------------------------------------------------

OperatorDay::OperatorDay() = default;
OperatorDay::~OperatorDay() = default;

void OperatorDay::SetUp() {
  AppTest::SetUp();
  prompter.reset();
  auto own = std::make_unique<Prompter>();
  m_prompter = own.get();
  prompter = std::move(own);
  m_dialogs = std::make_unique<Dialogs>();
  m_portPath = temp->File("lpt1.out");
  setenv("DRAVENTIS_LPT1", m_portPath.c_str(), 1);
  m_bmpPath = temp->File("image.bmp");
  std::vector<BYTE> block = MonoBmpFile::Create(48, 32);
  const int stride = static_cast<int>(MonoBmpFile::Stride(48));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x)
      if ((x / 6 + y / 6) % 2 == 0)
        block[MonoBmpFile::kHeaderSize + static_cast<size_t>(y) * stride + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
  temp->Write("image.bmp", std::string(block.begin(), block.end()));
}

void OperatorDay::TearDown() {
  if (app && Doc().m_pEngine) {
    if (auto* engine = dynamic_cast<CThreadEngraveEngine*>(Doc().m_pEngine)) engine->WaitForWorker();
    Doc().EndEngraving();
  }
  Stop();
  m_dialogs.reset();
  unsetenv("DRAVENTIS_LPT1");
  AppTest::TearDown();
}

void OperatorDay::StartApp() {
  ASSERT_TRUE(Start());
  Frame().showNormal();
  Frame().resize(1280, 800);
  QApplication::processEvents();
  timers.FireTimer(0);
}

void OperatorDay::StopApp() {
  if (!app) return;
  Frame().close();
  Stop();
}
std::string SequenceCasesDir() { return KORVANE_SEQUENCE_CASES; }

std::string OperatorDay::ScriptText() const {
  std::ostringstream out;
  for (const std::string& line : m_log) out << line << "\n";
  return out.str();
}

int OperatorDay::Pick(int n) { return n <= 1 ? 0 : static_cast<int>(m_rng() % static_cast<std::uint64_t>(n)); }
double OperatorDay::Uniform(double lo, double hi) {
  return lo + (hi - lo) * static_cast<double>(m_rng() % 1000001) / 1000000.0;
}

// A broken invariant. A hunt may name faults whose mend is still to come
// (KORVANE_SEQUENCE_KNOWN: texts separated by '|'): a failure that says one of them is noted in
// the step's line and the day goes on, so that the hunt finds what lies behind them.
void OperatorDay::Fault(const std::string& what) {
  if (const char* known = std::getenv("KORVANE_SEQUENCE_KNOWN"); known && *known) {
    std::istringstream list(known);
    std::string text;
    while (std::getline(list, text, '|'))
      if (!text.empty() && what.find(text) != std::string::npos) {
        m_knownFault = true;
        return Note("known fault: " + text);
      }
  }
  ADD_FAILURE() << what;
}

// A hunt may be told to step around a fault (KORVANE_SEQUENCE_AVOID, words separated by '|').
bool OperatorDay::Avoiding(const char* what) const {
  const char* avoid = std::getenv("KORVANE_SEQUENCE_AVOID");
  return avoid && std::string(avoid).find(what) != std::string::npos;
}

// What a step did beyond its words goes into its line as a comment.
void OperatorDay::Note(const std::string& text) {
  if (m_log.empty()) return;
  std::string& line = m_log.back();
  line += line.find(" # ") == std::string::npos ? "  # " : "; ";
  line += text;
}

CLeftView& OperatorDay::Canvas() { return *Frame().GetLeftView(); }
CKorvaneView& OperatorDay::Form() { return *Frame().GetFormView(); }
QWidget* OperatorDay::Viewport() { return Canvas().viewport(); }

void OperatorDay::Mouse(int type, int x, int y, bool ctrl) {
  const QPointF p(x, y);
  const Qt::KeyboardModifiers m = ctrl ? Qt::ControlModifier : Qt::NoModifier;
  const auto t = static_cast<QEvent::Type>(type);
  const Qt::MouseButton button = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(t, p, Viewport()->mapToGlobal(p), button, t == QEvent::MouseMove && !m_dragging ? Qt::NoButton : held,
                m);
  QApplication::sendEvent(Viewport(), &e);
}

void OperatorDay::BeginDay() {
  m_log.clear();
  m_knownFault = false;
  m_leftSettings.clear();
  m_saved.clear();
  m_fileNo = 0;
  m_bJustOpened = m_bOpenedLastStep = false;
  // Every day starts as a first run, so that it replays alone as it ran among others.
  QSettings(QStringLiteral("Vexor Co.,Ltd"), QStringLiteral("Draventis")).clear();
  ::DeleteSettingsFiles();
  QApplication::clipboard()->clear();
  StartApp();
  if (HasFailure()) return;
  CheckAll("the start");
}

bool OperatorDay::Step(const std::string& line) {
  m_log.push_back(line);
  m_knownFault = false;
  // A design counts as just opened only up to the step after its open: any step between may
  // change it, and then a question to save is due.
  m_bOpenedLastStep = m_bJustOpened;
  m_bJustOpened = false;
  Perform(Words(line));
  if (!HasFailure()) CheckAll(m_log.back());
  return !HasFailure();
}

void OperatorDay::Run(std::uint64_t seed, int steps) {
  m_rng.seed(seed);
  BeginDay();
  if (HasFailure()) return;
  const std::vector<Named> actions = Actions();
  int total = 0;
  for (const Named& a : actions) total += a.weight;
  // A step that never ends leaves its script too: each line goes to a running record as the step
  // starts (as a comment) and again as it ended.
  const char* dir = std::getenv("KORVANE_SEQUENCE_RECORD");
  const std::string record =
      dir && *dir ? std::string(dir) + "/seed" + std::to_string(seed) + "-" + std::to_string(steps) : std::string();
  std::ofstream running;
  if (!record.empty()) running.open(record + ".running.txt");
  for (int step = 0; step < steps; ++step) {
    int r = Pick(total);
    const Named* chosen = &actions.front();
    for (const Named& a : actions) {
      if (r < a.weight) {
        chosen = &a;
        break;
      }
      r -= a.weight;
    }
    m_generating = true;
    const std::string line = chosen->choose();
    if (running.is_open()) running << "# running: " << line << std::endl;
    const bool failedBefore = HasFailure();
    const bool kept = !failedBefore && Step(line);
    if (running.is_open() && !m_log.empty()) running << m_log.back() << std::endl;
    if (!failedBefore && !kept) {
      m_generating = false;
      ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << m_log.back()
                    << ") broke an invariant; its action script:\n"
                    << ScriptText();
      break;
    }
    m_generating = false;
    if (HasFailure()) break;
    if (m_knownFault) std::cout << "seed " << seed << " step " << step << " met a known fault: " << m_log.back() << "\n";
  }
  if (!record.empty()) {
    running.close();
    std::remove((record + ".running.txt").c_str());
    std::ofstream out(record + ".txt");
    out << "# seed " << seed << ", " << m_log.size() << " steps" << (HasFailure() ? ", failed at the last" : "")
        << "\n"
        << ScriptText();
  }
}

void OperatorDay::Replay(const std::string& script, const std::string& name) {
  BeginDay();
  if (HasFailure()) return;
  std::istringstream in(script);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (Words(line).empty()) continue;
    if (!Step(line)) {
      ADD_FAILURE() << name << ", line " << number << " (" << m_log.back() << ") broke an invariant; the script:\n"
                    << ScriptText();
      return;
    }
  }
  // The script with what each line did, to see that a script reaches what it is kept for.
  if (const char* echo = std::getenv("KORVANE_SEQUENCE_ECHO"); echo && *echo) std::cout << ScriptText();
}

void OperatorDay::ReplayCase(const std::string& file) {
  const std::string path = file.find('/') == std::string::npos ? SequenceCasesDir() + "/" + file : file;
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "no action script " << path;
  std::ostringstream text;
  text << in.rdbuf();
  Replay(text.str(), file);
}

// ---- choosing the day's actions ---------------------------------------------------------------

std::vector<OperatorDay::Named> OperatorDay::Actions() {
  std::vector<Named> a = {
      {"add", 12, [this] { return CommandLine(kAddCommands[Pick(static_cast<int>(std::size(kAddCommands)))]); }},
      {"add bitmap", 2, [] { return std::string("bitmap"); }},
      {"click", 10, [this] { return ChooseClick(false); }},
      {"ctrl-click", 5, [this] { return ChooseClick(true); }},
      {"band", 6, [this] { return ChooseBand(); }},
      {"drag", 8, [this] { return ChooseDrag(false, false); }},
      {"drag with a zoom", 3, [this] { return ChooseDrag(true, false); }},
      {"resize", 5, [this] { return ChooseResize(); }},
      {"nudge", 5,
       [this] {
         static const UINT ids[] = {ID_NUDGE_UP, ID_NUDGE_DOWN, ID_NUDGE_LEFT, ID_NUDGE_RIGHT};
         return CommandLine(ids[Pick(4)]);
       }},
      {"scroll", 4, [this] { return ChooseScroll(); }},
      {"wheel", 3, [this] { return ChooseWheel(); }},
      {"zoom", 4, [this] { return CommandLine(Pick(2) ? ID_ZOOM_IN : ID_ZOOM_OUT); }},
      {"esc", 3, [] { return std::string("key Escape"); }},
      {"layer", 3,
       [this] {
         const int layer = Pick(8);
         return Pick(2) ? CommandLine(ID_SET_LAYER_0 + layer) : "layer-dialog " + std::to_string(layer);
       }},
      {"layer visibility", 2,
       [this] {
         const int n = Pick(10);
         return CommandLine(n < 8 ? ID_LAYER_TOGGLE_0 + n : n == 8 ? ID_LAYER_SHOW_ALL : ID_LAYER_HIDE_ALL);
       }},
      {"mirror", 2, [this] { return CommandLine(Pick(2) ? ID_MIRROR_X : ID_MIRROR_Y); }},
      {"centre", 2, [this] { return CommandLine(Pick(2) ? ID_CENTER_BOTH : ID_CENTER_HORZ); }},
      {"page value", 14, [this] { return ChoosePageValue(false); }},
      {"list row", 5,
       [this] {
         auto* list = qobject_cast<QListWidget*>(Form().QtControls()->GetControlWidget(res::IDC_OBJECT_LIST));
         if (!list || !list->isVisible() || list->count() == 0) return std::string("nothing  # no list row");
         return "list-row " + std::to_string(Pick(list->count()));
       }},
      {"counting text", 3, [] { return std::string("counting-text"); }},
      {"seal", 1, [this] { return ChooseSeal(false); }},
      {"paint mode", 2, [this] { return ChoosePaint(); }},
      {"copy", 3, [] { return CommandLine(ID_EDIT_COPY); }},
      {"paste", 3, [] { return CommandLine(ID_EDIT_PASTE); }},
      {"delete", 3, [] { return CommandLine(ID_EDIT_CLEAR); }},
      {"job", 3, [] { return std::string("job"); }},
      {"threaded job", 2, [] { return std::string("threaded-job"); }},
      {"binary save and reopen", 2, [] { return std::string("save-reopen binary"); }},
      {"text save and reopen", 2, [] { return std::string("save-reopen text"); }},
      {"restart", 1, [] { return std::string("restart"); }},
      {"new design", 1, [] { return CommandLine(ID_FILE_NEW); }},
      {"frame size", 1,
       [this] {
         static const QSize sizes[] = {{1280, 800}, {1024, 600}, {1400, 1000}, {900, 700}};
         const QSize s = sizes[Pick(4)];
         return "frame " + std::to_string(s.width()) + " " + std::to_string(s.height());
       }},
      {"arrow key in a combo", 2,
       [this] {
         CKorvanePage* page = ShownPage();
         if (!page || page->GetTemplate()->id != kQrTemplate || !Doc().m_pCurrentObject)
           return std::string("nothing  # no QR Code page");
         for (int i = 0; i < page->GetTemplate()->count; ++i) {
           auto* combo = qobject_cast<QComboBox*>(
               dynamic_cast<CQtControlHost*>(page->Host())->GetControlWidget(page->GetTemplate()->controls[i].id));
           if (combo && combo->isVisible()) return std::string(Pick(2) ? "combo-key down" : "combo-key up");
         }
         return std::string("nothing  # no combo shown");
       }},
      {"save", 2, [] { return std::string("save"); }},
      // Where operators go beyond the above: the ends of the ranges, empty edits and pastes, the
      // rest of the menus, the canvas's keys, a scroll while an object is dragged, seals of many
      // texts, and jobs and reopens compared byte for byte.
      {"edge value", 8, [this] { return ChoosePageValue(true); }},
      {"cut", 2, [] { return CommandLine(ID_EDIT_CUT); }},
      {"grid", 1, [] { return CommandLine(ID_VIEW_GRID); }},
      {"output mode", 2, [this] { return ChooseOutputMode(); }},
      {"font", 2, [this] { return ChooseFont(); }},
      {"centre top-bottom", 1, [] { return CommandLine(ID_CENTER_VERT); }},
      {"step", 2, [this] { return CommandLine(Pick(2) ? ID_STEP_UP : ID_STEP_DOWN); }},
      {"to image", 2, [this] { return CommandLine(Pick(3) ? ID_SELECTION_TO_IMAGE : ID_SCAN_AREA_TO_IMAGE); }},
      {"filled text", 1, [] { return CommandLine(ID_V2004_FILL_TEXT); }},
      {"insert", 1, [this] { return ChooseInsert(); }},
      {"context menu", 4, [this] { return ChooseContextMenu(); }},
      {"key", 6,
       [this] {
         static const char* kKeys[] = {"Up", "Down", "Left", "Right", "Delete", "Shift+Delete",
                                       "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Keypad+", "Ctrl+Keypad-"};
         return std::string("key ") + kKeys[Pick(static_cast<int>(std::size(kKeys)))];
       }},
      {"drag with a scroll", 3, [this] { return ChooseDrag(false, true); }},
      {"seal of its own texts", 2, [this] { return ChooseSeal(true); }},
      {"both jobs", 2, [] { return std::string("both-jobs"); }},
      {"binary save and reopen, streams", 2, [] { return std::string("save-reopen binary"); }},
  };
  return a;
}

namespace {
CRect ClientRectOf(CLeftView& view, int index) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetMapMode(MM_HIMETRIC);
  RECT r;
  view.GetRenderer()->LogicalRectToDevice(&dc, view.GetDocument()->GetObjectList()->GetObject(index)->m_rcBounds, &r);
  CRect c(r);
  c.OffsetRect(-view.GetScrollPos(SB_HORZ), -view.GetScrollPos(SB_VERT));
  c.NormalizeRect();
  return c;
}
}  // namespace

std::string OperatorDay::ChooseClick(bool ctrl) {
  const std::vector<int> rows = Doc().GetObjectList()->VisibleIndices();
  int x = Pick(Viewport()->width()), y = Pick(Viewport()->height());
  std::string note;
  if (rows.size() > 1 && Pick(4) != 0) {
    const int index = rows[1 + Pick(static_cast<int>(rows.size()) - 1)];
    const CRect r = ClientRectOf(Canvas(), index);
    // Shapes are hit on their frame band, the rest anywhere inside.
    x = Pick(2) ? r.left + 2 : (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
    note = "  # object " + std::to_string(index);
  }
  return std::string(ctrl ? "ctrl-click " : "click ") + std::to_string(x) + " " + std::to_string(y) + note;
}

// What happens while a button is held: a scroll, a wheel turn or a zoom.
std::string OperatorDay::ChooseDuring() {
  const int k = Pick(3);
  if (k == 0) return ChooseScroll();
  if (k == 1) return ChooseWheel();
  return CommandLine(Pick(2) ? ID_ZOOM_IN : ID_ZOOM_OUT);
}

std::string OperatorDay::ChooseBand() {
  const int w = Viewport()->width(), h = Viewport()->height();
  const int x0 = Pick(w), y0 = Pick(h), x1 = Pick(w), y1 = Pick(h);
  std::string line = "band " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
                     std::to_string(y1);
  if (Pick(3) == 0) line += " during " + ChooseDuring();
  return line;
}

std::string OperatorDay::ChooseDrag(bool interrupt, bool scroll) {
  const CObjectTracker* tracker = Canvas().GetTracker();
  if (!tracker || Canvas().GetTrackObject() == -2) return "nothing  # drag: nothing selected";
  CRect t(tracker->GetTrackRect());
  t.NormalizeRect();
  const int x = (t.left + t.right) / 2, y = (t.top + t.bottom) / 2;
  const int dx = Pick(121) - 60, dy = Pick(121) - 60;
  std::string line = "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(dx) + " " +
                     std::to_string(dy);
  // The zoom's way follows the drag's, so that the drag takes no more draws than a plain one.
  if (interrupt) line += " during " + CommandLine(dx % 2 ? ID_ZOOM_IN : ID_ZOOM_OUT);
  else if (scroll) line += " during " + (Pick(2) ? ChooseScroll() : ChooseWheel());
  return line;
}

std::string OperatorDay::ChooseResize() {
  const CObjectTracker* tracker = Canvas().GetTracker();
  if (!tracker || Canvas().GetTrackObject() == -2) return "nothing  # resize: nothing selected";
  CRect t(tracker->GetTrackRect());
  t.NormalizeRect();
  // A corner or an edge handle, just outside the rectangle.
  const int hx = Pick(3), hy = Pick(3);
  if (hx == 1 && hy == 1) return "nothing  # resize: no handle";
  const int x = hx == 0 ? t.left - 4 : hx == 2 ? t.right + 4 : (t.left + t.right) / 2;
  const int y = hy == 0 ? t.top - 4 : hy == 2 ? t.bottom + 4 : (t.top + t.bottom) / 2;
  const int dx = Pick(81) - 40, dy = Pick(81) - 40;
  return "resize " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(dx) + " " + std::to_string(dy);
}

std::string OperatorDay::ChooseScroll() {
  const bool horizontal = Pick(2) != 0;
  const int k = Pick(4);
  return std::string("scroll ") + (horizontal ? "h " : "v ") + std::to_string(k);
}

std::string OperatorDay::ChooseWheel() { return "wheel " + std::to_string(Pick(2) ? 120 : -120); }

std::string OperatorDay::ChooseSeal(bool varied) {
  const bool corporate = Pick(2) != 0;
  std::string line = corporate ? "seal corporate" : "seal personal";
  if (!varied) return line;
  // Texts of one character to many, with line breaks, half-width and full-width.
  static const char* kPersonal[] = {"山", "山田", "山田\n太郎", "ABC", "佐々木\n一二三四", "ｱｲｳ", "高橋健太郎", "A\nB\nC"};
  static const char* kRing[] = {"ド", "ドラヴェン株式会社", "ABC CORPORATION", "株式会社ドラヴェン製作所東京支店",
                                "1234", "ｶﾌﾞｼｷｶﾞｲｼｬ"};
  static const char* kInner[] = {"代表印", "印", "代表取締役", "銀行印", "ABC"};
  if (corporate) {
    line += " " + Quote(kRing[Pick(static_cast<int>(std::size(kRing)))]);
    line += " " + Quote(kInner[Pick(static_cast<int>(std::size(kInner)))]);
  } else {
    std::string text = kPersonal[Pick(static_cast<int>(std::size(kPersonal)))];
    size_t at = 0;
    while (true) {
      const size_t nl = text.find('\n', at);
      line += " " + Quote(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
  }
  return line;
}

std::string OperatorDay::ChoosePaint() {
  if (Doc().m_bPaintMode) {
    const int x = Pick(Viewport()->width()), y = Pick(Viewport()->height());
    return "paint-stroke " + std::to_string(x) + " " + std::to_string(y);
  }
  if (Doc().m_nCurrentKind != TYPE_BMP) return "nothing  # no bitmap current";
  return "edit-image";
}

std::string OperatorDay::ChooseContextMenu() {
  const int x = Pick(Viewport()->width()), y = Pick(Viewport()->height());
  // The command is chosen among those the menu offers when it shows.
  return "context " + std::to_string(x) + " " + std::to_string(y) + " ?";
}

std::string OperatorDay::ChooseInsert() {
  if (m_saved.empty() || Pick(4) == 0) return "insert image.bmp";
  return "insert " + m_saved[Pick(static_cast<int>(m_saved.size()))];
}

std::string OperatorDay::ChooseOutputMode() {
  static const char* kIntervals[] = {"0.050", "0.001", "0.000", "", "10000", "-1", "0.1", "10000.001"};
  const int mode = Pick(3), direction = Pick(4);
  // A hunt may step around the interval past its range until the dialog's mend is in.
  const int choices = static_cast<int>(std::size(kIntervals)) - (Avoiding("scan-interval") ? 1 : 0);
  return "output-mode " + std::to_string(mode) + " " + std::to_string(direction) + " " + Quote(kIntervals[Pick(choices)]);
}

std::string OperatorDay::ChooseFont() {
  static const char* kFaces[] = {"ＭＳ 明朝", "ＭＳ ゴシック", "Arial", "ＭＳ Ｐゴシック", "NoSuchFace"};
  static const int kSizes[] = {80, 100, 120, 360, 720, 10};
  const int face = Pick(static_cast<int>(std::size(kFaces)));
  const int size = kSizes[Pick(static_cast<int>(std::size(kSizes)))];
  return "font " + Quote(kFaces[face]) + " " + std::to_string(size) + " " + (Pick(2) ? "700" : "400") + " " +
         std::to_string(Pick(2));
}

std::string OperatorDay::ChoosePageValue(bool edge) {
  QTabWidget* tabs = Form().Sheet().GetSheetWindow();
  std::string line = "page -";
  if (tabs && tabs->count() > 1 && Pick(4) == 0) {
    const int tab = Pick(tabs->count());
    line = "page " + std::to_string(tab);
    // The controls to choose from are the new tab's.
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
  }
  CKorvanePage* page = ShownPage();
  if (!page) return line + "  # no page shown";
  auto* host = dynamic_cast<CQtControlHost*>(page->Host());
  if (!host) return line;
  const DlgTemplate& tpl = *page->GetTemplate();
  std::vector<const DlgControl*> usable;
  for (int i = 0; i < tpl.count; ++i) {
    const DlgControl& c = tpl.controls[i];
    if (c.kind != CTL_EDIT && c.kind != CTL_EDIT_MULTILINE && c.kind != CTL_CHECK && c.kind != CTL_RADIO &&
        c.kind != CTL_COMBO)
      continue;
    QWidget* w = host->GetControlWidget(c.id);
    if (!w || !w->isVisible() || !w->isEnabled()) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
    if (edge && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) continue;
    usable.push_back(&c);
  }
  if (usable.empty()) return line + "  # no control to use";
  const DlgControl& c = *usable[Pick(static_cast<int>(usable.size()))];
  QWidget* w = host->GetControlWidget(c.id);
  line += " " + std::to_string(tpl.id) + " " + std::to_string(c.id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const std::string old = e->text().toStdString();
    double v = 0;
    if (edge) {
      // The ends of every range and just past them, the tiniest frames, nothing, and pastes.
      static const char* kEdges[] = {"0",         "0.001",      "-0.001",     "0.000",     "-0",       "0.0001",
                                     "10000",     "10000.000",  "10000.001",  "-10000",    "-10000.001", "3600",
                                     "3600.001",  "-3600.001",  "1000",       "1000.001",  "-1000.001", "99999",
                                     "2147483647", "2147483648", "65536",     "1e308",     "360",      "361",
                                     "-1",        "1",          "100",        "101",       "255",      "256"};
      const int k = Pick(static_cast<int>(std::size(kEdges)) + 4);
      if (k == static_cast<int>(std::size(kEdges))) return line + " empty";
      if (k == static_cast<int>(std::size(kEdges)) + 1) return line + " paste-clipboard";
      if (k == static_cast<int>(std::size(kEdges)) + 2) return line + " paste " + Quote(Pick(2) ? "0.001" : "山田");
      if (k == static_cast<int>(std::size(kEdges)) + 3) return line + " paste \"\"";
      return line + " type " + Quote(kEdges[k]);
    }
    std::string typed;
    if (ParseNumber(old, v)) {
      const double nv = v * Uniform(0.6, 1.4) + Uniform(-2.0, 2.0);
      typed = old.find('.') == std::string::npos ? std::to_string(static_cast<int>(std::lround(nv)))
                                                 : numfmt::Format("%.3f", nv);
    } else {
      static const char* kTexts[] = {"AB", "山田", "12", "Zx9"};
      typed = kTexts[Pick(4)];
    }
    return line + " type " + Quote(typed);
  }
  if (qobject_cast<QPlainTextEdit*>(w)) {
    if (edge) {
      const int k = Pick(4);
      if (k == 0) return line + " empty";
      if (k == 1) return line + " paste-clipboard";
      if (k == 2) return line + " paste " + Quote("貼り付け\nABC");
      return line + " type " + Quote("あいうえおかきくけこさしすせそ\nたちつてと1234567890");
    }
    static const char* kLines[] = {"ABC", "山田\n太郎", "X1"};
    return line + " type " + Quote(kLines[Pick(3)]);
  }
  if (qobject_cast<QAbstractButton*>(w)) return line + " click";
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->count() == 0) return line + " none";
    return line + " row " + std::to_string(Pick(combo->count()));
  }
  return line + " none";
}

// ---- performing one line ----------------------------------------------------------------------

namespace {
int Int(const std::vector<std::string>& w, size_t i) { return i < w.size() ? std::atoi(w[i].c_str()) : 0; }
std::vector<std::string> Rest(const std::vector<std::string>& w, size_t from) {
  return from < w.size() ? std::vector<std::string>(w.begin() + static_cast<long>(from), w.end())
                         : std::vector<std::string>();
}
// The words after "during", if any.
std::vector<std::string> During(const std::vector<std::string>& w, size_t from) {
  if (from < w.size() && w[from] == "during") return Rest(w, from + 1);
  return {};
}
}  // namespace

void OperatorDay::Perform(const std::vector<std::string>& w) {
  if (w.empty()) return;
  const std::string& verb = w[0];
  if (verb == "nothing") return;
  if (verb == "command") return Command(static_cast<unsigned>(Int(w, 1)));
  if (verb == "bitmap") return AddBitmap();
  if (verb == "click" || verb == "ctrl-click") return Click(Int(w, 1), Int(w, 2), verb == "ctrl-click");
  if (verb == "band") return Band(Int(w, 1), Int(w, 2), Int(w, 3), Int(w, 4), During(w, 5));
  if (verb == "drag") return Drag(Int(w, 1), Int(w, 2), Int(w, 3), Int(w, 4), During(w, 5));
  // Written by hand: the object or the selection as it stands when the line runs.
  if (verb == "click-object") {
    const int index = Int(w, 1);
    if (index <= 0 || index >= Doc().GetObjectList()->GetCount()) return Note("no such object");
    const CRect r = ClientRectOf(Canvas(), index);
    return Click(r.left + 2, (r.top + r.bottom) / 2, w.size() > 2 && w[2] == "ctrl");
  }
  if (verb == "drag-selection" || verb == "resize-selection") {
    const CObjectTracker* tracker = Canvas().GetTracker();
    if (!tracker || Canvas().GetTrackObject() == -2) return Note("nothing selected");
    CRect t(tracker->GetTrackRect());
    t.NormalizeRect();
    if (verb == "drag-selection")
      return Drag((t.left + t.right) / 2, (t.top + t.bottom) / 2, Int(w, 1), Int(w, 2), During(w, 3));
    const int hx = Int(w, 1), hy = Int(w, 2);
    const int x = hx == 0 ? t.left - 4 : hx == 2 ? t.right + 4 : (t.left + t.right) / 2;
    const int y = hy == 0 ? t.top - 4 : hy == 2 ? t.bottom + 4 : (t.top + t.bottom) / 2;
    return Resize(x, y, Int(w, 3), Int(w, 4));
  }
  if (verb == "resize") return Resize(Int(w, 1), Int(w, 2), Int(w, 3), Int(w, 4));
  if (verb == "scroll") return Scroll(w.size() > 1 && w[1] == "h", Int(w, 2));
  if (verb == "wheel") return Wheel(Int(w, 1));
  if (verb == "key") return Key(w.size() > 1 ? w[1] : std::string());
  if (verb == "layer-dialog") {
    m_dialogs->layer = Int(w, 1);
    return Command(ID_LAYER_DIALOG);
  }
  if (verb == "page") return PageValue(w);
  if (verb == "combo-key") return PageKeyInCombo(w.size() > 1 && w[1] == "down");
  if (verb == "counting-text") return CountingText();
  if (verb == "seal") return Seal(w.size() > 1 && w[1] == "corporate", Rest(w, 2));
  if (verb == "paint-stroke") return PaintStroke(Int(w, 1), Int(w, 2));
  if (verb == "edit-image") return EditImage();
  if (verb == "context") {
    if (w.size() > 3 && w[3] == "?") return ContextMenu(Int(w, 1), Int(w, 2), ~0u);
    return ContextMenu(Int(w, 1), Int(w, 2), static_cast<unsigned>(Int(w, 3)));
  }
  if (verb == "job") return Job(false);
  if (verb == "threaded-job") return Job(true);
  if (verb == "both-jobs") return BothJobs();
  if (verb == "save-reopen")
    return SaveAndReopen(w.size() > 1 && w[1] == "text");
  if (verb == "restart") return Restart();
  if (verb == "frame") return ResizeFrame(Int(w, 1), Int(w, 2));
  if (verb == "list-row") return ChooseListRow(Int(w, 1));
  if (verb == "save") return Save();
  if (verb == "insert") {
    m_prompter->files.push_back(CString(temp->File(w.size() > 1 ? w[1] : std::string()).c_str()));
    Command(ID_FILE_INSERT);
    m_prompter->files.clear();
    return;
  }
  if (verb == "output-mode") {
    OutputModeDialogData d;
    d.outputMode = Int(w, 1);
    d.fillDirection = Int(w, 2);
    d.scanInterval = CString::FromUtf8(w.size() > 3 ? w[3] : std::string());
    m_dialogs->outputMode = d;
    Command(ID_OUTPUT_MODE);
    m_dialogs->outputMode.reset();
    return;
  }
  if (verb == "font") {
    FontDialogData d;
    d.faceName = CString::FromUtf8(w.size() > 1 ? w[1] : std::string());
    d.pointSizeTenths = Int(w, 2);
    d.weight = Int(w, 3);
    d.italic = Int(w, 4);
    m_dialogs->font = d;
    Command(ID_FONT);
    m_dialogs->font.reset();
    return;
  }
  ADD_FAILURE() << "no such action: " << verb;
}

void OperatorDay::Command(unsigned id) {
  const bool ran = Frame().Commands().Execute(id);
  if (!ran) Note("disabled");
  QApplication::processEvents();
}

void OperatorDay::AddBitmap() {
  m_prompter->files.push_back(CString(m_bmpPath.c_str()));
  Command(ID_ADD_BMP);
  m_prompter->files.clear();
}

void OperatorDay::Click(int x, int y, bool ctrl) {
  m_dragging = true;
  Mouse(QEvent::MouseButtonPress, x, y, ctrl);
  m_dragging = false;
  Mouse(QEvent::MouseButtonRelease, x, y, ctrl);
}

void OperatorDay::Band(int x0, int y0, int x1, int y1, const std::vector<std::string>& during) {
  m_dragging = true;
  Mouse(QEvent::MouseButtonPress, x0, y0);
  Mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
  if (!during.empty()) Perform(during);
  Mouse(QEvent::MouseMove, x1, y1);
  m_dragging = false;
  Mouse(QEvent::MouseButtonRelease, x1, y1);
}

void OperatorDay::Drag(int x, int y, int dx, int dy, const std::vector<std::string>& during) {
  m_dragging = true;
  Mouse(QEvent::MouseButtonPress, x, y);
  Mouse(QEvent::MouseMove, x + dx / 2, y + dy / 2);
  if (!during.empty()) Perform(during);
  Mouse(QEvent::MouseMove, x + dx, y + dy);
  m_dragging = false;
  Mouse(QEvent::MouseButtonRelease, x + dx, y + dy);
}

void OperatorDay::Resize(int x, int y, int dx, int dy) {
  m_dragging = true;
  Mouse(QEvent::MouseButtonPress, x, y);
  Mouse(QEvent::MouseMove, x + dx / 2, y + dy / 2);
  Mouse(QEvent::MouseMove, x + dx, y + dy);
  m_dragging = false;
  Mouse(QEvent::MouseButtonRelease, x + dx, y + dy);
}

void OperatorDay::Scroll(bool horizontal, int kind) {
  QScrollBar* bar = horizontal ? Canvas().horizontalScrollBar() : Canvas().verticalScrollBar();
  static const QAbstractSlider::SliderAction kinds[] = {
      QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderPageStepAdd,
      QAbstractSlider::SliderPageStepSub};
  bar->triggerAction(kinds[kind & 3]);
  QApplication::processEvents();
}

void OperatorDay::Wheel(int delta) {
  const QPointF p(Viewport()->width() / 2, Viewport()->height() / 2);
  QWheelEvent e(p, Viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), m_dragging ? Qt::LeftButton : Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Viewport(), &e);
  QApplication::processEvents();
}

// A key on the canvas. Escape goes to the canvas as it is; the rest are the frame's accelerators
// and want the frame active, as it is under the operator's hands.
void OperatorDay::Key(const std::string& name) {
  if (name == "Escape") {
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    QApplication::processEvents();
    return;
  }
  static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> kKeys = {
      {"Up", {Qt::Key_Up, Qt::NoModifier}},
      {"Down", {Qt::Key_Down, Qt::NoModifier}},
      {"Left", {Qt::Key_Left, Qt::NoModifier}},
      {"Right", {Qt::Key_Right, Qt::NoModifier}},
      {"Delete", {Qt::Key_Delete, Qt::NoModifier}},
      {"Shift+Delete", {Qt::Key_Delete, Qt::ShiftModifier}},
      {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}},
      {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
      {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}},
      {"Ctrl+Keypad+", {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier}},
      {"Ctrl+Keypad-", {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier}},
  };
  const auto it = kKeys.find(name);
  ASSERT_NE(it, kKeys.end()) << "no such key: " << name;
  if (!Frame().isActiveWindow()) {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  Canvas().setFocus();
  QTest::keyClick(&Canvas(), it->second.first, it->second.second);
  QApplication::processEvents();
}

void OperatorDay::ChooseListRow(int row) {
  auto* list = qobject_cast<QListWidget*>(Form().QtControls()->GetControlWidget(res::IDC_OBJECT_LIST));
  if (!list || !list->isVisible() || row >= list->count()) return Note("no such row");
  list->setCurrentRow(row);
  QApplication::processEvents();
}

CKorvanePage* OperatorDay::ShownPage() {
  const int kind = Form().GetPageKind();
  CKorvanePage* page = Form().GetKindPage(kind, Form().GetActivePageIndex());
  return page && page->HasHost() && page->GetPageWindow() && page->GetPageWindow()->isVisible() ? page : nullptr;
}

// "page <tab or -> [<template> <control> <how> [<argument>]]": a tab chosen, then a control of
// the page shown used: typed, emptied, pasted into, clicked or set to a row.
void OperatorDay::PageValue(const std::vector<std::string>& words) {
  if (words.size() > 1 && words[1] != "-") {
    if (QTabWidget* tabs = Form().Sheet().GetSheetWindow()) {
      tabs->setCurrentIndex(Int(words, 1));
      QApplication::processEvents();
    }
  }
  if (words.size() < 5) return;
  const int templateId = Int(words, 2), controlId = Int(words, 3);
  const std::string& how = words[4];
  const std::string argument = words.size() > 5 ? words[5] : std::string();
  CKorvanePage* page = ShownPage();
  if (!page || page->GetTemplate()->id != templateId) return Note("page not shown");
  auto* host = dynamic_cast<CQtControlHost*>(page->Host());
  if (!host) return;
  QWidget* w = host->GetControlWidget(controlId);
  if (!w || !w->isVisible() || !w->isEnabled()) return Note("control not usable");
  if (how == "none") return;
  const int pageIndex = Form().GetActivePageIndex();
  const bool setting = Form().GetPageKind() == TYPE_DRAWING && Doc().m_nCurrentKind == TYPE_DRAWING;
  auto* edit = qobject_cast<QLineEdit*>(w);
  auto* plain = qobject_cast<QPlainTextEdit*>(w);
  const auto selectAll = [&] {
    w->setFocus();
    if (edit) edit->selectAll();
    if (plain) plain->selectAll();
  };
  if (how == "type" && (edit || plain)) {
    selectAll();
    TypeInto(w, QString::fromStdString(argument));
  } else if (how == "empty" && (edit || plain)) {
    selectAll();
    QTest::keyClick(w, Qt::Key_Backspace);
  } else if ((how == "paste" || how == "paste-clipboard") && (edit || plain)) {
    // What the clipboard holds (an object copied from the canvas, or the step's text) is pasted
    // with the keys, as the operator does.
    if (how == "paste") QApplication::clipboard()->setText(QString::fromStdString(argument));
    selectAll();
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  } else if (how == "click") {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
  } else if (how == "row") {
    auto* combo = qobject_cast<QComboBox*>(w);
    const int row = Int(words, 5);
    if (!combo || row >= combo->count()) return Note("no such row");
    combo->setCurrentIndex(row);
    emit combo->activated(row);
  } else {
    return Note("no such use of this control");
  }
  // A text, a QR Code's data and a counter's start are taken by their button only: the operator
  // presses it before leaving the field.
  if (const int button = TakingButton(templateId, controlId)) {
    if (auto* b = qobject_cast<QAbstractButton*>(host->GetControlWidget(button)); b && b->isEnabled()) {
      Note("taken by " + std::to_string(button));
      b->click();
    }
  }
  // The operator leaves the field for the canvas.
  Canvas().setFocus();
  QApplication::processEvents();
  // The setting as it was left.
  if (setting) {
    // A change can move other controls of its page (a radio group): the page's earlier changes
    // are taken again as they now stand.
    std::map<int, std::string> now = FreshValues(TYPE_DRAWING, pageIndex);
    // Every start clears the axis swaps: they are not a setting that outlives the run.
    if (!IsAxisSwap(templateId, controlId)) m_leftSettings[{pageIndex, controlId}] = now[controlId];
    for (auto& [key, value] : m_leftSettings)
      if (key.first == pageIndex) value = now[key.second];
  }
}

void OperatorDay::PageKeyInCombo(bool down) {
  CKorvanePage* page = ShownPage();
  if (!page || page->GetTemplate()->id != kQrTemplate) return Note("no QR Code page");
  auto* host = dynamic_cast<CQtControlHost*>(page->Host());
  CDrawObject* o = Doc().m_pCurrentObject;
  if (!host || !o) return;
  const DlgTemplate& tpl = *page->GetTemplate();
  for (int i = 0; i < tpl.count; ++i) {
    auto* combo = qobject_cast<QComboBox*>(host->GetControlWidget(tpl.controls[i].id));
    if (!combo || !combo->isVisible()) continue;
    const double x = o->m_dPosX, y = o->m_dPosY;
    combo->setFocus();
    QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(o->m_dPosX, x) << "an arrow key in a combo moved the object";
    EXPECT_EQ(o->m_dPosY, y) << "an arrow key in a combo moved the object";
    return;
  }
}

void OperatorDay::CountingText() {
  if (Doc().m_nCurrentKind != TYPE_TEXT1) Command(ID_ADD_TEXT);
  if (Doc().m_nCurrentKind != TYPE_TEXT1) return;
  if (QTabWidget* tabs = Form().Sheet().GetSheetWindow()) tabs->setCurrentIndex(0);
  QApplication::processEvents();
  CKorvanePage* page = ShownPage();
  if (!page) return;
  auto* box = qobject_cast<QCheckBox*>(dynamic_cast<CQtControlHost*>(page->Host())->GetControlWidget(dlg139::IDC_COUNT_UP));
  if (!box || !box->isVisible() || !box->isEnabled()) return;
  Note(box->isChecked() ? "off" : "on");
  box->click();
  QApplication::processEvents();
}

void OperatorDay::Seal(bool corporate, const std::vector<std::string>& texts) {
  m_dialogs->sealKind = corporate ? 1 : 0;
  m_dialogs->sealTexts = texts;
  Command(ID_SEAL_NEW);
  m_dialogs->sealTexts.clear();
}

void OperatorDay::PaintStroke(int x, int y) {
  if (!Doc().m_bPaintMode) return Note("not painting");
  // A stroke, then the end button.
  m_dragging = true;
  Mouse(QEvent::MouseButtonPress, x, y);
  Mouse(QEvent::MouseMove, x + 20, y + 10);
  m_dragging = false;
  Mouse(QEvent::MouseButtonRelease, x + 20, y + 10);
  Mouse(QEvent::MouseMove, x + 5, y + 5);
  const QString during = Frame().PaneText(0);
  auto* end = qobject_cast<QAbstractButton*>(Form().QtControls()->GetControlWidget(res::IDC_END_IMAGE_EDIT));
  if (end) end->click();
  timers.FireTimer(4);
  QApplication::processEvents();
  if (!during.trimmed().isEmpty() && !Doc().m_bPaintMode) {
    EXPECT_NE(Frame().PaneText(0), during) << "the status pane kept the paint position";
  }
}

void OperatorDay::EditImage() {
  if (Doc().m_bPaintMode || Doc().m_nCurrentKind != TYPE_BMP) return Note("no bitmap current");
  Command(ID_EDIT_IMAGE);
  timers.FireTimer(3);
  QApplication::processEvents();
}

// A right press on the canvas opens its context menu; the step's command is chosen from it (a
// step being generated chooses among what it offers, and the line keeps the choice).
void OperatorDay::ContextMenu(int x, int y, unsigned id) {
  if (id == ~0u) {
    m_prompter->chooseMenu = [this](int n) { return Pick(n); };
  } else {
    m_prompter->menuChoice = id;
  }
  const size_t menus = m_prompter->menus.size();
  const QPointF p(x, y);
  QMouseEvent press(QEvent::MouseButtonPress, p, Viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(Viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, Viewport()->mapToGlobal(p), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(Viewport(), &release);
  QApplication::processEvents();
  if (id == ~0u) {
    // The line keeps what was chosen, so that it replays without the seed.
    const UINT chosen = m_prompter->menus.size() > menus ? m_prompter->lastChosen : 0;
    std::string& line = m_log.back();
    const size_t q = line.find(" ?");
    if (q != std::string::npos) line.replace(q, 2, " " + std::to_string(chosen));
  }
  m_prompter->chooseMenu = nullptr;
  m_prompter->menuChoice = 0;
  if (m_prompter->menus.size() == menus) Note("no menu");
}

void OperatorDay::Save() {
  const size_t before = m_dialogs->saveRequests.size();
  const bool titled = !Doc().GetTitle().IsEmpty();
  Command(ID_FILE_SAVE_MRK);
  if (titled && m_dialogs->saveRequests.size() > before) {
    EXPECT_FALSE(m_dialogs->saveRequests.back().IsEmpty()) << "Save on a titled design opened Save As without its name";
  }
}

// Runs one job and gives what reached the machine, after checking that it reads as commands and
// ends with the pen up; `refused` tells whether the job was refused for its objects.
std::string OperatorDay::JobStream(bool threaded, bool* refused) {
  std::remove(m_portPath.c_str());
  reader->BeforeJob(m_portPath);
  const size_t asked = m_prompter->asked.size();
  Command(threaded ? ID_ENGRAVE_THREAD : ID_ENGRAVE);
  if (threaded) {
    for (int round = 0; round < 100 && Doc().m_pEngine; ++round) {
      if (auto* engine = dynamic_cast<CThreadEngraveEngine*>(Doc().m_pEngine)) engine->WaitForWorker();
      QApplication::processEvents();
      timers.FireTimer(2);
    }
    EXPECT_EQ(Doc().m_pEngine, nullptr) << "the threaded job did not end";
  }
  const std::string stream = reader->AfterJob(m_portPath);
  if (refused) *refused = m_prompter->AskedContaining("強制終了", asked);
  Note(std::string(threaded ? "threaded " : "") + std::to_string(stream.size()) + " bytes");
  if (!stream.empty()) {
    CMachineSimulator machine(0, 0, 1, 1);
    EXPECT_TRUE(machine.Run(stream)) << machine.Error();
    EXPECT_FALSE(machine.IsPenDown()) << "the job ended with the pen down";
  }
  return stream;
}

void OperatorDay::Job(bool threaded) {
  if (Doc().m_bPaintMode) return;
  // What each counting text shows when the job starts.
  CObjectList& list = *Doc().GetObjectList();
  std::map<int, int> counts;
  const CTextUtil util;
  for (int i = 1; i < list.GetCount(); ++i) {
    auto* t = dynamic_cast<CText1Object*>(list.GetObject(i));
    if (!t || t->m_bDeleted || !t->m_bCountUp) continue;
    counts[i] = t->m_nCount;
    EXPECT_EQ(t->m_strText.ToUtf8(), util.FormatZeroPadded(numfmt::Format("%d", t->m_nCount), t->m_nCountDigits).ToUtf8())
        << "counting text " << i << " shows another number than its counter before the job";
  }
  bool refused = false;
  const std::string stream = JobStream(threaded, &refused);
  // A job that reached the machine, normal or threaded, advances every counter by one (a counter
  // at the largest number stays there), and the text shows it.
  if (!stream.empty() && !refused) {
    for (const auto& [index, count] : counts) {
      auto* t = dynamic_cast<CText1Object*>(list.GetObject(index));
      ASSERT_TRUE(t);
      const int next = count < INT_MAX ? count + 1 : count;
      EXPECT_EQ(t->m_nCount, next) << "counting text " << index;
      EXPECT_EQ(t->m_strText.ToUtf8(), util.FormatZeroPadded(numfmt::Format("%d", next), t->m_nCountDigits).ToUtf8());
    }
  }
}

// The threaded job, then the normal one: the machine gets the same bytes from both, for the same
// design. A job that reached the machine moves its counting texts on to their next serials, the
// threaded one as the normal one: then the normal job engraves the next serials, a design of its
// own, and the two streams are not compared.
void OperatorDay::BothJobs() {
  if (Doc().m_bPaintMode) return;
  bool refusedThreaded = false, refusedNormal = false;
  const auto serialsBefore = Serials();
  const std::string threaded = JobStream(true, &refusedThreaded);
  const auto serialsBetween = Serials();
  const bool serialsMoved = serialsBetween != serialsBefore;
  if (!threaded.empty() && !refusedThreaded && serialsBetween.size() == serialsBefore.size()) {
    for (size_t k = 0; k < serialsBefore.size(); ++k) {
      const int count = serialsBefore[k].second;
      EXPECT_EQ(serialsBetween[k].second, count < INT_MAX ? count + 1 : count)
          << "counting text " << serialsBefore[k].first << " after the threaded job";
    }
  }
  const std::string normal = JobStream(false, &refusedNormal);
  if (serialsMoved) Note("the serials moved on: two designs");
  if (refusedThreaded || refusedNormal || threaded.empty() || normal.empty() || serialsMoved) return;
  size_t at = 0;
  while (at < threaded.size() && at < normal.size() && threaded[at] == normal[at]) ++at;
  EXPECT_TRUE(threaded == normal) << "the threaded job sent " << threaded.size() << " bytes, the normal one "
                                  << normal.size() << ", first difference at " << at << ": \""
                                  << threaded.substr(at > 20 ? at - 20 : 0, 60) << "\" / \""
                                  << normal.substr(at > 20 ? at - 20 : 0, 60) << "\"";
}

std::vector<std::pair<int, int>> OperatorDay::Serials() {
  std::vector<std::pair<int, int>> out;
  const CObjectList& list = *Doc().GetObjectList();
  for (int i = 1; i < list.GetCount(); ++i)
    if (const auto* t = dynamic_cast<const CText1Object*>(list.GetObject(i)); t && !t->m_bDeleted && t->m_bCountUp)
      out.emplace_back(i, t->m_nCount);
  return out;
}

std::vector<std::string> OperatorDay::RowsByKind() {
  // The text format keeps no names: a reopened object is named afresh after its kind.
  std::vector<std::string> rows;
  const CObjectList& list = *Doc().GetObjectList();
  for (int index : list.VisibleIndices()) {
    CString row;
    list.GetEntryText(index, row);
    const std::string text = row.ToUtf8();
    // A name may hold brackets of its own (a seal's ring text): the text follows the name's gap.
    const size_t open = text.find("   ( ");
    rows.push_back(std::to_string(list.GetObject(index)->m_nType) + (open == std::string::npos ? "" : text.substr(open)));
  }
  return rows;
}

bool OperatorDay::CurrentIsSealPart() {
  const CDrawObject* o = Doc().m_pCurrentObject;
  return o && Doc().m_nCurrentKind != TYPE_DRAWING && o->m_nGroupId != 0;
}

std::string OperatorDay::DesignBytes() {
  const std::string path = temp->File("design-" + std::to_string(++m_fileNo) + ".bin");
  CMrkBinaryFile file(CMrkBinaryFile::modeWrite, CString(path.c_str()));
  EXPECT_EQ(file.Write(Doc().GetObjectList()), 1);
  const std::string written = TempDir::Read(path);
  std::remove(path.c_str());
  // Read back into a list of its own, the way a load names every object afresh. The bounds and
  // the captured outlines are the renderer's, in screen units of the zoom it last drew at; a
  // reopen draws them anew, so they are left out. So are a rectangle's corner styles: the canvas
  // sets them from its edge style each time it draws it, and an object on a hidden layer keeps
  // the styles of its last draw until its layer shows again.
  CObjectList list;
  list.Initialize();
  CMrkDesign design;
  EXPECT_TRUE(CMrkBinaryFile::ParseBytes(std::vector<BYTE>(written.begin(), written.end()), list, design));
  for (const auto& record : design.m_Records) {
    std::vector<CDrawObject*> parts{record.get()};
    if (auto* drawing = dynamic_cast<CDrawingObject*>(record.get()))
      parts.insert(parts.end(), {drawing->m_pSetting.get(), drawing->m_pArea.get(), drawing->m_pField.get()});
    for (CDrawObject* o : parts) {
      if (!o) continue;
      o->m_rcBounds = {};
      if (o->m_nType == TYPE_RECTANGLE) o->m_nInnerCornerStyle = o->m_nOuterCornerStyle = 0;
      o->m_nCapturedCount = 0;
      o->m_vInnerPoints.clear();
      o->m_vOuterPoints.clear();
    }
  }
  design.Commit(list);
  const std::vector<BYTE> bytes = CMrkBinaryFile::Serialize(list);
  return std::string(bytes.begin(), bytes.end());
}

namespace {

// The counting texts of a design in list order, with the text prototype: a job moves them on
// (their serials, their texts and the records of their characters), and they are put back whole.
struct CountingTexts {
  std::vector<std::unique_ptr<CText1Object>> texts;
  std::unique_ptr<CText1Object> proto;
};

std::vector<CText1Object*> CountingTextsOf(CKorvaneDoc& doc) {
  std::vector<CText1Object*> out;
  CObjectList& list = *doc.GetObjectList();
  for (int i = 1; i < list.GetCount(); ++i)
    if (auto* t = dynamic_cast<CText1Object*>(list.GetObject(i)); t && !t->m_bDeleted && t->m_bCountUp) out.push_back(t);
  return out;
}

CountingTexts KeepCountingTexts(CKorvaneDoc& doc) {
  CountingTexts kept;
  for (CText1Object* t : CountingTextsOf(doc)) {
    kept.texts.push_back(std::make_unique<CText1Object>());
    kept.texts.back()->CopySettings(t);
  }
  if (auto* proto = dynamic_cast<CText1Object*>(doc.GetObjectList()->GetPrototype(TYPE_TEXT1))) {
    kept.proto = std::make_unique<CText1Object>();
    kept.proto->CopySettings(proto);
  }
  return kept;
}

// The views show what was put back, as after a job.
void PutCountingTextsBack(CKorvaneDoc& doc, const CountingTexts& kept) {
  const std::vector<CText1Object*> now = CountingTextsOf(doc);
  if (now.size() != kept.texts.size()) return;
  for (size_t k = 0; k < now.size(); ++k) now[k]->CopySettings(kept.texts[k].get());
  if (auto* proto = dynamic_cast<CText1Object*>(doc.GetObjectList()->GetPrototype(TYPE_TEXT1)); proto && kept.proto)
    proto->CopySettings(kept.proto.get());
  if (!now.empty()) doc.UpdateAllViews(nullptr, HINT_ENGRAVING_ENDED, &doc);
}

}  // namespace

void OperatorDay::SaveAndReopen(bool text) {
  if (Doc().m_bPaintMode) return;
  // Every job of the design, threaded and normal, is run before a binary save and again after
  // its reopen, and each sends the same bytes both times. A job moves its counting texts on: the
  // serials are put back after each, so that the design saved is the one engraved. The text
  // format keeps lengths and angles to the thousandth: a value typed finer, or one a resize
  // scaled, comes back rounded and its marks may move, so only a binary reopen is compared.
  const bool streams = !text;
  const CountingTexts counting = KeepCountingTexts(Doc());
  std::string streamBefore[2];
  bool refusedBefore[2] = {false, false};
  for (int k = 0; streams && k < 2; ++k) {
    streamBefore[k] = JobStream(k == 0, &refusedBefore[k]);
    PutCountingTextsBack(Doc(), counting);
  }
  const std::vector<std::string> rowsBefore = RowsByKind();
  std::vector<std::string> namesBefore, recordsBefore;
  for (int index : Doc().GetObjectList()->VisibleIndices()) {
    const CDrawObject& o = *Doc().GetObjectList()->GetObject(index);
    namesBefore.push_back(CString(o.GetName()).ToUtf8());
    if (text) recordsBefore.push_back(TextRecord(o));
  }
  const std::string before = DesignBytes();
  const std::string name = "design" + std::to_string(++m_fileNo) + ".mrk";
  const std::string path = temp->File(name);
  m_dialogs->savePath = CString(path.c_str());
  m_dialogs->saveFilter = text ? 2 : 1;
  const size_t asked = m_prompter->asked.size();
  Command(ID_FILE_SAVE_AS_MRK);
  m_dialogs->savePath.Empty();
  m_saved.push_back(name);
  // What the text save's question named: each line after its heading, up to the blank line.
  std::set<std::string> lost, lineBreaks;
  bool named = false;
  for (size_t i = asked; i < m_prompter->asked.size(); ++i) {
    const std::string& q = m_prompter->asked[i];
    const size_t head = q.find("この形式では次のオブジェクトを保存できません:");
    if (head == std::string::npos) continue;
    named = true;
    std::istringstream lines(q.substr(q.find('\n', head) + 1));
    std::string line;
    while (std::getline(lines, line) && !line.empty()) {
      const std::string suffix = " (改行は空白になります)";
      if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        lineBreaks.insert(line.substr(0, line.size() - suffix.size()));
      else
        lost.insert(line);
    }
  }
  if (!text) {
    EXPECT_FALSE(named);
  }
  const size_t beforeOpen = m_prompter->asked.size();
  const bool saidAtSave = beforeOpen > asked;
  m_prompter->files.push_back(CString(path.c_str()));
  Command(ID_FILE_OPEN);
  m_prompter->files.clear();
  m_bJustOpened = true;
  // A file the program just wrote opens without a word; a text file asks only whether its
  // work-area record takes the place of the one in use.
  for (size_t i = beforeOpen; i < m_prompter->asked.size(); ++i)
    if (!text || m_prompter->asked[i].find("Drawingデータを上書きしますか") == std::string::npos)
      Fault(std::string("the reopen of the ") + (text ? "text" : "binary") + " save said: " + m_prompter->asked[i]);
  // What a known fault of the reopen left out cannot be compared.
  if (m_knownFault) return;
  if (!text) {
    EXPECT_FALSE(saidAtSave) << "the binary save said: " << m_prompter->asked.back();
    // The design comes back as it was.
    const std::string after = DesignBytes();
    EXPECT_EQ(RowsByKind(), rowsBefore) << "the binary save and reopen";
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    EXPECT_TRUE(after == before) << "the binary save and reopen gave another design: " << before.size()
                                 << " bytes, then " << after.size() << ", first difference at " << at;
  } else {
    // The design comes back less exactly what the question named: the objects it leaves out are
    // gone, an arc text whose line breaks become blanks stays as an arc text.
    std::vector<std::string> expected, expectedRecords;
    std::vector<bool> kindOnly;
    for (size_t i = 0; i < rowsBefore.size(); ++i) {
      bool gone = false, blanks = false;
      for (const std::string& l : lost) gone |= l.size() > namesBefore[i].size() && l.ends_with(" " + namesBefore[i]);
      for (const std::string& l : lineBreaks)
        blanks |= l.size() > namesBefore[i].size() && l.ends_with(" " + namesBefore[i]);
      if (gone) continue;
      expected.push_back(rowsBefore[i]);
      expectedRecords.push_back(recordsBefore[i]);
      kindOnly.push_back(blanks);
    }
    std::vector<std::string> rowsAfter = RowsByKind();
    if (rowsAfter.size() == expected.size()) {
      for (size_t i = 0; i < expected.size(); ++i)
        if (kindOnly[i]) {
          expected[i] = expected[i].substr(0, expected[i].find(' '));
          rowsAfter[i] = rowsAfter[i].substr(0, rowsAfter[i].find(' '));
        }
    }
    if (rowsAfter != expected) {
      std::string rows = "the text save and reopen, less what its question named, gave the rows\n";
      for (const std::string& r : rowsAfter) rows += "  " + r + "\n";
      rows += "instead of\n";
      for (const std::string& r : expected) rows += "  " + r + "\n";
      Fault(rows);
    } else {
      // Every object that stays comes back with every value the format holds, to its precision:
      // its record written again is the record that was saved.
      const std::vector<int> indices = Doc().GetObjectList()->VisibleIndices();
      for (size_t i = 0; i < indices.size() && i < expectedRecords.size(); ++i) {
        const std::string again = TextRecord(*Doc().GetObjectList()->GetObject(indices[i]));
        if (SameRecords(again, expectedRecords[i])) continue;
        Fault("the text save and reopen gave object " + std::to_string(indices[i]) + " the record\n" + again +
              "instead of\n" + expectedRecords[i]);
        break;
      }
    }
  }
  if (!streams || !lost.empty() || !lineBreaks.empty()) return;
  // The reopened design stays as it was opened: unmodified, its serials where the file has them.
  const int modified = g_bModified;
  for (int k = 0; k < 2; ++k) {
    if (refusedBefore[k]) continue;
    bool refusedAfter = false;
    const std::string& before = streamBefore[k];
    const std::string after = JobStream(k == 0, &refusedAfter);
    PutCountingTextsBack(Doc(), counting);
    g_bModified = modified;
    if (before != after) {
      size_t at = 0;
      while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
      Fault(std::string("the design's ") + (k == 0 ? "threaded" : "normal") + " job sent " +
            std::to_string(before.size()) + " bytes before its binary save and " + std::to_string(after.size()) +
            " after its reopen, first difference at " + std::to_string(at) + ": \"" +
            before.substr(at > 20 ? at - 20 : 0, 60) + "\" / \"" + after.substr(at > 20 ? at - 20 : 0, 60) + "\"");
      return;
    }
    EXPECT_FALSE(refusedAfter) << "the reopened design's job was refused";
  }
}

std::map<int, std::string> OperatorDay::FreshValues(int kind, int pageIndex) {
  auto pages = CKorvanePropertySheet::CreatePagesOfKind(kind, Doc().m_Settings.System.FixField != 0);
  if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return {};
  CKorvanePage& page = *pages[pageIndex];
  // The page remembers its place in a host of its own, not in the form view's.
  struct Host : IPageFormHost {
    CKorvaneDoc* doc = nullptr;
    CKorvaneDoc* GetPageDocument() override { return doc; }
    int GetRememberedPage(int) override { return 0; }
    void SetRememberedPage(int, int) override {}
  } formHost;
  formHost.doc = &Doc();
  IPageFormHost* previous = CPageHelper::GetFormHost();
  CPageHelper::SetFormHost(&formHost);
  CFakeControlHost host(*page.GetTemplate());
  page.AttachHost(&host);
  // The drawing-data page's first fill clears the document's axis swaps (once a start): this
  // page only reads, as the form view's own does after its first fill.
  if (page.GetTemplate()->id == kDrawDataTemplate) page.m_bInitialized = 1;
  // The work-area pages show the work area whatever is current: it is read as if it were.
  CDrawObject* const current = Doc().m_pCurrentObject;
  const int currentKind = Doc().m_nCurrentKind;
  if (kind == TYPE_DRAWING) {
    Doc().m_pCurrentObject = Doc().GetObjectList()->GetDrawingObject();
    Doc().m_nCurrentKind = TYPE_DRAWING;
  }
  page.Activate();
  Doc().m_pCurrentObject = current;
  Doc().m_nCurrentKind = currentKind;
  CPageHelper::SetFormHost(previous);
  return ValuesOf(page, host);
}

std::map<int, std::string> OperatorDay::ShownValues(CKorvanePage& page) { return ValuesOf(page, *page.Host()); }

// The prototypes as the defaults archive holds them.
std::string OperatorDay::PrototypeBytes() {
  CArchive ar;
  Doc().Serialize(ar);
  return std::string(ar.Buffer().begin(), ar.Buffer().end());
}

void OperatorDay::Restart() {
  if (Doc().m_bPaintMode) return;
  const bool justOpened = m_bOpenedLastStep;
  const size_t asked = m_prompter->asked.size();
  // A seal or an opened design's work area may have set the pages' values since: what must come
  // back is what the pages show as the program closes.
  std::map<int, std::map<int, std::string>> pagesBefore;
  for (auto& [key, value] : m_leftSettings) {
    if (!pagesBefore.count(key.first)) pagesBefore[key.first] = FreshValues(TYPE_DRAWING, key.first);
    value = pagesBefore[key.first][key.second];
  }
  const std::string prototypes = PrototypeBytes();
  StopApp();
  CheckDefaultsArchive("the close");
  if (justOpened) {
    EXPECT_FALSE(m_prompter->AskedContaining("データを保存しますか", asked)) << "a design just opened asked to save";
  }
  StartApp();
  if (HasFailure()) return;
  std::map<int, std::map<int, std::string>> pagesAfter;
  for (const auto& [key, value] : m_leftSettings) {
    if (!pagesAfter.count(key.first)) pagesAfter[key.first] = FreshValues(TYPE_DRAWING, key.first);
    EXPECT_TRUE(SameValue(pagesAfter[key.first][key.second], value))
        << "work-area page " << key.first << " control " << key.second << " was " << value << ", after the restart "
        << pagesAfter[key.first][key.second];
  }
  // The defaults archive brings back every prototype as it was left.
  const std::string after = PrototypeBytes();
  size_t at = 0;
  while (at < prototypes.size() && at < after.size() && prototypes[at] == after[at]) ++at;
  if (const char* dump = std::getenv("KORVANE_SEQUENCE_DUMP"); dump && *dump && after != prototypes) {
    std::ofstream(std::string(dump) + ".before", std::ios::binary) << prototypes;
    std::ofstream(std::string(dump) + ".after", std::ios::binary) << after;
  }
  EXPECT_TRUE(SameButZeroSigns(after, prototypes)) << "the prototypes after the restart differ from those left, " << prototypes.size()
                                   << " bytes, then " << after.size() << ", first difference at " << at;
}

void OperatorDay::ResizeFrame(int w, int h) {
  Frame().resize(w, h);
  QApplication::processEvents();
}

// ---- invariants -------------------------------------------------------------------------------

void OperatorDay::CheckAll(const std::string& after) {
  QApplication::processEvents();
  CheckSurface(after);
  CheckSealTexts(after);
  CheckListAndPage(after);
  CheckScrollRange(after);
  CheckRanges(after);
}

// Every object the design holds and every prototype lies within its ranges: what the program
// holds, it can save and open again.
void OperatorDay::CheckRanges(const std::string& after) {
  CObjectList& list = *Doc().GetObjectList();
  for (int i = 0; i < list.GetCount(); ++i) {
    const CDrawObject* o = list.GetObject(i);
    if (!o || o->m_bDeleted) continue;
    CString what;
    if (!ObjectInRange(*o, &what))
      Fault("after " + after + ": object " + std::to_string(i) + " (" + CString(o->GetName()).ToUtf8() + ") holds " +
            what.ToUtf8());
  }
  for (int kind = 0; kind < PROTOTYPE_COUNT; ++kind) {
    const CDrawObject* o = list.GetPrototype(kind);
    if (!o) continue;
    CString what;
    if (!ObjectInRange(*o, &what))
      Fault("after " + after + ": the prototype of kind " + std::to_string(kind) + " holds " + what.ToUtf8());
  }
}

// The loader keeps a kind's prototype in place of an archived one past its ranges, and a restart
// would then only show the old one: the archive itself is read here, into prototypes of its own,
// and must be written again byte for byte (but for a zero's sign).
void OperatorDay::CheckDefaultsArchive(const std::string& after) {
  const std::string bytes = TempDir::Read(DefaultsArchivePath());
  if (bytes.empty()) return Fault("after " + after + ": no defaults archive");
  CObjectList list;
  list.Initialize();
  CDrawObject* prototypes[ARCHIVE_PROTOTYPE_COUNT];
  for (int kind = 0; kind < ARCHIVE_PROTOTYPE_COUNT; ++kind) prototypes[kind] = list.GetPrototype(kind);
  CArchive written;
  try {
    CArchive in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    LoadPrototypes(in, prototypes);
    StorePrototypes(written, prototypes);
  } catch (const std::exception& e) {
    return Fault("after " + after + ": the defaults archive does not read back: " + e.what());
  }
  const std::string again(written.Buffer().begin(), written.Buffer().end());
  if (!SameButZeroSigns(again, bytes)) {
    size_t at = 0;
    while (at < again.size() && at < bytes.size() && again[at] == bytes[at]) ++at;
    Fault("after " + after + ": the defaults archive holds a prototype past its ranges or cut short, " +
          std::to_string(bytes.size()) + " bytes, read back as " + std::to_string(again.size()) +
          ", first difference at " + std::to_string(at));
  }
}

void OperatorDay::CheckSurface(const std::string& after) {
  const StalePixels stale = CompareWithFullRepaint(Canvas());
  if (stale.count != 0)
    Fault("after " + after + ": " + std::to_string(stale.count) + " stale pixels within " + std::to_string(stale.x) +
          "," + std::to_string(stale.y) + " " + std::to_string(stale.width) + "x" + std::to_string(stale.height) +
          ", first at" + stale.first);
}

void OperatorDay::CheckSealTexts(const std::string& after) {
  CObjectList& list = *Doc().GetObjectList();
  for (int i = 1; i < list.GetCount(); ++i) {
    auto* t = dynamic_cast<CText1Object*>(list.GetObject(i));
    if (!t || t->m_bDeleted || t->m_nGroupId == 0) continue;
    EXPECT_EQ(t->m_bCountUp, 0) << "after " << after << ": seal text " << i << " (" << t->m_strText.ToUtf8()
                                << ") counts";
  }
}

void OperatorDay::CheckListAndPage(const std::string& after) {
  if (Doc().m_bPaintMode) return;
  IControlHost& c = *Form().Controls();
  const CObjectList& list = *Doc().GetObjectList();
  const std::vector<int> rows = list.VisibleIndices();
  std::vector<std::string> expected, shown;
  for (int index : rows) {
    CString text;
    list.GetEntryText(index, text);
    expected.push_back(text.ToUtf8());
  }
  for (int row = 0; row < c.GetCount(res::IDC_OBJECT_LIST); ++row) shown.push_back(c.GetText(res::IDC_OBJECT_LIST, row).ToUtf8());
  EXPECT_EQ(shown, expected) << "after " << after << ": the object list";
  // The list starts with no row chosen while the work area is current.
  const int chosen = c.GetCurSel(res::IDC_OBJECT_LIST);
  if (Doc().m_nSelectCount <= 1 && Doc().m_nCurrentIndex >= 0 && !(chosen == -1 && Doc().m_nCurrentIndex == 0)) {
    EXPECT_EQ(chosen, Doc().IndexToVisible(Doc().m_nCurrentIndex))
        << "after " << after << ": the list's selected row, current object " << Doc().m_nCurrentIndex;
  }
  EXPECT_EQ(Form().GetPageKind(), Doc().m_nCurrentKind) << "after " << after << ": the shown page's kind";
  CKorvanePage* page = ShownPage();
  if (!page) return;
  const std::map<int, std::string> fresh = FreshValues(Form().GetPageKind(), Form().GetActivePageIndex());
  const std::map<int, std::string> now = ShownValues(*page);
  for (const auto& [id, value] : fresh) {
    const auto it = now.find(id);
    if (it == now.end()) continue;
    if (HoldsNoValueYet(it->second, id)) continue;
    if (!ShowsStoredNumber(it->second, value))
      Fault("after " + after + ": page " + std::to_string(page->GetTemplate()->id) + " control " + std::to_string(id) +
            " shows " + it->second + ", stored " + value);
  }
}

// An edit that holds no value yet shows what the operator is typing, and the field keeps the value
// it has until a number is typed: an emptied edit, a sign or a point alone, and the start of a
// number its range begins above (a scale typed "0.5" passes through "0", a count of 12 through "1").
bool OperatorDay::HoldsNoValueYet(const std::string& shown, int id) {
  if (shown.size() < 2 || shown[0] != 't') return false;
  return ClassifyTypedField(Doc(), id, 0, CString(shown.substr(2))) == TypedNumber::Waits;
}

void OperatorDay::CheckScrollRange(const std::string& after) {
  CKorvanePage* page = ShownPage();
  if (!page) return;
  const QRect range = Form().rect();
  auto* host = dynamic_cast<CQtControlHost*>(page->Host());
  if (!host) return;
  const DlgTemplate& tpl = *page->GetTemplate();
  for (int i = 0; i < tpl.count; ++i) {
    QWidget* w = host->GetControlWidget(tpl.controls[i].id);
    if (!w || !w->isVisible()) continue;
    const QRect r(w->mapTo(&Form(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(range.contains(r)) << "after " << after << ": page " << tpl.id << " control " << tpl.controls[i].id
                                   << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                                   << " is outside the form view's " << range.width() << "x" << range.height();
  }
}
