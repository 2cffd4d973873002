#pragma once
// Which colours a cell of a profile editor is painted in. Qt-free, so the rules can be
// checked without a screen; the editor's delegate paints with what this returns.
#include "common/Rgb.h"

inline constexpr Rgb kLightGrey{192, 192, 192};  // value of a fixed row without pick list
inline constexpr Rgb kFocusBlue{49, 106, 197};   // key cell of the current row, editor focused

struct CellState {
    bool valueColumn = false;  // column 1; column 0 holds the key
    bool currentRow = false;
    bool readOnly = false;       // the row's read-only flag
    bool pickList = false;       // the row's edit style is the pick list
    bool editorFocused = false;  // the editor (or its in-place editor) has the input focus
};

struct CellColours {
    Rgb background;
    Rgb text;
    friend bool operator==(const CellColours&, const CellColours&) = default;
};

// `window` is the system's window background colour, `normalText` the editor's text
// colour; together they are the default look of a cell (never the selection highlight).
CellColours ChooseCellColours(const CellState& cell, Rgb window, Rgb normalText);
