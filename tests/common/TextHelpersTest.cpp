/*
 * Checks the path and text helpers against small tables of inputs: cutting an extension, adding a
 * trailing separator, taking the file name and extension, rounding exact halves to the even
 * neighbour, and ASCII-only case folding. Each table prints the failing input beside the mismatch,
 * so a broken row names itself.
 */
#include "common/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

// RemoveExt cuts at the last dot anywhere in the text, not just in the last path part. In
// "/home/u/dir.d/clip" that dot is in "dir.d", so "/home/u/dir" is what remains.
TEST(TextHelpers, RemoveExtCutsAtTheLastDotOfTheWholeText)
{
    const std::vector<TextCase> cases = {
        {"my.clip.avi", "my.clip"},
        {"clip", "clip"},
        {"clip.", "clip"},
        {".avi", ""},
        {"/home/u/dir.d/clip", "/home/u/dir"},  // the dot of a directory counts too
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveExt(c.input), c.expected) << c.input;
}

// The separator added is '/', even after a backslash path such as "C:\\dir". A text that already
// ends in '/', including "/" itself, is returned as it is.
TEST(TextHelpers, AddTrailingBackslashAppendsTheNativeSeparatorOnce)
{
    const std::vector<TextCase> cases = {
        {"/home/u/out", "/home/u/out/"}, {"/home/u/out/", "/home/u/out/"}, {"/", "/"},
        {"Profiles", "Profiles/"},       {"C:\\dir", "C:\\dir/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddTrailingBackslash(c.input), c.expected) << c.input;
}

// Unlike RemoveExt, ExtractFileExt looks only after the last '/'. So "/a/b.c/clip" has no
// extension, and ".AVI" keeps its case.
TEST(TextHelpers, FileNameAndExtensionComeFromTheLastPathPart)
{
    EXPECT_EQ(ExtractFileName("/a/b.c/clip.avi"), "clip.avi");
    EXPECT_EQ(ExtractFileName("clip.avi"), "clip.avi");
    EXPECT_EQ(ExtractFileName("/a/b/"), "");
    EXPECT_EQ(ExtractFileExt("/a/b/clip.x.AVI"), ".AVI");
    EXPECT_EQ(ExtractFileExt("/a/b.c/clip"), "");
    EXPECT_EQ(ExtractFileExt("list.tmp"), ".tmp");
}

// Only exact halves go to the even integer: 2.5 gives 2 and -1.5 gives -2, while 0.51 gives 1.
// 1e12 + 0.5 is exactly representable in a double, so it is a true half and goes to the even
// 1000000000000.
TEST(TextHelpers, RoundHalfEvenSendsExactHalvesToTheEvenNeighbour)
{
    const std::vector<std::pair<double, long long>> cases = {
        {0.5, 0},  {1.5, 2},  {2.5, 2},    {-0.5, 0}, {-1.5, -2}, {-2.5, -2},   {37.5, 38},
        {0.49, 0}, {0.51, 1}, {-0.51, -1}, {2.0, 2},  {-7.0, -7}, {599.6, 600}, {1e12 + 0.5, 1000000000000LL},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(RoundHalfEven(x), expected) << x;
}

// Only ASCII letters are folded. The UTF-8 bytes of "Ä" pass through unchanged, so SameTextAscii
// treats "Ä" and "ä" as different texts.
TEST(TextHelpers, CaseFoldingTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(AsciiLower("Output PATH=[Main]"), "output path=[main]");
    EXPECT_EQ(AsciiLower("\xC3\x84Z"), "\xC3\x84z");  // UTF-8 bytes stay as they are
    EXPECT_TRUE(SameTextAscii("Main", "mAIN"));
    EXPECT_FALSE(SameTextAscii("Main", "Mains"));
    EXPECT_FALSE(SameTextAscii("\xC3\x84", "\xC3\xA4"));  // Ä and ä are different here
}

}  // namespace
