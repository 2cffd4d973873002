// Loading a profile into a window's three editors and building the encoder options.
#include "profiles/ProfileLoader.h"

#include "common/AppError.h"
#include "support/TempDir.h"
#include "profiles/MemoryProfileEditor.h"
#include "profiles/ProfileTexts.h"
#include "profiles/UnwritableDirectory.h"
#include "support/ReadOnlyDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

using Style = ProfileEditor::EditStyle;
using Items = std::vector<std::string>;

// Each test writes its profile into a fresh temporary directory and loads it into three in-memory
// editors. outputExt starts as a marker, so a test can see whether the loader called the extension
// callback.
class ProfileLoaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text, const std::string& name = "p.vcp")
    {
        WriteBytes(dir.File(name), text);
        return dir.File(name);
    }
    // Returns false for a missing file. A list index outside its list throws AppError instead.
    bool Load(const std::string& path)
    {
        return LoadProfileInto(path, editors.Set(), [this](const std::string& ext) { outputExt = ext; });
    }
    // Reads the file again and combines it with the editors' current values, so a test can change
    // rows between calls.
    std::string Options(const std::string& path) { return BuildProfileOptions(path, editors.Set()); }

    TempDir dir;
    MemoryEditors editors;
    std::string outputExt = "(unset)";
};

// Sort 1 rows go to the video editor, Sort 2 rows to audio and Sort 3 rows to advanced.
TEST_F(ProfileLoaderTest, ExampleProfileLoadsIntoTheEditorsOfItsSort)
{
    editors.video.AppendRow("Video Codec", "");  // a placeholder row goes away
    ASSERT_TRUE(Load(Write(ExampleProfile())));

    EXPECT_EQ(outputExt, ".mp4");
    ASSERT_EQ(editors.video.Keys(), (Items{"Video Size", "Bit Rate"}));
    ASSERT_EQ(editors.audio.Keys(), (Items{"Disable Audio"}));
    ASSERT_EQ(editors.advanced.Keys(), (Items{"Bit Exact Algorithms"}));

    const auto& size = editors.video.rows[0];
    EXPECT_EQ(size.value, "Original Size");
    EXPECT_EQ(size.style, Style::PickList);
    EXPECT_TRUE(size.readOnly);  // a list row changes only through its list
    EXPECT_EQ(size.pickList, (Items{"Original Size", "320x240", "640x480", "Custom Size"}));
    const auto& rate = editors.video.rows[1];
    EXPECT_EQ(rate.value, "800k");
    EXPECT_EQ(rate.style, Style::Simple);
    EXPECT_FALSE(rate.readOnly);
    EXPECT_EQ(editors.audio.rows[0].value, "No");
    const auto& exact = editors.advanced.rows[0];
    EXPECT_EQ(exact.value, "Yes");
    EXPECT_TRUE(exact.readOnly);
    EXPECT_EQ(exact.style, Style::Simple);

    // These numbers give 18 per row: two rows give 36 and one row gives 18.
    EXPECT_EQ(editors.video.height, 36);
    EXPECT_EQ(editors.audio.height, 18);
    EXPECT_EQ(editors.advanced.height, 18);
}

TEST_F(ProfileLoaderTest, OptionTextFollowsTheEditorsValues)
{
    const std::string path = Write(ExampleProfile());
    ASSERT_TRUE(Load(path));
    // Index 0 of Video Size and Disable Audio maps to an empty value, which adds nothing. The
    // fixed value "\" adds only the word "-bitexact", followed by a space.
    EXPECT_EQ(Options(path), " -b 800k -bitexact ");

    editors.video.SetValue("Video Size", "640x480");
    editors.audio.SetValue("Disable Audio", "Yes");
    editors.video.SetValue("Bit Rate", "1200k");
    // "Yes" maps to "\", so "-an" is written with an empty value. Its trailing space plus the next
    // option's leading space gives the two spaces.
    EXPECT_EQ(Options(path), " -s 640x480 -b 1200k -an  -bitexact ");

    // A custom size is no caption: the shown text itself is the value.
    editors.video.SetValue("Video Size", "720x400");
    const std::string custom = Options(path);
    EXPECT_EQ(custom.rfind(" -s 720x400", 0), 0u) << custom;
    EXPECT_EQ(custom, " -s 720x400 -b 1200k -an  -bitexact ");
}

// The loop deletes the CR of each CR LF, leaving LF-only text. Both the load and the option build
// must write the CR LF form back.
TEST_F(ProfileLoaderTest, EveryReadRewritesTheFileInNormalForm)
{
    std::string lfOnly = ExampleProfile();
    for (std::size_t pos; (pos = lfOnly.find("\r\n")) != std::string::npos;)
        lfOnly.erase(pos, 1);
    const std::string path = Write(lfOnly);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(ReadBytes(path), ExampleProfile());
    // The LF-only text is written again so that the second check tests the option build on its
    // own, not what the load left behind.
    Write(lfOnly);
    Options(path);
    EXPECT_EQ(ReadBytes(path), ExampleProfile());
}

// One profile with a parameter of each kind (List x ReadOnly).
std::string FourKindsProfile()
{
    // ReadOnly is given as "True", "0" and "-1", and List as "1", "0" and "false", so several
    // spellings of a flag are exercised. "Fixed Pick" has no Index line.
    return ProfileText({
        "[Main]",         "Type=avi",    "Para=4",       "0=Pick",       "1=Fixed Pick",
        "2=Typed",        "3=Fixed",     "[Pick]",       "Sort=1",       "Caption=Low,High,",
        "Value=100,900,", "Index=1",     "cmd=-p",       "[Fixed Pick]", "Sort=1",
        "ReadOnly=True",  "List=1",      "Caption=A,B,", "Value=a,b,",   "cmd=-q",
        "[Typed]",        "Sort=2",      "List=0",       "ReadOnly=0",   "Caption=hello",
        "Value=ignored",  "cmd=-t2",     "[Fixed]",      "Sort=3",       "List=false",
        "ReadOnly=-1",    "Caption=Off", "Value=\\",     "cmd=-x",
    });
}

TEST_F(ProfileLoaderTest, FourKindsOfParameterBehaveAsTheirKindSays)
{
    const std::string path = Write(FourKindsProfile());
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(outputExt, ".avi");

    struct Expect {
        MemoryProfileEditor* editor;
        std::string key, value;
        Style style;
        bool readOnly;
    };
    const Expect expected[] = {
        {&editors.video, "Pick", "High", Style::PickList, true},
        {&editors.video, "Fixed Pick", "A", Style::PickList, true},  // "Index" absent: 0
        {&editors.audio, "Typed", "hello", Style::Simple, false},
        {&editors.advanced, "Fixed", "Off", Style::Simple, true},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.key);
        // A Simple row has an empty pick list and a list row a non-empty one.
        ASSERT_EQ(e.editor->PickList(e.key).empty(), e.style == Style::Simple);
        EXPECT_EQ(e.editor->Value(e.key), e.value);
        const auto& row =
            *std::find_if(e.editor->rows.begin(), e.editor->rows.end(), [&](const auto& r) { return r.key == e.key; });
        EXPECT_EQ(row.style, e.style);
        EXPECT_EQ(row.readOnly, e.readOnly);
    }

    // List: the value item of the shown caption; typed: the text; fixed: the file's Value.
    EXPECT_EQ(Options(path), " -p 900 -q a -t2 hello -x ");
    editors.video.SetValue("Pick", "low");  // captions match ignoring case
    editors.video.SetValue("Fixed Pick", "B");
    editors.audio.SetValue("Typed", "typed text");
    editors.advanced.SetValue("Fixed", "On");  // what a fixed row shows is not used
    EXPECT_EQ(Options(path), " -p 100 -q b -t2 typed text -x ");
}

// "No Word" has an empty cmd and "Empty Typed" an empty caption, so neither adds an option. "Same
// Case" has no List line, yet it is treated as a list.
TEST_F(ProfileLoaderTest, EmptyCmdOrEmptyValueAddsNothing)
{
    const std::string path = Write(ProfileText({
        "[Main]", "Para=3",      "0=No Word", "1=Empty Typed",      "2=Same Case", "[No Word]", "Sort=1",
        "List=0", "Caption=5",   "cmd=",      "[Empty Typed]",      "Sort=1",      "List=0",    "Caption=",
        "cmd=-e", "[Same Case]", "Sort=2",    "Caption=Mono,MONO,", "Value=1,2,",  "Index=1",   "cmd=-ac",
    }));
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(outputExt, ".mp4");  // no "Type": the default
    // Two captions that differ in case: the first one's value, whichever is shown.
    EXPECT_EQ(editors.audio.Value("Same Case"), "MONO");
    // "MONO" matches "Mono" first when case is ignored, so value 1 is used, not 2. The option ends
    // without a trailing space.
    EXPECT_EQ(Options(path), " -ac 1");
}

// The extension is a dot followed by the Type text, so an empty Type gives just ".".
TEST_F(ProfileLoaderTest, TypeWithNothingAfterTheEqualsSignGivesABareDot)
{
    ASSERT_TRUE(Load(Write(ProfileText({"[Main]", "Type=", "Para=0"}))));
    EXPECT_EQ(outputExt, ".");
}

// Without the callback, the rows are still loaded and outputExt keeps its marker.
TEST_F(ProfileLoaderTest, WithoutOutputExtSinkTheTypeIsNotTouched)
{
    ASSERT_TRUE(LoadProfileInto(Write(ExampleProfile()), editors.Set()));
    EXPECT_EQ(outputExt, "(unset)");
    EXPECT_EQ(editors.video.RowCount(), 2);
}

// A missing file leaves the editors and outputExt untouched, yields empty options, and creates no
// file.
TEST_F(ProfileLoaderTest, MissingFileChangesNothing)
{
    editors.video.AppendRow("Video Codec", "");
    EXPECT_FALSE(Load(dir.File("absent.vcp")));
    EXPECT_EQ(editors.video.Keys(), (Items{"Video Codec"}));
    EXPECT_EQ(outputExt, "(unset)");
    EXPECT_EQ(Options(dir.File("absent.vcp")), "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.vcp")));
}

// "Orphan" (Sort=0) comes first with no earlier row to follow, so it is dropped along with its
// "-o". Sort "abc" and Sort "9" are not valid, so Volumn and Late follow Channels into the audio
// editor. Channels has no Index, so it uses item 0, "2".
TEST_F(ProfileLoaderTest, ParameterWithoutValidSortFollowsThePreviousOneAndAFirstIsSkipped)
{
    const std::string path = Write(ProfileText({
        "[Main]",      "Para=4",          "0=Orphan",   "1=Channels", "2=Volumn", "3=Late",    "[Orphan]",
        "Sort=0",      "List=0",          "ReadOnly=1", "Caption=x",  "Value=1",  "cmd=-o",    "[Channels]",
        "Sort=2",      "Caption=Stereo,", "Value=2,",   "cmd=-ac",    "[Volumn]", "Sort=abc",  "List=0",
        "Caption=256", "cmd=-vol",        "[Late]",     "Sort=9",     "List=0",   "Caption=z", "cmd=",
    }));
    ASSERT_TRUE(Load(path));
    EXPECT_TRUE(editors.video.rows.empty());
    EXPECT_EQ(editors.audio.Keys(), (Items{"Channels", "Volumn", "Late"}));
    EXPECT_TRUE(editors.advanced.rows.empty());
    EXPECT_EQ(Options(path), " -ac 2 -vol 256");
}

// Key "0=" first occurs inside "10=Ten" and key "1=" inside "11=Eleven", so parameters 0 and 1
// load Ten and Eleven. Keys 2 to 9 find their own lines, and keys 10 and 11 load Ten and Eleven
// again, giving 12 rows.
TEST_F(ProfileLoaderTest, NumberedKeysAreFoundByTheFirstLineThatHoldsThem)
{
    // "0=" also stands in "10=": parameter 0 reads the name from the line of key 10.
    std::vector<std::string> lines = {"[Main]", "Para=12", "10=Ten", "11=Eleven"};
    for (int i = 0; i < 10; ++i)
        lines.push_back(std::to_string(i) + "=P" + std::to_string(i));
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    text += ProfileText({"[Ten]", "Sort=1", "List=0", "[Eleven]", "Sort=1", "List=0"});
    for (int i = 0; i < 10; ++i)
        text += "[P" + std::to_string(i) + "]\r\nSort=1\r\nList=0\r\n";
    ASSERT_TRUE(Load(Write(text)));
    ASSERT_EQ(editors.video.RowCount(), 12);
    EXPECT_EQ(editors.video.rows[0].key, "Ten");
    EXPECT_EQ(editors.video.rows[1].key, "Eleven");
    EXPECT_EQ(editors.video.rows[2].key, "P2");
}

// When loadError is set, the load must throw it. Otherwise "shown" is put into the Broken row and
// buildError is what the option build must throw.
struct BrokenCase {
    const char* name;
    std::string caption, value, index;
    const char* loadError;   // nullptr: loads
    std::string shown;       // set after loading
    const char* buildError;  // nullptr: builds
};

class BrokenProfileTest : public ProfileLoaderTest, public ::testing::WithParamInterface<BrokenCase> { };

TEST_P(BrokenProfileTest, ListAccessOutsideTheListRaisesAndStopsTheOperation)
{
    const BrokenCase& c = GetParam();
    const std::string path = Write(ProfileText({
        "[Main]",
        "Para=3",
        "0=First",
        "1=Broken",
        "2=After",
        "[First]",
        "Sort=1",
        "List=0",
        "Caption=a",
        "cmd=-f",
        "[Broken]",
        "Sort=1",
        ("Caption=" + c.caption).c_str(),
        ("Value=" + c.value).c_str(),
        ("Index=" + c.index).c_str(),
        "cmd=-x",
        "[After]",
        "Sort=2",
        "List=0",
        "Caption=b",
        "cmd=-g",
    }));
    // A value the loader never writes, used to show that a failed load set no heights.
    editors.audio.height = 7;
    if (c.loadError) {
        try {
            Load(path);
            FAIL() << "no error";
        } catch (const AppError& error) {
            EXPECT_STREQ(error.what(), c.loadError);
        }
        // The rows before the broken one are there; the rest is not loaded, the heights
        // are not set.
        EXPECT_EQ(editors.video.Keys(), (Items{"First", "Broken"}));
        EXPECT_TRUE(editors.audio.rows.empty());
        EXPECT_EQ(editors.audio.height, 7);
        return;
    }
    ASSERT_TRUE(Load(path));
    editors.video.SetValue("Broken", c.shown);
    try {
        const std::string options = Options(path);
        EXPECT_EQ(c.buildError, nullptr) << "options: " << options;
    } catch (const AppError& error) {
        ASSERT_NE(c.buildError, nullptr);
        EXPECT_STREQ(error.what(), c.buildError);
    }
}

// "No,Yes" without an ending comma is a single item, so index 1 is out of range. With three
// captions and two values, loading succeeds. Showing "Maybe" then asks for value 2 and fails,
// while "yes" matches caption 1 ignoring case and finds a value.
INSTANTIATE_TEST_SUITE_P(
    Profiles, BrokenProfileTest,
    ::testing::Values(
        BrokenCase{"IndexBeyondList", "No,Yes,", ",\\,", "2", "List index out of bounds (2)", "", nullptr},
        BrokenCase{"NegativeIndex", "No,Yes,", ",\\,", "-1", "List index out of bounds (-1)", "", nullptr},
        BrokenCase{"CaptionWithoutEndingComma", "No,Yes", ",\\,", "1", "List index out of bounds (1)", "", nullptr},
        BrokenCase{"ValueListShorterThanCaptions", "No,Yes,Maybe,", ",\\,", "2", nullptr, "Maybe",
                   "List index out of bounds (2)"},
        BrokenCase{"ShortValueListWithAnEarlierCaption", "No,Yes,Maybe,", ",\\,", "2", nullptr, "yes", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The LF-only bytes stay unchanged, so a load that throws does not rewrite the file.
TEST_F(ProfileLoaderTest, ABrokenProfileIsNotRewritten)
{
    const std::string text = "[Main]\nPara=1\n0=Broken\n[Broken]\nSort=1\nCaption=a,\nIndex=3\n";
    const std::string path = Write(text);
    EXPECT_THROW(Load(path), AppError);
    EXPECT_EQ(ReadBytes(path), text);
}

// Only key 0 exists. The test expects the build to return quickly with just that parameter's
// option, despite a count of two billion.
TEST_F(ProfileLoaderTest, HugeParameterCountEndsInReasonableTime)
{
    const std::string path = Write(ProfileText({
        "[Main]",
        "Para=2000000000",
        "0=Bit Rate",
        "[Bit Rate]",
        "Sort=1",
        "List=0",
        "Caption=800k",
        "cmd=-b",
    }));
    editors.video.AppendRow("Bit Rate", "800k");
    EXPECT_EQ(Options(path), " -b 800k");
}

// Where no new file can be created in the folder, the normal-form rewrite must still succeed by
// writing the existing file.
TEST_F(ProfileLoaderTest, ProfileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const std::string path = Write(ExampleProfile());
    UnwritableDirectory locked(dir.Path().string());
    if (!locked.Works())
        GTEST_SKIP() << "this machine lets every process write into any directory";

    ASSERT_TRUE(Load(path));
    EXPECT_EQ(editors.video.height, 36);
    EXPECT_EQ(Options(path), " -b 800k -bitexact ");
    EXPECT_EQ(ReadBytes(path), ExampleProfile());
}

// On a read-only mount, each load and each option build throws a "Cannot create file" error, after
// the rows were filled. Its text starts with the quoted path.
TEST_F(ProfileLoaderTest, ProfileThatCannotBeWrittenFailsAtTheEndOfEveryRead)
{
    const std::string path = Write(ExampleProfile());
    ReadOnlyDirectory readOnly(dir.Path().string());
    if (!readOnly.IsMount() || !readOnly.Works())
        GTEST_SKIP() << "a read-only mount needs root";

    const std::string expectedError = "Cannot create file \"" + path + "\". ";
    try {
        Load(path);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(expectedError, 0), 0u) << error.what();
    }
    // The rows were filled and the extension set before the store was closed; the
    // heights were not set.
    EXPECT_EQ(outputExt, ".mp4");
    EXPECT_EQ(editors.video.Keys(), (Items{"Video Size", "Bit Rate"}));
    EXPECT_EQ(editors.advanced.Keys(), (Items{"Bit Exact Algorithms"}));
    // A height of -1 shows that the throw came before the heights were set.
    EXPECT_EQ(editors.video.height, -1);

    try {
        Options(path);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(expectedError, 0), 0u) << error.what();
    }
}

// Only read permission is given, so the LF-only text must survive both calls unchanged while the
// profile still loads fully.
TEST_F(ProfileLoaderTest, WriteProtectedProfileLoadsWholeAndStaysAsItIs)
{
    const std::string text = "[Main]\nPara=1\n0=Bit Rate\n[Bit Rate]\nSort=1\nList=0\nCaption=800k\ncmd=-b\n";
    const std::string path = Write(text);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(editors.video.height, 18);
    EXPECT_EQ(Options(path), " -b 800k");
    EXPECT_EQ(ReadBytes(path), text);
}
