/*
 * Holds the engine work shared by the normal and threaded engines. StartJob copies the document's
 * settings into m_Job, refuses with one message when RefusalReason finds a blocking setting, and
 * otherwise opens the port, which stays open until FinishJob. Outline jobs call PrepareOutline,
 * then CaptureOutlines, which takes every entry through Capture into machine units before anything
 * is sent; SendCaptured then emits each record. Raster jobs render through PrepareRaster, are
 * checked with RasterMarks and RasterCarried, and are sent by ScanRaster; all of these go through
 * ScanSentRuns, so the runs that were checked are the runs that are sent. m_bFix, set by StartJob,
 * picks the fixed-field transforms everywhere.
 */
#include "output/engrave_core.h"

#include <algorithm>

#include "model/kinds.h"
#include "model/korvane_doc.h"
#include "model/objectlist.h"
#include "output/engrave_source.h"
#include "platform/numfmt.h"
#include "platform/saturate.h"
#include "platform/prompter.h"

namespace {

// Why a job cannot start, naming the setting to change. concentric: whether the engine scans
// a raster in concentric rounds.
CString RefusalReason(const CEngraveJob& job, bool fixed, bool concentric) {
  // Any output style other than 0 is a raster; the resolution, span, direction and shape checks
  // apply only then.
  const bool raster = job.m_nOutStyle != 0;
  // Checks run in order and the first that fails gives the text, so a busy port is reported before
  // any setting.
  if (IsWorkerPortClaimed())
    return CString::FromUtf8("前の彫刻データをまだポートへ送っています\n送り終わってから彫刻を開始してください");
  if (fixed && !job.m_bHasPark)
    return CString::FromUtf8(
        "Orbelle の機種が設定されていないため、固定フィールドで彫刻できません\n"
        "フィールド原点の設定ウィザードで機種を設定してください");
  if (raster && job.m_nDpm < 1)
    return CString::FromUtf8(
        "解像度 (Dot/mm) が 1 より小さいため、彫刻できません\nスキャニングエリアの「解像度」を 1 以上にしてください");
  if (raster && job.m_dSpan < 0.0)
    return CString::FromUtf8(
        "走査間隔が負の値のため、彫刻できません\nスキャニングエリアの「走査間隔」を 0 以上にしてください");
  // Direction 2 is the concentric scan (see ScanSentRuns), so 0 to 2 is the whole valid range.
  if (raster && (job.m_nScanDirection < 0 || job.m_nScanDirection > 2))
    return CString::FromUtf8(numfmt::Format("スキャニング方向の設定 (%d) が正しくないため、彫刻できません\n",
                                            job.m_nScanDirection) +
                             "スキャニングエリアの「スキャニング方向」を水平方向か垂直方向にしてください");
  if (raster && (job.m_nAreaShape < 0 || job.m_nAreaShape > 5))
    return CString::FromUtf8(numfmt::Format("スキャニングエリアの形の設定 (%d) が正しくないため、彫刻できません\n",
                                            job.m_nAreaShape) +
                             "スキャニングエリアの形を選び直してください");
  // A concentric raster that this engine does not scan would send no mark at all.
  if (raster && job.m_nScanDirection == 2 && !concentric) {
    // The advice depends on the variant: the fixed field has one text, and the other engine has
    // the other.
    if (fixed)
      return CString::FromUtf8(
          "固定フィールドの彫刻は同心円状にスキャンしません\n"
          "スキャニングエリアの「スキャニング方向」を水平方向か垂直方向にしてください");
    return CString::FromUtf8(
        "スレッド彫刻は同心円状にスキャンしません\n"
        "同心円状のスキャンは「彫刻開始(通常彫刻)」で彫刻してください\n"
        "スレッド彫刻で彫刻するときは、スキャニングエリアの「スキャニング方向」を水平方向か垂直方向にしてください");
  }
  // An empty string tells StartJob that the settings pass.
  return CString();
}

}  // namespace

// A null document or list counts as 0 entries, so loops starting at index 1 do no rounds.
int CEngraveCore::EntryCount(const CKorvaneDoc* doc) {
  const CObjectList* list = doc ? doc->GetObjectList() : nullptr;
  return list ? list->GetCount() : 0;
}

// The document and its entry count are kept for the whole job; EntryName and RasterCarried read
// them later.
CEngraveCore::PreFlight CEngraveCore::StartJob(const CKorvaneDoc& doc, bool fixed) {
  m_pJobDoc = &doc;
  m_bFix = fixed;
  m_nEntries = EntryCount(&doc);
  m_Job.CopySettings(doc);
  // The concentric ability comes from the virtual, so an engine's override changes what is
  // refused.
  CString why = RefusalReason(m_Job, fixed, ScansConcentrically());
  if (why.IsEmpty()) {
    // A span of exactly 0 passes the checks, since only negative spans are refused, but leaves
    // nothing to scan; the port is then not opened.
    if (m_Job.m_nOutStyle != 0 && m_Job.m_dSpan == 0.0) return PreFlight::NOTHING_TO_SEND;
    // When OpenJob fails, the reason it writes into why is shown by the same message box below.
    if (m_Port.OpenJob(&why)) return PreFlight::GO;
  }
  // Reached for a refusal or a failed open; each gives exactly one box.
  AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
  return PreFlight::REFUSED;
}

// The queue is completed before the pen-up decision, and CloseJob's lost-command count is the
// result.
int CEngraveCore::FinishJob() {
  m_Port.CompleteJob();
  if (m_Port.NeedsPenUp()) EndEarly();
  return m_Port.CloseJob();
}

// ---- commands -------------------------------------------------------------------------------

void CEngraveCore::SendSpeed() { m_Job.SendSpeed(m_Port); }

void CEngraveCore::SendScaledSpeed(double factor) { m_Job.SendScaledSpeed(m_Port, factor); }

void CEngraveCore::PenUpAt(POINT p) { m_Port.PenUp(p.x, p.y); }

void CEngraveCore::PenDownAt(POINT p) { m_Port.PenDown(p.x, p.y); }

// Bitmap points use the job's normal transform; the Fix pair below uses the fixed-field one.
void CEngraveCore::MoveTo(int x, int y) { PenUpAt(m_Job.ToMachine(x, y)); }

void CEngraveCore::DrawTo(int x, int y) { PenDownAt(m_Job.ToMachine(x, y)); }

void CEngraveCore::MoveToFix(int x, int y) { PenUpAt(m_Job.ToMachineFix(x, y)); }

void CEngraveCore::DrawToFix(int x, int y) { PenDownAt(m_Job.ToMachineFix(x, y)); }

void CEngraveCore::SendCircle(POINT centre, SIZE radii) { m_Job.SendCircle(m_Port, centre, radii); }

// Dispatches on m_bFix as set by StartJob.
void CEngraveCore::EndJob() {
  if (m_bFix) EndJobFix();
  else m_Job.SendEndJob(m_Port);
}

void CEngraveCore::EndJobFix() { m_Job.SendEndJobFix(m_Port); }

// A circle record sends its n centres one by one with their radii; any other kind sends all its
// points and types in one call.
void CEngraveCore::SendCaptured(const CapturedOutline& r) {
  if (r.kind == TYPE_CIRCLE) {
    for (int i = 0; i < r.n; ++i) SendCircle(r.points[static_cast<size_t>(i)], r.radii[static_cast<size_t>(i)]);
  } else {
    SendOutlinePoints(m_Port, r.points.data(), r.types.data(), r.n);
  }
}

// ---- outline mode ---------------------------------------------------------------------------

void CEngraveCore::PrepareOutline(IEngraveSource& view) {
  CDoubleRect field, area;
  view.GetField(&field);
  view.GetScanningArea(&area);
  view.ConvertUnit(&field);
  view.ConvertUnit(&area);
  m_Job.m_rcArea = area;
  // Only the normal variant takes its origin from the field; the fixed variant places points
  // through its own Fix transforms.
  if (!m_bFix) m_Job.SetOutlineOrigin(field);
}

CEngraveCore::Captured CEngraveCore::Capture(IEngraveSource& view, int index, CapturedOutline& record) const {
  const int kind = view.GetOutlineType(index);
  if (kind < 0 || kind > TYPE_BARCODE) return Captured::NOTHING;  // entries not engraved, bad indices
  // Every path after this call releases the view's buffers, including the refused one.
  const int count = view.SetOutlineData(index);
  if (count == IEngraveSource::kObjectRefused) {
    view.ReleaseOutlinePoints();
    return Captured::REFUSED;
  }
  const POINT* points = view.OutlinePoints();
  // A positive count with no point buffer counts as nothing captured.
  const bool captured = count > 0 && points;
  bool carried = true;
  if (captured) {
    // The record is reused for every entry, so each vector is reassigned or cleared and nothing of
    // the previous entry remains.
    const size_t n = static_cast<size_t>(count);
    record.kind = kind;
    record.n = count;
    record.points.assign(points, points + n);
    record.types.clear();
    record.radii.clear();
    if (kind == TYPE_CIRCLE) {
      // Missing radii or types are filled with zeros of the same length, so SendCaptured can read
      // n of each.
      if (const SIZE* radii = view.CircleRadii()) record.radii.assign(radii, radii + n);
      else record.radii.assign(n, SIZE{});
      // Every transform writes into the same carried flag, so a single point out of reach marks
      // the whole entry.
      for (size_t k = 0; k < n; ++k) {
        if (m_bFix) m_Job.TransformCircleFix(record.points[k], record.radii[k], &carried);
        else m_Job.TransformCircle(record.points[k], record.radii[k], &carried);
        carried = carried && m_Job.CircleStartCarried(record.points[k], record.radii[k]);
      }
    } else {
      if (const BYTE* types = view.OutlineTypes()) record.types.assign(types, types + n);
      else record.types.assign(n, BYTE{0});
      for (POINT& p : record.points) p = m_bFix ? m_Job.TransformPointFix(p, &carried) : m_Job.TransformPoint(p, &carried);
    }
  }
  view.ReleaseOutlinePoints();
  // OUT_OF_REACH wins over TAKEN even after points were copied, and the caller does not append
  // such a record.
  if (!carried) return Captured::OUT_OF_REACH;
  return captured ? Captured::TAKEN : Captured::NOTHING;
}

CEngraveCore::CaptureAll CEngraveCore::CaptureOutlines(IEngraveSource& view, std::vector<CapturedOutline>& out,
                                                       const std::function<bool(int)>& goOn) const {
  out.clear();
  const int n = m_nEntries;
  CapturedOutline record;
  std::vector<CString> outOfReach;
  // Item 0 (the work area) is skipped; with m_nEntries 5 the entries 1 to 4 are captured.
  for (int i = 1; i < n; ++i) {
    if (!goOn(i)) return CaptureAll::STOPPED;
    const Captured got = Capture(view, i, record);
    // Returns at once because the view has already told the operator; out keeps the records taken
    // so far.
    if (got == Captured::REFUSED) return CaptureAll::REFUSED;
    if (got == Captured::OUT_OF_REACH) outOfReach.push_back(EntryName(i));
    // The record is moved out; the next capture refills every field before it is used again.
    if (got == Captured::TAKEN) out.push_back(std::move(record));
  }
  // Names are gathered over the whole list so that one message lists them all; out is emptied so
  // no partial job remains.
  if (!outOfReach.empty()) {
    out.clear();
    TellOutOfReach(outOfReach);
    return CaptureAll::REFUSED;
  }
  return CaptureAll::DONE;
}

// Gives an empty name when there is no document, list or entry.
CString CEngraveCore::EntryName(int index) const {
  const CObjectList* list = m_pJobDoc ? m_pJobDoc->GetObjectList() : nullptr;
  const CDrawObject* object = list ? list->GetObject(index) : nullptr;
  return object ? CString(object->GetName()) : CString();
}

void CEngraveCore::TellOutOfReach(const std::vector<CString>& names) {
  // With 13 names, 10 are listed and one line gives the remaining 3 as a count.
  constexpr size_t kNamesShown = 10;
  CString text;
  for (size_t k = 0; k < names.size() && k < kNamesShown; ++k) text += names[k] + "\n";
  if (names.size() > kNamesShown)
    text += CString::FromUtf8(numfmt::Format("ほか %d 個\n", static_cast<int>(names.size() - kNamesShown)));
  AfxMessageBox(text + CString::FromUtf8("機械へ送る座標が機械の命令で表せる範囲を超えるため、彫刻できません\n"
                                         "スケール、位置、大きさ、コピーの数と間隔を小さくしてください"),
                MB_OK | MB_ICONEXCLAMATION);
}

void CEngraveCore::TellNothingToSend() {
  AfxMessageBox(CString::FromUtf8("走査間隔が 0 のため、機械へ送るデータがありません\n"
                                  "スキャニングエリアの「走査間隔」を 0 より大きくしてください"),
                MB_OK | MB_ICONEXCLAMATION);
}

void CEngraveCore::TellNothingToMark() {
  AfxMessageBox(CString::FromUtf8("このデータでは何も彫刻されません\n"
                                  "彫刻するオブジェクトがスキャニングエリアの中にあり、彫刻するレイヤーに"
                                  "あるか確かめてください"),
                MB_OK | MB_ICONEXCLAMATION);
}

// A circle record marks when it holds any centre. Other records mark only with a point whose type,
// with the close-figure bit removed, is PT_LINETO: {PT_MOVETO, PT_LINETO|PT_CLOSEFIGURE} marks,
// while moves alone do not.
bool CEngraveCore::OutlinesMark(const std::vector<CapturedOutline>& outlines) {
  for (const CapturedOutline& r : outlines) {
    if (r.kind == TYPE_CIRCLE) {
      if (r.n > 0) return true;
      continue;
    }
    for (BYTE type : r.types)
      if ((type & ~PT_CLOSEFIGURE) == PT_LINETO) return true;
  }
  return false;
}

void CEngraveCore::ScanWholeRaster(const CBitmap* bitmap, bool concentric, const CRasterScanner::Before& before,
                                   const CRasterScanner::Emit& run) const {
  CRgn region;
  // The region follows the area, its shape and the frame size, and is deleted after the scan; the
  // range callback is ignored.
  BuildScanRegion(region, m_Job.m_rcArea, m_Job.m_nAreaShape, m_Job.m_dFrameSize);
  const CRasterScanner scanner(bitmap, &region, m_Job.m_nScanStyle);
  ScanSentRuns(scanner, concentric, before, run, [](int, int) {});
  region.DeleteObject();
}

bool CEngraveCore::RasterMarks(const CBitmap* bitmap, bool concentric) const {
  bool found = false;
  // before returns false once a run is found, so the scan stops after the first run.
  ScanWholeRaster(bitmap, concentric, [&found](int) { return !found; }, [&found](int, int, int, int) { found = true; });
  return found;
}

bool CEngraveCore::RasterCarried(const CBitmap* bitmap, bool concentric) const {
  // The runs lie in the scanning area's rectangle (one dot more right and below) and on the
  // bitmap; every transform is affine, so its corners reach farthest.
  const CDoubleRect& a = m_Job.m_rcArea;
  // With no bitmap, w and h are 0, so r is -1, l > r, and the raster counts as carried.
  const int w = bitmap ? bitmap->Width() : 0, h = bitmap ? bitmap->Height() : 0;
  // The area is clamped to the bitmap: an area right of 640 on a 600-dot bitmap gives r = min(599,
  // 641) = 599. sat::Add keeps right + 1 from overflowing.
  const int l = std::max(0, DoubleToInt(a.left)), r = std::min(w - 1, sat::Add(DoubleToInt(a.right), 1));
  const int t = std::max(0, DoubleToInt(a.top)), b = std::min(h - 1, sat::Add(DoubleToInt(a.bottom), 1));
  if (l > r || t > b) return true;
  bool carried = true;
  for (int x : {l, r})
    for (int y : {t, b}) {
      if (m_bFix) {
        // The fixed variant checks both the row and the column y mapping, whatever the direction.
        m_Job.ToMachineFix(x, m_Job.RowYFix(y), &carried);
        m_Job.ToMachineFix(x, m_Job.ColumnYFix(y), &carried);
      } else {
        m_Job.ToMachine(x, y, &carried);
      }
    }
  if (carried) return true;
  // Only the dots that are sent matter: every run the scan would send is placed.
  carried = true;
  ScanWholeRaster(bitmap, concentric, [&carried](int) { return carried; }, [this, &carried](int x0, int y0, int x1, int y1) {
    for (const POINT p : {POINT{x0, y0}, POINT{x1, y1}}) {
      if (m_bFix) m_Job.ToMachineFix(p.x, p.y, &carried);
      else m_Job.ToMachine(p.x, p.y, &carried);
    }
  });
  if (carried) return true;
  // The raster does not tell its dots' objects apart: every engraved object is named.
  std::vector<CString> names;
  const CObjectList* list = m_pJobDoc ? m_pJobDoc->GetObjectList() : nullptr;
  // Names every live entry on an engraved layer; entries whose layer is outside 0 to
  // DOC_LAYER_COUNT-1 are named too.
  for (int i = 1; list && i < m_nEntries; ++i) {
    const CDrawObject* o = list->GetObject(i);
    if (!o || o->m_bDeleted) continue;
    if (o->m_nLayer >= 0 && o->m_nLayer < DOC_LAYER_COUNT && !m_pJobDoc->m_bLayerEngrave[o->m_nLayer]) continue;
    names.emplace_back(o->GetName());
  }
  TellOutOfReach(names);
  return false;
}

// ---- raster mode ----------------------------------------------------------------------------

const CBitmap* CEngraveCore::PrepareRaster(IEngraveSource& view, CDC& dc, int* oldZoom, bool* refused) {
  // The view gives the entry count - 1 for a whole raster, 0 when it left an entry out.
  const int drawn = view.GetBitmapDC(&dc, m_nBitmapSize, &m_rcBitmapBounds, oldZoom);
  // With 4 entries a whole raster gives 3, so 0 means an entry was left out; with only item 0, a
  // result of 0 is expected and is not a refusal.
  if (refused) *refused = drawn == 0 && m_nEntries > 1;
  CDoubleRect field, area;
  view.GetFieldBMP(&field);
  view.GetScanningAreaBMP(&area);
  m_Job.m_rcArea = area;
  if (!m_bFix) m_Job.SetRasterOrigin(field);
  // In MM_TEXT one logical unit is one pixel, so the scanner reads bitmap dots directly.
  dc.SetMapMode(MM_TEXT);
  return dc.GetCurrentBitmap();
}

int CEngraveCore::ScanSentRuns(const CRasterScanner& scanner, bool concentric, const CRasterScanner::Before& before,
                               const CRasterScanner::Emit& run, const std::function<void(int, int)>& showRange) const {
  // One pitch, from the span and the resolution, serves every direction.
  const double pitch = CRasterScanner::Pitch(m_Job.m_dSpan, m_Job.m_nDpm);
  const CDoubleRect& a = m_Job.m_rcArea;
  // 0 scans rows and 1 scans columns; the fixed variant remaps y before the runs are given. 2 is
  // concentric, only where allowed; showRange is not called there, and before receives
  // NO_PROGRESS.
  switch (m_Job.m_nScanDirection) {
    case 0:
      showRange(DoubleToInt(a.top), DoubleToInt(a.bottom));
      return scanner.ScanRows(a, pitch, before, [this, &run](int x0, int y0, int x1, int y1) {
        if (m_bFix) run(x0, m_Job.RowYFix(y0), x1, m_Job.RowYFix(y1));
        else run(x0, y0, x1, y1);
      });
    case 1:
      showRange(DoubleToInt(a.left), DoubleToInt(a.right));
      return scanner.ScanColumns(a, pitch, before, [this, &run](int x0, int y0, int x1, int y1) {
        if (m_bFix) run(x0, m_Job.ColumnYFix(y0), x1, m_Job.ColumnYFix(y1));
        else run(x0, y0, x1, y1);
      });
    case 2:
      // Returns 1 as a scan that ran to its end having sent nothing.
      if (!concentric) return 1;
      return scanner.ScanConcentric(a, pitch, [&before](int) { return before(NO_PROGRESS); }, run);
    default: return 1;  // no other direction scans anything
  }
}

int CEngraveCore::ScanRaster(const CRasterScanner& scanner, bool concentric, const CRasterScanner::Before& before,
                             const std::function<void(int, int)>& showRange) {
  // Each run is sent as a pen-up move to its start and a pen-down draw to its end; in the fixed
  // variant, y has already been remapped by ScanSentRuns.
  return ScanSentRuns(
      scanner, concentric, before,
      [this](int x0, int y0, int x1, int y1) {
        if (m_bFix) {
          MoveToFix(x0, y0);
          DrawToFix(x1, y1);
        } else {
          MoveTo(x0, y0);
          DrawTo(x1, y1);
        }
      },
      showRange);
}
