// How the store writes: keys replaced in place or inserted under their header, and the
// whole file rewritten with CR LF on every Close.
#include "store/TNewInifile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Write {
    std::string section;
    std::string key;
    std::string value;
};

struct WriteCase {
    const char* why;
    std::string before;
    std::vector<Write> writes;
    std::string after;
};

// A write replaces the line that the lookup rules find with "Key=value" in the caller's spelling.
// When no such line exists, the new line is inserted right after the header line; when the header
// is missing too, the header and the key are appended at the end. Close writes every line followed
// by CR LF, the last one included.
TEST(TNewInifileWrite, WritesFollowTheLookupRulesAndCloseNormalisesLineEnds)
{
    // Worked example for the reverse order: A is inserted under the header, B is inserted above
    // it, and the third write then finds A and replaces it, giving B=2 and then A=3.
    const std::vector<WriteCase> cases = {
        {"reads alone still rewrite with CR LF",
         "[Main]\nProfile=1\n[Other]\nA=b",
         {},
         "[Main]\r\nProfile=1\r\n[Other]\r\nA=b\r\n"},
        {"empty store gives an empty file", "", {}, ""},
        {"key replaced in place",
         "[Main]\r\nProfile=1\r\nOverwrite=1\r\n",
         {{"Main", "Profile", "2"}},
         "[Main]\r\nProfile=2\r\nOverwrite=1\r\n"},
        {"lower-case key takes the caller's spelling, header keeps its letters",
         "[main]\r\noutput path=/old/\r\n",
         {{"Main", "Output Path", "/new/"}},
         "[main]\r\nOutput Path=/new/\r\n"},
        {"blank before = : new line under the header, old line stays",
         "[Main]\r\nProfile=0\r\nOutput Path =/old/\r\n",
         {{"Main", "Output Path", "/new/"}},
         "[Main]\r\nOutput Path=/new/\r\nProfile=0\r\nOutput Path =/old/\r\n"},
        {"longer key above the real one is replaced whole",
         "[Main]\r\nNot Overwrite=0\r\nOverwrite=1\r\n",
         {{"Main", "Overwrite", "0"}},
         "[Main]\r\nOverwrite=0\r\nOverwrite=1\r\n"},
        {"commented key above the real one is replaced whole",
         "[Main]\r\n;Overwrite=1\r\nOverwrite=1\r\n",
         {{"Main", "Overwrite", "0"}},
         "[Main]\r\nOverwrite=0\r\nOverwrite=1\r\n"},
        {"a [ in a value hides nothing: the keys below it are replaced in place",
         "[Main]\r\nOutput Path=/a[b]/\r\nOverwrite=0\r\n",
         {{"Main", "Overwrite", "1"}, {"Main", "Output Path", "/c [d]/"}},
         "[Main]\r\nOutput Path=/c [d]/\r\nOverwrite=1\r\n"},
        {"a header in mid-line: the write lands in the section the read sees",
         "[Main]\r\nNote=see [Other]\r\nProfile=1\r\n[Other]\r\nProfile=7\r\n",
         {{"Main", "Profile", "2"}},
         "[Main]\r\nNote=see [Other]\r\nProfile=2\r\n[Other]\r\nProfile=7\r\n"},
        {"the section named in mid-line gets its keys below that line",
         "[Main]\r\nNote=see [Other]\r\nProfile=1\r\n[Other]\r\nProfile=7\r\n",
         {{"Other", "Profile", "8"}},
         "[Main]\r\nNote=see [Other]\r\nProfile=8\r\n[Other]\r\nProfile=7\r\n"},
        {"a [ that begins a line ends the section: a key below it is inserted again",
         "[Main]\r\n[x\r\nOverwrite=0\r\n",
         {{"Main", "Overwrite", "1"}},
         "[Main]\r\nOverwrite=1\r\n[x\r\nOverwrite=0\r\n"},
        {"bytes in another encoding than UTF-8 stay as they are",
         "[Main]\r\nOutput Path=/srv/Vid\xE9os/\r\nProfile=1\r\n[Qualit\xE4t]\r\nCaption=Gr\xF6\xDF"
         "e\r\n",
         {{"Main", "Profile", "2"},
          {"Qualit\xE4t", "Value",
           "Gr\xF6\xDF"
           "e"}},
         "[Main]\r\nOutput Path=/srv/Vid\xE9os/\r\nProfile=2\r\n[Qualit\xE4t]\r\nValue=Gr\xF6\xDF"
         "e\r\nCaption=Gr\xF6\xDF"
         "e\r\n"},
        {"missing section appended with its key",
         "[Other]\r\nA=b\r\n",
         {{"Main", "Profile", "2"}},
         "[Other]\r\nA=b\r\n[Main]\r\nProfile=2\r\n"},
        {"key of another section untouched",
         "[Other]\r\nProfile=7\r\n[Main]\r\n",
         {{"Main", "Profile", "2"}},
         "[Other]\r\nProfile=7\r\n[Main]\r\nProfile=2\r\n"},
        {"header line is the first line holding the header",
         "[Other]\r\nNote=see [Main]\r\n[Main]\r\nProfile=4\r\n",
         {{"Main", "Profile", "5"}},
         "[Other]\r\nNote=see [Main]\r\nProfile=5\r\n[Main]\r\nProfile=4\r\n"},
        {"key on the header line keeps the header",
         "x [Main]Profile=5\r\nA=1\r\n",
         {{"Main", "Profile", "6"}},
         "x [Main]Profile=6\r\nA=1\r\n"},
        {"new keys in an empty section end up in reverse order",
         "[Main]\r\n",
         {{"Main", "A", "1"}, {"Main", "B", "2"}, {"Main", "A", "3"}},
         "[Main]\r\nB=2\r\nA=3\r\n"},
        {"other sections, comments and blank lines stay",
         "; top\n\n[Main]\nProfile=1\n\n[Other]\nX=y\n",
         {{"Main", "Profile", "0"}},
         "; top\r\n\r\n[Main]\r\nProfile=0\r\n\r\n[Other]\r\nX=y\r\n"},
    };
    // One path is reused for all cases; each case overwrites the file before loading it.
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    for (const auto& c : cases) {
        WriteBytes(path, c.before);
        TNewInifile ini(path);
        for (const auto& w : c.writes)
            ini.WriteString(w.section, w.key, w.value);
        ini.Close();
        EXPECT_EQ(ReadBytes(path), c.after) << c.why;
    }
}

TEST(TNewInifileWrite, WrittenValuesReadBack)
{
    TempDir dir;
    const std::string path = dir.File("Profile.vcp");
    {
        TNewInifile ini(path);
        // The minimum is spelled -2147483647 - 1 because the literal 2147483648 does not fit in an
        // int.
        ini.WriteInteger("Video", "Bitrate", -2147483647 - 1);
        ini.WriteInteger("Video", "Width", 640);
        ini.WriteBool("Audio", "Enabled", true);
        ini.WriteBool("Audio", "Mono", false);
        ini.WriteString("Main", "Output Path", "");
        ini.Close();
    }
    // Integers are written in decimal and booleans as 1 or 0. Width lands above Bitrate, because
    // it is inserted under the existing header, and sections that do not exist yet are appended in
    // the order they are first written.
    EXPECT_EQ(ReadBytes(path),
              "[Video]\r\nWidth=640\r\nBitrate=-2147483648\r\n[Audio]\r\nMono=0\r\nEnabled=1\r\n"
              "[Main]\r\nOutput Path=\r\n");
    const TNewInifile again(path);
    EXPECT_EQ(again.ReadInteger("Video", "Bitrate", 0), INT32_MIN);
    EXPECT_EQ(again.ReadInteger("Video", "Width", 0), 640);
    EXPECT_TRUE(again.ReadBool("Audio", "Enabled", false));
    EXPECT_FALSE(again.ReadBool("Audio", "Mono", true));
    EXPECT_EQ(again.ReadString("Main", "Output Path", "/default/"), "");
}

// Writes change only the lines in memory: the file keeps its LF bytes until Close, while reads
// already see the new value.
TEST(TNewInifileWrite, NothingReachesTheDiskBeforeClose)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, "[Main]\nProfile=1\n");
    TNewInifile ini(path);
    ini.WriteInteger("Main", "Profile", 2);
    EXPECT_EQ(ReadBytes(path), "[Main]\nProfile=1\n");
    EXPECT_EQ(ini.ReadInteger("Main", "Profile", 0), 2);
}

// The first write adds [Main] with Profile at the end, and each later key is inserted directly
// under the header. Overwrite, written last, therefore comes first, and Profile comes last.
TEST(TNewInifileWrite, FirstRunLeavesTheSevenMainKeysInReverseOrderOfWriting)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    // Loading a missing file and closing it leaves an empty file, just as the first start does.
    TNewInifile(path).Close();  // the version read at start leaves an empty file
    EXPECT_EQ(ReadBytes(path), "");
    TNewInifile ini(path);
    ini.WriteInteger("Main", "Profile", 0);
    ini.WriteString("Main", "Output Path", "/opt/clipvane/");
    ini.WriteInteger("Main", "Syn Mode", 0);
    ini.WriteBool("Main", "Auto Open Dir", true);
    ini.WriteBool("Main", "Auto Exit", false);
    ini.WriteBool("Main", "Auto Turn Off", false);
    ini.WriteBool("Main", "Overwrite", true);
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nOverwrite=1\r\nAuto Turn Off=0\r\nAuto Exit=0\r\nAuto Open Dir=1\r\n"
              "Syn Mode=0\r\nOutput Path=/opt/clipvane/\r\nProfile=0\r\n");
}

}  // namespace
