// Values in another encoding than UTF-8 (a profile or Preferences.ini written on a
// Latin-1 system) through the settings dialog and the main window: shown, used, and
// written back as the same bytes.
#include "common/LocalBytes.h"
#include "profiles/ProfileFixtures.h"
#include "profiles/TValueListEditor.h"
#include "profiles/ValueListProfileEditor.h"
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using profile_fixtures::Lines;

// A list parameter and a plain one, both with Latin-1 texts ("Qualit\xE4t", "Gr\xF6\xDF" "e").
std::string Latin1Profile()
{
    return Lines({"[Main]", "Type=mp4", "Para=2", "0=Qualit\xE4t", "1=Bit Rate", "[Qualit\xE4t]", "Sort=1", "List=1",
                  "Caption=Normal,Hohe Qualit\xE4t,", "Value=q1,q2,", "Index=1", "cmd=-q", "[Bit Rate]", "Sort=1",
                  "List=0",
                  "Caption=800k Gr\xF6\xDF"
                  "e",
                  "Value=800k Gr\xF6\xDF"
                  "e",
                  "cmd=-b"});
}

std::string Latin1Preferences()
{
    return Lines({"[Main]", "Overwrite=1", "Auto Turn Off=0", "Auto Exit=0", "Auto Open Dir=1", "Syn Mode=0",
                  "Output Path=/srv/Vid\xE9os/", "Profile=0"});
}

// Every line of `lines` stands in the file exactly once, byte for byte (keys the file
// did not have yet may stand beside them).
::testing::AssertionResult HoldsEachLineOnce(const std::string& file, const std::string& lines)
{
    const std::string text = "\r\n" + file;
    std::size_t start = 0;
    for (std::size_t end = lines.find("\r\n"); end != std::string::npos; end = lines.find("\r\n", start)) {
        const std::string line = "\r\n" + lines.substr(start, end - start) + "\r\n";
        const std::size_t first = text.find(line);
        if (first == std::string::npos || text.find(line, first + 1) != std::string::npos)
            return ::testing::AssertionFailure() << "not once: " << line << "in\n" << file;
        start = end + 2;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(SettingStoredText, OkWithNothingEditedKeepsTheBytesOfProfileAndPreferences)
{
    ProgramDirectory dir;
    dir.WriteProfile("Qualit\xE4t", Latin1Profile());
    dir.Write("Preferences.ini", Latin1Preferences());
    ProgramWindows forms(dir);
    forms.ShowMain();
    TMainForm& main = *forms.main;

    ASSERT_EQ(main.cmbProfile->count(), 1);
    EXPECT_EQ(BytesFromQString(main.cmbProfile->currentText()), "Qualit\xE4t");
    EXPECT_EQ(BytesFromQString(main.edtOutputdir->text()), "/srv/Vid\xE9os/");
    EXPECT_EQ(BytesFromQString(main.vleVideo->Value(QStringFromBytes("Qualit\xE4t"))), "Hohe Qualit\xE4t");
    // The shown caption finds its value: the option is q2, not the caption's text.
    EXPECT_EQ(BuildProfileOptionsFromEditors(main.ProfilePath(main.cmbProfile->currentText()), main.vleVideo,
                                             main.vleAudio, main.vleAdvanced),
              " -q q2 -b 800k Gr\xF6\xDF"
              "e");

    main.bbtnSettingClick();
    forms.settings->btnOK->click();

    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
    EXPECT_EQ(dir.ReadProfile("Qualit\xE4t"), Latin1Profile());
    EXPECT_TRUE(HoldsEachLineOnce(dir.Read("Preferences.ini"), Latin1Preferences()));
    main.close();
    EXPECT_TRUE(HoldsEachLineOnce(dir.Read("Preferences.ini"), Latin1Preferences()));
}

TEST(SettingStoredText, AnEditedValueKeepsTheBytesTheUserDidNotTouch)
{
    ProgramDirectory dir;
    dir.WriteProfile("Qualit\xE4t", Latin1Profile());
    ProgramWindows forms(dir);
    forms.ShowMain();
    forms.main->bbtnSettingClick();
    TValueListEditor& video = *forms.settings->vleVideo;
    video.SetValue(QStringLiteral("Bit Rate"), video.Value(QStringLiteral("Bit Rate")) + QStringLiteral(" \u00FC"));
    forms.settings->btnOK->click();

    // The kept Latin-1 bytes beside the typed character, which is written as UTF-8.
    EXPECT_EQ(dir.ReadProfile("Qualit\xE4t"),
              profile_fixtures::ReplaceLine(profile_fixtures::ReplaceLine(Latin1Profile(), "Bit Rate",
                                                                          "Caption=800k Gr\xF6\xDF"
                                                                          "e",
                                                                          "Caption=800k Gr\xF6\xDF"
                                                                          "e \xC3\xBC"),
                                            "Bit Rate",
                                            "Value=800k Gr\xF6\xDF"
                                            "e",
                                            "Value=800k Gr\xF6\xDF"
                                            "e \xC3\xBC"));
}
