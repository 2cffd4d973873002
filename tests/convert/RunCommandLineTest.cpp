// The encoder's command line and the output path of one task.
#include "convert/OutputPath.h"
#include "convert/RunCommandLine.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// A 60-second input converted whole unless a case moves its start or end.
ltvItemData WholeTask()
{
    // The start equals the original start and the output length equals the input length, which
    // BuildRunCommandLine treats as no trim.
    ltvItemData task;
    task.InputFile = "/videos/clip one.avi";
    task.NewName = "clip one";
    task.NewExt = ".mp4";
    task.StartTime = "00:00:00.0";
    task.LengthSecs = 60;
    task.OrigStartSecs = 0;
    task.StartSecs = 0;
    task.OutLengthSecs = 60;
    return task;
}

// Each case moves StartSecs, StartTime and OutLengthSecs of WholeTask. The options text goes in
// right after the input.
struct CommandLineCase {
    const char* name;
    double startSecs;
    const char* startTime;
    double outLengthSecs;
    const char* options;
    const char* expected;
};

TEST(RunCommandLine, StartAndLengthOnlyWhenMoved)
{
    // -ss appears only when StartSecs differs from OrigStartSecs, and it carries StartTime as
    // text. -t appears only when OutLengthSecs differs from LengthSecs. For example, a start of 10
    // with an output length of 60 gives -ss but no -t.
    const CommandLineCase cases[] = {
        {"whole input", 0, "00:00:00.0", 60, " -b 800k",
         R"( -y -i "/videos/clip one.avi" -b 800k "/out/clip one.mp4")"},
        {"no options", 0, "00:00:00.0", 60, "", R"( -y -i "/videos/clip one.avi" "/out/clip one.mp4")"},
        {"end moved: the length only, with its tenths", 0, "00:00:00.0", 30.5, " -b 800k",
         R"( -y -i "/videos/clip one.avi" -b 800k -t 30.5 "/out/clip one.mp4")"},
        {"start moved: start text and the rest", 12.3, "00:00:12.3", 47.7, " -an",
         R"( -y -i "/videos/clip one.avi" -an -ss 00:00:12.3 -t 47.7 "/out/clip one.mp4")"},
        {"3.0 to 7.5", 3, "00:00:03", 4.5, "",
         R"( -y -i "/videos/clip one.avi" -ss 00:00:03 -t 4.5 "/out/clip one.mp4")"},
        {"a short trim is no zero length", 0, "00:00:00.0", 0.4, "",
         R"( -y -i "/videos/clip one.avi" -t 0.4 "/out/clip one.mp4")"},
        {"start moved, end moved back to the full length", 10, "00:00:10", 60, "",
         R"( -y -i "/videos/clip one.avi" -ss 00:00:10 "/out/clip one.mp4")"},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ltvItemData task = WholeTask();
        task.StartSecs = c.startSecs;
        task.StartTime = c.startTime;
        task.OutLengthSecs = c.outLengthSecs;
        // The output path given as the third argument comes last, quoted.
        EXPECT_EQ(BuildRunCommandLine(task, c.options, "/out/clip one.mp4"), c.expected);
    }
}

TEST(RunCommandLine, TrimLengthKeepsItsTenths)
{
    const struct {
        double seconds;
        const char* expected;
    } cases[] = {
        {4.5, "4.5"},  {0.4, "0.4"},  {4.0, "4"},         {60, "60"},
        {0.25, "0.2"}, {0.75, "0.8"}, {30.25, "30.2"},    {30.75, "30.8"},  // exact halves to the even tenth
        {59.96, "60"}, {7.04, "7"},   {3725.5, "3725.5"},
    };
    // Tenths at most, with a trailing .0 dropped: 4.0 gives 4, 7.04 gives 7 and 59.96 rounds up to
    // 60.
    for (const auto& c : cases)
        EXPECT_EQ(TrimLengthText(c.seconds), c.expected) << c.seconds;
}

TEST(RunCommandLine, UnknownLengthGivesNoLengthOption)
{
    // With both lengths at -1, no -t appears.
    ltvItemData task = WholeTask();
    task.LengthSecs = -1;
    task.OutLengthSecs = -1;
    EXPECT_EQ(BuildRunCommandLine(task, "", "/o.mp4"), R"( -y -i "/videos/clip one.avi" "/o.mp4")");
}

TEST(RunCommandLine, OddStartTextStaysOneArgument)
{
    ltvItemData task = WholeTask();
    task.StartSecs = 5;
    task.StartTime = "00:00:05 -f null";
    task.OutLengthSecs = 55;
    const std::string line = BuildRunCommandLine(task, "", "/o.mp4");
    // The start text has spaces, so it is quoted and stays one argument instead of adding options
    // of its own.
    EXPECT_NE(line.find(R"( -ss "00:00:05 -f null" -t 55 )"), std::string::npos) << line;
}

// Answers of a file system that holds the given files; a file is itself only by text.
OutputFileChecks FakeFiles(std::set<std::string> files)
{
    // A file exists when it is in the set, and two paths are the same file only when their text is
    // equal.
    return {[files](const std::string& path) { return files.count(path) > 0; },
            [](const std::string& a, const std::string& b) { return a == b; }};
}

struct OutputPathCase {
    const char* name;
    const char* directory;
    const char* inputFile;
    std::set<std::string> existing;
    // True for rename, false for overwrite.
    bool renameExisting;
    // The 1-based row position used as the index.
    int rowPosition;
    const char* expected;
    const char* newExt = ".mkv";
    std::vector<std::string> given{};  // paths given to earlier tasks of the batch
};

TEST(OutputPath, RenameAndOverwriteRules)
{
    // The plain name is the directory, NewName and the profile's .mp4. An index _N, where N is the
    // row position, comes with the task's extension, or the profile's when the task has none.
    // Rename indexes a taken name, overwrite indexes only a path given earlier in the batch, and
    // the input itself is indexed either way.
    const OutputPathCase cases[] = {
        {"directory without a trailing separator", "/out", "/in/a.avi", {}, true, 1, "/out/a.mp4"},
        {"directory with its separator", "/out/", "/in/a.avi", {}, true, 1, "/out/a.mp4"},
        {"overwrite keeps an existing output", "/out/", "/in/a.avi", {"/out/a.mp4"}, false, 3, "/out/a.mp4"},
        {"rename indexes an existing output with the task's extension",
         "/out/",
         "/in/a.avi",
         {"/out/a.mp4"},
         true,
         3,
         "/out/a_3.mkv"},
        {"the indexed name is used even when it exists too",
         "/out/",
         "/in/a.avi",
         {"/out/a.mp4", "/out/a_3.mkv"},
         true,
         3,
         "/out/a_3.mkv"},
        {"the input itself is indexed whatever the option", "/in", "/in/a.mp4", {"/in/a.mp4"}, false, 2, "/in/a_2.mkv"},
        {"a task without extension is renamed with the profile's",
         "/out/",
         "/in/a.avi",
         {"/out/a.mp4"},
         true,
         3,
         "/out/a_3.mp4",
         ""},
        {"a task without extension beside its input gets the profile's",
         "/in",
         "/in/a.mp4",
         {"/in/a.mp4"},
         false,
         2,
         "/in/a_2.mp4",
         ""},
        {"overwrite: a path an earlier task of the batch got is indexed",
         "/out/",
         "/in/a.avi",
         {},
         false,
         2,
         "/out/a_2.mkv",
         ".mkv",
         {"/out/a.mp4"}},
        {"overwrite: a file of an earlier run is replaced",
         "/out/",
         "/in/a.avi",
         {"/out/a.mp4"},
         false,
         2,
         "/out/a.mp4",
         ".mkv",
         {"/out/b.mp4"}},
        {"rename: a path given out is indexed though no file is there",
         "/out/",
         "/in/a.avi",
         {},
         true,
         2,
         "/out/a_2.mkv",
         ".mkv",
         {"/out/a.mp4"}},
        {"an indexed name given out too is indexed again",
         "/out/",
         "/in/a.avi",
         {"/out/a.mp4"},
         true,
         3,
         "/out/a_3_3.mkv",
         ".mkv",
         {"/out/a_3.mkv"}},
    };
    for (const OutputPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ltvItemData task = WholeTask();
        task.InputFile = c.inputFile;
        task.NewName = "a";
        task.NewExt = c.newExt;
        // The arguments are the task, the output directory, the profile's extension, the row
        // position, the rename choice, the file checks and the paths given so far.
        EXPECT_EQ(
            FormOutputPath(task, c.directory, ".mp4", c.rowPosition, c.renameExisting, FakeFiles(c.existing), c.given),
            c.expected);
    }
}

TEST(OutputPath, IndexedNameNeverTheInput)
{
    ltvItemData task = WholeTask();
    task.InputFile = "/d/x_2.mp4";
    task.NewName = "x";
    task.NewExt = ".mp4";
    // x.mp4 is taken, so rename wants x_2.mp4. That is the input, so the index is applied again,
    // giving x_2_2.mp4.
    EXPECT_EQ(FormOutputPath(task, "/d", ".mp4", 2, true, FakeFiles({"/d/x.mp4", "/d/x_2.mp4"})), "/d/x_2_2.mp4");
}

// A batch of tasks named alike: no two of them write the same file, under either option.
TEST(OutputPath, BatchGivesEveryTaskItsOwnPath)
{
    ltvItemData task = WholeTask();
    task.NewName = "a";
    // The empty extension makes every name take the profile's .mp4.
    task.NewExt = "";
    for (bool renameExisting : {false, true}) {
        SCOPED_TRACE(renameExisting ? "rename" : "overwrite");
        // The batch keeps the paths it has given out, starting with none.
        BatchOutputPaths batch(FakeFiles({"/out/a.mp4"}));
        const std::string first = batch.Next(task, "/out", ".mp4", 1, renameExisting);
        // Only a.mp4 exists: rename indexes it at row 1, while overwrite takes it over.
        EXPECT_EQ(first, renameExisting ? "/out/a_1.mp4" : "/out/a.mp4");
        // Rows 2 and 3 meet a path already given and get their row positions as index.
        EXPECT_EQ(batch.Next(task, "/out", ".mp4", 2, renameExisting), "/out/a_2.mp4");
        EXPECT_EQ(batch.Next(task, "/out", ".mp4", 3, renameExisting), "/out/a_3.mp4");
        // Each of the three calls adds its path to Given.
        EXPECT_EQ(batch.Given().size(), 3u);
    }
}

// The input reached through another spelling or a link is the same file.
class OutputPathOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A real in/a.mp4, and link as a directory link to in.
        std::filesystem::create_directory(dir.Path() / "in");
        WriteBytes(dir.File("in/a.mp4"), "video");
        std::filesystem::create_directory_symlink(dir.Path() / "in", dir.Path() / "link");
    }

    std::string Output(const std::string& outputDir, bool renameExisting = false)
    {
        // Row 4, checked against the real file system.
        ltvItemData task = WholeTask();
        task.InputFile = dir.File("in/a.mp4");
        task.NewName = "a";
        task.NewExt = ".mp4";
        return FormOutputPath(task, outputDir, ".mp4", 4, renameExisting, RealOutputFileChecks());
    }

    TempDir dir;
};

TEST_F(OutputPathOnDisk, InputThroughLinkOrDotsGetsTheIndex)
{
    // Each spelling reaches the input, so each output gets _4 and keeps the spelling as given.
    EXPECT_EQ(Output(dir.File("link")), dir.File("link/a_4.mp4"));
    EXPECT_EQ(Output(dir.File("in/../in")), dir.File("in/../in/a_4.mp4"));
    EXPECT_EQ(Output(dir.File("in/.")), dir.File("in/./a_4.mp4"));
}

TEST_F(OutputPathOnDisk, PathGivenOutIsKnownThroughAnotherSpelling)
{
    // The earlier task's output need not exist: it may have failed.
    std::filesystem::create_directory(dir.Path() / "out");
    ltvItemData task = WholeTask();
    task.NewName = "b";
    task.NewExt = ".mp4";
    // link/../out names the same directory as out, so the out/b.mp4 given earlier is the same path
    // and b is indexed at row 2.
    EXPECT_EQ(FormOutputPath(task, dir.File("link/../out"), ".mp4", 2, false, RealOutputFileChecks(),
                             {dir.File("out/b.mp4")}),
              dir.File("link/../out/b_2.mp4"));
}

TEST_F(OutputPathOnDisk, OtherDirectoryKeepsTheName)
{
    std::filesystem::create_directory(dir.Path() / "out");
    // A directory without a.mp4 gives the plain name.
    EXPECT_EQ(Output(dir.File("out")), dir.File("out/a.mp4"));
    WriteBytes(dir.File("out/a.mp4"), "old");
    // With an old a.mp4 there, rename indexes at row 4 while overwrite keeps the name.
    EXPECT_EQ(Output(dir.File("out"), true), dir.File("out/a_4.mp4"));
    EXPECT_EQ(Output(dir.File("out"), false), dir.File("out/a.mp4"));
}

}  // namespace
