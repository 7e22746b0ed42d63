/*
 * Answers device queries for a device that only collects path cells. A path's cells come from the
 * raster device's own cell computation, so both devices cover the same cells, while anything else
 * drawn is only flagged.
 */
#include "platform/gdi/cells_backend.h"

#include "platform/gdi/raster_backend.h"

int CCellsBackend::GetDeviceCaps(int index) const {
  switch (index) {
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // Pixels per metre become dots per inch, rounded: 3780 per metre gives 96.01 plus 0.5, so 96.
    case LOGPIXELSX: return DoubleToInt(m_ppmX * 254.0 / 10000.0 + 0.5);
    case LOGPIXELSY: return DoubleToInt(m_ppmY * 254.0 / 10000.0 + 0.5);
    default: return 0;
  }
}

void CCellsBackend::Figures(const std::vector<DeviceFigure>& figures, bool fill, bool stroke, COLORREF,
                            const GdiDrawState& st) {
  // Nothing is noted when the figures would leave no mark at all.
  if (!fill && !(stroke && !st.PenNull())) return;
  for (const DeviceFigure& f : figures)
    if (!f.points.empty()) m_other = true;
}

void CCellsBackend::FigureCells(const std::vector<DeviceFigure>& figures, bool fill, int penWidth, int fillMode,
                                const gdi::Clip& clip, gdi::SpanRegion& area, gdi::SpanRegion& pen) const {
  CRasterBackend::FigureCellsInto(figures, fill, penWidth, fillMode, clip, area, pen);
}
