#include "profiles/CellColours.h"

#include "common/Contrast.h"

namespace {

// A text colour the rules fix keeps its place where it reads on its background; where
// it does not (black on a dark palette's window), the editor's own text colour takes
// over, or black or white if that does not read either.
Rgb FixedText(Rgb fixed, Rgb background, Rgb normalText)
{
    if (ContrastRatio(fixed, background) >= kSmallTextContrast)
        return fixed;
    return ReadableTextOn(background, normalText, kSmallTextContrast);
}

}  // namespace

CellColours ChooseCellColours(const CellState& cell, Rgb window, Rgb normalText)
{
    // A fixed value that offers no list is shown as not changeable, current row or not.
    // Its grey is the look of an inactive text, which is not held to the ratio of text
    // that must be read.
    const bool greyValue = cell.valueColumn && cell.readOnly && !cell.pickList;
    if (cell.valueColumn) {
        if (cell.currentRow)
            return {window, greyValue ? kLightGrey : FixedText(kBlack, window, normalText)};
        return {window, greyValue ? kLightGrey : normalText};
    }
    if (cell.currentRow) {
        // The key cell marks the current row of the editor that has the focus; its blue
        // stays, and the text on it is the editor's where that reads on the blue.
        if (cell.editorFocused)
            return {kFocusBlue, ReadableTextOn(kFocusBlue, normalText, kSmallTextContrast)};
        return {window, FixedText(kBlack, window, normalText)};
    }
    return {window, normalText};
}
