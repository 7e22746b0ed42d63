/*
 * Implements the GDI objects. A base class keeps the list of DCs each object is selected into, so
 * that deleting it deselects it from each DC. Pens and brushes are plain style and colour records.
 * Bitmaps keep rows padded to 32 bits but hand them in and out padded to 16 bits. Regions are span
 * regions built from rectangles, ellipses, polygons or RGNDATA. Stock objects are made once and
 * never freed. The handle-style functions treat a CGdiObject allocated here, marked as a heap
 * handle, as the handle, and DeleteObject frees it.
 */
#include "platform/gdi/gdiobj.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"

using gdi::SpanRegion;

// --- CGdiObject ---------------------------------------------------------------------------

CGdiObject::~CGdiObject() { DeselectEverywhere(); }

// Deselecting comes before ReleaseContents, so no DC is left pointing at released contents. An
// object never created gives FALSE.
BOOL CGdiObject::DeleteObject() {
  // Deleting a stock object does nothing, as with the system's.
  if (m_bStock) return TRUE;
  if (!m_bCreated) return FALSE;
  DeselectEverywhere();
  ReleaseContents();
  m_bCreated = false;
  return TRUE;
}

// Stock objects are not tracked. The find keeps each DC listed once, however often the object is
// selected into it.
void CGdiObject::AttachToDC(CDC* dc) {
  if (m_bStock) return;
  if (std::find(m_selectedIn.begin(), m_selectedIn.end(), dc) == m_selectedIn.end())
    m_selectedIn.push_back(dc);
}

void CGdiObject::DetachFromDC(CDC* dc) {
  if (m_bStock) return;
  m_selectedIn.erase(std::remove(m_selectedIn.begin(), m_selectedIn.end(), dc), m_selectedIn.end());
}

// Swapping the list out first means that if OnObjectDeleted calls back into DetachFromDC, it edits
// the emptied member and not the list being walked.
void CGdiObject::DeselectEverywhere() {
  std::vector<CDC*> dcs;
  dcs.swap(m_selectedIn);
  for (CDC* dc : dcs) dc->OnObjectDeleted(this);
}

// --- CPen ---------------------------------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  // Widths are stored as absolute values, and the colour's high byte is dropped.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return FALSE;
  m_style = style;
  m_width = width < 0 ? -width : width;
  m_colour = colour & 0xFFFFFF;
  SetCreated(true);
  return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return FALSE;
  // Only the x of the width is used; GetLogPen always reports y as 0.
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

int CPen::GetLogPen(LOGPEN* lp) const {
  if (!lp || !IsCreated()) return 0;
  lp->lopnStyle = static_cast<UINT>(m_style);
  lp->lopnWidth.x = m_width;
  lp->lopnWidth.y = 0;
  lp->lopnColor = m_colour;
  return static_cast<int>(sizeof(LOGPEN));
}

// --- CBrush -------------------------------------------------------------------------------

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  m_style = BS_SOLID;
  m_colour = colour & 0xFFFFFF;
  SetCreated(true);
  return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return FALSE;
  if (lb->lbStyle == BS_NULL) {
    m_style = BS_NULL;
    m_colour = 0;
    SetCreated(true);
    return TRUE;
  }
  // Hatches and patterns are not used by the system; they paint solid.
  return CreateSolidBrush(lb->lbColor);
}

// NULL_BRUSH goes through CreateBrushIndirect and so gets colour 0; any other index fails.
BOOL CBrush::CreateStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH: return CreateSolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return CreateSolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return CreateSolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return CreateSolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return CreateSolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
      LOGBRUSH lb;
      lb.lbStyle = BS_NULL;
      return CreateBrushIndirect(&lb);
    }
    default: return FALSE;
  }
}

int CBrush::GetLogBrush(LOGBRUSH* lb) const {
  if (!lb || !IsCreated()) return 0;
  lb->lbStyle = m_style;
  lb->lbColor = m_colour;
  lb->lbHatch = 0;
  return static_cast<int>(sizeof(LOGBRUSH));
}

// --- CBitmap ------------------------------------------------------------------------------

namespace {

// Row size as the caller sees it, padded to 16 bits: width 10 at 1 bpp gives (10 + 15) / 16 * 2 =
// 2 bytes, and width 3 at 32 bpp gives 12.
int DeviceRowBytes(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

}  // namespace

CBitmap::~CBitmap() {
  // The DC holding this bitmap is told, so it drops its pointer.
  if (m_pDC) m_pDC->OnObjectDeleted(this);
}

void CBitmap::ReleaseContents() {
  if (m_pDC) m_pDC->OnObjectDeleted(this);
  m_bits.clear();
  m_bits.shrink_to_fit();
  m_width = m_height = m_bpp = m_stride = 0;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return FALSE;
  int bpp;
  // 24 bpp is stored as 32. Initial bits in 24-bit layout are refused below, because they would
  // not match the stored rows.
  if (bitsPerPixel == 1) bpp = 1;
  else if (bitsPerPixel == 24 || bitsPerPixel == 32) bpp = 32;
  else return FALSE;
  if (bits && bitsPerPixel == 24) return FALSE;
  // Internal rows are padded to 32 bits: width 10 at 1 bpp gives 4 bytes. The math is done in long
  // long, so the 2^31-byte cap is checked before anything can overflow.
  const long long stride = ((static_cast<long long>(width) * bpp + 31) / 32) * 4;
  if (stride * height > (1LL << 31)) return FALSE;
  // Re-creating deletes the old contents first, which also deselects the bitmap.
  if (IsCreated()) DeleteObject();
  m_width = width;
  m_height = height;
  m_bpp = bpp;
  m_stride = static_cast<int>(stride);
  m_bits.assign(static_cast<size_t>(stride * height), 0);
  SetCreated(true);
  // Bits arrive in the 16-bit-padded layout and are copied row by row into the 32-bit-padded rows.
  if (bits) SetBitmapBits(static_cast<DWORD>(DeviceRowBytes(width, bpp)) * height, bits);
  return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return FALSE;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
  int bpp = 32;
  if (pDC && pDC->GetSafeHdc()) bpp = pDC->GetDeviceCaps(BITSPIXEL) == 1 ? 1 : 32;
  return CreateBitmap(width, height, 1, static_cast<UINT>(bpp), nullptr);
}

int CBitmap::GetBitmap(BITMAP* bm) const {
  if (!bm || !IsCreated()) return 0;
  bm->bmType = 0;
  bm->bmWidth = m_width;
  bm->bmHeight = m_height;
  bm->bmWidthBytes = DeviceRowBytes(m_width, m_bpp);
  bm->bmPlanes = 1;
  bm->bmBitsPixel = static_cast<WORD>(m_bpp);
  bm->bmBits = nullptr;
  return static_cast<int>(sizeof(BITMAP));
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
  if (!IsCreated() || !bits) return 0;
  const size_t rowBytes = static_cast<size_t>(DeviceRowBytes(m_width, m_bpp));
  BYTE* out = static_cast<BYTE*>(bits);
  size_t done = 0;
  // Copies whole rows until count is used up, the last one possibly in part: count 5 with 2-byte
  // rows copies 2, 2 and 1 bytes.
  for (int y = 0; y < m_height && done < count; ++y) {
    size_t n = std::min(rowBytes, static_cast<size_t>(count) - done);
    std::memcpy(out + done, Row(y), n);
    done += n;
  }
  return static_cast<DWORD>(done);
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
  if (!IsCreated() || !bits) return 0;
  const size_t rowBytes = static_cast<size_t>(DeviceRowBytes(m_width, m_bpp));
  const BYTE* in = static_cast<const BYTE*>(bits);
  size_t done = 0;
  for (int y = 0; y < m_height && done < count; ++y) {
    size_t n = std::min(rowBytes, static_cast<size_t>(count) - done);
    std::memcpy(Row(y), in + done, n);
    done += n;
  }
  return static_cast<DWORD>(done);
}

BOOL CBitmap::Attach(HBITMAP h) {
  // Refuses h when it is this bitmap, not a heap handle, not created, or selected into a DC, and
  // refuses when this bitmap already has contents.
  if (!h || h == this || !h->IsHeapHandle() || !h->IsCreated() || IsCreated() || h->m_pDC)
    return FALSE;
  m_width = h->m_width;
  m_height = h->m_height;
  m_bpp = h->m_bpp;
  m_stride = h->m_stride;
  m_bits.swap(h->m_bits);
  SetCreated(true);
  // The heap handle is consumed: its pixels have been swapped out and it is freed here.
  delete h;
  return TRUE;
}

// Moves the pixels into a new heap handle. This object is left uncreated, and the caller owns the
// handle until DeleteObject.
HBITMAP CBitmap::Detach() {
  if (!IsCreated()) return nullptr;
  if (m_pDC) m_pDC->OnObjectDeleted(this);
  auto* h = new CBitmap;
  h->m_width = m_width;
  h->m_height = m_height;
  h->m_bpp = m_bpp;
  h->m_stride = m_stride;
  h->m_bits.swap(m_bits);
  h->SetCreated(true);
  h->SetHeapHandle(true);
  // The pixels have already been swapped out, so this only resets the sizes.
  ReleaseContents();
  SetCreated(false);
  return h;
}

// --- CRgn ---------------------------------------------------------------------------------

namespace {

// Shapes are built row by row; far more rows than any page has would only exhaust memory.
bool BuildableHeight(long long y1, long long y2) {
  // The limit is 2^24 rows, about 16.8 million.
  return (y1 > y2 ? y1 - y2 : y2 - y1) <= (1LL << 24);
}

}  // namespace

void CRgn::SetSpans(SpanRegion spans) {
  m_spans = std::move(spans);
  SetCreated(true);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
  SpanRegion r;
  r.SetRect(x1, y1, x2, y2);
  SetSpans(std::move(r));
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* r) {
  return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  if (!BuildableHeight(y1, y2)) return FALSE;
  SetSpans(SpanRegion::EllipseInBox(x1, y1, x2, y2));
  return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* r) {
  return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int cornerW, int cornerH) {
  if (!BuildableHeight(y1, y2)) return FALSE;
  SetSpans(SpanRegion::RoundRect(x1, y1, x2, y2, cornerW, cornerH));
  return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  return CreatePolyPolygonRgn(pts, &count, 1, fillMode);
}

// pts holds every polygon's points back to back, counts[i] of them for polygon i, so pts must hold
// their sum. A negative count fails. A zero count adds an empty ring. ymin and ymax span all
// points, for the height check.
BOOL CRgn::CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polyCount, int fillMode) {
  if (!pts || !counts || polyCount <= 0) return FALSE;
  if (fillMode != ALTERNATE && fillMode != WINDING) return FALSE;
  std::vector<std::vector<gdi::FixPoint>> rings;
  const POINT* p = pts;
  int ymin = 0, ymax = 0;
  bool any = false;
  for (int i = 0; i < polyCount; ++i) {
    if (counts[i] < 0) return FALSE;
    std::vector<gdi::FixPoint> ring;
    for (int k = 0; k < counts[i]; ++k) {
      ring.push_back(gdi::ToFix(p[k].x, p[k].y));
      ymin = any ? std::min<int>(ymin, p[k].y) : p[k].y;
      ymax = any ? std::max<int>(ymax, p[k].y) : p[k].y;
      any = true;
    }
    p += counts[i];
    rings.push_back(std::move(ring));
  }
  if (!BuildableHeight(ymin, ymax)) return FALSE;
  SetSpans(SpanRegion::Polygon(rings, fillMode));
  return TRUE;
}

// Only a null transform and RDH_RECTANGLES data are taken. Rectangles are read as 16 bytes each,
// after dwSize bytes of header, and the size needed is computed in long long so a large nCount
// cannot overflow.
BOOL CRgn::CreateFromData(const void* xform, int bytes, const RGNDATA* data) {
  if (xform || !data || bytes < static_cast<int>(sizeof(RGNDATAHEADER))) return FALSE;
  RGNDATAHEADER h;
  std::memcpy(static_cast<void*>(&h), data, sizeof h);
  if (h.iType != RDH_RECTANGLES || h.dwSize < sizeof(RGNDATAHEADER)) return FALSE;
  const long long need = static_cast<long long>(h.dwSize) + 16LL * h.nCount;
  if (need > bytes) return FALSE;
  const BYTE* rects = reinterpret_cast<const BYTE*>(data) + h.dwSize;
  std::vector<SpanRegion> parts;
  for (DWORD i = 0; i < h.nCount; ++i) {
    RECT r;
    std::memcpy(static_cast<void*>(&r), rects + 16 * i, sizeof r);
    SpanRegion s;
    s.SetRect(r.left, r.top, r.right, r.bottom);
    if (!s.IsEmpty()) parts.push_back(std::move(s));
  }
  // Pairwise union keeps many rectangles cheap.
  while (parts.size() > 1) {
    std::vector<SpanRegion> next;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
      next.push_back(SpanRegion::Combine(parts[i], parts[i + 1], RGN_OR));
    // An odd region out is carried into the next round unchanged.
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts.swap(next);
  }
  SetSpans(parts.empty() ? SpanRegion() : std::move(parts.front()));
  return TRUE;
}

// The destination must already be created. RGN_COPY ignores b, and the result is the kind of the
// new region.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  if (!IsCreated() || !a || !a->IsCreated()) return ERROR;
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode != RGN_COPY && (!b || !b->IsCreated())) return ERROR;
  SpanRegion r = mode == RGN_COPY ? a->m_spans : SpanRegion::Combine(a->m_spans, b->m_spans, mode);
  m_spans = std::move(r);
  return m_spans.Kind();
}

BOOL CRgn::PtInRegion(int x, int y) const {
  return IsCreated() && m_spans.Contains(x, y) ? TRUE : FALSE;
}

BOOL CRgn::RectInRegion(const RECT* r) const {
  if (!IsCreated() || !r) return FALSE;
  SpanRegion box;
  box.SetRect(r->left, r->top, r->right, r->bottom);
  // The rectangle counts as in the region when it overlaps it at all.
  return SpanRegion::Combine(m_spans, box, RGN_AND).IsEmpty() ? FALSE : TRUE;
}

int CRgn::OffsetRgn(int dx, int dy) {
  if (!IsCreated()) return ERROR;
  m_spans.Offset(dx, dy);
  return m_spans.Kind();
}

int CRgn::GetRgnBox(RECT* r) const {
  if (!IsCreated() || !r) return ERROR;
  *r = m_spans.Box();
  return m_spans.Kind();
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
  SpanRegion r;
  r.SetRect(x1, y1, x2, y2);
  SetSpans(std::move(r));
}

BOOL CRgn::EqualRgn(const CRgn* other) const {
  if (!IsCreated() || !other || !other->IsCreated()) return FALSE;
  return m_spans == other->m_spans ? TRUE : FALSE;
}

// With no buffer, or one too small, only the size needed is returned. Two bands with 1 and 3 spans
// give n = 4 and need = sizeof(RGNDATAHEADER) + 64.
int CRgn::GetRegionData(RGNDATA* data, int bytes) const {
  if (!IsCreated()) return 0;
  DWORD n = 0;
  for (const gdi::SpanBand& b : m_spans.bands) n += static_cast<DWORD>(b.count);
  const long long needed = static_cast<long long>(sizeof(RGNDATAHEADER)) + 16LL * n;
  // A size beyond int's range gives 0.
  if (needed > 2147483647LL) return 0;
  const int need = static_cast<int>(needed);
  if (!data || bytes < need) return need;
  RGNDATAHEADER h;
  h.dwSize = sizeof(RGNDATAHEADER);
  h.iType = RDH_RECTANGLES;
  h.nCount = n;
  h.nRgnSize = 16 * n;
  h.rcBound = m_spans.Box();
  std::memcpy(static_cast<void*>(data), &h, sizeof h);
  BYTE* out = reinterpret_cast<BYTE*>(data) + sizeof h;
  for (const gdi::SpanBand& b : m_spans.bands) {
    for (int i = 0; i < b.count; ++i) {
      RECT r;
      // Each band keeps its spans in xs as left and right pairs, starting at b.first.
      r.left = m_spans.xs[b.first + 2 * i];
      r.right = m_spans.xs[b.first + 2 * i + 1];
      r.top = b.top;
      r.bottom = b.bottom;
      std::memcpy(out, &r, sizeof r);
      out += sizeof r;
    }
  }
  return need;
}

// --- stock objects ------------------------------------------------------------------------

CGdiObject* GetStockObject(int index) {
  // Never destroyed: device contexts may still point at them while the program ends.
  static CGdiObject** objects = [] {
    // Brushes fill the indices WHITE_BRUSH to NULL_BRUSH and pens the three after them. All are
    // marked stock, so DeleteObject and selection tracking leave them alone.
    auto** o = new CGdiObject*[NULL_PEN + 1];
    for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i) {
      auto* b = new CBrush;
      b->CreateStockObject(i);
      o[i] = b;
    }
    o[WHITE_PEN] = new CPen(PS_SOLID, 0, RGB(255, 255, 255));
    o[BLACK_PEN] = new CPen(PS_SOLID, 0, RGB(0, 0, 0));
    o[NULL_PEN] = new CPen(PS_NULL, 0, 0);
    for (int i = WHITE_BRUSH; i <= NULL_PEN; ++i)
      if (o[i]) o[i]->MarkStock();
    return o;
  }();
  // An index outside the table gives null.
  if (index < WHITE_BRUSH || index > NULL_PEN) return nullptr;
  return objects[index];
}

// --- handle-style calls -------------------------------------------------------------------

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // A failed creation frees the object and gives null. A created one is marked as a heap handle,
  // so DeleteObject frees it.
  auto* b = new CBitmap;
  if (!b->CreateBitmap(width, height, planes, bitsPerPixel, bits)) {
    delete b;
    return nullptr;
  }
  b->SetHeapHandle(true);
  return b;
}

BOOL DeleteObject(HGDIOBJ obj) {
  if (!obj) return FALSE;
  // A heap handle is freed outright; its destructor deselects it. Any other object only releases
  // its contents.
  if (obj->IsHeapHandle()) {
    delete obj;
    return TRUE;
  }
  return obj->DeleteObject();
}

int GetObject(HGDIOBJ obj, int size, void* out) {
  if (!obj || !out || !obj->IsCreated()) return 0;
  // Dispatches on the object's dynamic type. Each branch needs a buffer at least as large as the
  // structure, and any other type gives 0.
  if (auto* b = dynamic_cast<CBitmap*>(obj)) {
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    return b->GetBitmap(static_cast<BITMAP*>(out));
  }
  if (auto* p = dynamic_cast<CPen*>(obj)) {
    if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
    return p->GetLogPen(static_cast<LOGPEN*>(out));
  }
  if (auto* br = dynamic_cast<CBrush*>(obj)) {
    if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
    return br->GetLogBrush(static_cast<LOGBRUSH*>(out));
  }
  return 0;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  // A zero or negative count gives 0 without touching bits.
  if (!bitmap || count <= 0) return 0;
  return static_cast<LONG>(bitmap->GetBitmapBits(static_cast<DWORD>(count), bits));
}
