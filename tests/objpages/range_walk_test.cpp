// Every field of the range table through the pages, driven by the table itself: each page of each
// kind (the work area's pages included) is walked binding by binding. Every edit takes the ends of
// its range, typed and pasted, and refuses what lies just past them, the words the number parser
// reads as 0 or as the largest double, a denormal, and a spin click past either end, with the
// message that names the value and the range, leaving the object, its prototype and the defaults
// archive as they were; an emptied edit leaves everything. A number below a range that more keys
// could still bring into it waits for them and is refused when the operator leaves the edit. At
// the end every field, count and character-record value of the table must have been reached by
// some page (or be named below with the way that reaches it), so a field added to the table
// without a page fails here.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/mrk_doc.h"
#include "imaging/monobmp.h"
#include "model/drawingobject.h"
#include "model/object_ranges.h"
#include "pages/page_helper.h"
#include "pages/settings_pages.h"
#include "pages_fixture.h"
#include "platform/numfmt.h"
#include "res/dialog_135.h"
#include "res/dialog_139.h"
#include "res/dialog_148.h"

namespace {

// The page's bindings, opened for the walk.
template <class Page>
struct Open : Page {
  using Page::Bindings;
  using Page::Row;
};

// Every ranged value of an object: fields, counts, then each record's seven values.
struct Values {
  std::vector<double> d;
  std::vector<int> i;
  std::vector<double> r;
};

Values Read(CDrawObject& o) {
  Values v;
  for (const CRangedField& f : RangedFields(o)) v.d.push_back(*f.value);
  for (const CRangedInt& f : RangedInts(o)) v.i.push_back(*f.value);
  if (o.m_nType == TYPE_TEXT1 || o.m_nType == TYPE_TEXT2) {
    const CTextCharRecords& rs = o.m_nType == TYPE_TEXT1 ? static_cast<CText1Object&>(o).m_vCharRecords
                                                         : static_cast<CText2Object&>(o).m_vCharRecords;
    for (const CTextCharRecord& c : rs)
      for (double x : {c.dSizeX, c.dSizeY, c.dOffsetX, c.dOffsetY, c.dAngle, c.dFontWidthX, c.dFontWidthY})
        v.r.push_back(x);
  }
  return v;
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

class RangeWalk : public PagesTest {
 protected:
  // What has been reached, per kind: field, count and record-value indices.
  struct Reached {
    std::set<size_t> d, i, r;
  };
  std::map<int, Reached> reached;
  int edits = 0;
  // Texts that waited for more keys until the edit was left.
  int waited = 0;
  // Edits whose value a button pushes, and that button.
  std::map<int, int> m_commit;

  CDrawObject& Current() { return *doc->m_pCurrentObject; }
  std::string Archive() {
    CArchive ar;
    doc->Serialize(ar);
    return std::string(ar.Buffer().begin(), ar.Buffer().end());
  }
  // The design as a string: every ranged value of every entry and prototype, and the archive.
  std::string Design() {
    std::string out = Archive();
    auto add = [&](CDrawObject& o) {
      const Values v = Read(o);
      out.append(reinterpret_cast<const char*>(v.d.data()), v.d.size() * sizeof(double));
      out.append(reinterpret_cast<const char*>(v.i.data()), v.i.size() * sizeof(int));
      out.append(reinterpret_cast<const char*>(v.r.data()), v.r.size() * sizeof(double));
    };
    for (int i = 0; i < List().GetCount(); ++i) add(*List().GetObject(i));
    return out;
  }
  void ExpectWithinTheTable(const std::string& where) {
    for (int i = 0; i < List().GetCount(); ++i) {
      CString what;
      EXPECT_TRUE(ObjectInRange(*List().GetObject(i), &what)) << where << ": entry " << i << " " << what.ToUtf8();
    }
    for (int kind = TYPE_LINE; kind <= TYPE_BARCODE; ++kind) {
      CString what;
      EXPECT_TRUE(ObjectInRange(*List().GetPrototype(kind), &what)) << where << ": prototype " << what.ToUtf8();
    }
  }
  // Marks what changed between two readings of the current object as reached.
  void Mark(const Values& before, const Values& after) {
    Reached& r = reached[Current().m_nType];
    for (size_t k = 0; k < before.d.size() && k < after.d.size(); ++k)
      if (!Same(before.d[k], after.d[k])) r.d.insert(k);
    for (size_t k = 0; k < before.i.size() && k < after.i.size(); ++k)
      if (before.i[k] != after.i[k]) r.i.insert(k);
    for (size_t k = 0; k < before.r.size() && k < after.r.size(); ++k)
      if (!Same(before.r[k], after.r[k])) r.r.insert(k % 7);
  }
  // True when some ranged value of the current object holds v.
  bool Holds(double v) {
    const Values now = Read(Current());
    for (double x : now.d)
      if (x == v) return true;
    for (double x : now.r)
      if (x == v) return true;
    for (int x : now.i)
      if (x == v) return true;
    return false;
  }

  // One text into the edit, pasted, or typed key by key into the emptied edit; `v` is what the
  // page reads from the whole text. A text on its way into the range (below its low end, but the
  // start of a number within it) waits for more keys without a word; one that no further key can
  // bring into the range is refused at once, and the typing ends there. A text still waiting when
  // the operator leaves the edit is refused then. Every refusal names the value and the range and
  // leaves the design as it was before the edit began (not at a number taken on the way); no
  // start of a value within the range is ever refused.
  void Enter(CPageTestHost& host, int edit, const std::string& text, bool typed, double v, double lo, double hi,
             bool integer, const std::string& where) {
    SCOPED_TRACE(where + " <" + text + ">" + (typed ? " typed" : " pasted"));
    const Values before = Read(Current());
    const std::string atStart = Design();
    const auto read = [integer](const std::string& t) {
      return integer ? static_cast<double>(numfmt::Atoi(t)) : ZeroSigned(numfmt::Atof(t));
    };
    const auto within = [lo, hi](double x) { return IsPlainNumber(x) && x >= lo && x <= hi; };
    const bool inside = within(v);
    // An edit the page pushes by a button only (the counter's digits): pushed when it is clicked.
    const bool byButton = m_commit.count(edit) != 0;
    if (typed) {
      host.Paste(edit, "");
      prompter.VerifyAllUsed();
    }
    const std::string shown = host.GetDlgItemText(edit).str();
    std::vector<std::string> keys;
    if (typed && !byButton) {
      for (size_t n = 1; n <= text.size(); ++n) keys.push_back(text.substr(0, n));
    } else {
      keys.push_back(text);
    }
    bool refused = false;
    std::string design, typedSoFar;
    for (const std::string& part : keys) {
      const TypedNumber rule = ClassifyTypedNumber(CString(part), lo, hi, integer);
      if (inside) { EXPECT_NE(rule, TypedNumber::Refused) << "<" << part << "> is refused on the way to a value"; }
      const bool waits = !byButton && rule == TypedNumber::Waits;
      refused = !waits && !within(read(part));
      design = Design();
      if (refused) prompter.ExpectMessage(IDOK, RangeRefusalText(read(part), lo, hi).c_str());
      if (typed) {
        host.Type(edit, CString(part.substr(typedSoFar.size())));
        typedSoFar = part;
      } else {
        host.Paste(edit, CString(part));
      }
      if (byButton) host.Click(m_commit[edit]);
      prompter.VerifyAllUsed();
      if (refused) break;
    }
    if (!inside && !refused) {
      // Still waiting for keys: leaving the edit refuses it.
      EXPECT_EQ(ClassifyTypedNumber(CString(text), lo, hi, integer), TypedNumber::Waits) << "not refused";
      design = Design();
      ++waited;
      prompter.ExpectMessage(IDOK, RangeRefusalText(v, lo, hi).c_str());
      host.Leave(edit);
      prompter.VerifyAllUsed();
    }
    if (inside) {
      // Leaving a value changes nothing and says nothing.
      host.Leave(edit);
      prompter.VerifyAllUsed();
      // The barcode's level may be refused for its text; never past its range.
      if (!(Current().m_nType == TYPE_BARCODE && integer)) { EXPECT_TRUE(Holds(v)) << "not taken"; }
    } else {
      EXPECT_TRUE(Design() == design || Design() == atStart) << "the design changed";
      EXPECT_TRUE(Design() == atStart) << "not as it was before the edit began";
      // The edit shows the kept value again (a text that was no value yet says nothing of it).
      const double kept = numfmt::Atof(shown);
      if (!typed && !(kept == 0.0 && lo > 0.0)) { EXPECT_EQ(numfmt::Atof(host.GetDlgItemText(edit).str()), kept); }
    }
    Mark(before, Read(Current()));
    ExpectWithinTheTable(where);
  }

  void WalkDouble(CPageTestHost& host, const PageBinding& b, int row, const std::string& where) {
    double lo = 0.0, hi = 0.0;
    if (!doc->GetPropertyRange(b.id, row, lo, hi)) return;
    ++edits;
    auto pasted = [&](const std::string& text) {
      Enter(host, b.id, text, false, ZeroSigned(numfmt::Atof(text)), lo, hi, false, where);
    };
    auto typed = [&](const std::string& text) {
      Enter(host, b.id, text, true, ZeroSigned(numfmt::Atof(text)), lo, hi, false, where);
    };
    const double pastLo = lo - std::max(1e-6, std::fabs(lo) * 1e-9);
    const double pastHi = hi + std::max(1e-6, std::fabs(hi) * 1e-9);
    for (double v : {lo, hi, pastLo, pastHi}) pasted(numfmt::Format("%.15g", v));
    for (const char* text : {"nan", "inf", "-inf", "1e999", "-1e999", "4.9e-324", "-4.9e-324", "1e-310", "-0"})
      pasted(text);
    for (double v : {lo, hi}) typed(numfmt::Format("%.15g", v));
    for (double v : {lo - 0.0001, hi + 0.0001}) typed(numfmt::Format("%.4f", v));
    // Emptied: every character deleted, or a paste that brought no text.
    pasted(numfmt::Format("%.15g", hi));
    {
      const std::string design = Design();
      host.Paste(b.id, "");
      host.Paste(b.id, " ");
      EXPECT_TRUE(Design() == design) << where << " emptied";
    }
    if (b.spin) Spin(host, b, lo, hi, false, where);
  }

  void WalkInt(CPageTestHost& host, const PageBinding& b, int row, const std::string& where) {
    int lo = 0, hi = 0;
    if (!doc->GetPropertyIntRange(b.id, lo, hi)) return;
    (void)row;
    ++edits;
    auto pasted = [&](const std::string& text) {
      Enter(host, b.id, text, false, numfmt::Atoi(text), lo, hi, true, where);
    };
    for (long long v : {static_cast<long long>(lo), static_cast<long long>(hi), lo - 1LL, hi + 1LL})
      pasted(numfmt::Format("%lld", v));
    for (const char* text : {"99999999999", "-99999999999", "nan"}) pasted(text);
    // Typed past the high end: one more digit after the end (its prefix is the end itself).
    const std::string past = numfmt::Format("%d", hi) + (hi > 0 ? "0" : "1");
    for (const std::string& text : {numfmt::Format("%d", lo), numfmt::Format("%d", hi),
                                    numfmt::Format("%lld", lo - 1LL), past})
      Enter(host, b.id, text, true, numfmt::Atoi(text), lo, hi, true, where);
    pasted(numfmt::Format("%d", hi));
    {
      const std::string design = Design();
      host.Paste(b.id, "");
      if (m_commit.count(b.id)) host.Click(m_commit[b.id]);
      EXPECT_TRUE(Design() == design) << where << " emptied";
    }
    if (b.spin) Spin(host, b, lo, hi, true, where);
  }

  // A click on the up-down past either end, with the edit at that end.
  void Spin(CPageTestHost& host, const PageBinding& b, double lo, double hi, bool integer, const std::string& where) {
    for (int direction : {1, -1}) {
      const double end = direction > 0 ? hi : lo;
      SCOPED_TRACE(where + " spun " + (direction > 0 ? "up" : "down"));
      host.Paste(b.id, CString(integer ? numfmt::Format("%d", static_cast<int>(end)) : numfmt::Format("%.15g", end)));
      prompter.VerifyAllUsed();
      const std::string design = Design();
      const double step = b.useStep ? doc->GetMoveStep() : 1.0;
      const std::string format = numfmt::Format(" %%.%df", b.decimals);
      const double v = ZeroSigned(numfmt::Atof(numfmt::Format(format.c_str(), end + direction * step)));
      // A stepped number is whole: it never waits for more keys.
      if (!(v >= lo && v <= hi)) prompter.ExpectMessage(IDOK, RangeRefusalText(v, lo, hi).c_str());
      host.SpinClick(b.spin, direction);
      if (m_commit.count(b.id)) host.Click(m_commit[b.id]);
      prompter.VerifyAllUsed();
      if (!(v >= lo && v <= hi)) { EXPECT_TRUE(Design() == design) << "the design changed"; }
      ExpectWithinTheTable(where);
    }
  }

 public:
  // `prepare` chooses the row the indexed edits change (a character, a layer). Public: the test
  // names it through the fixture.
  template <class Page>
  void WalkPage(const char* name, const std::function<void(CPageTestHost&)>& prepare = {}) {
    Driven<Open<Page>> d;
    Show(d.page, d.host);
    if (prepare) prepare(d.host);
    int count = 0;
    const PageBinding* b = d.page.Bindings(count);
    for (int k = 0; k < count; ++k) {
      const std::string where = std::string(name) + " control " + std::to_string(b[k].id);
      switch (b[k].kind) {
        case BIND_EDIT_DOUBLE: WalkDouble(d.host, b[k], d.page.Row(), where); break;
        case BIND_EDIT_INT:
        case BIND_EDIT_INT_INDEXED: WalkInt(d.host, b[k], d.page.Row(), where); break;

        case BIND_COMBO: {
          for (int row = 0; row < d.host.GetCount(b[k].id); ++row) {
            const Values before = Read(Current());
            d.host.ChooseRow(b[k].id, row);
            prompter.VerifyAllUsed();
            Mark(before, Read(Current()));
            ExpectWithinTheTable(where);
          }
          break;
        }
        default: break;
      }
    }
    // Every radio of the page, bound or handled by the page itself.
    const DlgTemplate& tpl = *d.page.GetTemplate();
    for (int k = 0; k < tpl.count; ++k) {
      const DlgControl& c = tpl.controls[k];
      if (c.kind != CTL_RADIO || !d.host.IsWindowEnabled(c.id) || !d.host.IsWindowVisible(c.id)) continue;
      const Values before = Read(Current());
      d.host.Click(c.id);
      prompter.VerifyAllUsed();
      Mark(before, Read(Current()));
      ExpectWithinTheTable(std::string(name) + " radio " + std::to_string(c.id));
    }
  }

  int AddKind(int kind) {
    if (kind == TYPE_BMP) {
      List().AddBmpFromImage(MonoBmpFile::Create(16, 16));
      const int index = List().GetCount() - 1;
      Select(index);
      return index;
    }
    const int index = Add(kind);
    if (kind == TYPE_TEXT1) { EXPECT_EQ(doc->SetObjectText(1326, "AB"), 1); }
    if (kind == TYPE_TEXT2) { EXPECT_EQ(doc->SetObjectText(1389, "AB"), 1); }
    return index;
  }

  // Fails for every value of the table of `kind` that no page reached and that is not named as
  // reached another way.
  void ExpectEveryValueReached(int kind, CDrawObject& o, const std::set<std::string>& elsewhere) {
    const Reached& r = reached[kind];
    const std::vector<CRangedField> fields = RangedFields(o);
    for (size_t k = 0; k < fields.size(); ++k)
      if (!elsewhere.count(fields[k].label)) { EXPECT_TRUE(r.d.count(k)) << "kind " << kind << ": " << fields[k].label; }
    const std::vector<CRangedInt> ints = RangedInts(o);
    for (size_t k = 0; k < ints.size(); ++k)
      if (!elsewhere.count(ints[k].label)) { EXPECT_TRUE(r.i.count(k)) << "kind " << kind << ": " << ints[k].label; }
    if (kind == TYPE_TEXT1 || kind == TYPE_TEXT2) {
      for (size_t k = 0; k < 7; ++k) { EXPECT_TRUE(r.r.count(k)) << "kind " << kind << ": record value " << k; }
    }
  }
};

// The output-mode dialog sets the scan interval (tests/settings walk it), the layer dialog the
// layer (its eight radios hold nothing else); a QR Code's version is carried by the project files
// only (the readers check it). Nothing else is left out.
const std::set<std::string> kElsewhere = {"走査間隔(mm)", "レイヤー", "バージョン"};

TEST_F(RangeWalk, EveryObjectFieldIsReachedByAPageThatNamesWhatItRefuses) {
  const struct {
    int kind;
    void (RangeWalk::*walk)(const char*, const std::function<void(CPageTestHost&)>&);
    const char* name;
    int charList;
  } pages[] = {
      {TYPE_LINE, &RangeWalk::WalkPage<CPageLine>, "line", 0},
      {TYPE_RECTANGLE, &RangeWalk::WalkPage<CPageRectangle>, "rectangle", 0},
      {TYPE_CIRCLE, &RangeWalk::WalkPage<CPageCircle>, "circle", 0},
      {TYPE_TRIANGLE, &RangeWalk::WalkPage<CPageTriangle>, "triangle", 0},
      {TYPE_RHOMBIC, &RangeWalk::WalkPage<CPageRhombic>, "rhombus", 0},
      {TYPE_POLYGON, &RangeWalk::WalkPage<CPagePolygon>, "polygon", 0},
      {TYPE_TEXT1, &RangeWalk::WalkPage<CPageText1String>, "straight text", 0},
      {TYPE_TEXT1, &RangeWalk::WalkPage<CPageText1Char>, "straight text characters", 1362},
      {TYPE_TEXT2, &RangeWalk::WalkPage<CPageText2String>, "arc text", 0},
      {TYPE_TEXT2, &RangeWalk::WalkPage<CPageText2Char>, "arc text characters", 1406},
      {TYPE_BMP, &RangeWalk::WalkPage<CPageBMP>, "image", 0},
      {TYPE_BARCODE, &RangeWalk::WalkPage<CPageQR>, "QR Code", 0},
  };
  int index = -1;
  int kind = -1;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    if (p.kind != kind) {
      kind = p.kind;
      index = AddKind(kind);
    }
    Select(index);
    const int list = p.charList;
    const bool counter = p.walk == &RangeWalk::WalkPage<CPageText1String>;
    // The counter's digits are pushed by its reset button, with counting on.
    m_commit.clear();
    if (counter) m_commit[dlg139::IDC_COUNT_DIGITS] = dlg139::IDC_RESET_COUNTER;
    (this->*p.walk)(p.name, [list, counter](CPageTestHost& host) {
      if (list) host.ChooseRow(list, 0);
      if (counter) host.Click(dlg139::IDC_COUNT_UP);
    });
    m_commit.clear();
  }
  for (int k = TYPE_LINE; k <= TYPE_BARCODE; ++k) {
    int at = -1;
    for (int i = 0; i < List().GetCount(); ++i)
      if (List().GetObject(i)->m_nType == k) at = i;
    ASSERT_NE(at, -1);
    ExpectEveryValueReached(k, *List().GetObject(at), kElsewhere);
  }
  EXPECT_GT(edits, 80);
  EXPECT_GT(waited, 0);
}

TEST_F(RangeWalk, EveryWorkAreaFieldIsReachedByASettingsPageThatNamesWhatItRefuses) {
  // The field page moves the head through the port: a file here.
  setenv("DRAVENTIS_LPT1", dir.File("port.out").c_str(), 1);
  Select(0);
  ASSERT_EQ(doc->m_nCurrentKind, TYPE_DRAWING);
  // The layer edits change the layer whose radio is checked: each layer in turn.
  for (int layer = LAYER_COUNT - 1; layer >= 0; --layer) {
    WalkPage<CPageDrawData>("drawing data", [layer](CPageTestHost& host) { host.Click(1050 + 2 * layer); });
  }
  WalkPage<CPageDrawArea>("scanning area");
  WalkPage<CPageDrawField>("field");
  doc->m_Settings.System.FixField = 1;
  WalkPage<CPageDrawDataFix>("drawing data, fixed field");
  WalkPage<CPageDrawAreaFix>("scanning area, fixed field");
  doc->m_Settings.System.FixField = 0;
  unsetenv("DRAVENTIS_LPT1");
  ExpectEveryValueReached(TYPE_DRAWING, *List().GetDrawingObject(), {});
  EXPECT_GT(edits, 15);
  EXPECT_GT(waited, 0);
}

// The design after an operation, saved in the binary format and opened again into a new document:
// the same design, without a word.
class RangeWalkSaved : public RangeWalk {
 protected:
  void ExpectSavedAndReopenedAlike(const char* what) {
    SCOPED_TRACE(what);
    const std::string path = dir.File(std::string(what) + ".mrk");
    ASSERT_TRUE(MrkSaveBinary(*doc, CString(path)));
    CKorvaneDoc reopened;
    ASSERT_TRUE(reopened.OnNewDocument());
    g_bModified = 0;
    ASSERT_EQ(MrkLoadBinary(reopened, CString(path), TRUE), 1);
    prompter.VerifyAllUsed();
    EXPECT_TRUE(prompter.Log().empty());
    CObjectList& back = *reopened.GetObjectList();
    ASSERT_EQ(back.GetCount(), List().GetCount());
    for (int i = 0; i < List().GetCount(); ++i) {
      CDrawObject& a = *List().GetObject(i);
      CDrawObject& b = *back.GetObject(i);
      ASSERT_EQ(a.m_nType, b.m_nType) << i;
      const Values va = Read(a), vb = Read(b);
      EXPECT_EQ(va.d, vb.d) << "entry " << i;
      EXPECT_EQ(va.i, vb.i) << "entry " << i;
      EXPECT_EQ(va.r, vb.r) << "entry " << i;
    }
  }
};

// A straight text whose frame was typed 0.001 mm high and then stretched by its handles: the
// characters keep a size within range (they follow the typed frame and then the stretch, or keep
// their size where the stretch would scale them past it), and the design saves and opens again
// as it is.
TEST_F(RangeWalkSaved, AStretchedTinyTextFrameSavesAndOpensAgainAsItIs) {
  // Set alone: the characters keep their size in a 0.001 mm frame.
  const int u = AddKind(TYPE_TEXT1);
  ASSERT_EQ(doc->SetDoubleProperty(dlg139::IDC_HEIGHT, 0.001), 1);
  auto* alone = At<CText1Object>(u);
  const double charHeight = alone->m_dCharHeight;
  ASSERT_GT(charHeight, 1.0);
  // Typed on the page: the character height follows the frame down to 0.001 mm.
  const int t = AddKind(TYPE_TEXT1);
  Driven<CPageText1String> d;
  Show(d.page, d.host);
  d.host.Paste(dlg139::IDC_HEIGHT, "0.001");
  prompter.VerifyAllUsed();
  ASSERT_EQ(At<CText1Object>(t)->m_dHeight, 0.001);
  // The first stretch would scale the kept characters 34,000 times: they keep their size. The
  // later ones scale them with the frame, within range.
  doc->MoveResizeObject(1, u, 0.0, 0.0, 0.0, -34.0);
  EXPECT_EQ(alone->m_dCharHeight, charHeight);
  for (int index : {t, u}) {
    for (int code : {1, 3, 5, 8}) doc->MoveResizeObject(code, index, 0.0, 0.0, 40.0, -34.0);
    EXPECT_GT(At<CText1Object>(index)->m_dHeight, 30.0);
  }
  ExpectWithinTheTable("stretched");
  ExpectSavedAndReopenedAlike("stretched");
}

// Ctrl+V into an edit while objects are on the object clipboard brings no text: the value stays,
// and the design saves and opens again as it is.
TEST_F(RangeWalkSaved, AnObjectPasteIntoAnEditSavesAndOpensAgainAsItIs) {
  const int r = AddKind(TYPE_RECTANGLE);
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  d.host.Paste(dlg135::IDC_SIZE_X, "12.5");
  const std::string design = Design();
  for (int id : {dlg135::IDC_SIZE_X, dlg135::IDC_OFFSET_Y, dlg135::IDC_EDGE_RADIUS, dlg135::IDC_ROWS})
    d.host.Paste(id, "");
  prompter.VerifyAllUsed();
  EXPECT_TRUE(Design() == design);
  EXPECT_EQ(At<CRectangleObject>(r)->m_dWidth, 12.5);
  ExpectSavedAndReopenedAlike("pasted");
}

// With the size pair coupled, an emptied size edit (or a sign alone) holds no size: the partner
// keeps its own instead of following it to 0. The selection's page keeps its bounds the same
// way, so that a size typed afterwards still scales the selection.
TEST_F(RangeWalk, AnEmptiedSizeEditLeavesItsCoupledPartnerAndTheSelectionBounds) {
  const int r = AddKind(TYPE_RECTANGLE);
  At<CRectangleObject>(r)->m_bKeepAspect = 1;
  At<CRectangleObject>(r)->m_dWidth = 20.0;
  At<CRectangleObject>(r)->m_dHeight = 10.0;
  Driven<CPageRectangle> d;
  Show(d.page, d.host);
  const std::string design = Design();
  for (const char* empty : {"", " ", "-", "."}) {
    d.host.Paste(dlg135::IDC_SIZE_X, empty);
    EXPECT_TRUE(Design() == design) << "<" << empty << ">";
    EXPECT_EQ(numfmt::Atof(Text(d.host, dlg135::IDC_SIZE_Y)), 10.0) << "<" << empty << ">";
  }
  d.host.Paste(dlg135::IDC_SIZE_X, "40");
  EXPECT_EQ(At<CRectangleObject>(r)->m_dWidth, 40.0);
  EXPECT_EQ(At<CRectangleObject>(r)->m_dHeight, 20.0);

  const int a = AddKind(TYPE_RECTANGLE);
  std::vector<int> flags(List().GetCount() - 1, 0);
  flags[r - 1] = flags[a - 1] = 1;
  doc->SetMultiSelection(flags.data(), static_cast<int>(flags.size()));
  ASSERT_EQ(doc->m_nCurrentKind, TYPE_MULTI);
  CMultiObject* multi = List().GetMultiObject();
  multi->m_dSizeX = 50;
  multi->m_dSizeY = 25;
  multi->m_dPosX = multi->m_dPosY = 0;
  Driven<CPageObjects> m;
  Show(m.page, m.host);
  for (const char* empty : {"", "-"}) {
    m.host.Paste(dlg148::IDC_SIZE_X, empty);
    EXPECT_EQ(multi->m_dSizeX, 50.0) << "<" << empty << ">";
    EXPECT_EQ(multi->m_dSizeY, 25.0) << "<" << empty << ">";
  }
  m.host.Paste(dlg148::IDC_SIZE_X, "100");
  EXPECT_NEAR(multi->m_dSizeX, 100.0, 1e-9);
  EXPECT_NEAR(At<CRectangleObject>(r)->m_dWidth, 80.0, 1e-9);
  prompter.VerifyAllUsed();
  ExpectWithinTheTable("selection");
}

}  // namespace
