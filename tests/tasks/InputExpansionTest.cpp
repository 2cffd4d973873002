// Which files of a folder become files to convert, and how many are left out for their
// type: what the folder add counts for the user.
#include "support/TempDir.h"
#include "tasks/InputExpansion.h"
#include "tasks/InputFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class InputExpansion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder as people have them: videos of old and new types beside the things
        // that are no video, hidden files, a sub-folder and a link.
        for (const char* name :
             {"a.avi", "B.MKV", "c.webm", "d.m2ts", "e.3gp", "notes.txt", "cover.jpg", "subtitles.srt", ".hidden.txt",
              ".thumb.avi", "sub/deeper.txt", "sub/deeper.mkv", "folder.mkv/inside.txt"})
            Touch(name);
        fs::create_symlink(dir.File("notes.txt"), dir.File("link-to-notes.doc"));
        fs::create_symlink(dir.File("a.avi"), dir.File("link-to-a.mp4"));
        fs::create_symlink(dir.File("gone.txt"), dir.File("dangling.txt"));
    }

    void Touch(const std::string& relative) const { dir.Touch(relative); }

    std::string In(const std::string& name) const { return dir.File(name); }

    TempDir dir;
    const std::vector<std::string> exts = DefaultInputExts();
};

TEST_F(InputExpansion, AFolderGivesItsVideosAndCountsTheOtherVisibleFiles)
{
    int skipped = 0;
    const std::vector<std::string> files = SupportedFilesIn(dir.Path().string(), exts, &skipped);
    EXPECT_EQ(files,
              (std::vector<std::string>{In("a.avi"), In("B.MKV"), In("c.webm"), In("d.m2ts"), In("e.3gp"),
                                        In("link-to-a.mp4")}));
    // notes.txt, cover.jpg, subtitles.srt and the link to notes; not the hidden files, the
    // sub-folders (whatever their names), their contents or the dangling link.
    EXPECT_EQ(skipped, 4);
}

TEST_F(InputExpansion, OnlyVisibleRegularFilesOfOtherTypesCountAsSkipped)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"notes.txt", true},   {"link-to-notes.doc", true}, {"a.avi", false},
        {"B.MKV", false},      {".hidden.txt", false},      {"sub", false},
        {"folder.mkv", false}, {"missing.txt", false},      {"dangling.txt", false},
    };
    for (const auto& [name, counted] : cases)
        EXPECT_EQ(IsSkippedForItsType(In(name), exts), counted) << name;
}

}  // namespace
