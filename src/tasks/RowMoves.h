#pragma once
// Move Up and Move Down of the selected rows of the task list, planned on the
// selection alone so that the list applies the swaps and the new selection in one go.
// Qt-free.
#include <utility>
#include <vector>

struct RowMovePlan {
    std::vector<std::pair<int, int>> swaps;  // rows whose contents change places, in order
    std::vector<bool> selected;              // the selection afterwards, one flag per row
};

// Each selected row below the top changes places with the row above it, walking from
// the top down; the moved row is then selected and its old place is not. A run of
// selected rows thus moves up by one; row 0 never moves up. Nothing selected: no swaps.
RowMovePlan PlanMoveUp(std::vector<bool> selected);

// The mirror image, walking from the bottom up; the last row never moves down.
RowMovePlan PlanMoveDown(std::vector<bool> selected);
