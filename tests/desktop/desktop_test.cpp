// The built program on an operator's desktop: Xvfb with openbox, real key and mouse events from
// xdotool, the clipboard through xclip, window stacking through xprop and the screen read from the X
// server.
// Each test is one session: start the program, act, look.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "files/mrk_doc.h"
#include "machine_simulator.h"
#include "model/kinds.h"
#include "model/korvane_doc.h"
#include "outside_tool.h"
#include "res/images.h"
#include "res/resource.h"
#include "x_session.h"

namespace {

using desk::Child;
using desk::Ms;
using desk::WaitFor;
using desk::XSession;

const char* const kFrameName = "Draventis";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// The canvas: left of the splitter, below the bars, above the layer bar and the status bar.
QRect CanvasArea(const QRect& frame) { return QRect(frame.left() + 2, frame.top() + 80, 560, frame.height() - 200); }

QPoint Centre(const QRect& r) { return r.center(); }

// Within `tolerance` pixels of each other.
bool Near(QPoint a, QPoint b, int tolerance) {
  return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-desktop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    home = root + "/home";
    run = root + "/run";
    for (const std::string& d : {home, home + "/.config", run, root + "/bin", root + "/work"})
      ASSERT_EQ(::mkdir(d.c_str(), 0700), 0) << d;
    x = std::make_unique<XSession>(home);
    REQUIRE_OUTSIDE_TOOL(x->Problem().empty(), "The desktop (" + x->Problem() + ")");
    // The program keeps its settings beside itself: a copy of its own keeps them in the folder.
    program = root + "/bin/korvane";
    std::error_code ec;
    std::filesystem::copy_file(KORVANE_EXE, program, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::filesystem::permissions(program, std::filesystem::perms::owner_all, ec);
  }

  void TearDown() override {
    korvane.End();
    x.reset();
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }

  // Starts the program and waits for its frame; 0 when it did not come up.
  unsigned long Start(const std::vector<std::string>& args = {}) { return Launch(args) ? WaitFrame() : 0; }

  unsigned long WaitFrame() {
    unsigned long frame = 0;
    WaitFor([&] { return (frame = Frame()) != 0 || !korvane.Running(); }, Ms(60000));
    return frame;
  }

  bool Launch(const std::vector<std::string>& args = {}) {
    std::map<std::string, std::string> env = x->Env(home);
    env["QT_QPA_PLATFORM"] = "xcb";
    env["XDG_RUNTIME_DIR"] = run;
    env["DRAVENTIS_LPT1"] = root + "/lpt1";
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    if (::chdir(root.c_str()) != 0) return false;
    return korvane.Start(argv, env, root + "/korvane.log");
  }

  // The main window (the splash has the program's name as well; the frame of an opened design
  // has it after the design's name), else 0.
  unsigned long Frame() const {
    const std::string titled = std::string(" - ") + kFrameName;
    for (unsigned long id : x->Stacking()) {
      const std::string name = x->WindowName(id);
      const bool named = name == kFrameName ||
                         (name.size() > titled.size() && name.compare(name.size() - titled.size(), titled.size(), titled) == 0);
      if (named && x->WindowType(id).find("_NET_WM_WINDOW_TYPE_SPLASH") == std::string::npos) return id;
    }
    return 0;
  }

  // The splash while one is managed, else 0.
  unsigned long Splash() const {
    for (unsigned long id : x->Stacking()) {
      if (x->WindowType(id).find("_NET_WM_WINDOW_TYPE_SPLASH") != std::string::npos) return id;
    }
    return 0;
  }

  // Ends the splash with a key (which it swallows) and waits for the frame to have the focus.
  void PastTheSplash(unsigned long frame) {
    WaitFor([&] { return Splash() != 0; }, Ms(5000));
    if (Splash()) x->Key("Escape");
    ASSERT_TRUE(WaitFor([&] { return Splash() == 0; }, Ms(10000)));
    x->MoveMouse(QPoint(1279, 1023));
    x->Run({"xdotool", "windowactivate", std::to_string(frame)});
    ASSERT_TRUE(WaitFor([&] { return x->ActiveWindow() == frame; }, Ms(5000)))
        << "active " << x->ActiveWindow() << ", frame " << frame;
  }

  // Closes the program as an operator does (Alt+F4 through the window manager) and waits.
  int Close(const std::function<void()>& answer = {}) {
    x->Key("alt+F4");
    if (answer) answer();
    int status = -1;
    if (!korvane.WaitExit(Ms(30000), &status)) {
      std::string open;
      for (unsigned long id : x->Stacking()) open += " \"" + x->WindowName(id) + "\"";
      ADD_FAILURE() << "the program did not end; windows:" << open;
    }
    return status;
  }

  // Answers "No" to the save question when the program asks it while closing (Tab from the
  // default "Yes", then Space); returns at once when the program ends without asking.
  void AnswerNoIfAsked() {
    unsigned long question = 0;
    WaitFor([&] { return (question = x->WindowNamed("確認")) != 0 || !korvane.Running(); }, Ms(8000));
    if (!question) return;
    // The keys go to the window that has the focus: the question once the window manager has
    // given it the focus, not as soon as it is listed.
    if (!WaitFor([&] { return x->ActiveWindow() == question; }, Ms(5000)))
      x->Run({"xdotool", "windowactivate", "--sync", std::to_string(question)});
    x->Key("Tab");
    x->Key("space");
  }

  // The window (other than `except`) named `name` that turns up within the time, else 0.
  unsigned long WaitWindow(const std::string& name, Ms timeout = Ms(15000)) {
    unsigned long id = 0;
    WaitFor([&] { return (id = x->WindowNamed(name)) != 0; }, timeout);
    return id;
  }

  // Types `path` into the file dialog that has the focus and accepts it, waiting until the dialog
  // has gone. Qt's completer can take a Return meant for the dialog (its popup comes up late on a
  // busy machine, over a name that exists), so Return is pressed again while the dialog stays.
  bool AcceptFileDialog(const std::string& path, unsigned long frame) {
    const unsigned long dialog = x->ActiveWindow();
    x->Type(path);
    for (int attempt = 0; attempt < 4; ++attempt) {
      x->Key("Return");
      const auto gone = [&] {
        const std::vector<unsigned long> shown = x->Stacking();
        return std::find(shown.begin(), shown.end(), dialog) == shown.end() && x->ActiveWindow() == frame;
      };
      if (WaitFor(gone, Ms(8000))) return true;
      if (x->ActiveWindow() != dialog) return WaitFor(gone, Ms(15000));
    }
    return false;
  }

  // Waits until the part `area` of the screen differs from (or, `same`, equals) `before`.
  QImage WaitScreen(const QImage& before, const QRect& area, bool same, Ms timeout = Ms(10000)) {
    QImage now;
    WaitFor([&] {
      now = x->Screen();
      return (now.copy(area) == before.copy(area)) == same;
    }, timeout);
    return now;
  }

  // The screen once `area` has settled (two looks alike).
  QImage Settled(const QRect& area, Ms timeout = Ms(10000)) {
    QImage now = x->Screen(), before;
    WaitFor([&] {
      before = now;
      now = x->Screen();
      return now.copy(area) == before.copy(area);
    }, timeout);
    return now;
  }

  // The screen once the program has put on it everything it meant to draw so far. Two looks
  // alike do not show that: a program held up between two parts of one paint (a large update
  // reaches the server in strips) looks settled half drawn. So the pointer is moved over the
  // canvas, to a place it was not at, and the screen is read once the status bar shows the new
  // position: the server takes a program's drawing in the order it was sent, and the paints the
  // program had pending were sent no later than that text. One paint can carry the text together
  // with the rest, in any order of its strips, so it is done twice: the second text is sent only
  // once the first paint has been sent whole. Only while no menu is open.
  QImage Drawn(const QRect& window) {
    const QRect canvas = CanvasArea(window);
    const QRect position(window.left(), window.bottom() - 24, 400, 25);
    QImage now = x->Screen();
    for (int round = 0; round < 2; ++round) {
      m_bSyncFlip = !m_bSyncFlip;
      const QPoint to = canvas.bottomRight() - QPoint(m_bSyncFlip ? 12 : 24, 12);
      const QImage before = now;
      x->MoveMouse(to);
      EXPECT_TRUE(WaitFor([&] {
        now = x->Screen();
        return now.copy(position) != before.copy(position);
      }, Ms(10000))) << "the status bar did not follow the pointer";
    }
    return now;
  }

  // The screen once `area` has stayed the same for `still`: a program that has just been raised
  // and focused can repaint its status bar a while after two looks first agree.
  QImage Quiet(const QRect& area, Ms still = Ms(1500), Ms timeout = Ms(20000)) {
    QImage now = x->Screen();
    auto since = desk::Clock::now();
    WaitFor([&] {
      const QImage next = x->Screen();
      if (next.copy(area) != now.copy(area)) {
        now = next;
        since = desk::Clock::now();
        return false;
      }
      return desk::Clock::now() - since >= still;
    }, timeout);
    return now;
  }

  // Clicks the bar button of `command`, found on the screen by its picture, and returns the part
  // of the canvas that changed once it has settled (the canvas before and after in `before` and
  // `after`).
  QRect FromTheBar(UINT command, const QRect& window, QImage& before, QImage& after) {
    const QRect canvas = CanvasArea(window);
    before = Drawn(window);
    if (!ClickBarButton(command, window, before)) return QRect();
    WaitScreen(before, canvas, false);
    after = Drawn(window);
    return desk::ChangedBox(before, after, canvas);
  }

  // Clicks the bar button of `command`, found on `screen` by its picture; false when it is not there.
  bool ClickBarButton(UINT command, const QRect& window, const QImage& screen) {
    const QImage button = res::BarImage(command);
    const QPoint at = desk::FindPicture(screen, button, QRect(window.left(), window.top(), window.width(), 90));
    if (at.isNull()) {
      ADD_FAILURE() << "no button for " << command << " on the screen";
      return false;
    }
    x->Click(at + QPoint(button.width() / 2, button.height() / 2));
    x->MoveMouse(QPoint(1279, 1023));
    return true;
  }

  // The program's popup (a menu) that opened with its corner at `at`, once it is drawn: its
  // place on the screen, or an empty rectangle when none turned up in time.
  QRect PopupAt(QPoint at, unsigned long frame) {
    QRect found;
    WaitFor([&] {
      const std::string ids = x->Run({"xdotool", "search", "--onlyvisible", "--classname", "korvane"});
      std::istringstream in(ids);
      for (unsigned long id = 0; in >> id;) {
        const QRect r = id == frame ? QRect() : x->Geometry(id);
        if (r.width() > 8 && r.height() > 8 && Near(r.topLeft(), at, 4)) {
          found = r;
          return true;
        }
      }
      return false;
    }, Ms(10000));
    if (!found.isEmpty()) Settled(found);
    return found;
  }

  void Shot(const QImage& image, const char* name) {
    const char* out = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (!out || !*out) return;
    EXPECT_TRUE(image.save(QString::fromUtf8(out) + "/desktop_" + name + ".png")) << name;
  }

  // The value of `key` in the program's settings file ("" when absent).
  std::string Setting(const std::string& key) const {
    std::istringstream in(ReadFile(program + ".dat"));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::string();
  }

  bool m_bSyncFlip = false;
  std::string root, home, run, program;
  std::unique_ptr<XSession> x;
  Child korvane;
};

// The share (0 to 1) of the sampled pixels of `area` on the screen that show `picture`.
double PictureShare(const QImage& screen, const QRect& area, const QImage& picture) {
  if (screen.isNull() || area.size() != picture.size()) return 0;
  int samples = 0, alike = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) {
      const QPoint at = area.topLeft() + QPoint(x, y);
      if (!screen.rect().contains(at)) continue;
      const QRgb a = screen.pixel(at), b = picture.pixel(x, y);
      ++samples;
      if (std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 && std::abs(qBlue(a) - qBlue(b)) <= 8)
        ++alike;
    }
  return samples ? double(alike) / samples : 0;
}

// What a window shows in `area` of the screen: its most frequent colour and the shares of that
// colour, of black, of dark (text) pixels and of strong blue (link) pixels.
struct Look {
  QRgb common = 0;
  double commonShare = 0, black = 0, dark = 0, blue = 0;
};

Look LookAt(const QImage& screen, const QRect& area) {
  Look look;
  const QRect r = area & screen.rect();
  if (r.isEmpty()) return look;
  std::map<QRgb, int> counts;
  int black = 0, dark = 0, blue = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = screen.pixel(x, y) & 0xffffff;
      ++counts[p];
      black += p == 0;
      dark += qGray(p) < 96;
      blue += qBlue(p) > 160 && qRed(p) < 96 && qGreen(p) < 96;
    }
  const auto common = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const double n = double(r.width()) * r.height();
  look.common = common->first;
  look.commonShare = common->second / n;
  look.black = black / n;
  look.dark = dark / n;
  look.blue = blue / n;
  return look;
}

std::string Describe(const Look& look) {
  std::ostringstream out;
  out << "most common #" << std::hex << look.common << std::dec << " (" << look.commonShare << "), black "
      << look.black << ", dark " << look.dark << ", blue " << look.blue;
  return out.str();
}

TEST_F(Desktop, TheSplashStaysOnTopOfTheFrameForAboutFourSeconds) {
  ASSERT_TRUE(Launch());
  // On a loaded machine each look takes its time: the splash's life is known only between the
  // looks, so its bounds are checked against what the looks prove, whatever their number.
  unsigned long splash = 0;
  auto lookStart = desk::Clock::now(), previousLook = lookStart;
  ASSERT_TRUE(WaitFor([&] {
    previousLook = lookStart;
    lookStart = desk::Clock::now();
    return (splash = Splash()) != 0;
  }, Ms(30000))) << ReadFile(root + "/korvane.log");
  const auto appearedAfter = previousLook;        // the look before saw no splash
  const auto appearedBy = desk::Clock::now();     // this one did
  const QImage picture = res::SplashPicture();
  // Once the frame is up, on top of it at every look, and its picture on the screen from the
  // first look that shows it to the end (a window stacked right that shows black is no splash).
  bool shot = false;
  int looksOverFrame = 0, looksAtPicture = 0;
  double worstAfterPicture = 1;
  unsigned long frame = 0;
  QRect area;
  auto lastSeen = appearedBy, goneBy = appearedBy;
  // The last look that read the screen and did not find the picture yet (before the splash was
  // managed, it was not painted either), and the first that found it.
  auto pictureAfter = appearedAfter, pictureBy = appearedBy;
  bool gone = false;
  for (bool first = true; desk::Clock::now() - appearedBy < Ms(30000); first = false) {
    // Looks now cost little: spaced as WaitFor spaces them, so as not to keep the server from
    // the program.
    if (!first) std::this_thread::sleep_for(Ms(20));
    const auto look = desk::Clock::now();
    const std::vector<unsigned long> stack = x->Stacking();
    const auto s = std::find(stack.begin(), stack.end(), splash);
    if (s == stack.end()) {
      goneBy = desk::Clock::now();
      gone = true;
      break;
    }
    lastSeen = look;
    if (!frame) frame = Frame();
    const auto f = std::find(stack.begin(), stack.end(), frame);
    if (!frame || f == stack.end()) continue;
    EXPECT_GT(s - stack.begin(), f - stack.begin()) << "the splash is below the frame";
    ++looksOverFrame;
    if (area.isNull()) area = x->Geometry(splash);
    const QImage screen = x->Screen();
    if (x->Stacking() != stack) continue;  // gone or restacked while the screen was read
    const double share = PictureShare(screen, area, picture);
    if (share >= 0.95) {
      if (!looksAtPicture) pictureBy = look;
      ++looksAtPicture;
      if (!shot) Shot(screen, "splash");
      shot = true;
    } else if (looksAtPicture) {
      worstAfterPicture = std::min(worstAfterPicture, share);
    } else {
      pictureAfter = look;
    }
  }
  ASSERT_TRUE(gone) << "the splash stayed for 30 s";
  const auto ms = [](desk::Clock::duration d) { return std::chrono::duration_cast<Ms>(d).count(); };
  // Its four seconds are counted from when the operator could first see it, however long the
  // frame took to build behind it: up at least from the first look that showed the picture to the
  // last look that found the splash, at most from the look before that first one to the look that
  // missed it (the margin below is for the moment between the paint that starts the timer and the
  // pixels reaching the server).
  const long long shortest = ms(lastSeen - pictureBy), longest = ms(goneBy - appearedAfter);
  const long long sincePicture = ms(goneBy - pictureAfter);
  EXPECT_GE(looksOverFrame, 1) << "the frame never came up under the splash";
  EXPECT_GE(looksAtPicture, 1) << "the splash over the frame never showed its picture";
  EXPECT_GE(worstAfterPicture, 0.95) << "the splash's picture went from the screen while it was up";
  EXPECT_GE(longest, 3000) << "the splash was gone within " << longest << " ms";
  EXPECT_GE(sincePicture, 3500) << "the splash was gone within " << sincePicture << " ms of showing its picture";
  EXPECT_LE(shortest, 6500) << "the splash stayed at least " << shortest << " ms";
  if (!frame) frame = WaitFrame();
  EXPECT_NE(frame, 0u);
  EXPECT_EQ(Close(), 0);
}

TEST_F(Desktop, CtrlAndTheKeypadsPlusAndMinusZoom) {
  std::ofstream(program + ".dat") << "[SYSTEM]\r\nZoomStep=5\r\n";
  const unsigned long frame = Start();
  ASSERT_NE(frame, 0u) << ReadFile(root + "/korvane.log");
  PastTheSplash(frame);
  const QRect window = x->Geometry(frame);
  // The status bar: the bottom strip of the frame, where "ZOOM =" stands.
  const QRect status(window.left(), window.bottom() - 24, window.width(), 25);
  // Each key is seen to change the pane before the next is sent; the zoom kept at the end
  // counts every press once (5 + 1 - 2), whatever the pane showed in between.
  // Each look is taken once the pane has stayed still, so that a late repaint after the frame
  // was focused is not taken for a key's work.
  const QImage start = Quiet(status);
  x->Key("ctrl+KP_Add");
  WaitScreen(start, status, false);
  const QImage larger = Quiet(status);
  EXPECT_NE(larger.copy(status), start.copy(status)) << "Ctrl + keypad plus changed nothing";
  x->Key("ctrl+KP_Subtract");
  WaitScreen(larger, status, false);
  const QImage back = Quiet(status);
  EXPECT_NE(back.copy(status), larger.copy(status)) << "Ctrl + keypad minus changed nothing";
  x->Key("ctrl+KP_Subtract");
  WaitScreen(back, status, false);
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(Setting("ZoomStep"), "4");
}

// Qt's own text in Japanese, from Qt's translations as installed ("" when they are not).
std::string QtJapanese(const char* context, const char* text) {
  QTranslator translator;
  if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return std::string();
  return translator.translate(context, text).toStdString();
}

// Every key and value of an INI file.
std::map<QString, QVariant> IniValues(const std::string& path) {
  QSettings ini(QString::fromStdString(path), QSettings::IniFormat);
  std::map<QString, QVariant> values;
  for (const QString& key : ini.allKeys()) values[key] = ini.value(key);
  return values;
}

TEST_F(Desktop, ARectangleFromTheBarIsMovedSavedAndReopenedAndTheClipboardTextStays) {
  const unsigned long frame = Start();
  ASSERT_NE(frame, 0u) << ReadFile(root + "/korvane.log");
  PastTheSplash(frame);
  // Text another program put on the clipboard.
  // Text another program put on the clipboard (xclip serves it until another owner takes it).
  const std::string note = root + "/note.txt";
  std::ofstream(note) << "operator's note";
  Child clipOwner;
  ASSERT_TRUE(clipOwner.Start({desk::FindTool("xclip"), "-quiet", "-selection", "clipboard", "-i", note}, x->Env(home)));
  auto clipboard = [&] { return x->Run({"xclip", "-selection", "clipboard", "-o"}, Ms(5000)); };
  ASSERT_TRUE(WaitFor([&] { return clipboard() == "operator's note"; }, Ms(10000)));

  const QRect window = x->Geometry(frame);
  const QRect canvas = CanvasArea(window);
  QImage empty, drawn;
  const QRect added = FromTheBar(ID_ADD_RECTANGLE, window, empty, drawn);
  ASSERT_FALSE(added.isEmpty()) << "no rectangle appeared";

  // Dragged by the middle of its frame, 60 pixels right and 80 up; the reopened design shows
  // where it went.
  // The box around what the canvas shows on `screen` (against the empty canvas), and whether it
  // is one thing of the size that was added, with its handles: a look between two paints, or at
  // pixels a closed dialog left until the program paints them again, is not.
  const auto shownOn = [&](const QImage& screen, QRect* box) {
    *box = desk::ChangedBox(empty, screen, canvas);
    return !box->isEmpty() && std::abs(box->width() - added.width()) <= 2 &&
           std::abs(box->height() - added.height()) <= 2;
  };
  const QPoint by(60, -80);
  x->Drag(Centre(added), Centre(added) + by);
  x->MoveMouse(QPoint(1279, 1023));
  // The drag has landed once the canvas shows the rectangle clear of where it was (during the
  // drag the feedback frame drawn over it can make it look a pixel smaller in place).
  QRect moved;
  QImage design;
  ASSERT_TRUE(WaitFor([&] {
    design = x->Screen();
    return shownOn(design, &moved) && !moved.intersects(added);
  }, Ms(15000))) << "the drag moved nothing: added (" << added.x() << "," << added.y() << " " << added.width() << "x"
                  << added.height() << "), shown (" << moved.x() << "," << moved.y() << " " << moved.width() << "x"
                  << moved.height() << ")" << (Shot(design, "drag_failed"), "");
  Shot(design, "design");
  EXPECT_TRUE(Near(Centre(moved), Centre(added) + by, 4))
      << "added at (" << Centre(added).x() << "," << Centre(added).y() << "), dropped at (" << Centre(moved).x()
      << "," << Centre(moved).y() << ")";

  // Saved under a name typed into the save dialog.
  const std::string saved = root + "/work/design.mrk";
  x->Key("ctrl+s");
  ASSERT_TRUE(WaitFor([&] { return x->ActiveWindow() != frame && x->ActiveWindow() != 0; }, Ms(15000)));
  // Qt's own dialog speaks the program's language.
  const std::string saveAs = QtJapanese("QFileDialog", "Save As");
  REQUIRE_OUTSIDE_TOOL(!saveAs.empty(), "Qt's Japanese translations (qt6-translations-l10n)");
  EXPECT_EQ(x->WindowName(x->ActiveWindow()), saveAs);
  ASSERT_TRUE(AcceptFileDialog(saved, frame)) << "the save dialog stayed";
  ASSERT_TRUE(WaitFor([&] { return Exists(saved) && x->ActiveWindow() == frame; }, Ms(15000))) << "not saved";

  // A new design: the canvas is empty again.
  x->Key("ctrl+n");
  EXPECT_EQ(WaitScreen(empty, canvas, true).copy(canvas), empty.copy(canvas)) << "New left something on the canvas";
  EXPECT_EQ(clipboard(), "operator's note") << "New emptied the clipboard";

  // Reopened: the rectangle where it was moved to (selected, as when it was added).
  x->Key("ctrl+o");
  ASSERT_TRUE(WaitFor([&] { return x->ActiveWindow() != frame && x->ActiveWindow() != 0; }, Ms(15000)));
  ASSERT_TRUE(AcceptFileDialog(saved, frame)) << "the open dialog stayed";
  // Looked at once the canvas shows the one rectangle: the dialog that closed over it leaves
  // its pixels there until the program has painted the canvas again.
  QRect reopened;
  QImage shown;
  ASSERT_TRUE(WaitFor([&] {
    shown = x->Screen();
    return x->ActiveWindow() == frame && shownOn(shown, &reopened);
  }, Ms(30000))) << "the reopened design never showed one rectangle; it shows (" << reopened.x() << ","
                 << reopened.y() << " " << reopened.width() << "x" << reopened.height() << ")";
  Shot(shown, "reopened");
  EXPECT_TRUE(Near(Centre(reopened), Centre(added) + by, 4))
      << "added at (" << Centre(added).x() << "," << Centre(added).y() << "), reopened at (" << Centre(reopened).x()
      << "," << Centre(reopened).y() << ")";
  EXPECT_TRUE(added.translated(by).adjusted(-4, -4, 4, 4).contains(reopened));
  // Where the screen showed it after the move, to the pixel.
  EXPECT_EQ(reopened, moved) << "dropped at (" << moved.x() << "," << moved.y() << "), reopened at ("
                             << reopened.x() << "," << reopened.y() << ")";
  EXPECT_EQ(shown.copy(canvas), design.copy(canvas)) << "the reopened design does not look as it did when saved";
  EXPECT_EQ(clipboard(), "operator's note") << "Open emptied the clipboard";

  // Closed; the save question, when the program asks it, answered "No".
  EXPECT_EQ(Close([&] { AnswerNoIfAsked(); }), 0);
  EXPECT_EQ(clipboard(), "operator's note") << "closing emptied the clipboard";
}

TEST_F(Desktop, AFileDialogWithPlacesLeavesTheUsersQtSettingsAsTheyWere) {
  const std::string open = QtJapanese("QFileDialog", "Open");
  REQUIRE_OUTSIDE_TOOL(!open.empty(), "Qt's Japanese translations (qt6-translations-l10n)");
  // The user's own side bar, kept by Qt for every Qt program of the user.
  const std::string qtConf = home + "/.config/QtProject.conf";
  const std::string mine = home + "/mine", a = root + "/work/placeA", b = root + "/work/placeB";
  for (const std::string& d : {mine, a, b}) ASSERT_EQ(::mkdir(d.c_str(), 0700), 0);
  const QStringList usersBar = {QStringLiteral("file:"), QUrl::fromLocalFile(QString::fromStdString(mine)).toString()};
  {
    QSettings user(QString::fromStdString(qtConf), QSettings::IniFormat);
    user.setValue("FileDialog/shortcuts", usersBar);
    user.setValue("FileDialog/sidebarWidth", 111);
    user.setValue("Elsewhere/value", "kept");
  }
  const std::map<QString, QVariant> before = IniValues(qtConf);
  // The program's places bar on, with two folders.
  std::ofstream(program + ".dat") << "[SYSTEM]\r\nPlacesbar=1\r\nPlacesbarHistory=0\r\nPlacesFolder0=" << a
                                  << "\r\nPlacesFolder1=" << b << "\r\n";

  auto openAndCancel = [&](unsigned long frame) {
    x->Key("ctrl+o");
    unsigned long dialog = 0;
    ASSERT_TRUE(WaitFor([&] { return (dialog = x->ActiveWindow()) != frame && dialog != 0; }, Ms(15000)));
    EXPECT_EQ(x->WindowName(dialog), open) << "Qt's own texts are not Japanese";
    x->Key("Escape");
    ASSERT_TRUE(WaitFor([&] { return x->ActiveWindow() == frame; }, Ms(15000)));
  };
  unsigned long frame = Start();
  ASSERT_NE(frame, 0u) << ReadFile(root + "/korvane.log");
  PastTheSplash(frame);
  openAndCancel(frame);
  // Put back once the dialog is gone (just after its window closes).
  EXPECT_TRUE(WaitFor([&] { return IniValues(qtConf) == before; }, Ms(5000))) << ReadFile(qtConf);
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(Setting("Placesbar"), "1");

  // Places off: the dialog shows the user's own side bar, which Qt writes back as it showed it.
  std::string dat = ReadFile(program + ".dat");
  const size_t at = dat.find("Placesbar=1");
  ASSERT_NE(at, std::string::npos);
  dat.replace(at, 11, "Placesbar=0");
  std::ofstream(program + ".dat", std::ios::binary) << dat;
  frame = Start();
  ASSERT_NE(frame, 0u);
  PastTheSplash(frame);
  openAndCancel(frame);
  EXPECT_EQ(Close(), 0);
  QSettings after(QString::fromStdString(qtConf), QSettings::IniFormat);
  EXPECT_EQ(after.value("FileDialog/shortcuts").toStringList(), usersBar) << ReadFile(qtConf);
  EXPECT_EQ(after.value("Elsewhere/value").toString(), QStringLiteral("kept"));
}

// A modal dialog and a context menu over the maximised frame show what they draw, not a black
// box: the About box opened from its bar button has its own background over most of its client
// area, its text and its blue links; the canvas's context menu shows its entries.
TEST_F(Desktop, TheAboutBoxAndAContextMenuOverTheMaximisedFrameShowWhatTheyDraw) {
  const unsigned long frame = Start();
  ASSERT_NE(frame, 0u) << ReadFile(root + "/korvane.log");
  PastTheSplash(frame);
  const QRect window = x->Geometry(frame);
  ASSERT_GE(window.width(), 1200) << "the frame is not maximised";
  const QImage before = Settled(window);
  const Look frameLook = LookAt(before, QRect(window.left() + 620, window.top() + 580, 300, 150));

  ASSERT_TRUE(ClickBarButton(ID_APP_ABOUT, window, before));
  unsigned long dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x->ActiveWindow()) != frame && dialog != 0; }, Ms(15000)));
  EXPECT_NE(x->WindowName(dialog).find("情報"), std::string::npos) << x->WindowName(dialog);
  const QRect box = x->Geometry(dialog);
  ASSERT_TRUE(window.contains(box)) << "the dialog is not over the frame";
  const QImage withBox = Settled(box);
  Shot(withBox, "about");
  const Look boxLook = LookAt(withBox, box);
  EXPECT_LT(boxLook.black, 0.05) << Describe(boxLook);
  // The dialog's background is the frame's panel colour, and covers most of it.
  EXPECT_EQ(boxLook.common, frameLook.common) << Describe(boxLook) << "; frame: " << Describe(frameLook);
  EXPECT_GT(boxLook.commonShare, 0.6) << Describe(boxLook);
  EXPECT_GT(boxLook.dark, 0.01) << "no text: " << Describe(boxLook);
  EXPECT_GT(boxLook.blue, 0.002) << "no link: " << Describe(boxLook);
  x->Key("Escape");
  ASSERT_TRUE(WaitFor([&] { return x->ActiveWindow() == frame; }, Ms(10000)));

  // The canvas's context menu: a light box with dark entries, where the right click was.
  const QPoint at = Centre(CanvasArea(window)) + QPoint(0, 150);
  x->Click(at, 3);
  const QRect menu = PopupAt(at, frame);
  ASSERT_FALSE(menu.isEmpty()) << "no menu at the right click";
  const QImage withMenu = Settled(menu);
  Shot(withMenu, "context_menu");
  const Look menuLook = LookAt(withMenu, menu);
  EXPECT_LT(menuLook.black, 0.2) << Describe(menuLook);
  EXPECT_GT(qGray(menuLook.common), 160) << Describe(menuLook);
  EXPECT_GT(menuLook.commonShare, 0.5) << Describe(menuLook);
  EXPECT_GT(menuLook.dark, 0.005) << "no entries: " << Describe(menuLook);
  x->Key("Escape");
  EXPECT_TRUE(WaitFor([&] { return x->Screen().copy(menu) == before.copy(menu); }, Ms(10000))) << "the menu stayed";
  EXPECT_EQ(Close(), 0);
}

// What a paste in paint mode brings: black with a white window off its centre, so that only
// one place shows it. Its rim is left out of the search, where the floating picture's frame is
// drawn.
QImage PastedPicture() {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::black);
  for (int y = 8; y < 16; ++y)
    for (int x = 10; x < 22; ++x) picture.setPixel(x, y, qRgb(255, 255, 255));
  return picture;
}

QImage WithoutRim(const QImage& picture, int rim) {
  QImage part = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x)
      if (x < rim || y < rim || x >= part.width() - rim || y >= part.height() - rim) part.setPixel(x, y, 0);
  return part;
}

// The first entry of the menu shown at `menu` on `screen` that is drawn enabled (dark text): the
// rows its text spans, across the menu; empty when none.
QRect FirstEntry(const QImage& screen, const QRect& menu) {
  int top = -1, bottom = -1;
  for (int y = menu.top() + 2; y < menu.bottom() - 1; ++y) {
    int dark = 0;
    for (int x = menu.left() + 2; x < menu.right() - 1; ++x) dark += qGray(screen.pixel(x, y)) < 96;
    if (dark >= 2) {
      if (top < 0) top = y;
      bottom = y;
    } else if (top >= 0 && y - bottom > 3) {
      break;  // past the first line of text (the gaps inside a glyph are narrower)
    }
  }
  return top < 0 ? QRect() : QRect(menu.left(), top, menu.width(), bottom - top + 1);
}

// Paint mode as an operator reaches it: the scanning area made an image from the bar, then the
// image's context menu "画像の編集". The edit bars and the menu bar give way to the paint editor.
// There a picture another program put on the clipboard is pasted from the context menu of the
// very first click, a right one, and again after a band is dragged from a right click elsewhere:
// each lands under its click, at the editor's 100 %.
TEST_F(Desktop, TheImageOfTheScanningAreaIsEditedInPaintModeAndARightClickPasteLandsThere) {
  const unsigned long frame = Start();
  ASSERT_NE(frame, 0u) << ReadFile(root + "/korvane.log");
  PastTheSplash(frame);
  const QRect window = x->Geometry(frame);
  const QRect bars(window.left(), window.top(), window.width(), 70);
  QImage empty, imaged;
  const QRect image = FromTheBar(ID_SCAN_AREA_TO_IMAGE, window, empty, imaged);
  ASSERT_FALSE(image.isEmpty()) << "no image appeared" << (Shot(empty, "scan_before"), Shot(imaged, "scan_after"), "");

  x->Click(Centre(image), 3);
  const QRect menu(Centre(image), QSize(120, 120));
  WaitScreen(imaged, menu, false);
  x->Key("Up");
  x->Key("Up");
  x->Key("Return");
  // Paint mode is on the screen once no bar button is left: the bars can change for other
  // reasons (a command enabled by the new selection), and the canvas takes the room they leave.
  const QImage barButton = res::BarImage(ID_SCAN_AREA_TO_IMAGE);
  QImage painting;
  EXPECT_TRUE(WaitFor([&] {
    painting = x->Screen();
    return desk::FindPicture(painting, barButton, QRect(window.left(), window.top(), window.width(), 90)).isNull();
  }, Ms(15000))) << "the bars stayed: no paint mode";
  Shot(painting, "paint_mode");

  // The picture on the clipboard, served by xclip as PNG until another owner takes it.
  const QImage picture = PastedPicture();
  const std::string png = root + "/picture.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
  Child clipOwner;
  ASSERT_TRUE(clipOwner.Start({desk::FindTool("xclip"), "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png},
                              x->Env(home)));
  ASSERT_TRUE(WaitFor([&] {
    return x->Run({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, Ms(5000)).find("image/png") != std::string::npos;
  }, Ms(10000)));

  // Pastes from the context menu of a right click at `click`: the menu opens there and its first
  // entry, "貼り付け", is found on the screen and drawn enabled. Returns where the picture stands.
  const QRect canvas = CanvasArea(window);
  const QImage part = WithoutRim(picture, 2);
  // Returns where the picture stands: the topmost match, once it is not `before` (the earlier
  // paste, lower down), or null when no other turned up in time.
  auto pasteAt = [&](QPoint click, const char* shot, QPoint before) {
    const QImage under = x->Screen();
    x->Click(click, 3);
    const QRect menu = PopupAt(click, frame);
    if (menu.isEmpty()) {
      ADD_FAILURE() << "no menu at the right click (" << click.x() << "," << click.y() << ")";
      return QPoint();
    }
    // A menu just mapped shows what was under it until it has painted itself (here blank
    // canvas): looked at once it shows its frame and entries.
    QImage withMenu;
    WaitFor([&] {
      withMenu = x->Screen();
      return withMenu.copy(menu) != under.copy(menu) && LookAt(withMenu, menu).dark > 0.005;
    }, Ms(10000));
    withMenu = Settled(menu);
    Shot(withMenu, shot);
    const QRect entry = FirstEntry(withMenu, menu);
    if (entry.isEmpty() || entry.top() - menu.top() > 30) {
      ADD_FAILURE() << "the menu's first entry is not there or not enabled: " << Describe(LookAt(withMenu, menu));
      return QPoint();
    }
    x->Click(QPoint(menu.left() + menu.width() / 3, entry.center().y()));
    x->MoveMouse(QPoint(1279, 1023));
    QPoint found;
    WaitFor([&] {
      found = desk::FindPicture(x->Screen(), part, canvas);
      return !found.isNull() && found != before;
    }, Ms(10000));
    return found;
  };
  auto where = [](QPoint p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; };

  // The very first click in paint mode is the right button.
  const QPoint first = canvas.topLeft() + QPoint(120, 420);
  const QPoint firstFound = pasteAt(first, "paint_first_menu", QPoint());
  ASSERT_FALSE(firstFound.isNull()) << "the first paste is nowhere on the canvas";
  EXPECT_TRUE(Near(firstFound, first, 2)) << "right click at " << where(first) << ", picture at " << where(firstFound);

  // A band dragged in the picture, then the right click below and right of where it ended.
  const QPoint from = canvas.topLeft() + QPoint(150, 150), to = from + QPoint(80, 50);
  const QPoint at = canvas.topLeft() + QPoint(300, 320);
  x->Drag(from, to);
  Drawn(window);
  const QPoint found = pasteAt(at, "paint_menu", firstFound);
  Shot(x->Screen(), "paint_pasted");
  ASSERT_FALSE(found.isNull()) << "the pasted picture is nowhere on the canvas";
  EXPECT_TRUE(Near(found, at, 2)) << "right click at " << where(at) << ", picture at " << where(found)
                                  << ", the band ended at " << where(to);

  EXPECT_EQ(Close([&] { AnswerNoIfAsked(); }), 0);
}

// The read-only edit that shows the jog page's X: the topmost run of white wide enough for an
// edit in the wizard's window (the page has no other white), as a rectangle; empty when none.
QRect FirstWhiteEdit(const QImage& screen, const QRect& window) {
  const QRect r = window & screen.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    int run = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
      run = (screen.pixel(x, y) & 0xffffff) == 0xffffff ? run + 1 : 0;
      if (run < 60) continue;
      int left = x - run + 1, right = x;
      while (right + 1 <= r.right() && (screen.pixel(right + 1, y) & 0xffffff) == 0xffffff) ++right;
      int bottom = y;
      while (bottom + 1 <= r.bottom() && (screen.pixel(left + 1, bottom + 1) & 0xffffff) == 0xffffff) ++bottom;
      return QRect(QPoint(left, y), QPoint(right, bottom));
    }
  }
  return QRect();
}

// The origin wizard's arrow pressed and released with the real mouse into a port that fails and
// then recovers: the failed press shows one message and lets go of the arrow, whose release the
// message takes; after it, nothing moves until the next press, and each press moves once.
TEST_F(Desktop, AFailedJogInTheOriginWizardEndsThePressAndOnlyPressesMoveTheHead) {
  // A machine of model 3 and no origin yet: the program starts the fixed-field wizard.
  std::ofstream(program + ".inf") << "[Draventis]\r\nid=TESTK3\r\n";
  const std::string port = root + "/lpt1", good = root + "/lpt1.out";
  ASSERT_EQ(::symlink(good.c_str(), port.c_str()), 0);
  const auto pointPortAt = [&](const std::string& target) {
    const std::string next = port + ".next";
    ::unlink(next.c_str());
    return ::symlink(target.c_str(), next.c_str()) == 0 && ::rename(next.c_str(), port.c_str()) == 0;
  };
  ASSERT_TRUE(Launch());
  const unsigned long ask = WaitWindow("フィールド原点の設定", Ms(60000));
  ASSERT_NE(ask, 0u) << ReadFile(root + "/korvane.log");
  x->Run({"xdotool", "windowactivate", "--sync", std::to_string(ask)});
  x->Key("Return");
  const std::string title = "フィールドエリアの原点設定ウィザード　-　";
  const unsigned long wizard = WaitWindow(title + "① Orbelle 設定確認");
  ASSERT_NE(wizard, 0u);
  x->Run({"xdotool", "windowactivate", "--sync", std::to_string(wizard)});
  x->Key("alt+n");
  ASSERT_TRUE(WaitFor([&] { return x->WindowName(wizard) == title + "② Orbelle フィールド原点の設定"; }, Ms(10000)));
  ASSERT_TRUE(WaitFor([&] { return ReadFile(good) == "PU0,0;"; }, Ms(10000))) << ReadFile(good);

  const QRect area = x->Geometry(wizard);
  const QImage page = Settled(area);
  Shot(page, "wizard_jog");
  const QRect edit = FirstWhiteEdit(page, area);
  ASSERT_FALSE(edit.isEmpty()) << "the X edit is not on the screen";
  // The arrows stand right of the edit: the upper half is "up".
  const QPoint up(edit.right() + 10, edit.top() + edit.height() / 4);
  // No --sync: it waits for a motion that never comes when the pointer is already there.
  const auto press = [&] { x->Run({"xdotool", "mousemove", std::to_string(up.x()), std::to_string(up.y()), "mousedown", "1"}); };
  const auto release = [&] { x->Run({"xdotool", "mouseup", "1"}); };
  // Waits for the port file to hold `bytes`, then for it to stay so a while: a held arrow
  // repeats every few tens of milliseconds after its first 400.
  const auto portHolds = [&](const std::string& bytes) {
    const bool came = WaitFor([&] { return ReadFile(good) == bytes; }, Ms(10000));
    const bool changed = WaitFor([&] { return ReadFile(good) != bytes; }, Ms(1500));
    return came && !changed;
  };

  // One press with the port good: one move.
  press();
  release();
  EXPECT_TRUE(portHolds("PU0,0;PU1,0;")) << ReadFile(good);

  // The port full: the press shows one message; the release goes to it.
  ASSERT_TRUE(pointPortAt("/dev/full"));
  const std::vector<unsigned long> before = x->Stacking();
  const auto newWindows = [&] {
    std::vector<unsigned long> added;
    for (unsigned long id : x->Stacking())
      if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
    return added;
  };
  press();
  const bool told = WaitFor([&] { return !newWindows().empty(); }, Ms(10000));
  Shot(x->Screen(), "wizard_failed_press");
  ASSERT_TRUE(told) << "no message for the failed move; the port has " << ReadFile(good);
  release();
  const unsigned long message = newWindows().front();
  // Only the one message, however long it stays.
  EXPECT_FALSE(WaitFor([&] { return newWindows().size() > 1; }, Ms(1500))) << newWindows().size() << " windows";
  ASSERT_TRUE(pointPortAt(good));
  x->Run({"xdotool", "windowactivate", "--sync", std::to_string(message)});
  x->Key("Return");
  ASSERT_TRUE(WaitFor([&] { return newWindows().empty(); }, Ms(10000)));
  // The port is good again, and no hand is on the arrow: nothing moves.
  EXPECT_TRUE(portHolds("PU0,0;PU1,0;")) << ReadFile(good);

  // The next press moves once more.
  press();
  release();
  EXPECT_TRUE(portHolds("PU0,0;PU1,0;PU2,0;")) << ReadFile(good);

  x->Run({"xdotool", "windowactivate", "--sync", std::to_string(wizard)});
  x->Key("Escape");
  ASSERT_TRUE(WaitFor([&] { return x->WindowName(wizard).empty(); }, Ms(10000)));
  // The notice that the wizard was cancelled, then the frame.
  ASSERT_TRUE(WaitFor([&] { return !newWindows().empty(); }, Ms(10000)));
  x->Run({"xdotool", "windowactivate", "--sync", std::to_string(newWindows().front())});
  x->Key("Return");
  ASSERT_TRUE(WaitFor([&] { return newWindows().empty(); }, Ms(10000)));
  EXPECT_EQ(ReadFile(good), "PU0,0;PU1,0;PU2,0;");
  EXPECT_EQ(Close([&] { AnswerNoIfAsked(); }), 0);
}

// ---- the close's wait for a stopped job's pen-up ------------------------------------------------

// What the machine at the far end of "LPT1" does: stops taking bytes, or takes one a second.
enum class Machine { STOPPED, BYTE_A_SECOND };
// How the operator gives the wait up: the wait window's button, Enter or Esc in it, its close
// through the window manager, or a second close of the main window through the window manager.
enum class GiveUp { BUTTON, ENTER, ESC, ITS_CLOSE, SECOND_CLOSE };

struct CloseWaitCase {
  Machine machine;
  GiveUp way;
};

std::string CloseWaitName(const ::testing::TestParamInfo<CloseWaitCase>& info) {
  static const char* const ways[] = {"Button", "Enter", "Esc", "ItsClose", "SecondClose"};
  return std::string(info.param.machine == Machine::STOPPED ? "Stopped" : "AByteASecond") +
         ways[static_cast<int>(info.param.way)];
}

class CloseWait : public Desktop, public ::testing::WithParamInterface<CloseWaitCase> {
 protected:
  // A design of `count` rectangles, saved where the program can open it: its job is several of
  // the port's pipes long.
  std::string SaveRectangles(int count) {
    const std::string path = root + "/work/rectangles.mrk";
    CKorvaneDoc doc;
    CMrkFileServices files;
    if (!doc.OnNewDocument()) return std::string();
    doc.SetFileServices(&files);
    for (int i = 0; i < count; ++i) {
      if (doc.AddNewObject(TYPE_RECTANGLE) <= 0) return std::string();
    }
    return doc.SaveMrkBinary(path.c_str()) ? path : std::string();
  }

  // The windows that are up now and were not in `before`.
  std::vector<unsigned long> Added(const std::vector<unsigned long>& before) const {
    std::vector<unsigned long> added;
    for (unsigned long id : x->Stacking())
      if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
    return added;
  }

  // The first window that turns up and was not in `before`, else 0.
  unsigned long NewWindow(const std::vector<unsigned long>& before, Ms timeout) {
    unsigned long id = 0;
    WaitFor([&] {
      const std::vector<unsigned long> added = Added(before);
      id = added.empty() ? 0 : added.front();
      return id != 0;
    }, timeout);
    return id;
  }

  // Gives `window` the keyboard and presses `keys` there.
  void KeysTo(unsigned long window, const std::string& keys) {
    x->Run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
    WaitFor([&] { return x->ActiveWindow() == window; }, Ms(5000));
    x->Key(keys);
  }

  // Starts the program on `design` and its threaded job from the bar button, confirmed; the
  // main window, or 0 when that did not come about (the test has failed).
  unsigned long StartThreadedJob(const std::string& design) {
    if (!Launch({design})) return 0;
    const unsigned long frame = WaitFrame();
    if (!frame) {
      ADD_FAILURE() << "no main window: " << ReadFile(root + "/korvane.log");
      return 0;
    }
    PastTheSplash(frame);
    const QRect window = x->Geometry(frame);
    const std::vector<unsigned long> before = x->Stacking();
    if (!ClickBarButton(ID_ENGRAVE_THREAD, window, Drawn(window))) return 0;
    const unsigned long confirm = NewWindow(before, Ms(15000));
    if (!confirm) {
      ADD_FAILURE() << "no confirmation";
      return 0;
    }
    KeysTo(confirm, "Return");
    return frame;
  }

  // The bytes a FIFO holds that its reader has not taken.
  static int Unread(int fd) {
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
  }
};

// The main window is closed during a threaded job that the machine holds up; the close asks, and
// Yes shows the "終了" wait window over the disabled main window. Each way of giving the wait up
// ends the pen-up's wait at once (well before the stall limit, 10 s, would end it on a stopped
// machine; a machine taking a byte a second would hold it for over an hour): the worker's message
// that the pen may be down comes, and the program ends once it is answered.
TEST_P(CloseWait, TheWaitWindowAndASecondCloseGiveThePenUpUpAtOnce) {
  const CloseWaitCase c = GetParam();
  const std::string design = SaveRectangles(200);
  ASSERT_FALSE(design.empty());
  const std::string port = root + "/lpt1";
  ASSERT_EQ(::mkfifo(port.c_str(), 0600), 0);
  constexpr int kPipe = 4096;
  std::unique_ptr<CPacedReader> trickle;
  int stopped = -1;
  if (c.machine == Machine::BYTE_A_SECOND) {
    trickle = std::make_unique<CPacedReader>(port, CPacedReader::Trickle(1 << 30, 1000, kPipe));
    ASSERT_TRUE(trickle->IsOpen());
  } else {
    stopped = ::open(port.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(stopped, 0);
    ::fcntl(stopped, F_SETPIPE_SZ, kPipe);
  }
  // Looks at the pipe without taking from it.
  const int look = ::open(port.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(look, 0);

  // The threaded job; the machine's pipe fills.
  const unsigned long frame = StartThreadedJob(design);
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitFor([&] { return Unread(look) >= kPipe - 512; }, Ms(20000))) << Unread(look) << " bytes in the port";

  // The close asks; Yes stops the job, and the pen-up waits with its window.
  std::vector<unsigned long> before = x->Stacking();
  KeysTo(frame, "alt+F4");
  const unsigned long question = NewWindow(before, Ms(15000));
  ASSERT_NE(question, 0u) << "the close did not ask";
  KeysTo(question, "Return");
  const auto yes = desk::Clock::now();
  const unsigned long wait = WaitWindow("終了");
  ASSERT_NE(wait, 0u) << "no wait window";
  const QRect area = x->Geometry(wait);
  Shot(Settled(area), "close_wait");

  before = x->Stacking();
  switch (c.way) {
    case GiveUp::BUTTON:
      // The button stands in the window's bottom right corner.
      x->Click(QPoint(area.right() - 45, area.bottom() - 20));
      break;
    case GiveUp::ENTER: KeysTo(wait, "Return"); break;
    case GiveUp::ESC: KeysTo(wait, "Escape"); break;
    case GiveUp::ITS_CLOSE: KeysTo(wait, "alt+F4"); break;
    case GiveUp::SECOND_CLOSE: KeysTo(frame, "alt+F4"); break;
  }
  const auto acted = desk::Clock::now();
  // The worker's message, a window of its own.
  unsigned long message = 0;
  WaitFor([&] {
    for (unsigned long id : Added(before))
      if (id != wait) message = id;
    return message != 0 || !korvane.Running();
  }, Ms(30000));
  const auto told = desk::Clock::now();
  const auto ms = [](desk::Clock::duration d) { return std::chrono::duration_cast<Ms>(d).count(); };
  Shot(x->Screen(), "close_wait_told");
  ASSERT_NE(message, 0u) << "no message " << ms(told - acted) << " ms after the give-up";
  // A stopped machine ends the pen-up's wait by itself 10 s after the stop: the message came
  // before that.
  EXPECT_LT(ms(told - yes), 9000) << "the give-up came " << ms(acted - yes) << " ms after Yes";
  KeysTo(message, "Return");
  int status = -1;
  EXPECT_TRUE(korvane.WaitExit(Ms(20000), &status)) << "the program did not end";
  EXPECT_EQ(status, 0);
  ::close(look);
  if (stopped >= 0) ::close(stopped);
}

// The main window is closed while the worker waits for a stopped machine to take the job's last
// bytes; the close asks. The job fails under the question (the stall limit, and as long again
// for the pen-up) and its message comes over it; once that is answered, the question about a job
// that is gone does not stand again: the program ends.
TEST_F(CloseWait, AJobThatFailsUnderTheClosesQuestionTakesTheQuestionBack) {
  const std::string design = SaveRectangles(1);
  ASSERT_FALSE(design.empty());
  const std::string port = root + "/lpt1";
  ASSERT_EQ(::mkfifo(port.c_str(), 0600), 0);
  const int stopped = ::open(port.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(stopped, 0);
  const unsigned long frame = StartThreadedJob(design);
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitFor([&] { return Unread(stopped) > 0; }, Ms(20000))) << "nothing in the port";

  std::vector<unsigned long> before = x->Stacking();
  KeysTo(frame, "alt+F4");
  const unsigned long question = NewWindow(before, Ms(15000));
  ASSERT_NE(question, 0u) << "the close did not ask";
  before.push_back(question);
  const unsigned long message = NewWindow(before, Ms(40000));
  Shot(x->Screen(), "failure_over_question");
  ASSERT_NE(message, 0u) << "no failure message";
  KeysTo(message, "Return");
  int status = -1;
  const bool ended = korvane.WaitExit(Ms(20000), &status);
  if (!ended) Shot(x->Screen(), "question_stands");
  EXPECT_TRUE(ended) << "the question stood after the job had ended";
  EXPECT_EQ(status, 0);
  ::close(stopped);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOnEachMachine, CloseWait,
    ::testing::Values(CloseWaitCase{Machine::STOPPED, GiveUp::BUTTON}, CloseWaitCase{Machine::STOPPED, GiveUp::ENTER},
                      CloseWaitCase{Machine::STOPPED, GiveUp::ESC}, CloseWaitCase{Machine::STOPPED, GiveUp::ITS_CLOSE},
                      CloseWaitCase{Machine::STOPPED, GiveUp::SECOND_CLOSE},
                      CloseWaitCase{Machine::BYTE_A_SECOND, GiveUp::BUTTON},
                      CloseWaitCase{Machine::BYTE_A_SECOND, GiveUp::ENTER},
                      CloseWaitCase{Machine::BYTE_A_SECOND, GiveUp::ESC},
                      CloseWaitCase{Machine::BYTE_A_SECOND, GiveUp::ITS_CLOSE},
                      CloseWaitCase{Machine::BYTE_A_SECOND, GiveUp::SECOND_CLOSE}),
    CloseWaitName);

}  // namespace
