/*
 * Gives tests their own working copy of a shipped profile and one shared input clip. ShippedDir
 * locates the source tree's profiles, and the constructor copies one of them into a private
 * temporary directory. It then loads that copy into in-memory editors and records the output
 * extension the loader reports. Options turns the copy and the editors' current values into option
 * text. Convert passes that text and TestClip to the encoder and probes the result.
 */
#include "profiles/ShippedProfileCopy.h"

#include "profiles/ProfileLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

const std::string& ShippedDir()
{
    static const std::string dir = std::string(CLIPVANE_SOURCE_DIR) + "/profiles/";
    return dir;
}

const std::string& TestClip()
{
    // Being static, the TempDir lasts to the end of the program, so the clip path stays valid. The
    // lambda runs only on the first call, so ffmpeg runs at most once, even when it fails.
    static TempDir dir;
    static const std::string clip = [] {
        const std::string path = dir.File("clip.mp4");
        const int code =
            RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=1:size=160x120:rate=25", "-f",
                        "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=44100", "-c:v", "mpeg4", "-c:a",
                        "aac", "-shortest", "-y", path},
                       dir.File("clip.log"));
        // A failed ffmpeg run gives an empty path, which callers check for.
        return code == 0 ? path : std::string();
    }();
    return clip;
}

// path_ can use dir_ because dir_ is declared before it in the class and so is built first.
ShippedProfileCopy::ShippedProfileCopy(const std::string& name) : path_(dir_.File("profile.vcp"))
{
    std::error_code error;
    // This overload of copy_file throws nothing. A failure sets error, and loaded_ then stays
    // false.
    std::filesystem::copy_file(ShippedDir() + name + ".vcp", path_, error);
    // The && skips loading when the copy failed. The lambda keeps the reported extension for
    // OutputFile.
    loaded_ = !error && LoadProfileInto(path_, editors_.Set(), [this](const std::string& ext) { outputExt_ = ext; });
}

MemoryProfileEditor* ShippedProfileCopy::EditorOf(const std::string& key)
{
    // The editors are searched in this order, and the first one that has the key wins.
    for (MemoryProfileEditor* editor : {&editors_.video, &editors_.audio, &editors_.advanced}) {
        const std::vector<std::string> keys = editor->Keys();
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return editor;
    }
    return nullptr;
}

std::string ShippedProfileCopy::Options()
{
    return BuildProfileOptions(path_, editors_.Set());
}

ProbedFile ShippedProfileCopy::Convert(const std::string& name)
{
    const std::string options = Options();
    const std::string output = OutputFile(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(TestClip().empty()) << "ffmpeg made no clip";
    const EncoderResult result = RunEncoder(VENCORE_PATH, TestClip(), options, output, dir_.File(name + ".log"));
    EXPECT_EQ(result.exitCode, 0) << "options:" << options << "\n" << result.output;
    // exists is checked first so that file_size is never called on a missing file, where it would
    // throw.
    EXPECT_TRUE(std::filesystem::exists(output) && std::filesystem::file_size(output) > 0) << options;
    return ProbeWithFfprobe(output, dir_.File(name + ".probe"));
}
