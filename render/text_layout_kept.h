// How the screen keeps its texts between paints: the glyph cells of render/screen_glyphs.h, the
// cells of paths and the measures of characters and lines, every one of them a cache of
// platform/gdi/cache_budgets.h (bounded by its budget there, purged by its one listener).
#pragma once

namespace textlayout {

// Tests compare stamped copies with copies laid out one by one: false lays out every copy.
bool StampCopies();
void SetStampCopies(bool stamp);

}  // namespace textlayout
