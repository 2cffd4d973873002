// What the run removes after an encode that did not finish: the partial file, never the
// output.
#include "common/PartialOutputName.h"
#include "convert/PartialOutput.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(PartialOutput, RemovesThePartialFileAndKeepsTheOutput)
{
    TempDir dir;
    const std::string output = dir.File("clip.mp4");
    WriteBytes(output, "earlier run");
    WriteBytes(PartialOutputName(output), "half");

    // True means a partial file was removed. The output of the earlier run is left untouched.
    EXPECT_TRUE(RemovePartialOutput(output));
    EXPECT_FALSE(fs::exists(PartialOutputName(output)));
    EXPECT_EQ(ReadBytes(output), "earlier run");

    // Nothing left to remove: nothing happens, the output stays.
    EXPECT_FALSE(RemovePartialOutput(output));
    EXPECT_EQ(ReadBytes(output), "earlier run");
}

TEST(PartialOutput, LeavesADirectoryOfThatNameAlone)
{
    TempDir dir;
    const std::string output = dir.File("clip.mp4");
    // A directory under the partial name is not removed, and the call reports that nothing was
    // removed.
    fs::create_directory(PartialOutputName(output));
    EXPECT_FALSE(RemovePartialOutput(output));
    EXPECT_TRUE(fs::is_directory(PartialOutputName(output)));
}

TEST(PartialOutput, RemovesWhatANumberingWriterMadeOfThePartialName)
{
    TempDir dir;
    // The partial name of "clip.%03d.png" is ".clip.%03d.clipvane-part.png". Files where the
    // writer put digits in place of %03d are removed, whatever their count of digits: 001, 2, 150.
    // Names with no digits, with "7x", with ".bak" after, and the output "clip.001.png" all stay.
    const std::string output = dir.File("clip.%03d.png");
    // Written under .clip.%03d.clipvane-part.png, numbered by the writer.
    for (const char* name :
         {".clip.001.clipvane-part.png", ".clip.2.clipvane-part.png", ".clip.150.clipvane-part.png", "clip.001.png",
          ".clip..clipvane-part.png", ".clip.7x.clipvane-part.png", ".clip.7.clipvane-part.png.bak"})
        WriteBytes(dir.File(name), "x");

    EXPECT_TRUE(RemovePartialOutput(output));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{".clip..clipvane-part.png", ".clip.7.clipvane-part.png.bak",
                                        ".clip.7x.clipvane-part.png", "clip.001.png"}));
}

TEST(PartialOutput, NumberingFollowsTheImageWritersReading)
{
    // %d and %0Nd match one or more digits of any width: "a%05d.png" matches "a7.png". "%%"
    // matches one literal '%'. A '%' followed by any other character, or at the end, matches
    // itself. The whole name must match, so "a1.pngx" does not.
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"a%d.png", "a1.png", true},      {"a%d.png", "a0042.png", true}, {"a%05d.png", "a7.png", true},
        {"a%d.png", "a.png", false},      {"a%d.png", "a%d.png", false},  {"100%%.png", "100%.png", true},
        {"100%%.png", "1005.png", false}, {"a%x.png", "a%x.png", true},   {"a%d.png", "a1.pngx", false},
        {"50%.mkv", "50%.mkv", true},
    };
    for (const auto& [pattern, name, matches] : cases)
        EXPECT_EQ(IsNumberingOf(pattern, name), matches) << pattern << " " << name;
}

}  // namespace
