// The layer, engrave-layer, output-mode and colour-box dialogs: their code through the test host,
// and each shown for real through the program's dialog service on the offscreen platform, with
// the operator's clicks delivered once the dialog is up.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "app/qt_modal_dialogs.h"
#include "fake_control_host.h"
#include "form_fixture.h"
#include "model/object_ranges.h"
#include "model/objectlist.h"
#include "pages/settings_dialogs.h"
#include "platform/numfmt.h"
#include "res/dialog_154.h"
#include "res/dialog_231.h"
#include "res/dialog_232.h"
#include "settings_fixture.h"
#include "modal_driver.h"

namespace {

using modal::Click;
using modal::WhenShown;

// ---- through the test host -------------------------------------------------------------------

template <class Dialog>
struct Hosted {
  // The dialog is declared before the host on purpose: members are built in declaration order, so
  // the host can be made from the dialog's own template.
  Dialog dialog;
  CFakeControlHost host{*dialog.GetTemplate()};
  // Attaching in the constructor means each test gets a dialog already wired to its host before it
  // calls OnInitDialog.
  Hosted() { dialog.AttachHost(&host); }
};

TEST(LayerDialog, StartsMixedAndOkWithoutChoiceKeepsMinusOne) {
  Hosted<CLayerDlg> d;
  // -1 stands for no single layer, as for a mixed selection; no radio starts checked, and OK
  // without a choice keeps -1 instead of picking a layer.
  EXPECT_EQ(d.dialog.m_nLayer, -1);
  d.dialog.OnInitDialog();
  for (int id = 1583; id <= 1590; ++id) EXPECT_EQ(d.host.GetCheck(id), 0) << id;
  d.dialog.OnOK();
  EXPECT_EQ(d.dialog.GetResult(), IDOK);
  EXPECT_EQ(d.dialog.m_nLayer, -1);
  Hosted<CLayerDlg> e;
  // The radios run 1583 + layer: layer 4 checks 1587, and clicking 1590 gives layer 7 on OK.
  e.dialog.m_nLayer = 4;
  e.dialog.OnInitDialog();
  EXPECT_EQ(e.host.GetCheck(1587), 1);
  e.host.Click(1590);
  e.dialog.OnOK();
  EXPECT_EQ(e.dialog.m_nLayer, 7);
  COLORREF text = 0, back = 0;
  // OnCtlColor answers true only for a swatch id and writes its colour into back; 1583 is a radio,
  // so it returns false.
  EXPECT_TRUE(e.dialog.OnCtlColor(1592, text, back));
  EXPECT_EQ(back, 0x0000FFu);
  EXPECT_FALSE(e.dialog.OnCtlColor(1583, text, back));
}

TEST(EngraveLayerDialog, UsedLayersShownLayersAndTheModeButtons) {
  const int used[8] = {1, 0, 0, 1, 0, 0, 0, 0};
  int shown[8] = {1, 1, 1, 0, 1, 1, 1, 1};
  Hosted<CEngraveLayerDlg> d;
  EXPECT_EQ(d.dialog.m_pUsedLayers, nullptr);
  EXPECT_EQ(d.dialog.m_pShownLayers, nullptr);
  // Without the flags nothing is shown or checked.
  d.dialog.CheckUsedLayers();
  d.dialog.CheckShownLayers();
  EXPECT_EQ(d.host.GetCheck(1583), 0);
  // The flag arrays are only pointed to, so they must outlive the dialog's use and be set before
  // OnInitDialog reads them.
  d.dialog.m_pUsedLayers = used;
  d.dialog.m_pShownLayers = shown;
  d.dialog.OnInitDialog();
  // Layer i has check 1583 + i and swatch 1591 + i; both are visible only where used[i] is 1, and
  // the checks start equal to used.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(d.host.GetCheck(1583 + i), used[i]) << i;
    EXPECT_EQ(d.host.IsWindowVisible(1583 + i), used[i]) << i;
    EXPECT_EQ(d.host.IsWindowVisible(1591 + i), used[i]) << i;
  }
  d.host.Click(1603);  // "表示中のレイヤー"
  // The shown-layers mode clears layer 3, which is used but hidden, keeps layer 0 checked and
  // leaves its own button checked.
  EXPECT_EQ(d.host.GetCheck(1586), 0);
  EXPECT_EQ(d.host.GetCheck(1583), 1);
  EXPECT_EQ(d.host.GetCheck(1603), 1);
  d.host.Click(1602);  // "すべてのレイヤー"
  // The all-layers mode checks every used layer again, layer 3 included, and clears the other mode
  // button.
  EXPECT_EQ(d.host.GetCheck(1603), 0);
  EXPECT_EQ(d.host.GetCheck(1586), 1);
  // A click on a single layer check unchecks both mode buttons, since the checks no longer match
  // either mode.
  d.host.Click(1586);
  EXPECT_EQ(d.host.GetCheck(1602), 0);
  EXPECT_EQ(d.host.GetCheck(1603), 0);
  d.dialog.OnOK();
  // Here m_nLayer is an array of per-layer checks taken on OK: layer 0 stayed checked, layer 3 was
  // cleared by the last click.
  EXPECT_EQ(d.dialog.m_nLayer[0], 1);
  EXPECT_EQ(d.dialog.m_nLayer[3], 0);
  // Swatches only for used layers.
  COLORREF text = 0, back = 0;
  // 1594 is layer 3's swatch (1591 + 3), a used layer; 1592 belongs to unused layer 1, so it gets
  // no colour.
  EXPECT_TRUE(d.dialog.OnCtlColor(1594, text, back));
  EXPECT_EQ(back, 0xFF0000u);
  EXPECT_FALSE(d.dialog.OnCtlColor(1592, text, back));
}

TEST(OutputModeDialog, OpensWithTheChoicesAndRefusesAnIntervalNotAboveZero) {
  Hosted<COutputModeDialog> d;
  EXPECT_EQ(d.dialog.m_nOutputMode, -1);
  EXPECT_EQ(d.dialog.m_nFillDirection, -1);
  EXPECT_TRUE(d.dialog.m_strScanInterval.IsEmpty());
  d.dialog.m_nOutputMode = 1;
  d.dialog.m_nFillDirection = 1;
  d.dialog.m_strScanInterval = " 0.050";
  EXPECT_TRUE(d.dialog.OnInitDialog());
  // Mode 1 and direction 1 show as checks on 1470 and 1475, and the interval text is shown
  // unchanged, leading space included.
  EXPECT_EQ(d.host.GetCheck(1470), 1);
  EXPECT_EQ(d.host.GetCheck(1475), 1);
  EXPECT_EQ(d.host.GetDlgItemText(1476).str(), " 0.050");
  for (const char* bad : {"abc", ""}) {
    d.host.Paste(1476, bad);
    d.dialog.OnOK();
    // A refusal leaves the result at IDCANCEL, puts focus back in the edit and keeps the stored
    // interval.
    EXPECT_EQ(d.dialog.GetResult(), IDCANCEL) << bad;
    EXPECT_TRUE(d.host.HasFocus(1476)) << bad;
    EXPECT_EQ(d.dialog.m_strScanInterval.str(), " 0.050");
  }
  // A spacing no object can hold is named with the range: the object's interval is any length
  // from 0 to 10,000 mm.
  ScriptedPrompter prompter;
  const double lo = 0.0, hi = 10000.0;
  // The texts lie just past the top end, are subnormals of either sign, are negative, or overflow;
  // each must be refused with the range message.
  for (const char* past : {"10000.5", "10000.000001", "4e-324", "-4e-324", "-1", "-0.001", "1e999", "-1e999",
                           "-10000"}) {
    d.host.Paste(1476, past);
    // The expected message is built from the same parse the dialog makes, so values such as 4e-324
    // or 1e999 need no spelled-out text.
    const double v = ZeroSigned(numfmt::Atof(past));
    prompter.ExpectMessage(IDOK, RangeRefusalText(v, lo, hi).c_str());
    d.dialog.OnOK();
    // Verifying inside the loop ties each expected message to the very text that raised it.
    prompter.VerifyAllUsed();
    EXPECT_EQ(d.dialog.GetResult(), IDCANCEL) << past;
    EXPECT_TRUE(d.host.HasFocus(1476)) << past;
    EXPECT_EQ(d.dialog.m_strScanInterval.str(), " 0.050");
  }
  // Both ends are taken, and " 0.000" as the dialog shows an interval of 0 (what a file or the
  // settings hold) is taken back as it shows it.
  for (const char* end : {"0", " 0.000", "-0", "0.0004", "0.001", "10000"}) {
    // A fresh dialog for each text keeps an earlier OK from affecting the next one.
    Hosted<COutputModeDialog> e;
    e.dialog.m_strScanInterval = " 0.050";
    EXPECT_TRUE(e.dialog.OnInitDialog());
    e.host.Paste(1476, end);
    e.dialog.OnOK();
    EXPECT_EQ(e.dialog.GetResult(), IDOK) << end;
    EXPECT_EQ(e.dialog.m_strScanInterval.str(), end);
  }
  prompter.VerifyAllUsed();
  // 1469 picks output mode 0; after all its refusals the first dialog still takes a valid interval
  // on OK.
  d.host.Click(1469);
  d.host.Paste(1476, "0.1");
  d.dialog.OnOK();
  EXPECT_EQ(d.dialog.GetResult(), IDOK);
  EXPECT_EQ(d.dialog.m_nOutputMode, 0);
  EXPECT_EQ(d.dialog.m_strScanInterval.str(), "0.1");
}

// ---- shown through the service ------------------------------------------------------------------

class ShownDialogs : public ::testing::Test {
 protected:
  // A picture for the developer (only with KORVANE_SCREENSHOT_DIR set).
  static void Shot(QDialog& d, const char* name) {
    const char* out = std::getenv("KORVANE_SCREENSHOT_DIR");
    // Without the variable nothing is written, so ordinary runs leave no files behind.
    if (!out) return;
    // Processing events first lets the dialog lay out and paint before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(d.grab().save(QString(out) + "/" + name + ".png"));
  }
  // Controls are found by object name, which is the control id in decimal.
  static QWidget* Control(QDialog& d, int id) { return d.findChild<QWidget*>(QString::number(id)); }
  static QRgb SwatchPixel(QDialog& d, int id) {
    QWidget* w = Control(d, id);
    if (!w) return 0;
    const QImage image = w->grab().toImage();
    // The centre pixel is read and its alpha masked off, giving 0xRRGGBB for comparison; a control
    // that is not found gives 0.
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
  }

  QtWarningGuard warnings;
  CQtModalDialogs service;
};

TEST_F(ShownDialogs, LayerDialogRoundTripWithColouredSwatches) {
  LayerDialogData data;
  data.layer = 2;
  QRgb swatch1 = 0, swatch7 = 0;
  bool checked = false;
  // The callback runs while the service call below is inside its modal loop, and its last Click
  // closes the dialog.
  WhenShown([&](QDialog& d) {
    Shot(d, "dialog_layer");
    swatch1 = SwatchPixel(d, 1592);
    swatch7 = SwatchPixel(d, 1598);
    // Layer 2 was passed in, so its radio 1585 (1583 + 2) must already be checked.
    checked = static_cast<QAbstractButton*>(Control(d, 1585))->isChecked();
    // 1588 is layer 5's radio, hence data.layer becomes 5 on OK.
    Click(d, 1588);
    Click(d, IDOK);
  });
  ASSERT_TRUE(service.LayerDialog(data));
  EXPECT_TRUE(checked);
  EXPECT_EQ(data.layer, 5);
  EXPECT_EQ(swatch1, 0xFF0000u);  // layer 1: COLORREF 0x0000FF is red
  EXPECT_EQ(swatch7, 0x000080u);  // layer 7: COLORREF 0x800000 is dark blue
  WhenShown([&](QDialog& d) {
    Click(d, 1583);
    Click(d, IDCANCEL);
  });
  // Cancel returns false and keeps data.layer at 5, though 1583 was clicked.
  EXPECT_FALSE(service.LayerDialog(data));
  EXPECT_EQ(data.layer, 5);
}

TEST_F(ShownDialogs, EngraveLayerOutputModeAndColourBoxRoundTrips) {
  EngraveLayerDialogData layers;
  layers.used[0] = layers.used[3] = 1;
  // Every layer is shown except layer 3, so the shown-layers button below clears layer 3 and keeps
  // layer 0.
  for (int& s : layers.shown) s = 1;
  layers.shown[3] = 0;
  QRgb usedSwatch = 0, unusedSwatch = 0;
  bool hidden = false;
  WhenShown([&](QDialog& d) {
    Shot(d, "dialog_engrave_layer");
    usedSwatch = SwatchPixel(d, 1594);
    // The unused layer's swatch must be hidden; its pixel is grabbed but not checked.
    hidden = !Control(d, 1592)->isVisible();
    unusedSwatch = SwatchPixel(d, 1592);
    Click(d, 1603);
    Click(d, IDOK);
  });
  ASSERT_TRUE(service.EngraveLayerDialog(layers));
  EXPECT_EQ(usedSwatch, 0x0000FFu);  // layer 3: COLORREF 0xFF0000 is blue
  EXPECT_TRUE(hidden);
  (void)unusedSwatch;
  EXPECT_EQ(layers.checks[0], 1);
  EXPECT_EQ(layers.checks[3], 0);
  EXPECT_EQ(layers.checks[1], 0);

  OutputModeDialogData mode;
  mode.outputMode = 2;
  mode.fillDirection = 0;
  mode.scanInterval = " 0.050";
  WhenShown([&](QDialog& d) {
    Shot(d, "dialog_output_mode");
    auto* edit = qobject_cast<QLineEdit*>(Control(d, 1476));
    ASSERT_NE(edit, nullptr);
    // A refused OK keeps the dialog open, so the same callback can correct the text and then
    // finish.
    edit->setText("abc");
    Click(d, IDOK);  // refused: the dialog stays
    edit->setText("0.2");
    // 1475 sets fill direction 1, while output mode 2 is left as passed in.
    Click(d, 1475);
    Click(d, IDOK);
  });
  ASSERT_TRUE(service.OutputModeDialog(mode));
  EXPECT_EQ(mode.outputMode, 2);
  EXPECT_EQ(mode.fillDirection, 1);
  EXPECT_EQ(mode.scanInterval.str(), "0.2");
  // Cancel returns false and keeps the answer the last OK gave.
  WhenShown([&](QDialog& d) { Click(d, IDCANCEL); });
  EXPECT_FALSE(service.OutputModeDialog(mode));
  EXPECT_EQ(mode.scanInterval.str(), "0.2");

  ColorBoxDialogData colour;
  WhenShown([&](QDialog& d) {
    Shot(d, "dialog_color_box");
    // 1589 is the seventh button of its row, hence colour 6.
    Click(d, 1589);
    Click(d, IDOK);
  });
  ASSERT_TRUE(service.ColorBoxDialog(colour));
  EXPECT_EQ(colour.color, 6);
}

// ---- the document's commands with the dialogs' answers ----------------------------------------

class ScriptedDialogs : public CountingDialogs {
 public:
  // Records what the document passed in and always accepts, answering with answerLayer.
  bool LayerDialog(LayerDialogData& data) override {
    seenLayer = data.layer;
    data.layer = answerLayer;
    return true;
  }
  // It starts at -2 so that a call passing -1 can be told from no call at all.
  int seenLayer = -2;
  int answerLayer = -1;
};

using LayerCommand = SettingsTest;

TEST_F(LayerCommand, MixedSelectionAnsweredWithoutChoiceChangesNothing) {
  Start();
  ScriptedDialogs scripted;
  SetModalDialogs(&scripted);
  doc->AddNewObject(TYPE_RECTANGLE);
  doc->AddNewObject(TYPE_CIRCLE);
  List().SetObjectLayer(1, 2);
  List().SetObjectLayer(2, 4);
  const int flags[2] = {1, 1};
  // Both objects are selected but hold different layers, so the document must pass -1 to the
  // dialog.
  doc->SetMultiSelection(flags, 2);
  doc->OnLayerDialog();
  EXPECT_EQ(scripted.seenLayer, -1);
  EXPECT_EQ(List().GetObjectLayer(1), 2);
  EXPECT_EQ(List().GetObjectLayer(2), 4);
  // A real layer answer is applied to every selected object.
  scripted.answerLayer = 6;
  doc->OnLayerDialog();
  EXPECT_EQ(List().GetObjectLayer(1), 6);
  EXPECT_EQ(List().GetObjectLayer(2), 6);
  // The fixture's dialogs are restored before the local scripted object is destroyed, so no
  // pointer to it is left behind.
  SetModalDialogs(&dialogs);
}

}  // namespace
