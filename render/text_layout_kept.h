// What the screen keeps of its texts between paints (the glyph cells of render/screen_glyphs.h,
// the cells of paths, the measures of characters and lines) and the one way all of it goes:
// when a design closes, and when memory runs short.
#pragma once

#include <cstdint>

#include "platform/gdi/cache_budgets.h"

namespace textlayout {

// Tests compare stamped copies with copies laid out one by one: false lays out every copy.
bool StampCopies();
void SetStampCopies(bool stamp);

// Every cache takes its part of `budgets`; what a cache holds beyond its new budget goes.
void SetCacheBudgets(const gdi::CacheBudgets& budgets);

// Drops every kept layout of the process (glyph cells, path cells, crowded lines) and this thread's kept
// measures: when a design closes, and when memory runs short.
void PurgeKeptLayouts();
// Counts the purges.
std::uint64_t PurgeSerial();

}  // namespace textlayout
