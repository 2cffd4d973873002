// The check of a finished output: libavformat in the adapter's own process reads back
// what ffprobe would, and a conversion falls back on ffprobe where the libraries cannot
// be loaded, with the same outcome.

#include <gtest/gtest.h>

#include <libavformat/version.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"
#include "encoder/MainProgramParse.h"
#include "encoder/WrittenMedia.h"

namespace vencore {
// Defined in vencore, beside WrittenMedia, so that gtest finds it through argument-dependent
// lookup and failed EXPECT_EQs print the fields instead of raw bytes.
void PrintTo(const WrittenMedia& media, std::ostream* os)
{
    *os << "{readable " << media.readable << ", packet " << media.holdsAPacket << ", seconds ";
    if (media.seconds)
        *os << *media.seconds;
    else
        *os << "none";
    *os << "}";
}
}  // namespace vencore

namespace encoder_test {
namespace {

namespace fs = std::filesystem;

// A file as an encode might leave it: made by ffmpeg from one of the clips ("" options:
// the clip itself), or the given bytes.
struct WrittenFileCase {
    const char* name;
    // The clip fixture's file to start from; it is null when bytes is set.
    const char* clip;
    // Options placed between ffmpeg's input and its output; empty text means the clip is copied
    // unchanged.
    const char* ffmpegOptions;
    // When non-null, even if empty, the file holds exactly these bytes, and clip and options are
    // ignored.
    const char* bytes;
    // The output name's extension is how ffmpeg chooses the container it writes.
    const char* fileName;
    bool readable;
    bool holdsAPacket;
    bool hasLength;
};

void PrintTo(const WrittenFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrittenFileReading : public ClipFixture, public testing::WithParamInterface<WrittenFileCase> {
protected:
    // The checks are made in this order: bytes first, then a plain copy, then an ffmpeg run. "-y"
    // overwrites any earlier file, and "-nostdin" keeps ffmpeg from reading the terminal. Stderr
    // is folded into messages so that a failed run shows why.
    std::string MakeFile()
    {
        const auto& c = GetParam();
        const std::string file = Path(std::string("written-") + c.fileName);
        if (c.bytes) {
            std::ofstream(file, std::ios::binary) << c.bytes;
        } else if (!*c.ffmpegOptions) {
            fs::copy_file(Path(c.clip), file, fs::copy_options::overwrite_existing);
        } else {
            int status = -1;
            const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i " +
                ShellQuoted(Path(c.clip)) + " " + c.ffmpegOptions + " " + ShellQuoted(file) + " 2>&1";
            const std::string messages = CommandOutput(command, &status);
            EXPECT_EQ(status, 0) << command << "\n" << messages;
        }
        return file;
    }
};

// The ffprobe result is checked against the case first. The in-process reading and
// InspectWrittenMedia must then equal it field for field, so all three readings agree.
TEST_P(WrittenFileReading, InProcessReadsWhatFfprobeReads)
{
    const auto& c = GetParam();
    const std::string file = MakeFile();
    const vencore::WrittenMedia byFfprobe = vencore::InspectWithFfprobe(file);
    EXPECT_EQ(byFfprobe.readable, c.readable) << testing::PrintToString(byFfprobe);
    EXPECT_EQ(byFfprobe.holdsAPacket, c.holdsAPacket) << testing::PrintToString(byFfprobe);
    EXPECT_EQ(byFfprobe.seconds.has_value(), c.hasLength) << testing::PrintToString(byFfprobe);

    const auto inProcess = vencore::InspectInProcess(file);
    ASSERT_TRUE(inProcess.has_value()) << "the libav libraries could not be loaded";
    EXPECT_EQ(*inProcess, byFfprobe);
    EXPECT_EQ(vencore::InspectWrittenMedia(file), byFfprobe);
}

// The cases cover readable files with and without packets and length. Mp4WithoutSamples has a
// length but no packet. Raw video with no header, an empty file and text are unreadable.
INSTANTIATE_TEST_SUITE_P(
    Files, WrittenFileReading,
    testing::Values(
        WrittenFileCase{"Mpeg4InAvi", ClipFixture::kVideoOnly, "", nullptr, "clip.avi", true, true, true},
        WrittenFileCase{"Mp3", ClipFixture::kAudioOnly, "", nullptr, "clip.mp3", true, true, true},
        WrittenFileCase{"H264AndAacInMatroska", ClipFixture::kVideoAndAudio,
                        "-t 1.3 -c:v libx264 -pix_fmt yuv420p -c:a aac", nullptr, "h264.mkv", true, true, true},
        WrittenFileCase{"TransportStream", ClipFixture::kVideoAndAudio, "-t 1 -c:v mpeg2video -c:a mp2", nullptr,
                        "stream.ts", true, true, true},
        WrittenFileCase{"RawH264WithoutALength", ClipFixture::kVideoOnly, "-c:v libx264 -f h264", nullptr, "raw.264",
                        true, true, false},
        WrittenFileCase{"AviWithoutFrames", ClipFixture::kVideoOnly, "-t 0 -c:v mpeg4", nullptr, "empty.avi", true,
                        false, false},
        WrittenFileCase{"Mp4WithoutSamples", ClipFixture::kVideoAndAudio, "-ss 10 -c:v mpeg4 -c:a aac", nullptr,
                        "empty.mp4", true, false, true},
        WrittenFileCase{"WavWithoutSamples", ClipFixture::kAudioOnly, "-t 0", nullptr, "empty.wav", true, false, false},
        WrittenFileCase{"RawVideoWithoutAHeader", ClipFixture::kVideoOnly, "-t 0.2 -f rawvideo", nullptr, "raw.yuv",
                        false, false, false},
        WrittenFileCase{"NoBytes", nullptr, "", "", "nothing.mkv", false, false, false},
        WrittenFileCase{"NotMedia", nullptr, "", "these bytes are no container at all", "text.mp4", false, false,
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

// The adapter run with ffmpeg and ffprobe behind wrappers on its PATH: the ffprobe wrapper
// notes each start; with `librariesLoad` false, an unloadable libavformat comes first on
// the library path, which the wrappers take away again from the real programs.
class EncoderAdapterWrittenCheck : public ClipFixture, public testing::WithParamInterface<bool> {
protected:
    // Each parameter gets its own tools directory, so the two runs keep separate logs. The fake
    // libavformat carries the major version this test is built against, so the loader picks it up
    // and fails.
    void SetUp() override
    {
        tools_ = Path(std::string("tools-") + (GetParam() ? "loading" : "unloadable"));
        fs::create_directories(tools_ + "/bin");
        fs::create_directories(tools_ + "/lib");
        std::ofstream(tools_ + "/lib/libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)) << "no library";
        Wrap("ffmpeg", "");
        Wrap("ffprobe", "echo started >> " + ShellQuoted(Log()) + "\n");
    }

    std::string Log() const { return tools_ + "/ffprobe-starts"; }

    // Each ffprobe start appends one line, so the line count is the number of starts; a missing
    // log counts as 0.
    int FfprobeStarts() const
    {
        std::ifstream log(Log());
        int starts = 0;
        for (std::string line; std::getline(log, line);)
            ++starts;
        return starts;
    }

    // The wrapper directory goes first on PATH. LD_LIBRARY_PATH, which points at the fake library,
    // is added only for the unloadable parameter.
    AdapterResult Convert(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment = {"PATH=" + tools_ + "/bin:" + std::getenv("PATH")};
        if (!GetParam())
            environment.push_back("LD_LIBRARY_PATH=" + tools_ + "/lib");
        return RunAdapter(arguments, environment);
    }

private:
    // The real program is found with "command -v", and only its first line is kept. The wrapper
    // runs the given prefix and unsets LD_LIBRARY_PATH so that the real program loads its real
    // libraries. It then execs that program with every argument. Mode 0755 makes the wrapper
    // executable.
    void Wrap(const std::string& program, const std::string& before)
    {
        const std::string real = CommandOutput("command -v " + program);
        ASSERT_FALSE(real.empty()) << program << " is not installed";
        const std::string wrapper = tools_ + "/bin/" + program;
        std::ofstream(wrapper) << "#!/bin/sh\n"
                               << before << "unset LD_LIBRARY_PATH\nexec "
                               << ShellQuoted(real.substr(0, real.find('\n'))) << " \"$@\"\n";
        chmod(wrapper.c_str(), 0755);
    }

    std::string tools_;
};

// The final reported time must be within 0.011 s of the written file's length, which allows a
// hundredth plus rounding.
TEST_P(EncoderAdapterWrittenCheck, GivesTheWrittenLengthAndRefusesAnEmptyOutputWithOrWithoutTheLibraries)
{
    // A filter cuts the output short of the input, so ffmpeg's last report says less than
    // was asked for and the file must be read back.
    const std::string output = Path(std::string("checked-") + (GetParam() ? "loading" : "unloadable") + ".mp4");
    const auto converted = Convert({"-y", "-i", Path(kVideoAndAudio), "-vcodec", "libx264", "-pix_fmt", "yuv420p",
                                    "-an", "-vf", "trim=duration=1", output});
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    const double written = MediaSeconds(output);
    ASSERT_GE(written, 0);
    const auto reported = FinalReportSeconds(converted.output);
    ASSERT_TRUE(reported.has_value()) << converted.output;
    EXPECT_NEAR(*reported, written, 0.011) << converted.output;

    const std::string empty = Path(std::string("checked-empty-") + (GetParam() ? "loading" : "unloadable") + ".avi");
    // A zero-length encode must exit with status 1, end with the "Nothing was encoded" line, and
    // leave no output file. Each conversion's check starts ffprobe once only when the libraries
    // cannot load, giving the expected 2 starts or 0.
    const auto refused = Convert({"-y", "-i", Path(kVideoOnly), "-vcodec", "mpeg4", "-t", "0", empty});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_EQ(LastLine(refused.output), "Nothing was encoded: the length is 0.") << refused.output;
    EXPECT_FALSE(fs::exists(empty));

    // ffprobe is the way out only when the libraries cannot be loaded.
    EXPECT_EQ(FfprobeStarts(), GetParam() ? 0 : 2);
}

// The name generator turns the bool into "Loading" or "Unloadable" in the test names.
INSTANTIATE_TEST_SUITE_P(Libraries, EncoderAdapterWrittenCheck, testing::Bool(),
                         [](const auto& info) { return info.param ? "Loading" : "Unloadable"; });

}  // namespace
}  // namespace encoder_test
