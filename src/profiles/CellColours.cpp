#include "profiles/CellColours.h"

CellColours ChooseCellColours(const CellState& cell, Rgb window, Rgb normalText)
{
    // A fixed value that offers no list is shown as not changeable, current row or not.
    const bool greyValue = cell.valueColumn && cell.readOnly && !cell.pickList;
    if (cell.valueColumn) {
        if (cell.currentRow)
            return {window, greyValue ? kLightGrey : kBlack};
        return {window, greyValue ? kLightGrey : normalText};
    }
    if (cell.currentRow) {
        // The key cell marks the current row of the editor that has the focus.
        if (cell.editorFocused)
            return {kFocusBlue, normalText};
        return {window, kBlack};
    }
    return {window, normalText};
}
