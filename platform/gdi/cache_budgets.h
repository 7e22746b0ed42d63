// What the caches behind the screen may hold, in one struct with its defaults: set as a whole
// (textlayout::SetCacheBudgets applies it to every cache) and read by each cache as it stores.
#pragma once

#include <cstddef>

namespace gdi {

struct CacheBudgets {
  size_t screenGlyphBytes = 96u << 20;      // the screen's glyph cells (render/screen_glyphs.h)
  size_t pathCellBytes = 64u << 20;         // the cells of paths drawn on screen (path_cells_cache.h)
  long long scaledGlyphPoints = 4LL << 20;  // glyph points all fonts keep scaled (font.cpp)
  size_t fontsPerShard = 1024;              // fonts each of the font cache's shards keeps
  size_t measuredFonts = 512;               // fonts whose characters' measures a thread keeps
  size_t measuredLines = 1u << 18;          // straight-text lines whose bounds a thread keeps
  size_t keptLineBytes = 64u << 20;         // the drawn characters of crowded lines (text_layout.h)
};

// The budgets in force: the defaults until SetBudgets.
const CacheBudgets& Budgets();
// Stores the budgets for the caches that read them as they store; set before paints begin.
void SetBudgets(const CacheBudgets& budgets);

}  // namespace gdi
