// The whole road of a name: the main program builds one command-line text, the platform
// splits it into arguments, and vencore.dll must find in them the very files that were
// meant, also for names with a leading "-", blanks, quotes and non-ASCII letters, and
// with the profile text's doubled blanks after a bare switch.

#include <gtest/gtest.h>

#include <filesystem>

#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"
#include "encoder/MainProgramParse.h"
#include "platform/CommandLine.h"

namespace encoder_test {
namespace {

class EncoderCommandLineRoundTrip : public ClipFixture { };

TEST_F(EncoderCommandLineRoundTrip, ProbeFindsTheNamedFile)
{
    const std::string input = Path(kOddName);
    const auto result = RunAdapter(SplitCommandLine(" -i " + QuoteArgument(input)));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.reads.size(), 1u);
    EXPECT_EQ(ParseProbeChunk(input, result.reads[0]).size, " 160x120 [SAR 1:1 DAR 4:3]");
}

TEST_F(EncoderCommandLineRoundTrip, ConversionWritesTheNamedOutput)
{
    const std::string input = Path(kOddName);
    const std::string output = Path("-out \"both\" 'quotes' Ünïcødé.avi");
    // A profile text as the option builder gives it: a leading blank, a bare switch
    // followed by two blanks, and a final blank.
    const std::string options = " -vcodec mpeg4 -b 300k -an  -bitexact ";
    const std::string commandLine =
        " -y -i " + QuoteArgument(input) + options + " -ss 00:00:01.0 -t 1 " + QuoteArgument(output);
    const auto result = RunAdapter(SplitCommandLine(commandLine));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(output));
    EXPECT_GT(std::filesystem::file_size(output), 0u);
}

}  // namespace
}  // namespace encoder_test
