// The colours of the profile editors' cells.
#include "common/Contrast.h"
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
        // Dark text reads on the blue at under 4.5:1; white reads at over 5.
        {"current key, editor focused", {false, true, false, false, true}, {kFocusBlue, kWhite}},
        {"current key, focus elsewhere", {false, true, false, false, false}, {window, kBlack}},
        {"other key", {false, false, true, false, true}, {window, text}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCellColours(c.cell, window, text), c.colours) << c.what;
}

// Under a dark palette the black of the current row would vanish on the window colour:
// it gives way to the palette's text, and every text of a current row reads.
TEST(CellColours, CurrentRowReadsUnderADarkPalette)
{
    const Rgb window{35, 35, 35};
    const Rgb text{235, 235, 235};
    struct Case {
        const char* what;
        CellState cell;
        CellColours colours;
    };
    const Case cases[] = {
        {"current value", {true, true, false, false, true}, {window, text}},
        {"current pick-list value", {true, true, true, true, false}, {window, text}},
        {"current key, focus elsewhere", {false, true, false, false, false}, {window, text}},
        {"current key, editor focused", {false, true, false, false, true}, {kFocusBlue, kWhite}},
        {"current fixed plain value stays grey", {true, true, true, false, true}, {window, kLightGrey}},
    };
    for (const Case& c : cases) {
        const CellColours colours = ChooseCellColours(c.cell, window, text);
        EXPECT_EQ(colours, c.colours) << c.what;
        EXPECT_GE(ContrastRatio(colours.text, colours.background), kSmallTextContrast) << c.what;
    }
}
