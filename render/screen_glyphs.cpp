#include "render/screen_glyphs.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "render/digest.h"
#include "render/text_layout_dc.h"

namespace textlayout {

namespace {

thread_local bool t_inScope = false;

// The whole pixel and the phase (0..kPhases-1) a device coordinate rounds to.
void PixelAndPhase(double v, long long& pixel, int& phase) {
  const long long q = std::llround(v * ScreenGlyphs::kPhases);
  pixel = q >= 0 ? q / ScreenGlyphs::kPhases : -((-q + ScreenGlyphs::kPhases - 1) / ScreenGlyphs::kPhases);
  phase = static_cast<int>(q - pixel * ScreenGlyphs::kPhases);
}

}  // namespace

ScreenGlyphs& ScreenGlyphs::Instance() {
  static ScreenGlyphs* glyphs = new ScreenGlyphs;
  return *glyphs;
}

ScreenGlyphs::Scope::Scope() : m_outer(t_inScope) { t_inScope = true; }
ScreenGlyphs::Scope::~Scope() { t_inScope = m_outer; }
bool ScreenGlyphs::InScope() { return t_inScope; }

bool ScreenGlyphs::Paint(CDC* dc, const char* ch, const GlyphPlace& place, int fill, int strokeEdge) {
  if (dc == nullptr || ch == nullptr || dc->GetBackend() == nullptr || !dc->GetBackend()->PaintsCells()) return false;
  const CFont* font = dc->GetCurrentFont();
  LOGFONT lf{};
  if (font == nullptr || font->GetLogFont(&lf) == 0) return false;
  const gdi::CellMapping mapping = dc->CellMappingNow();
  // The glyph's place relative to the viewport origin, in device pixels.
  const double rx = (place.at.x - mapping.windowOrg.x) * mapping.scaleX;
  const double ry = (place.at.y - mapping.windowOrg.y) * mapping.scaleY;
  if (!(std::fabs(rx) < 1e8 && std::fabs(ry) < 1e8)) return false;
  long long px = 0, py = 0;
  int phaseX = 0, phaseY = 0;
  PixelAndPhase(rx, px, phaseX);
  PixelAndPhase(ry, py, phaseY);
  const double map[4] = {mapping.scaleX * place.xx, mapping.scaleX * place.xy, mapping.scaleY * place.yx,
                         mapping.scaleY * place.yy};
  const bool area = fill == 1;
  const bool stroke = fill != 1 || strokeEdge == 1;

  CDigest d;
  d.Bytes(&lf, sizeof lf);
  d.Bytes(ch, std::strlen(ch));
  for (double v : map) d.Double(v);
  d.Word(static_cast<std::uint64_t>(phaseX) | static_cast<std::uint64_t>(phaseY) << 8 |
         static_cast<std::uint64_t>(area) << 16 | static_cast<std::uint64_t>(stroke) << 17 |
         static_cast<std::uint64_t>(dc->GetPolyFillMode()) << 24);
  const Key key{d.A(), d.B()};

  std::shared_ptr<const gdi::PathCells> cells;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (auto it = m_enabled ? m_index.find(key) : m_index.end(); it != m_index.end()) {
      m_lru.splice(m_lru.begin(), m_lru, it->second);
      cells = it->second->cells;
    }
  }
  if (!cells) {
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    auto made = std::make_shared<gdi::PathCells>();
    // A glyph without an outline (a blank) is kept as no cells.
    if (CaptureGlyph(dc, 0, 0, ch, false, pts, types) &&
        !dc->MappedPathCells(pts.data(), types.data(), static_cast<int>(pts.size()), map,
                             static_cast<double>(phaseX) / kPhases, static_cast<double>(phaseY) / kPhases, area,
                             stroke, *made))
      return false;
    m_prepared.fetch_add(1, std::memory_order_relaxed);
    cells = made;
    const size_t bytes = sizeof(Entry) + sizeof(gdi::PathCells) + 64 +
                         (made->area.bands.capacity() + made->pen.bands.capacity()) * sizeof(gdi::SpanBand) +
                         (made->area.xs.capacity() + made->pen.xs.capacity()) * sizeof(int);
    std::lock_guard<std::mutex> hold(m_lock);
      if (m_enabled && bytes <= m_budget / 16 && m_index.find(key) == m_index.end()) {
      m_lru.push_front(Entry{key, std::move(made), bytes});
      m_index.emplace(key, m_lru.begin());
      m_bytes += bytes;
      Trim();
    }
  }
  m_drawn.fetch_add(1, std::memory_order_relaxed);
  dc->PaintPathCells(*cells, static_cast<int>(px) + mapping.viewportOrg.x, static_cast<int>(py) + mapping.viewportOrg.y,
                     area, stroke);
  return true;
}

void ScreenGlyphs::Trim() {
  while (m_bytes > m_budget && !m_lru.empty()) {
    m_bytes -= m_lru.back().bytes;
    m_index.erase(m_lru.back().key);
    m_lru.pop_back();
  }
}

void ScreenGlyphs::SetBudget(size_t bytes) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_budget = bytes;
  Trim();
}

size_t ScreenGlyphs::Budget() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_budget;
}

size_t ScreenGlyphs::Bytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_bytes;
}

size_t ScreenGlyphs::Count() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_index.size();
}

void ScreenGlyphs::Clear() {
  Lru gone;
  std::lock_guard<std::mutex> hold(m_lock);
  gone.swap(m_lru);
  m_index.clear();
  m_bytes = 0;
}

size_t ScreenGlyphs::TryPurge() {
  std::unique_lock<std::mutex> hold(m_lock, std::try_to_lock);
  if (!hold.owns_lock()) return 0;
  const size_t freed = m_bytes;
  m_lru.clear();
  m_index.clear();
  m_bytes = 0;
  return freed;
}

void ScreenGlyphs::SetEnabled(bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_enabled = on;
}

bool ScreenGlyphs::Enabled() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_enabled;
}

}  // namespace textlayout
