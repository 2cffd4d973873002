// Choices of the shipped profiles whose effect shows only in the picture or in the
// encoder's own settings: the sizes (no anamorphic frame, no bent picture), the quality
// row of the MKV profile, and the width, rate and palette of the GIF profile.
#include "support/TempDir.h"
#include "encoder/OptionTranslation.h"
#include "platform/CommandLine.h"
#include "profiles/EncoderRun.h"
#include "profiles/ShippedProfileCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

using Items = std::vector<std::string>;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value that follows `option` in translated arguments; empty when it is not there.
std::string ArgumentOf(const Items& arguments, const std::string& option)
{
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    return found != arguments.end() && found + 1 != arguments.end() ? *(found + 1) : std::string();
}

// The video filter chain that translated arguments give ffmpeg; a size given with -s is
// the scale that ffmpeg adds at its end.
std::string VideoChainOf(const Items& arguments)
{
    std::string chain = ArgumentOf(arguments, "-vf");
    if (std::string size = ArgumentOf(arguments, "-s"); !size.empty()) {
        std::replace(size.begin(), size.end(), 'x', ':');
        chain += (chain.empty() ? "scale=" : ",scale=") + size;
    }
    return chain;
}

// What one frame looks like after a video filter chain: its size, its pixel shape, and the
// box of the white picture inside the black that padding adds.
struct FrameShape {
    std::string size;          // "1280x720"
    std::string sampleAspect;  // "1/1"
    int pictureWidth = 0;
    int pictureHeight = 0;
};

FrameShape ShapeAfter(const std::string& source, const std::string& chain, const TempDir& dir)
{
    const std::string log = dir.File("shape.log");
    RunProgram({"ffmpeg", "-hide_banner", "-f", "lavfi", "-i", source, "-vf", chain + ",bbox,showinfo", "-frames:v",
                "1", "-f", "null", "-"},
               log);
    const std::string text = ReadAll(log);
    FrameShape shape;
    std::smatch match;
    if (std::regex_search(text, match, std::regex(R"(sar:(\d+/\d+) s:(\d+x\d+))"))) {
        shape.sampleAspect = match[1];
        shape.size = match[2];
    }
    if (std::regex_search(text, match, std::regex(R"( w:(\d+) h:(\d+))"))) {
        shape.pictureWidth = std::stoi(match[1]);
        shape.pictureHeight = std::stoi(match[2]);
    }
    return shape;
}

TEST(ShippedProfileSizes, NoSizeGivesAnAnamorphicFrameOrBendsAFourByThreePicture)
{
    // 4:3 pictures in square pixels and in the 8:9 pixels of an NTSC DVD.
    const Items sources = {"color=c=white:size=160x120:duration=0.2",
                           "color=c=white:size=180x120:duration=0.2,setsar=8/9"};
    // The DVD profile is left out: a DVD frame is 720 pixels wide whatever its picture, and
    // its "Aspect" row tells the player how wide to show it.
    const Items profiles = {"GIF - Animated",           "MKV - H.264 + AAC (quality)", "MP4 - H.264 + AAC",
                            "MP4 - H.265 (HEVC) + AAC", "QuickTime MOV - H.264 + AAC", "WebM - AV1 + Opus",
                            "WebM - VP9 + Opus",        "Windows AVI - MPEG-4 + MP3",  "Windows WMV - WMV2 + WMA"};
    const std::regex fixedSize(R"((\d+)x(\d+))");
    const std::regex keepAspect(R"(Width (\d+) \(keep aspect\))");
    TempDir dir;
    std::map<std::pair<std::string, std::string>, FrameShape> shapes;  // by chain and source
    for (const std::string& name : profiles) {
        ShippedProfileCopy copy(name);
        ASSERT_TRUE(copy.Loaded()) << name;
        MemoryProfileEditor& video = copy.Editors().video;
        for (const std::string& caption : video.PickList("Video Size")) {
            if (caption == "Original Size" || caption == "Custom Size")
                continue;
            SCOPED_TRACE(name + ": " + caption);
            int width = 0, height = 0;
            std::smatch match;
            if (std::regex_match(caption, match, fixedSize)) {
                width = std::stoi(match[1]);
                height = std::stoi(match[2]);
            } else {
                ASSERT_TRUE(std::regex_match(caption, match, keepAspect)) << "a size of no known kind";
                width = std::stoi(match[1]);
                height = width * 3 / 4;
            }
            video.SetValue("Video Size", caption);
            const vencore::TranslatedOptions translated = vencore::TranslateOptions(SplitCommandLine(copy.Options()));
            ASSERT_EQ(translated.error, "");
            const std::string chain = VideoChainOf(translated.outputArguments);
            ASSERT_FALSE(chain.empty());
            for (const std::string& source : sources) {
                SCOPED_TRACE(source);
                auto [shape, isNew] = shapes.try_emplace({chain, source});
                if (isNew)
                    shape->second = ShapeAfter(source, chain, dir);
                const FrameShape& frame = shape->second;
                EXPECT_EQ(frame.size, std::to_string(width) + "x" + std::to_string(height));
                EXPECT_EQ(frame.sampleAspect, "1/1");
                // The picture keeps its 4:3 within a pixel of rounding on each side.
                EXPECT_NEAR(frame.pictureWidth * 3, frame.pictureHeight * 4, 8)
                    << frame.pictureWidth << "x" << frame.pictureHeight;
            }
        }
    }
}

TEST(ShippedProfileSizes, ACustomSizeIsTheFrameSizeAsTyped)
{
    // The custom size dialog writes "WxH" into the row, whatever option the row adds.
    for (const std::string name : {"MKV - H.264 + AAC (quality)", "Windows AVI - MPEG-4 + MP3"}) {
        SCOPED_TRACE(name);
        ShippedProfileCopy copy(name);
        ASSERT_TRUE(copy.Loaded());
        copy.Editors().video.SetValue("Video Size", "320x176");
        const ProbedFile probed = copy.Convert("custom");
        EXPECT_EQ(probed.width, 320);
        EXPECT_EQ(probed.height, 176);
    }
}

TEST(ShippedProfileQuality, EachQualityGivesTheEncoderItsRateFactorAndPreset)
{
    ShippedProfileCopy copy("MKV - H.264 + AAC (quality)");
    ASSERT_TRUE(copy.Loaded());
    ASSERT_FALSE(TestClip().empty());
    // x264 writes its settings into the stream; a preset shows in its sub-pixel search.
    const std::map<std::string, Items> expected = {
        {"Best - CRF 18 (slow)", {"crf=18.0", "subme=8"}},
        {"High - CRF 20 (medium)", {"crf=20.0", "subme=7"}},
        {"Standard - CRF 23 (medium)", {"crf=23.0", "subme=7"}},
        {"Compact - CRF 28 (fast)", {"crf=28.0", "subme=6"}},
    };
    MemoryProfileEditor& video = copy.Editors().video;
    Items captions = video.PickList("Quality");
    std::sort(captions.begin(), captions.end());
    Items known;
    for (const auto& [caption, settings] : expected)
        known.push_back(caption);
    EXPECT_EQ(captions, known);
    EXPECT_EQ(video.Value("Quality"), "High - CRF 20 (medium)");
    for (const auto& [caption, settings] : expected) {
        SCOPED_TRACE(caption);
        video.SetValue("Quality", caption);
        const ProbedFile probed = copy.Convert("quality");
        EXPECT_EQ(probed.videoCodecs, Items{"h264"});
        const std::string written = ReadAll(copy.OutputFile("quality"));
        for (const std::string& setting : settings)
            EXPECT_NE(written.find(" " + setting + " "), std::string::npos) << setting;
    }
}

// The PSNR of a GIF against the clip brought to the same size and rate.
double PsnrAgainstClip(const std::string& gif, const std::string& sizeAndRate, const TempDir& dir)
{
    const std::string log = dir.File("psnr.log");
    RunProgram({"ffmpeg", "-hide_banner", "-i", gif, "-i", TestClip(), "-lavfi",
                "[1:v]" + sizeAndRate + "[reference];[0:v][reference]psnr", "-f", "null", "-"},
               log);
    std::smatch match;
    const std::string text = ReadAll(log);
    return std::regex_search(text, match, std::regex(R"(average:([0-9.]+))")) ? std::stod(match[1]) : 0.0;
}

TEST(ShippedProfileGif, HasTheChosenWidthAndRateAndColoursChosenForItsFrames)
{
    ShippedProfileCopy copy("GIF - Animated");
    ASSERT_TRUE(copy.Loaded());
    ASSERT_FALSE(TestClip().empty());
    MemoryProfileEditor& video = copy.Editors().video;
    video.SetValue("Video Size", "Width 320 (keep aspect)");
    video.SetValue("Frame Rate", "5");
    const ProbedFile probed = copy.Convert("animated");
    EXPECT_EQ(probed.formatName, "gif");
    EXPECT_EQ(probed.videoCodecs, Items{"gif"});
    EXPECT_TRUE(probed.audioCodecs.empty());
    EXPECT_EQ(probed.width, 320);
    EXPECT_EQ(probed.height, 240);
    EXPECT_EQ(probed.frameRate, "5/1");

    // The same frames in ffmpeg's fixed colours, without a palette of their own, come out
    // further from the clip.
    TempDir dir;
    const std::string sizeAndRate = "scale=320:240,fps=5";
    const std::string fixedColours = dir.File("fixed.gif");
    ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", TestClip(), "-vf", sizeAndRate, "-an", fixedColours},
                         dir.File("fixed.log")),
              0);
    const double ownPalette = PsnrAgainstClip(copy.OutputFile("animated"), sizeAndRate, dir);
    const double fixedPalette = PsnrAgainstClip(fixedColours, sizeAndRate, dir);
    EXPECT_GT(fixedPalette, 0.0);
    EXPECT_GT(ownPalette, fixedPalette + 1.0) << ownPalette << " dB against " << fixedPalette << " dB";
}

}  // namespace
