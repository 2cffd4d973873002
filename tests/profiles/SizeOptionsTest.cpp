// The custom size from the main window's "Video Size" row into the option text at Start.
#include "profiles/ProfileFixtures.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "profiles/ValueListProfileEditor.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds the option text from the selected profile's file and the current values of all three
// editors.
std::string OptionsOf(TMainForm& main)
{
    return BuildProfileOptionsFromEditors(main.ProfilePath(main.cmbProfile->currentText()), main.vleVideo,
                                          main.vleAudio, main.vleAdvanced);
}

}  // namespace

TEST(SizeOptions, TheSizeTypedReachesTheOptionTextAndCancelDropsIt)
{
    ProgramDirectory dir;
    dir.WriteProfile("Alpha", profile_fixtures::Alpha());
    ProgramWindows forms(dir);
    forms.ShowMain();
    TMainForm& main = *forms.main;
    ASSERT_EQ(main.cmbProfile->currentText(), "Alpha");
    // With "Original Size" in the row, no -s option is produced.
    ASSERT_EQ(OptionsOf(main), " -b 800k -r 25 -acodec aac -bitexact ");

    struct Case {
        QString width, height;
        bool ok;
        QString row;
        std::string options;
    };
    // An accepted size puts "-s" and the texts as typed ahead of the bit rate, even for zero or
    // negative values. Cancel puts "Original Size" back, and the -s option disappears.
    const std::vector<Case> cases = {
        {"720", "400", true, "720x400", " -s 720x400 -b 800k -r 25 -acodec aac -bitexact "},
        {"0", "-5", true, "0x-5", " -s 0x-5 -b 800k -r 25 -acodec aac -bitexact "},
        {"720", "400", false, "Original Size", " -b 800k -r 25 -acodec aac -bitexact "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        // The user picks "Custom Size" in the row: the main window's hook shows the dialog.
        main.vleVideo->SetCurrentRow(main.vleVideo->FindRow("Video Size"));
        main.vleVideo->SetValue("Video Size", "Custom Size");
        ASSERT_TRUE(forms.size->isVisible());
        EXPECT_FALSE(main.isEnabled());
        forms.size->edtWidth->setText(c.width);
        forms.size->edtHeight->setText(c.height);
        (c.ok ? forms.size->btnOK : forms.size->btnCancel)->click();
        EXPECT_FALSE(forms.size->isVisible());
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(main.vleVideo->Value("Video Size"), c.row);
        EXPECT_EQ(OptionsOf(main), c.options);
    }
    // Checked after every case, so none of the sizes typed has been written to the profile.
    EXPECT_EQ(dir.ReadProfile("Alpha"), profile_fixtures::Alpha()) << "a custom size never reaches the file";
    // No error dialog came up at any point in the run.
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}
