// The guide is the one place a user reads what the program does; each behaviour below
// changed how a run looks or ends, and a guide that says nothing of it leaves users guessing.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string GuideText()
{
    std::ifstream in(CLIPVANE_SOURCE_DIR "/docs/Clipvane.html", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GuideTopic {
    const char* topic;
    const char* sectionId;
    const char* words;  // what the section must say, as the program says it
};

class UserGuide : public testing::TestWithParam<GuideTopic> { };

TEST_P(UserGuide, HasTheSectionAndItsWords)
{
    static const std::string guide = GuideText();
    ASSERT_FALSE(guide.empty());
    const GuideTopic& topic = GetParam();
    const std::string id = std::string("id=\"") + topic.sectionId + "\"";
    const auto section = guide.find(id);
    ASSERT_NE(section, std::string::npos) << topic.topic;
    const auto h2 = guide.find("<h2", section + 1);
    // A section runs to the next heading of its own level or above; its words must be there.
    const std::string body = guide.substr(section, (h2 == std::string::npos ? guide.size() : h2) - section);
    EXPECT_NE(body.find(topic.words), std::string::npos) << topic.topic << ": \"" << topic.words << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Topics, UserGuide,
    testing::Values(GuideTopic{"probing in the background", "probing", "<i>Probing 12 files</i>"},
                    GuideTopic{"a row while it is probed", "probing", "<i>Probing</i>"},
                    GuideTopic{"several conversions at once", "simultaneous", "<i>clip.avi (+2)</i>"},
                    GuideTopic{"per-row progress", "convert", "<i>Converting 37%</i>"},
                    GuideTopic{"Stop ends every running file", "stop", "ends every file that is converting"},
                    GuideTopic{"the caption during a run", "notices", "<i>Clipvane V1.0 - 42%</i>"},
                    GuideTopic{"the notification at the end", "notices", "desktop notification"},
                    GuideTopic{"the batch command", "batch", "clipvane-batch"},
                    GuideTopic{"the batch's skipped names", "batch", "<code>Skipped</code>"},
                    GuideTopic{"the batch's unstarted files", "batch", "<code>Not started</code>"},
                    GuideTopic{"the batch's hang-up", "batch", "SIGHUP"},
                    GuideTopic{"an installed program's folders", "files", "~/.config/clipvane/Preferences.ini"},
                    GuideTopic{"an installed program run as root", "files", "sudo clipvane"},
                    GuideTopic{"a portable program's folders", "files", "Portable"},
                    GuideTopic{"where outputs go", "files", ".clipvane-part.mp4"},
                    GuideTopic{"a refused output type", "failed", "Output type \"m3u8\" is not allowed in a profile."}),
    [](const testing::TestParamInfo<GuideTopic>& info) {
        std::string name;
        for (const char c : std::string(info.param.topic))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
