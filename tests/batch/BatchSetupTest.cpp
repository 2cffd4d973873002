// What clipvane-batch settles before it converts: which named inputs become files and
// why each of the others gives nothing, and which files it takes as a profile.
#include "batch/BatchSetup.h"
#include "support/TempDir.h"
#include "tasks/InputFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A temporary directory holding inputs of every kind: videos with lower- and upper-case
// extensions, a hidden video, a nested folder, a folder named like a video, a folder with no
// video, a dangling link and a named pipe.
class BatchSetupFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Videos beside things that are none, a folder with no video, and a link.
        for (const char* name : {"a.avi", "B.MKV", "notes.txt", ".hidden.avi", "sub/deeper.mkv", "sub/deeper.txt",
                                 "empty/readme.txt", "folder.mkv/inside.mkv"})
            Touch(name);
        // The link points at gone.avi, which is never created, so the link dangles.
        fs::create_symlink(In("gone.avi"), In("dangling.avi"));
        // A FIFO with a video extension: the name fits, but the file is not a regular one.
        mkfifo(In("pipe.avi").c_str(), 0600);
    }

    void Touch(const std::string& relative) const { dir.Touch(relative); }

    std::string In(const std::string& name) const { return dir.File(name); }

    TempDir dir;
};

TEST_F(BatchSetupFiles, EveryNameGivesFilesOrItsReason)
{
    // A list file with one name per line: a video, a non-video, a folder and a missing file.
    WriteBytes(In("names.tmp"), In("a.avi") + "\n" + In("notes.txt") + "\n" + In("sub") + "\n" + In("x.tmp") + "\n");
    // A list file holding only blank lines, one of them ending in \r\n.
    WriteBytes(In("blank.tmp"), "\n\r\n");
    // Each case gives inputs, the files expected in order, and the skipped names with their
    // reasons in order; sub/deeper.txt is dropped without being reported, and folder.mkv is
    // expanded as a folder rather than taken as a file.
    const struct {
        const char* what;
        std::vector<std::string> inputs;
        std::vector<std::string> files;
        std::vector<SkippedInput> skipped;
    } cases[] = {
        {"videos, an explicitly named hidden one too",
         {In("a.avi"), In("B.MKV"), In(".hidden.avi")},
         {In("a.avi"), In("B.MKV"), In(".hidden.avi")},
         {}},
        {"a file, another type, a missing folder and a missing file",
         {In("a.avi"), In("notes.txt"), In("nosuchdir/"), In("missing.txt")},
         {In("a.avi")},
         {{In("notes.txt"), "unsupported file type"},
          {In("nosuchdir/"), "no such folder"},
          {In("missing.txt"), "no such file"}}},
        {"a missing video, a dangling link and a pipe",
         {In("gone.avi"), In("dangling.avi"), In("pipe.avi")},
         {},
         {{In("gone.avi"), "no such file"},
          {In("dangling.avi"), "no such file"},
          {In("pipe.avi"), "not a regular file"}}},
        {"folders: their videos; one without any",
         {In("sub"), In("folder.mkv"), In("empty")},
         {In("sub/deeper.mkv"), In("folder.mkv/inside.mkv")},
         {{In("empty"), "no video files in the folder"}}},
        {"a list file: its names, one level",
         {In("names.tmp")},
         {In("a.avi"), In("sub/deeper.mkv")},
         {{In("notes.txt"), "unsupported file type"}, {In("x.tmp"), "no such file"}}},
        {"missing and empty list files",
         {In("missing.tmp"), In("blank.tmp")},
         {},
         {{In("missing.tmp"), "no such list file"}, {In("blank.tmp"), "the list file names no files"}}},
    };
    // Files and skipped names are compared in order.
    for (const auto& c : cases) {
        const BatchInputs inputs = ExpandBatchInputs(c.inputs, DefaultInputExts());
        EXPECT_EQ(inputs.files, c.files) << c.what;
        ASSERT_EQ(inputs.skipped.size(), c.skipped.size()) << c.what;
        for (std::size_t i = 0; i < c.skipped.size(); ++i) {
            EXPECT_EQ(inputs.skipped[i].name, c.skipped[i].name) << c.what;
            EXPECT_EQ(inputs.skipped[i].reason, c.skipped[i].reason) << c.what;
        }
    }
}

TEST_F(BatchSetupFiles, OnlyAProfileIsTakenAsOne)
{
    // A program directory with an encoder that can be run and the shipped profiles.
    const fs::path program = dir.Path() / "program";
    fs::create_directories(program / "Profiles");
    // A shell-script stub is enough to stand for the encoder here; owner_all makes it executable.
    WriteBytes((program / "vencore.dll").string(), "#!/bin/sh\n");
    fs::permissions(program / "vencore.dll", fs::perms::owner_all);
    const fs::path shipped = fs::path(CLIPVANE_SOURCE_DIR) / "profiles" / "MP4 - H.264 + AAC.vcp";
    fs::copy_file(shipped, program / "Profiles" / shipped.filename());
    BatchFolders folders;
    // The folder paths end in "/".
    folders.programDir = program.string() + "/";
    folders.profilesDir = (program / "Profiles").string() + "/";
    folders.preferencesPath = (program / "Preferences.ini").string();
    folders.defaultOutputDir = dir.Path().string();

    WriteBytes(In("hello.vcp"), "hello\n");
    WriteBytes(In("passwd"), "root:x:0:0:root:/root:/bin/bash\n");
    // A Main section with no Type key.
    WriteBytes(In("no-type.vcp"), "[Main]\r\nPara=0\r\n");
    WriteBytes(In("empty-type.vcp"), "[Main]\r\nType=\r\nPara=0\r\n");
    // A Type key, but outside the Main section.
    WriteBytes(In("type-elsewhere.vcp"), "[Other]\r\nType=mkv\r\n");
    // The smallest file taken: a Main section with a non-empty Type.
    WriteBytes(In("bare.vcp"), "[Main]\r\nType=mkv\r\nPara=0\r\n");
    const struct {
        std::string profile;
        std::string error;  // empty: taken
    } cases[] = {
        {In("hello.vcp"), "not a profile: " + In("hello.vcp")},
        {In("passwd"), "not a profile: " + In("passwd")},
        {In("missing.vcp"), "no profile file " + In("missing.vcp")},
        {In("no-type.vcp"), "not a profile: " + In("no-type.vcp")},
        {In("empty-type.vcp"), "not a profile: " + In("empty-type.vcp")},
        {In("type-elsewhere.vcp"), "not a profile: " + In("type-elsewhere.vcp")},
        {In("bare.vcp"), ""},
        {shipped.string(), ""},
        {"mp4 - h.264 + aac", ""},
    };
    for (const auto& c : cases) {
        BatchOptions options;
        options.profile = c.profile;
        options.inputs = {In("a.avi")};
        // Each case settles a batch with one input, so only the profile can cause an error.
        const BatchSetupResult result = SettleBatch(options, folders, DefaultInputExts());
        if (c.error.empty()) {
            EXPECT_EQ(result.error, "") << c.profile;
            continue;
        }
        // rfind with position 0 only checks that the error starts with the expected text.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.profile << ": " << result.error;
        // Only "not a profile" errors count as usage errors; a missing profile file is not one.
        EXPECT_EQ(result.usageError, c.error.rfind("not a profile", 0) == 0) << c.profile;
    }
}

}  // namespace
