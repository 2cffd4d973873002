/*
 * Plans moves on a copy of the selection, recording each swap in order and updating the flags as
 * it goes.
 */
#include "tasks/RowMoves.h"

#include <algorithm>

namespace {
bool AnySelected(const std::vector<bool>& selected)
{
    return std::find(selected.begin(), selected.end(), true) != selected.end();
}
}  // namespace

RowMovePlan PlanMoveUp(std::vector<bool> selected)
{
    RowMovePlan plan;
    if (AnySelected(selected)) {
        // Row 0 is skipped: it has no row above.
        for (int i = 1; i < static_cast<int>(selected.size()); ++i) {
            if (!selected[i])
                continue;
            // [F,T,T] gives swap (1,0) then [T,F,T], then swap (2,1) and [T,T,F].
            plan.swaps.emplace_back(i, i - 1);
            selected[i - 1] = true;
            selected[i] = false;
        }
    }
    plan.selected = std::move(selected);
    return plan;
}

RowMovePlan PlanMoveDown(std::vector<bool> selected)
{
    RowMovePlan plan;
    if (AnySelected(selected)) {
        // Starts at the next-to-last row, which is the lowest one with a row below it.
        for (int i = static_cast<int>(selected.size()) - 2; i >= 0; --i) {
            if (!selected[i])
                continue;
            plan.swaps.emplace_back(i, i + 1);
            selected[i + 1] = true;
            selected[i] = false;
        }
    }
    plan.selected = std::move(selected);
    return plan;
}
