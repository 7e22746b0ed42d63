// A device without pixels that paints cells: paths drawn on it under a CellsRecorder give the
// recorder exactly the cells a pixel device would cover, without a bitmap to paint them into and
// read back. Anything else drawn on it is only noted, so that a caller can tell that the cells
// are not the whole of what was drawn.
#pragma once

#include <vector>

#include "platform/gdi/dc_backend.h"

class CCellsBackend : public CDCBackend {
 public:
  CCellsBackend(int pixelsPerMetreX, int pixelsPerMetreY) : m_ppmX(pixelsPerMetreX), m_ppmY(pixelsPerMetreY) {}

  // Whether anything but the cells of paths was drawn.
  bool DrewOtherwise() const { return m_other; }

  int GetDeviceCaps(int index) const override;
  int PixelsPerMetreX() const override { return m_ppmX; }
  int PixelsPerMetreY() const override { return m_ppmY; }
  void Rectangle(const RECT&, const GdiDrawState&) override { m_other = true; }
  void Ellipse(const RECT&, const GdiDrawState&) override { m_other = true; }
  void RoundRect(const RECT&, int, int, const GdiDrawState&) override { m_other = true; }
  void Figures(const std::vector<DeviceFigure>& figures, bool fill, bool stroke, COLORREF fillColour,
               const GdiDrawState& st) override;
  bool PaintsCells() const override { return true; }
  void FigureCells(const std::vector<DeviceFigure>& figures, bool fill, int penWidth, int fillMode,
                   const gdi::Clip& clip, gdi::SpanRegion& area, gdi::SpanRegion& pen) const override;
  void PaintCells(const gdi::SpanRegion&, const gdi::SpanRegion&, const RECT&, bool, bool, COLORREF,
                  const GdiDrawState&) override {}
  void FillRegion(const gdi::SpanRegion& rgn, COLORREF) override { m_other = m_other || !rgn.IsEmpty(); }
  void PatBlt(const RECT&, DWORD, const GdiDrawState&) override { m_other = true; }
  BOOL StretchBlt(int, int, int, int, const CDCBackend&, int, int, int, int, DWORD, const GdiDrawState&,
                  COLORREF) override {
    m_other = true;
    return FALSE;
  }
  BOOL StretchDIBits(int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, DWORD,
                     const GdiDrawState&) override {
    m_other = true;
    return FALSE;
  }
  COLORREF GetPixel(int, int) const override { return CLR_INVALID; }
  COLORREF SetPixel(int, int, COLORREF) override {
    m_other = true;
    return CLR_INVALID;
  }
  BOOL FloodFill(int, int, COLORREF, UINT, COLORREF) override {
    m_other = true;
    return FALSE;
  }
  void DrawFocusRect(const RECT&) override { m_other = true; }
  // No edge: every cell is taken wherever it lies.
  SIZE SurfaceSize() const override { return SIZE{1 << 28, 1 << 28}; }
  RECT ClipBox() const override { return RECT{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28}; }

 private:
  int m_ppmX;
  int m_ppmY;
  bool m_other = false;
};
