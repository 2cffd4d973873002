// The task list's own arithmetic: accepted files, the open dialog's filter, moves of
// the selected rows and the column widths.
#include "tasks/ColumnStretch.h"
#include "tasks/InputFiles.h"
#include "tasks/RowMoves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(InputFiles, MaskAndFilterListEveryExtensionInOrder)
{
    // The mask is each extension as "*.ext;" joined in list order, trailing semicolon included.
    // The filter repeats the mask under "All Support Files", then gives one "EXT Files
    // (*.ext)|*.ext" pair per extension in upper case, and ends with "All Files".
    const auto exts = DefaultInputExts();
    const std::string all = "*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;*.mkv;*.webm;*.m4v;*.ts;*.mts;*.m2ts;"
                            "*.ogv;*.flv;*.3gp;";
    const std::string mask = BuildInputMask(exts);
    EXPECT_EQ(mask, all);
    EXPECT_EQ(BuildOpenDialogFilter(exts, mask),
              "All Support Files(" + all + ")|" + all +
                  "|AVI Files (*.avi)|*.avi|MPG Files (*.mpg)|*.mpg|MPEG Files (*.mpeg)|*.mpeg|"
                  "MP4 Files (*.mp4)|*.mp4|WMV Files (*.wmv)|*.wmv|MOV Files (*.mov)|*.mov|"
                  "VOB Files (*.vob)|*.vob|ASF Files (*.asf)|*.asf|MKV Files (*.mkv)|*.mkv|"
                  "WEBM Files (*.webm)|*.webm|M4V Files (*.m4v)|*.m4v|TS Files (*.ts)|*.ts|"
                  "MTS Files (*.mts)|*.mts|M2TS Files (*.m2ts)|*.m2ts|OGV Files (*.ogv)|*.ogv|"
                  "FLV Files (*.flv)|*.flv|3GP Files (*.3gp)|*.3gp|All Files (*.*)|*.*");
}

TEST(InputFiles, SupportedByTheExtensionOfTheFileNameInAnyCase)
{
    const auto exts = DefaultInputExts();
    // Only the text after the last dot of the file name counts, compared ignoring case. A dot in a
    // folder name or a trailing dot gives no extension, and near misses such as ".mk" or
    // ".webm.part" are refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/v/clip.avi", true},
        {"/v/CLIP.AVI", true},
        {"/v/a.Mpeg", true},
        {"/v/my.clip.asf", true},
        {"/v/clip.avi.txt", false},
        {"/v/clip.av", false},
        {"/v/clip", false},
        {"/v/movies.avi/clip", false},  // a dot in a folder name is no extension
        {"/v/clip.", false},
        {"clip.vob", true},
        {"/v/film.MKV", true},
        {"/v/talk.webm", true},
        {"/v/phone.M4V", true},
        {"/v/tv.ts", true},
        {"/v/camera.MTS", true},
        {"/v/disc.m2ts", true},
        {"/v/free.ogv", true},
        {"/v/old.flv", true},
        {"/v/phone.3GP", true},
        // Near misses of the new types are still other types.
        {"/v/clip.mk", false},
        {"/v/clip.m2t", false},
        {"/v/clip.ogg", false},
        {"/v/clip.3g2", false},
        {"/v/clip.tsx", false},
        {"/v/clip.webm.part", false},
    };
    for (const auto& [path, supported] : cases)
        EXPECT_EQ(IsSupportedFileName(path, exts), supported) << path;
}

TEST(InputFiles, NamesSortWithoutRegardToCase)
{
    // '_' sorts before the letters, as it does when names are compared in lower case ('_' comes
    // before 'a'). Names that differ only in case, such as "A.avi" and "a.AVI", put the upper-case
    // one first whatever order they came in.
    std::vector<std::string> names = {"b.avi", "C.avi", "a.AVI", "B.avi", "_x.avi", "A.avi"};
    SortNamesIgnoringCase(names);
    EXPECT_EQ(names, (std::vector<std::string>{"_x.avi", "A.avi", "a.AVI", "B.avi", "b.avi", "C.avi"}));
}

std::vector<bool> Flags(int count, std::vector<int> rows)
{
    // Turns a list of row indices into one flag per row, for rows 0 to count-1.
    std::vector<bool> flags(static_cast<std::size_t>(count), false);
    for (int r : rows)
        flags[static_cast<std::size_t>(r)] = true;
    return flags;
}

// Applies a plan to the row identities 0..n-1.
std::vector<int> Order(int count, const RowMovePlan& plan)
{
    // Starts from each row at its own index and applies the plan's swaps in order. The result
    // gives, for each position, the original row that ended up there.
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    for (const auto& [a, b] : plan.swaps)
        std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    return order;
}

// A move in one direction over count rows: the original row expected at each position afterwards,
// and the rows still selected.
struct MoveCase {
    const char* name;
    bool up;
    int count;
    std::vector<int> selected;
    std::vector<int> order;
    std::vector<int> selectedAfter;
};

TEST(RowMoves, SelectedRowsMoveByOne)
{
    // Moving up, each selected row swaps with the unselected row above it, so rows 2 and 3 of five
    // end at 1 and 2 and row 1 drops to 3. A selected row at the edge stays put. In "up rows 0 and
    // 1" the two rows change places and only row 0 remains selected.
    const std::vector<MoveCase> cases = {
        {"up rows 2 and 3 of five", true, 5, {2, 3}, {0, 2, 3, 1, 4}, {1, 2}},
        {"down rows 1 and 2 of five", false, 5, {1, 2}, {0, 3, 1, 2, 4}, {2, 3}},
        {"up the top row", true, 3, {0}, {0, 1, 2}, {0}},
        {"down the last row", false, 3, {2}, {0, 1, 2}, {2}},
        // The top row with the one below it: they change places, only the upper stays selected.
        {"up rows 0 and 1", true, 3, {0, 1}, {1, 0, 2}, {0}},
        {"down the last two rows", false, 3, {1, 2}, {0, 2, 1}, {2}},
        {"up scattered rows", true, 6, {1, 3, 5}, {1, 0, 3, 2, 5, 4}, {0, 2, 4}},
        {"nothing selected", true, 4, {}, {0, 1, 2, 3}, {}},
        {"empty list", false, 0, {}, {}, {}},
    };
    for (const MoveCase& c : cases) {
        const auto selected = Flags(c.count, c.selected);
        const RowMovePlan plan = c.up ? PlanMoveUp(selected) : PlanMoveDown(selected);
        EXPECT_EQ(Order(c.count, plan), c.order) << c.name;
        EXPECT_EQ(plan.selected, Flags(c.count, c.selectedAfter)) << c.name;
    }
}

TEST(ColumnStretch, GrowingByOneHundredSharesFortyNineSeventeenFifteenNineteen)
{
    // The growth here is 662 minus the starting reference, 100, shared as 49, 17, 15 and 19 (0.49,
    // 0.17, 0.15 and 0.19 of it). The reference is then moved to the new width.
    int ref = kInitialColumnWidthRef;
    const auto widths = StretchColumns(ref, 662, {260, 90, 80, 100});
    ASSERT_TRUE(widths.has_value());
    EXPECT_EQ(*widths, (std::array<int, 4>{309, 107, 95, 119}));
    EXPECT_EQ(ref, 662);
}

TEST(ColumnStretch, SameWidthChangesNothing)
{
    int ref = 700;
    // An unchanged width returns no widths and leaves the reference alone, so nothing is resized.
    EXPECT_FALSE(StretchColumns(ref, 700, {1, 2, 3, 4}).has_value());
    EXPECT_EQ(ref, 700);
}

TEST(ColumnStretch, SharesRoundHalfToEven)
{
    // 50 x 0.17 = 8.5 -> 8, 50 x 0.15 = 7.5 -> 8; 10 x 0.15 = 1.5 -> 2; -10 x 0.15 = -1.5 -> -2.
    int ref = 0;
    // For the growth of 50: 0.49 gives 24.5, which rounds to 24, and 0.19 gives 9.5, which rounds
    // to 10. The two middle columns get 8 each, giving 124, 108, 108 and 110.
    EXPECT_EQ(*StretchColumns(ref, 50, {100, 100, 100, 100}), (std::array<int, 4>{124, 108, 108, 110}));
    ref = 0;
    EXPECT_EQ(*StretchColumns(ref, 10, {100, 100, 100, 100}), (std::array<int, 4>{105, 102, 102, 102}));
    ref = 10;
    // For a shrink of 10: -4.9, -1.7, -1.5 and -1.9 round to -5, -2, -2 and -2.
    EXPECT_EQ(*StretchColumns(ref, 0, {100, 100, 100, 100}), (std::array<int, 4>{95, 98, 98, 98}));
}

TEST(ColumnStretch, ShrinkingStopsAColumnAtZero)
{
    int ref = 562;
    // A shrink of 500 takes 245, 85, 75 and 95, leaving 15, 5, 5 and 5. A shrink of 562 would take
    // more than 20 from every column, so each stops at 0.
    EXPECT_EQ(*StretchColumns(ref, 62, {260, 90, 80, 100}), (std::array<int, 4>{15, 5, 5, 5}));
    ref = 562;
    EXPECT_EQ(*StretchColumns(ref, 0, {20, 20, 20, 20}), (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
