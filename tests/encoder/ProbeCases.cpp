/*
 * Extends ClipFixture's setup with awkward inputs for a probe. It reads the finished clips back
 * whole and writes truncated copies, an empty file, a text file, a directory, a named pipe and
 * clip copies under unusual names into the same directory. CasePaths then lists these with one
 * name that is never created and an empty path, in a fixed order that tests index by position.
 */
#include "encoder/ProbeCases.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace encoder_test {

namespace {

const char* const kCutMp4 = "cut.mp4";  // its index is at the end, so it cannot be opened
const char* const kCutAvi = "cut.avi";  // the header is whole, the frames stop half-way
const char* const kCutMp3 = "cut.mp3";
const char* const kEmpty = "empty.mp4";
const char* const kNotAVideo = "not a video.avi";
const char* const kDirectory = "folder.avi";
const char* const kNamedPipe = "pipe.mpg";
const char* const kMissing = "missing.avi";
const char* const kLineBreak = "line\nbreak.mp4";
const char* const kLatin1 = "caf\xe9 d\xe9j\xe0.avi";
const char* const kBackslashes = "back\\slash \\\"quote\\\\.mp3";
const char* const kLooksLikeAFrame = "x\nreport 0 3\nabc.mp3";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

void ProbeCaseFixture::SetUpTestSuite()
{
    ClipFixture::SetUpTestSuite();
    // A failed ASSERT in the base setup only returns from that function, so this check stops the
    // work before clips that may not exist are read.
    if (testing::Test::HasFatalFailure())
        return;
    const std::string videoAndAudio = ReadWhole(Path(kVideoAndAudio));
    const std::string videoOnly = ReadWhole(Path(kVideoOnly));
    const std::string audioOnly = ReadWhole(Path(kAudioOnly));
    // Cuts are integer fractions of each file's size: two thirds of the mp4, half the avi and a
    // third of the mp3. A 1000-byte mp4, for example, keeps 666 bytes.
    WriteWhole(Path(kCutMp4), videoAndAudio.substr(0, videoAndAudio.size() * 2 / 3));
    WriteWhole(Path(kCutAvi), videoOnly.substr(0, videoOnly.size() / 2));
    WriteWhole(Path(kCutMp3), audioOnly.substr(0, audioOnly.size() / 3));
    WriteWhole(Path(kEmpty), "");
    std::string text;
    // 200 copies of a 28-byte line give 5600 bytes of plain text under a video file's type.
    for (int i = 0; i < 200; ++i)
        text += "this is a text, not a video\n";
    WriteWhole(Path(kNotAVideo), text);
    std::filesystem::create_directory(Path(kDirectory));
    // The pipe gets no writer here, and mkfifo fails if the name exists, so this relies on the
    // fresh directory.
    ASSERT_EQ(mkfifo(Path(kNamedPipe).c_str(), 0600), 0);
    WriteWhole(Path(kLineBreak), videoAndAudio);
    WriteWhole(Path(kLatin1), videoOnly);
    WriteWhole(Path(kBackslashes), audioOnly);
    WriteWhole(Path(kLooksLikeAFrame), audioOnly);
}

// The order is fixed, so a test can match the nth report to the nth path.
std::vector<std::string> ProbeCaseFixture::CasePaths()
{
    std::vector<std::string> paths;
    for (const char* name :
         {kVideoAndAudio, kVideoOnly, kAudioOnly, kOddName, kCutMp4, kCutAvi, kCutMp3, kEmpty, kNotAVideo, kDirectory,
          kNamedPipe, kMissing, kLineBreak, kLatin1, kBackslashes, kLooksLikeAFrame})
        paths.push_back(Path(name));
    // The empty path is added as is, not through Path, so it does not become the directory name.
    paths.push_back("");  // no name at all
    return paths;
}

}  // namespace encoder_test
