// Profile settings that would make ffmpeg write where it must not, run without end or be
// judged by a lost exit status: each is refused or stopped with a clear last line, and
// nothing is left in the output folder or the folder the encoder runs in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"
#include "encoder/MainProgramParse.h"

namespace encoder_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A fresh output folder, and a fresh working folder that the adapter is started in.
class EncoderAdapterFolders : public ClipFixture {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("clipvane-hostile-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
        fs::create_directories(root_ / "work");
        previous_ = fs::current_path();
        fs::current_path(root_ / "work");
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    std::string Output(const std::string& type) const { return (root_ / "out" / ("clip." + type)).string(); }
    fs::path OutFolder() const { return root_ / "out"; }
    fs::path WorkFolder() const { return root_ / "work"; }

private:
    fs::path root_;
    fs::path previous_;
};

struct HostileSetting {
    const char* name;
    std::vector<std::string> options;
    std::string type;
    std::string message;
};

void PrintTo(const HostileSetting& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderAdapterHostileSetting : public EncoderAdapterFolders,
                                     public testing::WithParamInterface<HostileSetting> { };

TEST_P(EncoderAdapterHostileSetting, IsRefusedAndWritesNothingAnywhere)
{
    const auto& c = GetParam();
    const auto result = RunAdapter(ConversionArguments(Path(kVideoAndAudio), c.options, Output(c.type)));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, c.message + "\n");
    EXPECT_EQ(Entries(OutFolder()), std::vector<std::string>{});
    EXPECT_EQ(Entries(WorkFolder()), std::vector<std::string>{});  // no x264_2pass.log, no chunks
}

const std::vector<std::string> kH264 = {"-vcodec", "libx264", "-pix_fmt", "yuv420p"};

std::vector<std::string> H264With(std::vector<std::string> more)
{
    more.insert(more.begin(), kH264.begin(), kH264.end());
    return more;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderAdapterHostileSetting,
    testing::Values(
        HostileSetting{"TwoPassLogWritten", H264With({"-flags:v", "+pass1"}), "mkv",
                       "Option \"+pass1\" is not allowed in a profile."},
        HostileSetting{"TwoPassLogRead", H264With({"-flags", "+pass2"}), "mp4",
                       "Option \"+pass2\" is not allowed in a profile."},
        HostileSetting{"PassAmongHarmlessFlags", H264With({"-flags:v", "+cgop+pass1"}), "mkv",
                       "Option \"+cgop+pass1\" is not allowed in a profile."},
        HostileSetting{"ImageSequenceMuxer", {"-f", "image2"}, "mkv", "Option \"image2\" is not allowed in a profile."},
        HostileSetting{
            "PlaylistType", {"-vcodec", "mpeg4"}, "m3u8", "Output type \"m3u8\" is not allowed in a profile."},
        HostileSetting{"ManifestType", {"-vcodec", "mpeg4"}, "mpd", "Output type \"mpd\" is not allowed in a profile."},
        HostileSetting{"NumberedImagesType", {}, "%d.png", "Output type \"png\" is not allowed in a profile."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncoderAdapterFolders, ALoopingFilterIsStoppedPastTheLengthAndLeavesNothing)
{
    // One frame looped for ever: without a limit this writes until the disk is full.
    const auto result = RunAdapter(
        ConversionArguments(Path(kVideoOnly), {"-vcodec", "mpeg4", "-vf", "loop=loop=-1:size=1"}, Output("avi")));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(std::regex_match(LastLine(result.output),
                                 std::regex(R"(The conversion was stopped: the output ran past the expected )"
                                            R"(length \(\d+\.\d s of 2\.0 s\)\.)")))
        << result.output;
    EXPECT_EQ(Entries(OutFolder()), std::vector<std::string>{});
    // What was reported on the way never passed the length asked for.
    for (const auto& line : Lines(result.output)) {
        if (line.find("time=") == std::string::npos)
            continue;
        const auto seconds = ParseProgressChunk(line);
        ASSERT_TRUE(seconds.has_value()) << line;
        EXPECT_LE(*seconds, 2.0) << line;
    }
}

TEST_F(EncoderAdapterFolders, UnderAParentThatIgnoresChildSignalsTheEndsAreKnown)
{
    // The shell stands for a supervisor that ignores SIGCHLD; the setting outlives exec.
    auto run = [&](const std::string& input, const std::string& output, int& status) {
        const std::string command = "bash -c 'trap \"\" CHLD; exec \"$0\" \"$@\"' " + ShellQuoted(VENCORE_PATH) +
            " -y -i " + ShellQuoted(input) + " -vcodec mpeg4 -an " + ShellQuoted(output) + " 2>&1";
        return CommandOutput(command, &status);
    };
    std::ofstream(Path("broken.avi")) << "no video here";
    int goodStatus = -1, badStatus = -1;
    const std::string good = run(Path(kVideoOnly), Output("avi"), goodStatus);
    const std::string bad = run(Path("broken.avi"), (OutFolder() / "broken.avi").string(), badStatus);
    EXPECT_EQ(goodStatus, 0) << good;
    EXPECT_EQ(LastLine(good).rfind("Conversion complete: ", 0), 0u) << good;
    EXPECT_EQ(badStatus, 1) << bad;
    EXPECT_EQ(Entries(OutFolder()), std::vector<std::string>{"clip.avi"});
}

}  // namespace
}  // namespace encoder_test
