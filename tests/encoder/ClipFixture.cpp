/*
 * Builds the shared clips once per suite: it makes a private directory under /tmp, runs four
 * ffmpeg commands that render lavfi test-pattern and tone sources into files, and stops the suite
 * setup on the first nonzero status. It then copies the 3 s clip under the odd name.
 * TearDownTestSuite deletes the whole directory. Path and Dir build on directory_, so
 * SetUpTestSuite must run before either is used.
 */
#include "encoder/ClipFixture.h"

#include <filesystem>

#include "encoder/AdapterRunner.h"

namespace encoder_test {

std::string ClipFixture::directory_;

void ClipFixture::SetUpTestSuite()
{
    // mkdtemp rewrites the six X's in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/vencore-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    const std::string make = "ffmpeg -hide_banner -loglevel error -nostdin -y ";
    const std::vector<std::string> commands = {
        make +
            "-f lavfi -i testsrc=size=160x120:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3 "
            "-c:v mpeg4 -c:a aac -shortest " +
            ShellQuoted(Path(kVideoAndAudio)),
        make + "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v mpeg4 " + ShellQuoted(Path(kVideoOnly)),
        make + "-f lavfi -i sine=frequency=440:duration=2:sample_rate=44100 -c:a libmp3lame " +
            ShellQuoted(Path(kAudioOnly)),
        make +
            "-f lavfi -i testsrc=size=160x120:rate=25:duration=5 -f lavfi -i sine=frequency=440:duration=5 "
            "-c:v mpeg4 -c:a aac -shortest " +
            ShellQuoted(Path(kFiveSeconds)),
    };
    for (const auto& command : commands) {
        int status = -1;
        // The 2>&1 folds ffmpeg's error stream into the captured output, so a failing command's
        // messages can be seen.
        CommandOutput(command + " 2>&1", &status);
        ASSERT_EQ(status, 0) << command;
    }
    // The odd-name copy needs the 3 s clip, so it is made only after every command has succeeded.
    std::filesystem::copy_file(Path(kVideoAndAudio), Path(kOddName));
}

void ClipFixture::TearDownTestSuite()
{
    std::error_code ignored;
    // directory_ stays empty when mkdtemp failed, and the error_code overload of remove_all
    // reports failure there instead of throwing.
    if (!directory_.empty())
        std::filesystem::remove_all(directory_, ignored);
}

}  // namespace encoder_test
