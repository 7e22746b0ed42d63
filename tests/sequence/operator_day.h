// An operator's day on the real main frame, offscreen: seeded random sequences of commands,
// mouse and key operations, page values, jobs to the simulated machine, saves, reopens and
// restarts, with the invariants checked after every step. Every step is one line of an action
// script with its concrete arguments (coordinates, control ids, typed texts); a failure prints the
// script up to the step that broke, and that script replays exactly, whatever the generator
// picks later.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"

class CKorvanePage;
class CLeftView;
class CKorvaneView;
class QWidget;

// The machine's reader of the port during a job. The port is a plain file now; a reader with a
// pace (steady, bursts, pauses, leaving) plugs in here and gives the stream it took.
struct MachineReader {
  virtual ~MachineReader() = default;
  // Before the job: the port path is ready for the job's bytes.
  virtual void BeforeJob(const std::string& portPath) { (void)portPath; }
  // After the job: what reached the machine.
  virtual std::string AfterJob(const std::string& portPath);
};

// The folder of the kept action scripts.
std::string SequenceCasesDir();

class OperatorDay : public AppTest {
 protected:
  OperatorDay();
  ~OperatorDay() override;
  void SetUp() override;
  void TearDown() override;

  // Runs `steps` actions from `seed`; stops at the first step that breaks an invariant and
  // reports the seed, the step and the script. With KORVANE_SEQUENCE_RECORD naming a folder, the
  // script goes there as well ("seed<seed>-<steps>.txt").
  void Run(std::uint64_t seed, int steps);
  // Replays an action script (one action a line, '#' starts a comment), checking the invariants
  // after every line.
  void Replay(const std::string& script, const std::string& name);
  // Replays the script kept in the cases folder under `file`.
  void ReplayCase(const std::string& file);

  std::unique_ptr<MachineReader> reader = std::make_unique<MachineReader>();

 private:
  class Dialogs;
  class Prompter;
  // A generator of one action: picks its arguments from the seed and the state as it is, and
  // returns the action's script line.
  struct Named {
    const char* name;
    int weight;
    std::function<std::string()> choose;
  };

  void StartApp();
  void StopApp();
  void BeginDay();
  bool Step(const std::string& line);
  std::vector<Named> Actions();
  std::string ScriptText() const;
  int Pick(int n);
  double Uniform(double lo, double hi);
  void Note(const std::string& text);
  void Fault(const std::string& what);
  bool Avoiding(const char* what) const;

  // ---- choosers (they may look at the state, never change it but for a page's tab)
  std::string ChooseClick(bool ctrl);
  std::string ChooseBand();
  std::string ChooseDuring();
  std::string ChooseDrag(bool interrupt, bool scroll);
  std::string ChooseResize();
  std::string ChooseScroll();
  std::string ChooseWheel();
  std::string ChoosePageValue(bool edge);
  std::string ChooseSeal(bool varied);
  std::string ChoosePaint();
  std::string ChooseContextMenu();
  std::string ChooseInsert();
  std::string ChooseOutputMode();
  std::string ChooseFont();

  // ---- performers: each takes the words of its line after the verb
  void Perform(const std::vector<std::string>& words);
  void Command(unsigned id);
  void AddBitmap();
  void Click(int x, int y, bool ctrl);
  void Band(int x0, int y0, int x1, int y1, const std::vector<std::string>& during);
  void Drag(int x, int y, int dx, int dy, const std::vector<std::string>& during);
  void Resize(int x, int y, int dx, int dy);
  void Scroll(bool horizontal, int kind);
  void Wheel(int delta);
  void Key(const std::string& name);
  void PageValue(const std::vector<std::string>& words);
  void PageKeyInCombo(bool down);
  void CountingText();
  void Seal(bool corporate, const std::vector<std::string>& texts);
  void PaintStroke(int x, int y);
  void EditImage();
  void ContextMenu(int x, int y, unsigned id);
  void Job(bool threaded);
  std::string JobStream(bool threaded, bool* refused = nullptr);
  void BothJobs();
  void SaveAndReopen(bool text);
  void Restart();
  void ResizeFrame(int w, int h);
  void ChooseListRow(int row);
  void Save();

  // ---- invariants
  void CheckAll(const std::string& after);
  void CheckSurface(const std::string& after);
  void CheckListAndPage(const std::string& after);
  void CheckScrollRange(const std::string& after);
  void CheckSealTexts(const std::string& after);
  void CheckRanges(const std::string& after);
  bool HoldsNoValueYet(const std::string& shown, int id);
  // The defaults archive the program left at its close reads back whole, every prototype taken.
  void CheckDefaultsArchive(const std::string& after);

  // The values a page of the kind shows when filled afresh from the document (control id ->
  // "t:text", "c:check", "s:row").
  std::map<int, std::string> FreshValues(int kind, int pageIndex);
  std::map<int, std::string> ShownValues(CKorvanePage& page);
  CKorvanePage* ShownPage();
  std::string DesignBytes();
  std::string PrototypeBytes();
  // The list's rows by kind and shown text, without names.
  std::vector<std::string> RowsByKind();
  // The counting texts' serials: (index, count).
  std::vector<std::pair<int, int>> Serials();
  // Whether the current object is a part of a seal.
  bool CurrentIsSealPart();

  CLeftView& Canvas();
  CKorvaneView& Form();
  QWidget* Viewport();
  void Mouse(int type, int x, int y, bool ctrl = false);

  std::unique_ptr<Dialogs> m_dialogs;
  Prompter* m_prompter = nullptr;
  std::mt19937_64 m_rng;
  std::vector<std::string> m_log;
  std::string m_portPath;
  std::string m_bmpPath;
  int m_fileNo = 0;
  // The designs saved so far (file names in the temporary folder), for Insert.
  std::vector<std::string> m_saved;
  // The work-area page values the run changed, as left: (page index, control id) -> value.
  std::map<std::pair<int, int>, std::string> m_leftSettings;
  // Set when the design was just opened and not edited since.
  bool m_bJustOpened = false;
  bool m_bOpenedLastStep = false;
  bool m_dragging = false;  // the left button is held
  // While generating, the context menu's choice is made when the menu shows and written back.
  bool m_generating = false;
  // The step met a fault the hunt was told of (KORVANE_SEQUENCE_KNOWN).
  bool m_knownFault = false;
};
