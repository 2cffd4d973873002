// The profiles that ship with the program: their format, and an end-to-end run of each
// through the real encoder on a generated clip, checked with ffprobe.
#include "common/TextHelpers.h"
#include "support/TempDir.h"
#include "encoder/OptionTranslation.h"
#include "platform/CommandLine.h"
#include "profiles/EncoderRun.h"
#include "profiles/MemoryProfileEditor.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileLoader.h"
#include "profiles/ShippedProfileCopy.h"
#include "store/Preferences.h"
#include "store/TNewInifile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using Items = std::vector<std::string>;

// What each shipped profile produces with the values it loads with, in catalogue order.
struct Expected {
    std::string profile;
    std::string format;                // one of the names in ffprobe's format_name
    std::string videoCodec;            // empty: no video stream
    std::string audioCodec;            // empty: no audio stream
    std::string rateRow = "Bit Rate";  // the video row between size and frame rate
};

const std::vector<Expected> kExpected = {
    {"Audio - AAC (M4A)", "m4a", "", "aac"},
    {"Audio - FLAC", "flac", "", "flac"},
    {"Audio - Opus", "ogg", "", "opus"},
    {"GIF - Animated", "gif", "gif", ""},
    {"MKV - H.264 + AAC (quality)", "matroska", "h264", "aac", "Quality"},
    {"MP4 - H.264 + AAC", "mp4", "h264", "aac"},
    {"MP4 - H.265 (HEVC) + AAC", "mp4", "hevc", "aac"},
    {"MPEG-2 for DVD", "mpeg", "mpeg2video", "mp2"},
    {"Music - MP3 Audio Only", "mp3", "", "mp3"},
    {"QuickTime MOV - H.264 + AAC", "mov", "h264", "aac"},
    {"WebM - AV1 + Opus", "webm", "av1", "opus"},
    {"WebM - VP9 + Opus", "webm", "vp9", "opus"},
    {"Windows AVI - MPEG-4 + MP3", "avi", "mpeg4", "mp3"},
    {"Windows WMV - WMV2 + WMA", "asf", "wmv2", "wmav2"},
};

// The codec ffprobe reports for an encoder named in a codec value.
std::string ProbedCodecOf(const std::string& value)
{
    static const std::map<std::string, std::string> names = {
        {"libx264", "h264"},        {"mpeg4", "mpeg4"},      {"libmp3lame", "mp3"}, {"aac", "aac"},
        {"pcm_s16le", "pcm_s16le"}, {"ac3", "ac3"},          {"wmv2", "wmv2"},      {"wmv1", "wmv1"},
        {"wmav2", "wmav2"},         {"wmav1", "wmav1"},      {"libvpx-vp9", "vp9"}, {"libvpx", "vp8"},
        {"libopus", "opus"},        {"libvorbis", "vorbis"}, {"mp2", "mp2"},        {"mpeg2video", "mpeg2video"},
        {"libx265", "hevc"},        {"libsvtav1", "av1"},    {"flac", "flac"},      {"gif", "gif"},
    };
    const std::string encoder = value.substr(0, value.find(' '));
    const auto found = names.find(encoder);
    return found == names.end() ? "(unknown encoder " + encoder + ")" : found->second;
}

bool HasFormat(const std::string& formatNames, const std::string& wanted)
{
    std::string names = formatNames + ",";
    for (std::size_t start = 0, comma; (comma = names.find(',', start)) != std::string::npos; start = comma + 1)
        if (names.substr(start, comma - start) == wanted)
            return true;
    return false;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class ShippedProfiles : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestClip().empty()) << "ffmpeg made no clip";
        ASSERT_TRUE(copy_.Loaded());
    }

    ProbedFile Convert(const std::string& name) { return copy_.Convert(name); }
    MemoryProfileEditor* EditorOf(const std::string& key) { return copy_.EditorOf(key); }

    std::string ValueFor(const std::string& key, const std::string& caption)
    {
        TNewInifile store(profile_);
        const Items captions = SplitCommaList(store.ReadString(key, "Caption", ""));
        const Items values = SplitCommaList(store.ReadString(key, "Value", ""));
        const auto at = std::find(captions.begin(), captions.end(), caption) - captions.begin();
        return static_cast<std::size_t>(at) < values.size() ? values[at] : store.ReadString(key, "Value", "");
    }

    ShippedProfileCopy copy_{GetParam().profile};
    const std::string& profile_ = copy_.Path();
    MemoryEditors& editors_ = copy_.Editors();
};

TEST(ShippedProfileList, EveryShippedProfileIsCheckedAndAFirstStartChoosesTheMp4One)
{
    Items expected;
    for (const Expected& e : kExpected)
        expected.push_back(e.profile);
    EXPECT_EQ(ProfileCatalogue(ShippedDir()), expected);
    // The catalogue is sorted by name, so an audio profile comes first; a first start
    // (no stored profile) chooses the general-purpose one by its name.
    TempDir dir;
    const TNewInifile firstStart(dir.File("Preferences.ini"));
    const int32_t chosen = SelectStoredProfile(ReadStoredProfile(firstStart), expected);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(expected[static_cast<std::size_t>(chosen)], "MP4 - H.264 + AAC");
    // The build copies them into the program directory.
    EXPECT_EQ(ProfileCatalogue(std::string(CLIPVANE_BUILD_DIR) + "/Profiles/"), expected);
}

TEST_P(ShippedProfiles, FollowTheProfileFormat)
{
    const std::string text = ReadBytes(ShippedDir() + GetParam().profile + ".vcp");
    // CR LF after every line and nowhere else; the file reads back unchanged.
    std::string withoutBreaks = text;
    for (std::size_t pos; (pos = withoutBreaks.find("\r\n")) != std::string::npos;)
        withoutBreaks.erase(pos, 2);
    EXPECT_EQ(withoutBreaks.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(ReadBytes(profile_), text) << "loading rewrote the file";

    const Items lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[Main]");
    for (const std::string& line : lines) {
        const bool header = line.size() > 2 && line.front() == '[' && line.back() == ']';
        const std::string body = header ? line.substr(1, line.size() - 2) : line;
        EXPECT_EQ(body.find_first_of("[]"), std::string::npos) << "a text holds a bracket: " << line;
    }

    TNewInifile store(profile_);
    const int count = store.ReadInteger("Main", "Para", 0);
    // The numbered keys stand in ascending order, so each one's own line is found first.
    std::size_t previousLine = 0;
    for (int i = 0; i < count; ++i) {
        const std::string key = std::to_string(i) + "=";
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(key, 0) == 0; });
        ASSERT_NE(line, lines.end()) << key;
        const std::size_t at = static_cast<std::size_t>(line - lines.begin());
        EXPECT_GT(at, previousLine) << key;
        previousLine = at;
        EXPECT_EQ(store.ReadString("Main", std::to_string(i), ""), line->substr(key.size()));
    }

    // The parameters are the ones the editors hold before any profile is loaded.
    EXPECT_EQ(editors_.video.Keys(),
              (Items{"Video Codec", "Video Size", GetParam().rateRow, "Frame Rate", "Aspect", "Disable Video"}));
    EXPECT_EQ(editors_.audio.Keys(),
              (Items{"Audio Codec", "Audio Bitrate", "Sample Rate", "Channels", "Volumn", "Disable Audio"}));
    EXPECT_EQ(editors_.advanced.Keys(), (Items{"Bit Exact Algorithms", "Deinterlace"}));

    for (int i = 0; i < count; ++i) {
        const std::string name = store.ReadString("Main", std::to_string(i), "");
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.ReadString(name, "cmd", "").empty());
        if (!store.ReadBool(name, "List", true))
            continue;
        const std::string caption = store.ReadString(name, "Caption", "");
        const std::string value = store.ReadString(name, "Value", "");
        EXPECT_EQ(caption.back(), ',');
        EXPECT_EQ(value.back(), ',');
        const Items captions = SplitCommaList(caption);
        EXPECT_EQ(captions.size(), SplitCommaList(value).size());
        const int index = store.ReadInteger(name, "Index", -1);
        EXPECT_TRUE(index >= 0 && index < static_cast<int>(captions.size())) << index;
        if (name == "Video Size") {
            EXPECT_EQ(captions.front(), "Original Size");
            EXPECT_EQ(captions.back(), "Custom Size");
        }
    }
}

TEST_P(ShippedProfiles, ConvertsWithTheValuesItLoadsWith)
{
    const Expected& expected = GetParam();
    const ProbedFile probed = Convert("default");
    EXPECT_TRUE(HasFormat(probed.formatName, expected.format)) << probed.formatName;
    if (expected.videoCodec.empty())
        EXPECT_TRUE(probed.videoCodecs.empty());
    else
        EXPECT_EQ(probed.videoCodecs, Items{expected.videoCodec});
    if (expected.audioCodec.empty())
        EXPECT_TRUE(probed.audioCodecs.empty());
    else
        EXPECT_EQ(probed.audioCodecs, Items{expected.audioCodec});
}

TEST_P(ShippedProfiles, ConvertsWithEveryCodecOnOffer)
{
    for (const std::string key : {"Video Codec", "Audio Codec"}) {
        MemoryProfileEditor* editor = EditorOf(key);
        ASSERT_NE(editor, nullptr) << key;
        const std::string loaded = editor->Value(key);
        for (const std::string& caption : editor->PickList(key)) {
            SCOPED_TRACE(key + " = " + caption);
            editor->SetValue(key, caption);
            const ProbedFile probed = Convert("codec");
            const Items& codecs = key == "Video Codec" ? probed.videoCodecs : probed.audioCodecs;
            EXPECT_EQ(codecs, Items{ProbedCodecOf(ValueFor(key, caption))});
        }
        editor->SetValue(key, loaded);
    }
}

TEST_P(ShippedProfiles, ConvertsWithTheOtherChoicesOfEveryList)
{
    // Every list but the stream switches takes a caption other than its loaded one: the
    // last, or for the size the smallest real one.
    for (MemoryProfileEditor* editor : {&editors_.video, &editors_.audio, &editors_.advanced}) {
        for (const auto& row : editor->rows) {
            if (row.pickList.size() < 2 || row.key == "Disable Video" || row.key == "Disable Audio")
                continue;
            const std::string other = row.key == "Video Size" ? row.pickList[1] : row.pickList.back();
            editor->SetValue(row.key, other == row.value ? row.pickList.front() : other);
        }
    }
    const ProbedFile probed = Convert("choices");
    EXPECT_EQ(probed.audioCodecs.size(), GetParam().audioCodec.empty() ? 0u : 1u);
    EXPECT_EQ(probed.videoCodecs.size(), GetParam().videoCodec.empty() ? 0u : 1u);
}

TEST_P(ShippedProfiles, EveryChoiceGivesOptionsTheEncoderAllows)
{
    // The encoder refuses profile options outside its allow-list; no choice that a shipped
    // profile offers may fall outside it. One row changes at a time, the others as loaded.
    auto expectAllowed = [this](const std::string& what) {
        const std::string options = BuildProfileOptions(profile_, editors_.Set());
        const vencore::TranslatedOptions translated = vencore::TranslateOptions(SplitCommandLine(options));
        EXPECT_EQ(translated.error, "") << what << ":" << options;
    };
    expectAllowed("as loaded");
    for (MemoryProfileEditor* editor : {&editors_.video, &editors_.audio, &editors_.advanced}) {
        for (const auto& row : editor->rows) {
            const std::string loaded = row.value;
            for (const std::string& caption : row.pickList) {
                editor->SetValue(row.key, caption);
                expectAllowed(row.key + " = " + caption);
            }
            editor->SetValue(row.key, loaded);
        }
    }
}

TEST_P(ShippedProfiles, EncodesEveryAudioSettingOnOffer)
{
    // Each audio codec with every sample rate and channel choice, at the lowest and the
    // highest bit rate: the corners where an encoder refuses a combination (Vorbis takes no
    // 192k for mono at 24000 Hz, AC-3 no 22050 Hz). "Original" keeps what the input has,
    // which the other tests cover with the clip's own values. The video is left out where
    // it can be.
    MemoryProfileEditor& audio = editors_.audio;
    if (!editors_.video.PickList("Disable Video").empty())
        editors_.video.SetValue("Disable Video", "Yes");
    auto choices = [&audio](const std::string& key) {
        Items pickList = audio.PickList(key);
        pickList.erase(std::remove(pickList.begin(), pickList.end(), "Original"), pickList.end());
        return pickList.empty() ? Items{audio.Value(key)} : pickList;
    };
    Items rates = choices("Audio Bitrate");
    rates = rates.size() > 1 ? Items{rates.front(), rates.back()} : rates;
    for (const std::string& codec : choices("Audio Codec"))
        for (const std::string& sampleRate : choices("Sample Rate"))
            for (const std::string& channels : choices("Channels"))
                for (const std::string& bitRate : rates) {
                    SCOPED_TRACE(codec + ", " + sampleRate + ", " + channels + ", " + bitRate);
                    for (const auto& [key, value] : {std::pair{"Audio Codec", codec},
                                                     {"Sample Rate", sampleRate},
                                                     {"Channels", channels},
                                                     {"Audio Bitrate", bitRate}})
                        if (!audio.PickList(key).empty())
                            audio.SetValue(key, value);
                    const std::string options = BuildProfileOptions(profile_, editors_.Set());
                    const EncoderResult result = RunEncoder(VENCORE_PATH, TestClip(), options,
                                                            copy_.OutputFile("audio"), copy_.File("audio.log"));
                    EXPECT_EQ(result.exitCode, 0) << options << "\n" << result.output;
                }
}

TEST(ShippedProfileList, TheRowsOfAStreamAProfileLeavesOutChangeNothing)
{
    // Fixed rows: read-only, no pick list, nothing for the user to choose.
    const struct {
        const char* profile;
        const char* editor;
    } cases[] = {{"Music - MP3 Audio Only", "video"},
                 {"Audio - AAC (M4A)", "video"},
                 {"Audio - FLAC", "video"},
                 {"Audio - Opus", "video"},
                 {"GIF - Animated", "audio"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        ShippedProfileCopy copy(c.profile);
        ASSERT_TRUE(copy.Loaded());
        const MemoryProfileEditor& editor =
            std::string(c.editor) == "video" ? copy.Editors().video : copy.Editors().audio;
        ASSERT_FALSE(editor.rows.empty());
        for (const auto& row : editor.rows) {
            EXPECT_TRUE(row.readOnly) << row.key;
            EXPECT_TRUE(row.pickList.empty()) << row.key;
        }
    }
}

TEST_P(ShippedProfiles, StreamSwitchesLeaveTheStreamOut)
{
    for (const std::string key : {"Disable Video", "Disable Audio"}) {
        MemoryProfileEditor* editor = EditorOf(key);
        ASSERT_NE(editor, nullptr);
        if (editor->PickList(key).empty())
            continue;  // fixed in this profile
        SCOPED_TRACE(key);
        editor->SetValue(key, "Yes");
        const ProbedFile probed = Convert("switch");
        EXPECT_TRUE((key == "Disable Video" ? probed.videoCodecs : probed.audioCodecs).empty());
        EXPECT_FALSE((key == "Disable Video" ? probed.audioCodecs : probed.videoCodecs).empty());
        editor->SetValue(key, "No");
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedProfiles, ::testing::ValuesIn(kExpected), [](const auto& info) {
    std::string name;
    for (char c : info.param.profile)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});

}  // namespace
