#pragma once

// Small clips made with ffmpeg's lavfi sources in a temporary directory, once for all
// tests of a suite: video with audio (3 s and 5 s), video only, audio only, and a copy
// under a name with a leading "-", blanks, quotes and non-ASCII letters.

#include <gtest/gtest.h>

#include <string>

namespace encoder_test {

class ClipFixture : public testing::Test {
public:
    static constexpr const char* kVideoAndAudio = "video_audio.mp4";  // 3 s, 160x120, 25 fps, tone
    static constexpr const char* kVideoOnly = "video_only.avi";       // 2 s, 160x120
    static constexpr const char* kAudioOnly = "audio_only.mp3";       // 2 s, 44100 Hz
    static constexpr const char* kFiveSeconds = "five_seconds.mp4";   // 5 s, 160x120, 25 fps, tone
    static constexpr const char* kOddName = "-odd name \"quoted\" 'single' Grüße 日本.mp4";

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static std::string Dir() { return directory_; }
    static std::string Path(const std::string& name) { return directory_ + "/" + name; }

private:
    static std::string directory_;
};

}  // namespace encoder_test
