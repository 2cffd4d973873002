/*
 * Computes the profile column's width during a drag of its handle, limited by the task area's
 * spare room and the column's minimum.
 */
#include "app/ProfileColumnDrag.h"

#include <algorithm>

int DraggedProfileColumnWidth(int columnWidth, int pointerX, int taskAreaWidth, int taskAreaMinWidth)
{
    // Example: a 300-wide column with the pointer at x=2 asks for 303; with a 342-wide task area
    // and a 340 minimum, the room is 2, so the result is 302.
    const int wanted = columnWidth + 5 - pointerX;
    if (wanted > columnWidth) {
        const int room = std::max(0, taskAreaWidth - taskAreaMinWidth);
        return std::min(wanted, columnWidth + room);
    }
    // The lower bound is the column's minimum, or the current width if that is already smaller, so
    // a narrow column never shrinks further.
    return std::max(wanted, std::min(columnWidth, kProfileColumnMinWidth));
}
