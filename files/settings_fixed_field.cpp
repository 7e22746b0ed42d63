/*
 * Turns a machine model and a measured field origin into fixed-field settings and decides whether
 * that origin is accepted. FixedFieldSize gives the field in millimetres, and
 * FixedFieldOriginRefusal builds the refusal text from it. ApplyFixedFieldModel stores nothing
 * while that text is non-empty. The wizard entry points run an IOriginWizardRunner and show any
 * refusal. On Finish they write the model, origin, flag, axis options, drawing page and field into
 * the caller's CKorvaneSettings, and each stored result ends with the restart notice.
 */
#include "files/settings_fixed_field.h"

#include "platform/numfmt.h"
#include "platform/prompter.h"

namespace {

void ShowNotice(const char* textUtf8, const char* captionUtf8) {
  Prompter().MessageBox(CString::FromUtf8(textUtf8), CString::FromUtf8(captionUtf8), MB_OK);
}

void NoticeRestart() {
  ShowNotice("フィールド原点設定ウィザードの設定を有効にするには\nアプリケーションを再起動してください", "確認");
}

void NoticeCancelled() { ShowNotice("フィールド原点設定ウィザードはキャンセルされました", "確認"); }

}  // namespace

int IsFieldFixed(const CKorvaneSettings& settings) { return settings.System.FixField; }

// Only clearing touches the drawing page. FieldMachine, the origin and the marking field stay, so
// GetFixedFieldSize returns the stored field again once the flag is set back.
int ToggleFieldFixed(CKorvaneSettings& settings) {
  int old = settings.System.FixField;
  if (old) {
    settings.System.FixField = 0;
    settings.System.DrawX = 42000;
    settings.System.DrawY = 24000;
  } else {
    settings.System.FixField = 1;
  }
  return old;
}

CDoubleSize GetFixedFieldSize(const CKorvaneSettings& settings) {
  if (!settings.System.FixField) return CDoubleSize(0.0, 0.0);
  return CDoubleSize(settings.DrawingField.FieldX, settings.DrawingField.FieldY);
}

CDoubleSize FixedFieldSize(int model, int originX, int originY) {
  // Counted in thousandths of a millimetre (a unit is 25) and divided once, as the settings file
  // reads its lengths back: the field the wizard stores is the one the next start reads.
  const long long x = originX * 25LL;
  // For example, K1 with origin X 1000 gives 1000 x 25 = 25000 thousandths, and 300000 - 25000 =
  // 275000 reads as 275.0 mm. The 64-bit product keeps an extreme int origin from overflowing.
  const long long y = originY * 25LL;
  auto mm = [](long long thousandths) { return static_cast<double>(thousandths) / 1000.0; };
  switch (model) {
    case 1: return CDoubleSize(mm(300000 - x), mm(80000 - y));
    case 2: return CDoubleSize(mm(180000 - x), mm(240000 - y));
    case 3: return CDoubleSize(mm(420000 - x), mm(y));
    default: return CDoubleSize(0.0, 0.0);
  }
}

CString FixedFieldOriginRefusal(int model, int originX, int originY) {
  if (model < 1 || model > 3) return CString();
  const CDoubleSize field = FixedFieldSize(model, originX, originY);
  // The origin that gives the last field above 0 on each axis; K3's Y field grows with the origin.
  const int lastX = model == 1 ? 11999 : (model == 2 ? 7199 : 16799);
  const int lastY = model == 1 ? 3199 : (model == 2 ? 9599 : 1);
  CString text;
  auto refuse = [&text](const char* axis, double mm, int origin, int limit, bool atLeast) {
    text += numfmt::Format("フィールド%s = %.3f mm (%s 原点 :%5d [unit])\n", axis, mm, axis, origin).c_str();
    text += numfmt::Format("%s 原点は %d [unit] %sにしてください", axis, limit, atLeast ? "以上" : "以下").c_str();
  };
  // X is checked first, and a Y refusal is joined after it on a new line, so one message names
  // both axes when both fail.
  if (!(field.cx > 0.0)) refuse("X", field.cx, originX, lastX, false);
  if (!(field.cy > 0.0)) {
    if (!text.IsEmpty()) text += "\n";
    refuse("Y", field.cy, originY, lastY, model == 3);
  }
  if (text.IsEmpty()) return text;
  return CString::FromUtf8("この原点ではフィールドが 0 mm 以下になります\n") + CString::FromUtf8(text.c_str());
}

bool ApplyFixedFieldModel(CKorvaneSettings& settings, int model, int originX, int originY) {
  if (model < 1 || model > 3) return false;
  // A field of 0 or less is no field: it never reaches the settings.
  if (!FixedFieldOriginRefusal(model, originX, originY).IsEmpty()) return false;
  CSettingsSystem& sys = settings.System;
  CSettingsDrawingData& data = settings.DrawingData;
  CSettingsDrawingField& field = settings.DrawingField;
  sys.FieldMachine = model;
  sys.FieldOriginX = originX;
  sys.FieldOriginY = originY;
  sys.FixField = 1;
  // Models 1 and 2 set ChangeXY and ChangeY with ChangeX off. Model 3, the only value left after
  // the range check, clears all three.
  switch (model) {
    case 1:
      data.ChangeXY = 1;
      data.ChangeX = 0;
      data.ChangeY = 1;
      sys.DrawX = 10000;
      sys.DrawY = 8000;
      break;
    case 2:
      data.ChangeXY = 1;
      data.ChangeX = 0;
      data.ChangeY = 1;
      sys.DrawX = 18000;
      sys.DrawY = 24000;
      break;
    default:
      data.ChangeXY = 0;
      data.ChangeX = 0;
      data.ChangeY = 0;
      sys.DrawX = 42000;
      sys.DrawY = 25700;
      break;
  }
  const CDoubleSize size = FixedFieldSize(model, originX, originY);
  field.FieldX = size.cx;
  field.FieldY = size.cy;
  field.OffsetX = 0.0;
  field.OffsetY = 0.0;
  return true;
}

bool SayFixedFieldOriginRefused(int model, int originX, int originY) {
  const CString refusal = FixedFieldOriginRefusal(model, originX, originY);
  if (refusal.IsEmpty()) return false;
  Prompter().MessageBox(refusal, CString::FromUtf8("確認"), MB_OK | MB_ICONEXCLAMATION);
  return true;
}

namespace {

// A finished wizard's result stored, or refused with its limit (the wizard itself refuses such an
// origin at Finish; this keeps any other way of finishing from storing it).
int StoreFinished(CKorvaneSettings& settings, int model, int originX, int originY) {
  // A refused origin returns 0, the same as a cancel, and the restart notice is skipped because
  // nothing was stored.
  if (SayFixedFieldOriginRefused(model, originX, originY)) return 0;
  ApplyFixedFieldModel(settings, model, originX, originY);
  NoticeRestart();
  return 1;
}

}  // namespace

int RunOriginWizardFix(CKorvaneSettings& settings, int model, IOriginWizardRunner& wizard) {
  int originX = 0, originY = 0;
  if (!wizard.RunFix(model, originX, originY)) {
    NoticeCancelled();
    return 0;
  }
  return StoreFinished(settings, model, originX, originY);
}

void RunOriginWizard(CKorvaneSettings& settings, IOriginWizardRunner& wizard) {
  // A model from the machine-id file skips the general wizard, so the operator cannot choose
  // another model. The fixed wizard's result is dropped here.
  if (settings.MachineModel != 0) {
    RunOriginWizardFix(settings, settings.MachineModel, wizard);
    return;
  }
  int model = 0, originX = 0, originY = 0;
  if (!wizard.Run(model, originX, originY)) {
    NoticeCancelled();
    return;
  }
  StoreFinished(settings, model, originX, originY);
}

void CheckFieldOrigin(CKorvaneSettings& settings, IOriginWizardRunner& wizard) {
  // FieldMachine stays 0 after a cancel or a refusal, so the wizard is offered again at every
  // start until an origin is stored.
  if (settings.MachineModel == 0 || settings.System.FieldMachine != 0) return;
  ShowNotice("フィールド原点の設定を行います", "フィールド原点の設定");
  RunOriginWizardFix(settings, settings.MachineModel, wizard);
}
