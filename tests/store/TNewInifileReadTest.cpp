// How the store finds sections and keys: case-insensitive substring search in which a
// section ends at the next line that begins with "["; a "[" further inside a line ends
// nothing. These rules are part of the preferences and profile formats.
#include "store/TNewInifile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Each call overwrites the same file and returns a new store loaded from it.
TNewInifile LoadStore(const TempDir& dir, const std::string& bytes)
{
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, bytes);
    return TNewInifile(path);
}

struct StringCase {
    const char* why;
    std::string file;
    std::string section;
    std::string key;
    // The default passed in is "<default>", so that a missing key can be told apart from an empty
    // value.
    std::string expected;  // with the default "<default>"
};

// The section is found at the first place its "[Name]" text appears, in any case and at any
// position in a line. It ends at the next line that begins with "[". The value comes from the
// first line in the section that contains "Key=" anywhere, and it is everything after that match.
TEST(TNewInifileRead, ReadStringFindsKeysByTheLookupRules)
{
    // Worked examples: ";Overwrite=0" contains "Overwrite=", so it wins with 0. "Output Path ="
    // does not contain "Output Path=", so the default is returned. In "first header occurrence
    // wins", "[Main]" is first found inside "Note=see [Main]", and the next line begins with "[",
    // so the section ends before Profile.
    const std::vector<StringCase> cases = {
        {"plain key", "[Main]\r\nOutput Path=/out/\r\n", "Main", "Output Path", "/out/"},
        {"lower-case header", "[main]\r\nOutput Path=/out/\r\n", "Main", "Output Path", "/out/"},
        {"lower-case key", "[Main]\r\noutput path=/out/\r\n", "Main", "Output Path", "/out/"},
        {"blank before =", "[Main]\r\nOutput Path =/out/\r\n", "Main", "Output Path", "<default>"},
        {"empty value", "[Main]\r\nOutput Path=\r\n", "Main", "Output Path", ""},
        {"value exactly as stored", "[Main]\r\nOutput Path= /o u t/ \r\n", "Main", "Output Path", " /o u t/ "},
        {"rest after the first key=", "[Main]\r\nOutput Path=a=b\r\n", "Main", "Output Path", "a=b"},
        {"commented line above the key", "[Main]\r\n;Overwrite=0\r\nOverwrite=1\r\n", "Main", "Overwrite", "0"},
        {"longer key above the key", "[Main]\r\nNot Overwrite=0\r\nOverwrite=1\r\n", "Main", "Overwrite", "0"},
        {"a [ inside a value is part of it", "[Main]\r\nOutput Path=/a[b]/\r\nProfile=3\r\n", "Main", "Output Path",
         "/a[b]/"},
        {"lines below a value with [ are inside", "[Main]\r\nOutput Path=/a[b]/\r\nProfile=3\r\n", "Main", "Profile",
         "3"},
        {"a folder named with brackets",
         "[Main]\r\nOutput Path=/home/u/Videos [2024]/\r\nOverwrite=0\r\nAuto Exit=1\r\n", "Main", "Auto Exit", "1"},
        {"a profile value with brackets",
         "[Bit Rate]\r\nSort=1\r\nCaption=900k [fast]\r\nValue=900k [fast]\r\ncmd=-b\r\n", "Bit Rate", "cmd", "-b"},
        {"a header in mid-line does not end the section",
         "[Main]\r\nNote=see [Other]\r\nProfile=3\r\n[Other]\r\nProfile=9\r\n", "Main", "Profile", "3"},
        {"a [ that begins a line ends the section", "[Main]\r\n[not a header\r\nProfile=3\r\n", "Main", "Profile",
         "<default>"},
        {"a header in mid-line begins its section", "A=1 [Other] x\r\nProfile=7\r\n[Main]\r\n", "Other", "Profile",
         "7"},
        {"key of another section", "[Other]\r\nProfile=3\r\n[Main]\r\n", "Main", "Profile", "<default>"},
        {"next section ends the search", "[Main]\r\n[Other]\r\nProfile=3\r\n", "Main", "Profile", "<default>"},
        {"missing section", "[Other]\r\nProfile=3\r\n", "Main", "Profile", "<default>"},
        {"key on the header line", "[Main]Profile=5\r\n", "Main", "Profile", "5"},
        {"header in the middle of a line", "note [Main] Profile=6\r\n", "Main", "Profile", "6"},
        {"first header occurrence wins", "[Other]\r\nNote=see [Main]\r\n[Main]\r\nProfile=4\r\n", "Main", "Profile",
         "<default>"},
        {"first key line wins", "[Main]\r\nProfile=1\r\nProfile=2\r\n", "Main", "Profile", "1"},
        {"LF line ends", "[Main]\nProfile=1\nVersion=2.0\n", "Main", "Version", "2.0"},
        {"CR line ends", "[Main]\rProfile=1\rVersion=2.0", "Main", "Version", "2.0"},
        {"NUL ends the text", "[Main]\r\nProfile=1\0\r\nVersion=2.0\r\n"s, "Main", "Version", "<default>"},
        {"no break after the last line", "[Main]\r\nVersion=2.0", "Main", "Version", "2.0"},
        {"empty file", "", "Main", "Version", "<default>"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Every read is made on a const store, so reading never changes it.
        const TNewInifile ini = LoadStore(dir, c.file);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.why;
    }
}

// CR LF, a lone CR and a lone LF each end one line, while LF followed by CR is two breaks. A final
// break adds no empty line, but "\r\n" alone gives one. A NUL byte ends the text.
TEST(TNewInifileRead, LoadingSplitsAtEveryKindOfLineBreak)
{
    TempDir dir;
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {"a\r\nb\0c\r\nd"s, {"a", "b"}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(LoadStore(dir, bytes).Lines(), lines);
}

struct NumberCase {
    std::string stored;
    int32_t expected;  // with the default 9
};

TEST(TNewInifileRead, ReadIntegerFallsBackToTheDefaultOnAnyUnreadableText)
{
    // Leading blanks are accepted, trailing ones are not. "$10" and "0x10" are both read as
    // hexadecimal, giving 16. 99999999999 does not fit in 32 bits and gives the default, while
    // INT32_MIN is read exactly.
    const std::vector<NumberCase> cases = {
        {"7", 7}, {"-1", -1}, {" 3", 3}, {"$10", 16}, {"0x10", 16},       {"abc", 9},
        {"", 9},  {"3 ", 9},  {"3x", 9}, {"1.0", 9},  {"99999999999", 9}, {"-2147483648", INT32_MIN},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const TNewInifile ini = LoadStore(dir, "[Main]\r\nProfile=" + c.stored + "\r\n");
        EXPECT_EQ(ini.ReadInteger("Main", "Profile", 9), c.expected) << '"' << c.stored << '"';
    }
    // A missing key and unreadable text both give the default, whatever its value.
    EXPECT_EQ(LoadStore(dir, "").ReadInteger("Main", "Profile", 0), 0);
    EXPECT_EQ(LoadStore(dir, "[Main]\r\nProfile=x\r\n").ReadInteger("Main", "Profile", 0), 0);
}

struct BoolCase {
    std::string stored;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

TEST(TNewInifileRead, ReadBoolTakesNumbersThenTrueAndFalseThenTheDefault)
{
    // The value is first read as a number, so "0.5" is true and "0.0" is false. Failing that,
    // "true" or "false" in any letter case is accepted. Anything else, such as "yes", "1x" or an
    // empty value, gives the default.
    const std::vector<BoolCase> cases = {
        {"1", true, true},       {"0", false, false},     {"-1", true, true},   {"2", true, true},
        {"0.0", false, false},   {"0.5", true, true},     {"True", true, true}, {"tRUE", true, true},
        {"false", false, false}, {"FALSE", false, false}, {"yes", false, true}, {"", false, true},
        {"1x", false, true},     {"Truth", false, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const TNewInifile ini = LoadStore(dir, "[Main]\r\nOverwrite=" + c.stored + "\r\n");
        EXPECT_EQ(ini.ReadBool("Main", "Overwrite", false), c.whenDefaultFalse) << '"' << c.stored << '"';
        EXPECT_EQ(ini.ReadBool("Main", "Overwrite", true), c.whenDefaultTrue) << '"' << c.stored << '"';
    }
    // With no key at all, each default comes back unchanged.
    const TNewInifile empty = LoadStore(dir, "");
    EXPECT_TRUE(empty.ReadBool("Main", "Overwrite", true));
    EXPECT_FALSE(empty.ReadBool("Main", "Overwrite", false));
}

}  // namespace
