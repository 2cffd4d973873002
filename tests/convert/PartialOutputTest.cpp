// What the run removes after an encode that did not finish: the partial file, never the
// output.
#include "common/PartialOutputName.h"
#include "convert/PartialOutput.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(PartialOutput, RemovesThePartialFileAndKeepsTheOutput)
{
    TempDir dir;
    const std::string output = dir.File("clip.mp4");
    WriteBytes(output, "earlier run");
    WriteBytes(PartialOutputName(output), "half");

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
    fs::create_directory(PartialOutputName(output));
    EXPECT_FALSE(RemovePartialOutput(output));
    EXPECT_TRUE(fs::is_directory(PartialOutputName(output)));
}

}  // namespace
