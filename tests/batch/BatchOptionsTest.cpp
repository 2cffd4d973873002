// The command line of clipvane-batch and what it prints, without running anything.
#include "batch/BatchOptions.h"
#include "batch/BatchReport.h"

#include <gtest/gtest.h>

namespace {

// A parse error fails the test through EXPECT, yet the options are still returned so the caller's
// checks run too.
BatchOptions Parsed(std::vector<std::string> arguments)
{
    const BatchOptionsResult result = ParseBatchOptions(arguments);
    EXPECT_EQ(result.error, "");
    return result.options;
}

TEST(BatchOptions, LongAndShortFormsWithTheirValues)
{
    // Five spellings must parse alike: "=value", a separate value, short options with separate or
    // attached values, and the input placed before the options.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--profile=MP4", "--output=/out", "--jobs=3", "a.avi"},
                                               {"--profile", "MP4", "--output", "/out", "--jobs", "3", "a.avi"},
                                               {"-p", "MP4", "-o", "/out", "-j", "3", "a.avi"},
                                               {"-pMP4", "-o/out", "-j3", "a.avi"},
                                               {"a.avi", "-j", "3", "-p", "MP4", "-o", "/out"}}) {
        const BatchOptions options = Parsed(arguments);
        EXPECT_EQ(options.profile, "MP4");
        EXPECT_EQ(options.outputDir, "/out");
        EXPECT_EQ(options.jobs, 3);
        EXPECT_EQ(options.inputs, std::vector<std::string>{"a.avi"});
    }
}

TEST(BatchOptions, FlagsAndInputsAfterTheDoubleDash)
{
    // After "--" everything is an input, even "-odd.avi" and a second "--json".
    const BatchOptions options = Parsed({"--json", "-q", "--rename", "--", "-odd.avi", "--json"});
    EXPECT_TRUE(options.json);
    EXPECT_TRUE(options.quiet);
    // --rename sets overwrite to a false value rather than leaving it unset.
    EXPECT_EQ(options.overwrite, false);
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"-odd.avi", "--json"}));
    EXPECT_EQ(Parsed({"--rename", "--overwrite"}).overwrite, true);  // the last one counts
    // With neither flag, overwrite stays empty.
    EXPECT_FALSE(Parsed({}).overwrite.has_value());
    // A lone "-" is an input, not an option.
    EXPECT_EQ(Parsed({"-"}).inputs, std::vector<std::string>{"-"});
}

TEST(BatchOptions, EachBadLineNamesItsProblem)
{
    // "-qx" fails as a whole, quoted as written, though q alone is known; --jobs takes only 1 to
    // 16 and rejects trailing text as in "2x"; "--profile=" is an empty value, unlike "--profile"
    // with none.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-qx"}, "unknown option '-qx'"},
        {{"--profile"}, "option '--profile' needs a value"},
        {{"-o"}, "option '-o' needs a value"},
        {{"--json=yes"}, "option '--json' takes no value"},
        {{"--jobs=0"}, "--jobs needs a whole number from 1 to 16, not '0'"},
        {{"-j", "two"}, "--jobs needs a whole number from 1 to 16, not 'two'"},
        {{"-j", "17"}, "--jobs needs a whole number from 1 to 16, not '17'"},
        {{"-j", "2x"}, "--jobs needs a whole number from 1 to 16, not '2x'"},
        {{"--profile="}, "the profile name is empty"},
    };
    // Each case is labelled by its first argument.
    for (const auto& c : cases)
        EXPECT_EQ(ParseBatchOptions(c.arguments).error, c.error) << c.arguments.front();
}

TEST(BatchReport, JsonLinesKeepEveryByteOfAName)
{
    FinishedTask task;
    task.input = "/in/caf\xe9 \"x\"\\\n.avi";
    task.output = "/out/\xe6\x97\xa5.mp4";
    task.status = "Failed";
    task.lengthSecs = 2.5;
    task.wallSecs = 0.25;
    task.error = "line 1\nline\t2";
    EXPECT_EQ(TaskJsonLine(task),
              "{\"input\":\"/in/caf\\udce9 \\\"x\\\"\\\\\\n.avi\",\"output\":\"/out/\xe6\x97\xa5.mp4\","
              "\"status\":\"Failed\",\"length\":2.500,\"seconds\":0.250,\"error\":\"line 1\\nline\\t2\"}\n");
    task.status = "Complete";
    task.lengthSecs = -1;
    // Complete leaves out error even though task.error still holds text, and a negative length is
    // written as null.
    EXPECT_EQ(TaskJsonLine(task).find("error"), std::string::npos);
    EXPECT_NE(TaskJsonLine(task).find("\"length\":null"), std::string::npos);
}

TEST(BatchReport, SummaryAndLiveLines)
{
    // 75.04 seconds shows as 00:01:15, the fraction dropped; failed and stopped always appear, not
    // started and skipped only when nonzero.
    EXPECT_EQ(SummaryLine({.converted = 3, .failed = 1}, 75.04), "3 converted, 1 failed, 0 stopped in 00:01:15\n");
    EXPECT_EQ(SummaryLine({.converted = 1, .stopped = 1, .notStarted = 2, .skipped = 3}, 1),
              "1 converted, 0 failed, 1 stopped, 2 not started, 3 skipped in 00:00:01\n");
    LiveProgress live{
        .done = 2, .total = 8, .percent = 37, .elapsedSecs = 30, .remainingSecs = 51, .currentFile = "b.avi (+1)"};
    // The line starts with \r and ends with ESC [K, which erases to the end of the line, so a
    // shorter line fully replaces the one before.
    EXPECT_EQ(LiveProgressLine(live), "\r2/8 files, 37%, 00:00:30 elapsed, 00:00:51 remaining  b.avi (+1)\x1b[K");
    live.remainingSecs = -1;
    // A negative remaining time is shown as unknown.
    EXPECT_NE(LiveProgressLine(live).find("remaining unknown"), std::string::npos);
}

TEST(BatchReport, TheLiveLineFitsTheTerminal)
{
    // "2/8 files, 37%, 00:00:30 elapsed, 00:00:51 remaining  " is 54 columns.
    const std::string head = "2/8 files, 37%, 00:00:30 elapsed, 00:00:51 remaining  ";
    // Room for the name is columns minus the 54 of the head minus one free column: 80 leaves 25
    // x's; 11 keeps only 10 columns of the head; 58 leaves 3, enough for one wide character but
    // not two, or for two accented e and the dot; 59 leaves 4 for c, a, f and the lone byte. Zero
    // columns cuts nothing.
    const struct {
        const char* what;
        std::string file;
        int columns;
        std::string shown;
    } cases[] = {
        {"fits: unchanged", "b.avi", 80, head + "b.avi"},
        {"no width known: unchanged", std::string(200, 'x'), 0, head + std::string(200, 'x')},
        {"a long name is cut, the last column left free", std::string(200, 'x'), 80, head + std::string(25, 'x')},
        {"narrower than the figures", "b.avi", 11, "2/8 files,"},
        {"wide characters take two columns, never half of one", "\xe6\x97\xa5\xe6\x9c\xac.avi", 58,
         head + "\xe6\x97\xa5"},
        {"a combining accent takes none",
         "e\xcc\x81"
         "e\xcc\x81"
         ".avi",
         58,
         head +
             "e\xcc\x81"
             "e\xcc\x81"
             "."},
        {"a line break or escape in a name shows as ?", "a\nb\x1b[2J.avi", 0, head + "a?b?[2J.avi"},
        {"a byte that is no UTF-8 takes one column", "caf\xe9.avi", 59, head + "caf\xe9"},
    };
    for (const auto& c : cases) {
        const LiveProgress live{
            .done = 2, .total = 8, .percent = 37, .elapsedSecs = 30, .remainingSecs = 51, .currentFile = c.file};
        // Every expected line is framed by \r and ESC [K.
        EXPECT_EQ(LiveProgressLine(live, c.columns), "\r" + c.shown + "\x1b[K") << c.what;
    }
}

TEST(BatchReport, SkippedAndNotStartedLines)
{
    // A skipped input has null output and length and zero seconds.
    EXPECT_EQ(SkippedJsonLine("nosuchdir/", "no such folder"),
              "{\"input\":\"nosuchdir/\",\"output\":null,\"status\":\"Skipped\",\"length\":null,"
              "\"seconds\":0.000,\"error\":\"no such folder\"}\n");
    // The plain line starts with the program's name.
    EXPECT_EQ(SkippedLine("notes.txt", "unsupported file type"),
              "clipvane-batch: skipped notes.txt: unsupported file type\n");
    FinishedTask notStarted;
    notStarted.input = "/in/c.avi";
    notStarted.status = "Not started";
    notStarted.lengthSecs = 4;
    // A task never started keeps its length but has null output and no error field.
    EXPECT_EQ(TaskJsonLine(notStarted),
              "{\"input\":\"/in/c.avi\",\"output\":null,\"status\":\"Not started\","
              "\"length\":4.000,\"seconds\":0.000}\n");
}

TEST(BatchHelp, NamesEveryOption)
{
    const std::string help = BatchHelpText();
    // The help text must name every option and contain "129", "130", "Skipped" and "Not started".
    for (const char* option :
         {"--profile", "--output", "--jobs", "--overwrite", "--rename", "--json", "--list-profiles", "--quiet",
          "--help", "--version", "129", "130", "Skipped", "Not started"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
