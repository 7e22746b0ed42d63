#include "render/text_layout_kept.h"

namespace textlayout {

namespace {
bool g_stampCopies = true;
}  // namespace

bool StampCopies() { return g_stampCopies; }

void SetStampCopies(bool stamp) { g_stampCopies = stamp; }

}  // namespace textlayout
