// The colours of the profile editors' cells.
#include "profiles/CellColours.h"

#include <gtest/gtest.h>

TEST(CellColours, CurrentRowAndFixedValuesFollowTheRules)
{
    const Rgb window{255, 255, 255};
    const Rgb text{20, 20, 20};
    struct Case {
        const char* what;
        CellState cell;
        CellColours colours;
    };
    const Case cases[] = {
        {"plain value", {true, false, false, false, true}, {window, text}},
        {"fixed plain value", {true, false, true, false, false}, {window, kLightGrey}},
        {"fixed list value is not grey", {true, false, true, true, false}, {window, text}},
        {"current value, never highlighted", {true, true, false, false, true}, {window, kBlack}},
        {"current fixed plain value stays grey", {true, true, true, false, true}, {window, kLightGrey}},
        {"current key, editor focused", {false, true, false, false, true}, {kFocusBlue, text}},
        {"current key, focus elsewhere", {false, true, false, false, false}, {window, kBlack}},
        {"other key", {false, false, true, false, true}, {window, text}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCellColours(c.cell, window, text), c.colours) << c.what;
}
