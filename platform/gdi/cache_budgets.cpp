#include "platform/gdi/cache_budgets.h"

namespace gdi {

namespace {
CacheBudgets g_budgets;
}  // namespace

const CacheBudgets& Budgets() { return g_budgets; }

void SetBudgets(const CacheBudgets& budgets) { g_budgets = budgets; }

}  // namespace gdi
