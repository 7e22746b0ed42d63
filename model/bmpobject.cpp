/*
 * Loads, copies and resets the 1-bit BMP images of bitmap objects. Each way in (a file chosen
 * through the prompter, a silent load, a buffer from memory or a project file, a copy of another
 * object) checks the bytes with ValidateMonoBmp or IsCanonicalMonoBmp before TakeImage takes them
 * over. TakeImage points the header and bit pointers into the held buffer and works out the page
 * size from the header's resolution. OpenBmpFile, LoadFile and SetImage reset first, so their
 * failures leave no image and default settings; LoadFromPath changes nothing until the file has
 * passed.
 */
#include "model/bmpobject.h"

#include <algorithm>
#include <utility>

#include "imaging/monobmp.h"
#include "imaging/monoimagetool.h"
#include "model/machine_units.h"
#include "model/object_ranges.h"
#include "platform/archive.h"
#include "platform/prompter.h"

namespace {

const char kReadErrorCaption[] = "BMPファイルリードエラー";
const char kReadFailedText[] = "BMPファイルを読み取りに失敗しました";
const char kBmpFilter[] = "ビットマップ (*.bmp)|*.bmp|";

void ShowReadError(const char* utf8Text) {
  Prompter().MessageBox(CString::FromUtf8(utf8Text), CString::FromUtf8(kReadErrorCaption), MB_OK);
}

// Reads and checks a BMP file; on success `image` holds it in the canonical layout.
bool ReadMonoBmp(const CString& path, std::vector<BYTE>& image, bool report) {
  std::vector<std::uint8_t> bytes;
  // An empty path fails like an unreadable file; report only decides whether the operator sees a
  // message box.
  if (path.IsEmpty() || !fileio::ReadAll(fileio::ToFsPath(path), bytes)) {
    if (report) ShowReadError(kReadFailedText);
    return false;
  }
  std::vector<BYTE> canonical;
  MonoBmpCheck check = ValidateMonoBmp(bytes.data(), bytes.size(), &canonical);
  if (check != MONOBMP_VALID) {
    if (report) ShowReadError(MonoBmpRefusalText(check));
    return false;
  }
  // The image is moved out only after the check passes, so a refused file leaves the caller's
  // vector as it was.
  image = std::move(canonical);
  return true;
}

}  // namespace

CBmpObject::CBmpObject(const CBmpObject* source) {
  m_nType = TYPE_BMP;
  m_nByteSize = BYTESIZE_BMP;
  if (source) {
    CopySettings(source);
    CopyCommon(source);
  }
}

CBmpObject::CBmpObject(const CString& path) {
  m_nType = TYPE_BMP;
  m_nByteSize = BYTESIZE_BMP;
  LoadFile(path);
}

void CBmpObject::SetDefaults() { OpenBmpFile(TRUE); }

void CBmpObject::DropImage() {
  m_bLoaded = 0;
  m_Image.clear();
  m_Image.shrink_to_fit();
  // The pointers are cleared with the buffer because after clear and shrink_to_fit they would
  // point into freed storage.
  m_pFileHeader = m_pInfoHeader = m_pBitmapInfo = m_pBits = nullptr;
}

void CBmpObject::ResetSettings() {
  m_dPosX = m_dPosY = 0.0;
  m_dWidth = 20.0;
  m_dHeight = 15.0;
  m_nRows = m_nColumns = 1;
  m_dRowGap = m_dColumnGap = 1.0;
  m_bKeepAspect = 0;
  m_bInvert = 0;
  m_nStretchMode = kFiledStretchMode;
  m_nTone = 0;
  m_nGradation = 0;
  m_strPath.Empty();
}

void CBmpObject::ResetAll() {
  DropImage();
  ResetSettings();
}

void CBmpObject::TakeImage(std::vector<BYTE>&& image) {
  m_Image = std::move(image);
  BYTE* block = m_Image.data();
  m_pFileHeader = block;
  m_pInfoHeader = block + MonoBmpFile::kFileHeaderSize;
  m_pBitmapInfo = m_pInfoHeader;
  // The rows start at the offset the file header stores, not at a fixed distance from the block's
  // start.
  m_pBits = block + MonoBmpFile::ReadU32(block, MonoBmpFile::kOffBitsOffset);
  const double width = MonoBmpFile::Width(block);
  const double height = MonoBmpFile::Height(block);
  const LONG xppm = MonoBmpFile::XPelsPerMeter(block);
  const LONG yppm = MonoBmpFile::YPelsPerMeter(block);
  // Resolution is in pixels per metre: 400 pixels at 4000 per metre give 400 / 4000 x 1000 = 100
  // mm.
  if (xppm > 0 && yppm > 0) {
    m_dWidth = width / xppm * 1000;
    m_dHeight = height / yppm * 1000;
  } else {
    m_dWidth = width / MACHINE_UNITS_PER_MM;
    m_dHeight = height / MACHINE_UNITS_PER_MM;
  }
  // A header's resolution can make a few pixels metres wide: such an image is taken at the
  // machine's resolution, and one still larger than any length a design holds is shrunk to the
  // longest one, keeping its proportions.
  if (!kPositiveLengthRange.Holds(m_dWidth) || !kPositiveLengthRange.Holds(m_dHeight)) {
    m_dWidth = width / MACHINE_UNITS_PER_MM;
    m_dHeight = height / MACHINE_UNITS_PER_MM;
  }
  // A result twice the longest allowed length gives over = 2, and dividing both sides by it keeps
  // the proportions.
  const double over = std::max(m_dWidth, m_dHeight) / kPositiveLengthRange.hi;
  if (over > 1.0) {
    m_dWidth /= over;
    m_dHeight /= over;
  }
  m_bLoaded = 1;
}

BOOL CBmpObject::OpenBmpFile(BOOL ask) {
  ResetAll();
  // Without ask the object is only reset, and FALSE reports that no image was loaded.
  if (!ask) return FALSE;
  FileDialogRequest request;
  request.save = false;
  request.filter = CString::FromUtf8(kBmpFilter);
  request.defaultExt = "bmp";
  std::vector<CString> paths;
  if (!Prompter().FileDialog(request, paths) || paths.empty()) return FALSE;
  m_strPath = paths.front();
  std::vector<BYTE> image;
  // A refused file keeps the chosen path in m_strPath, but the object holds no image.
  if (!ReadMonoBmp(m_strPath, image, true)) return FALSE;
  TakeImage(std::move(image));
  return TRUE;
}

BOOL CBmpObject::LoadFile(const CString& path) {
  ResetAll();
  // The path is kept even when the load fails, so Reload can try it again.
  m_strPath = path;
  std::vector<BYTE> image;
  if (!ReadMonoBmp(path, image, false)) return FALSE;
  TakeImage(std::move(image));
  return TRUE;
}

BOOL CBmpObject::SetImage(std::vector<BYTE> image) {
  ResetAll();
  std::vector<BYTE> canonical;
  if (ValidateMonoBmp(image.data(), image.size(), &canonical) != MONOBMP_VALID) return FALSE;
  TakeImage(std::move(canonical));
  return TRUE;
}

BOOL CBmpObject::LoadFromPath(const CString& path, BOOL report) {
  std::vector<BYTE> image;
  if (!ReadMonoBmp(path, image, report != FALSE)) return FALSE;
  m_strPath = path;
  TakeImage(std::move(image));
  return TRUE;
}

BOOL CBmpObject::Reload() {
  // A copy is passed because LoadFromPath assigns m_strPath, and a reference to that same member
  // would be overwritten while still in use.
  const CString path = m_strPath;
  return LoadFromPath(path);
}

void CBmpObject::UpdateImagePointers() {
  std::vector<BYTE> canonical;
  if (m_Image.empty() || ValidateMonoBmp(m_Image.data(), m_Image.size(), &canonical) != MONOBMP_VALID) {
    DropImage();
    return;
  }
  // The stored width and height are the object's own; only the image and its pointers change.
  const double width = m_dWidth;
  const double height = m_dHeight;
  // TakeImage works the size out again from the header, so the object's own width and height are
  // put back after it.
  TakeImage(std::move(canonical));
  m_dWidth = width;
  m_dHeight = height;
}

void CBmpObject::CopyBitmapFields(const CBmpObject* s) {
  m_dPosX = s->m_dPosX;
  m_dPosY = s->m_dPosY;
  m_dWidth = s->m_dWidth;
  m_dHeight = s->m_dHeight;
  CopyGridSettings(*this, *s);
  m_bKeepAspect = s->m_bKeepAspect;
  m_bInvert = s->m_bInvert;
  m_nStretchMode = s->m_nStretchMode;
  m_nTone = s->m_nTone;
  m_nGradation = s->m_nGradation;
  m_nGroupId = s->m_nGroupId;
  m_nSealPart = s->m_nSealPart;
  m_Clip = s->m_Clip;
  m_strPath = s->m_strPath;
}

void CBmpObject::CopySettings(const CBmpObject* s) {
  if (!s || s == this) return;
  CopyBitmapFields(s);
  DropImage();
  // Only an image in the layout every holder keeps is copied; anything else leaves the copy
  // without an image rather than "loaded" with nothing behind it.
  if (!s->m_Image.empty() && IsCanonicalMonoBmp(s->m_Image.data(), s->m_Image.size())) {
    const double width = m_dWidth;
    const double height = m_dHeight;
    // The source's buffer is copied, and TakeImage points into the copy, so the two objects never
    // share pointers.
    TakeImage(std::vector<BYTE>(s->m_Image));
    m_dWidth = width;
    m_dHeight = height;
    // The loaded flag follows the source's flag, not the 1 that TakeImage sets.
    m_bLoaded = s->m_bLoaded;
  }
}

void CBmpObject::CopyAttributes(const CBmpObject* s) {
  if (!s || s == this) return;
  CopyBitmapFields(s);
  SetName(s->m_szName);
}

// ParseImage runs after the base constructor has copied the image, so the geometry describes that
// copy.
CBmpEditObject::CBmpEditObject(const CBmpObject* source) : CBmpObject(source) { ParseImage(); }

void CBmpEditObject::ParseImage() {
  // The fields are zeroed first, so an object without an image reports 0 for all five.
  m_nWidthBytes = m_nHeightPixels = m_nFileSize = m_nStride = m_nImageSize = 0;
  if (m_Image.empty()) return;
  CMonoImageTool::ParseMonoBmp(m_Image.data(), m_Image.size(), &m_nWidthBytes, &m_nHeightPixels, &m_nFileSize,
                               &m_nStride, &m_nImageSize);
}

void CBmpEditObject::Assign(const CBmpEditObject* source) {
  if (!source || source == this) return;
  DropImage();
  CopyCommon(source);
  CopySettings(source);
  // CopySettings has already replaced the image, so the geometry is parsed last to match it.
  ParseImage();
}
