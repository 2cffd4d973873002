// The comma lists of profiles and the catalogue of the Profiles directory.
#include "profiles/ProfileFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using Items = std::vector<std::string>;

// Each case pairs a text with its expected items: an item ends at each comma, so "x,,y," with
// three commas gives three items, the empty one lying between the first two commas.
TEST(SplitCommaList, EveryItemIsTheTextBeforeAComma)
{
    const struct {
        std::string text;
        Items items;
    } cases[] = {
        {"Original Size,320x240,640x480,Custom Size,", {"Original Size", "320x240", "640x480", "Custom Size"}},
        {"No,Yes", {"No"}},  // text after the last comma is dropped
        {"Yes", {}},         // no comma, no items
        {"", {}},
        {",\\,", {"", "\\"}},  // empty items count
        {",,", {"", ""}},
        {" a , b,", {" a ", " b"}},  // blanks are kept
        {"x,,y,", {"x", "", "y"}},
    };
    // The text is streamed into a failure message so that the failing case can be told apart from
    // the others.
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaList(c.text), c.items) << "text: " << c.text;
}

// Each test gets a fresh temporary directory; Touch writes a one-line [Main] header under the
// given name.
class CatalogueTest : public ::testing::Test {
protected:
    void Touch(const std::string& name) { WriteBytes(dir.File(name), "[Main]\r\n"); }
    TempDir dir;
};

// The expected list leaves out the ".bak" file, the ".txt" file and the directory named Y.vcp. It
// keeps names with a leading or inner dot, and sorts ignoring case, so X.VCP comes after b.vcp.
TEST_F(CatalogueTest, ListsFilesOfTheExtensionInAnyLetterCaseSortedByNameIgnoringCase)
{
    Touch("X.VCP");
    Touch("b.vcp");
    Touch("A.B.vcp");
    Touch("Z.vcp.bak");
    Touch("notes.txt");
    Touch(".hidden.vcp");
    std::filesystem::create_directory(dir.Path() / "Y.vcp");

    EXPECT_EQ(FindFilesByExt(dir.Path().string(), ".vcp"), (Items{".hidden.vcp", "A.B.vcp", "b.vcp", "X.VCP"}));
    // The extension asked for is lower-cased too.
    EXPECT_EQ(FindFilesByExt(dir.Path().string() + "/", ".VcP").size(), 4u);
    // Only the final extension is stripped, so "A.B.vcp" is listed as "A.B".
    EXPECT_EQ(ProfileCatalogue(dir.Path().string()), (Items{".hidden", "A.B", "b", "X"}));
}

// For names that are equal ignoring case, the test expects the upper-case name first, so "MP4.vcp"
// comes before "mp4.vcp".
TEST_F(CatalogueTest, NamesThatDifferOnlyInLetterCaseKeepAFixedOrder)
{
    Touch("mp4.vcp");
    Touch("MP4.vcp");
    Touch("Avi.vcp");
    EXPECT_EQ(FindFilesByExt(dir.Path().string(), ".vcp"), (Items{"Avi.vcp", "MP4.vcp", "mp4.vcp"}));
}

// The first call gets an empty directory and the second a directory that does not exist; both give
// an empty catalogue.
TEST_F(CatalogueTest, MissingOrEmptyDirectoryGivesNoProfiles)
{
    EXPECT_TRUE(ProfileCatalogue(dir.Path().string()).empty());
    EXPECT_TRUE(ProfileCatalogue(dir.File("Profiles")).empty());
}

TEST(ProfilePaths, NameIsFoundAgainInTheProfilesDirectory)
{
    EXPECT_EQ(ProfilesDirectory("/opt/clipvane/"), "/opt/clipvane/Profiles/");
    EXPECT_EQ(ProfileFilePath("/opt/clipvane/", "A.B"), "/opt/clipvane/Profiles/A.B.vcp");

    TempDir programDir;
    const std::string profiles = programDir.Path().string() + "/Profiles/";
    std::filesystem::create_directory(profiles);
    for (const char* name : {"X.VCP", "y.vcp", "Y.Vcp", "A.B.vcp"})
        WriteBytes(profiles + name, "");
    const std::string dir = programDir.Path().string() + "/";
    EXPECT_EQ(ProfileFilePath(dir, "X"), profiles + "X.VCP");  // listed as X, found from X
    EXPECT_EQ(ProfileFilePath(dir, "y"), profiles + "y.vcp");  // the exact name first
    EXPECT_EQ(ProfileFilePath(dir, "Y"), profiles + "Y.Vcp");
    EXPECT_EQ(ProfileFilePath(dir, "A.B"), profiles + "A.B.vcp");
    // The stem is matched exactly while the extension ignores case, so "X" finds X.VCP. When no
    // file matches, as with "x", the path is the name as given plus ".vcp".
    EXPECT_EQ(ProfileFilePath(dir, "x"), profiles + "x.vcp");  // names keep their case
}
