// The general preferences through the real settings dialog: loading at creation,
// saving at OK, "Load Default", and Cancel leaving the controls live.
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>

namespace {

// One field per control: synMode is the combo index (-1 selects nothing) and overwrite true means
// the Overwrite button rather than Rename. simultaneous defaults to 1, so table rows with six
// values expect 1.
struct ControlStates {
    std::string outputDir;
    int synMode;
    bool openDir;
    bool exit;
    bool turnOff;
    bool overwrite;
    int simultaneous = 1;
};

ControlStates StatesOf(const TSettingForm& form)
{
    // Differing states prove that exactly one of the two buttons is on, never both or neither.
    EXPECT_NE(form.rdbOverWrite->isChecked(), form.rdbRename->isChecked())
        << "exactly one of the two overwrite buttons is chosen";
    return {form.edtOutputDir->text().toStdString(),
            form.cmbSyn->currentIndex(),
            form.chkOpenDir->isChecked(),
            form.chkExit->isChecked(),
            form.chkTurnoff->isChecked(),
            form.rdbOverWrite->isChecked(),
            form.speSimultaneous->value()};
}

// Checking only one radio button relies on the two buttons excluding each other, which StatesOf
// asserts.
void SetStates(TSettingForm& form, const ControlStates& states)
{
    form.edtOutputDir->setText(QString::fromStdString(states.outputDir));
    form.cmbSyn->setCurrentIndex(states.synMode);
    form.chkOpenDir->setChecked(states.openDir);
    form.chkExit->setChecked(states.exit);
    form.chkTurnoff->setChecked(states.turnOff);
    (states.overwrite ? form.rdbOverWrite : form.rdbRename)->setChecked(true);
    form.speSimultaneous->setValue(states.simultaneous);
}

// Compares field by field, so a failure names the control that differs.
void ExpectStates(const TSettingForm& form, const ControlStates& expected)
{
    const ControlStates actual = StatesOf(form);
    EXPECT_EQ(actual.outputDir, expected.outputDir);
    EXPECT_EQ(actual.synMode, expected.synMode);
    EXPECT_EQ(actual.openDir, expected.openDir);
    EXPECT_EQ(actual.exit, expected.exit);
    EXPECT_EQ(actual.turnOff, expected.turnOff);
    EXPECT_EQ(actual.overwrite, expected.overwrite);
    EXPECT_EQ(actual.simultaneous, expected.simultaneous);
}

}  // namespace

TEST(SettingPreferences, NoPreferencesFileGivesTheDefaultsAndLeavesAnEmptyFile)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    // Without a file, the output directory is the program directory, the mode is 0, only Auto Open
    // Dir is on, and Overwrite is chosen; the file is then created, empty.
    ExpectStates(*forms.settings, {dir.Text(), 0, true, false, false, true});
    ASSERT_TRUE(std::filesystem::exists(dir.Preferences()));
    EXPECT_EQ(dir.Read("Preferences.ini"), "");
}

TEST(SettingPreferences, StoredValuesReachTheControlsByTheStoreRules)
{
    struct Case {
        const char* what;
        std::string file;
        ControlStates expected;
    };
    // The expected values show the store rules: header and keys match in any case, LF line ends
    // work, "True", -1 and 2 read as on, a mode of 7 selects nothing, a key left out keeps its
    // default, and an empty path stays empty rather than becoming the program directory.
    const std::vector<Case> cases = {
        {"every key set",
         "[Main]\r\nOutput Path=/srv/out/\r\nSyn Mode=2\r\nAuto Open Dir=0\r\nAuto Exit=1\r\nAuto Turn Off=1\r\n"
         "Overwrite=0\r\n",
         {"/srv/out/", 2, false, true, true, false}},
        {"lower-case header and keys, LF line ends",
         "[main]\nsyn mode=1\noutput path=/low/\nauto exit=True\n",
         {"/low/", 1, true, true, false, true}},
        {"out-of-range mode selects nothing; odd booleans",
         "[Main]\r\nSyn Mode=7\r\nOverwrite=yes\r\nAuto Open Dir=-1\r\nAuto Turn Off=2\r\n",
         {"@", -1, true, false, true, true}},
        {"empty output path stays empty",
         "[Main]\r\nOutput Path=\r\nSyn Mode=1\r\n",
         {"", 1, true, false, false, true}},
        {"a [ inside a value ends nothing",
         "[Main]\r\nOutput Path=/srv/Videos [2024]/\r\nSyn Mode=1[x\r\nAuto Exit=1\r\nOverwrite=0\r\n",
         {"/srv/Videos [2024]/", 0, true, true, false, false}},
        {"keys of Default are not read at creation",
         "[Default]\r\nSyn Mode=2\r\nAuto Exit=1\r\n",
         {"@", 0, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramDirectory dir;
        dir.Write("Preferences.ini", c.file);
        ProgramWindows forms(dir);
        ControlStates expected = c.expected;
        // "@" marks the program directory, which differs for each temporary directory and cannot
        // be written into the table.
        if (expected.outputDir == "@")
            expected.outputDir = dir.Text();
        ExpectStates(*forms.settings, expected);
    }
}

TEST(SettingPreferences, OkWritesTheSevenKeysAndTheNextStartReadsThemBack)
{
    const std::vector<ControlStates> cases = {
        {"/videos/out/", 1, false, true, true, false, 3},
        {"/other dir/", 2, true, false, false, true, 1},
    };
    for (const ControlStates& states : cases) {
        SCOPED_TRACE(states.outputDir);
        ProgramDirectory dir;
        {
            ProgramWindows forms(dir);
            forms.settings->show();
            SetStates(*forms.settings, states);
            forms.settings->btnOK->click();
            EXPECT_FALSE(forms.settings->isVisible());
            // OK copies the output directory into the main window.
            EXPECT_EQ(forms.main->edtOutputdir->text().toStdString(), states.outputDir);
            EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
        }
        // Keys missing from the file are inserted under the header, so they stand in
        // reverse order of writing; "Profile" belongs to the main window.
        const std::string expected = std::string("[Main]\r\n") + "Simultaneous=" + std::to_string(states.simultaneous) +
            "\r\nOverwrite=" + (states.overwrite ? "1" : "0") + "\r\nAuto Turn Off=" + (states.turnOff ? "1" : "0") +
            "\r\nAuto Exit=" + (states.exit ? "1" : "0") + "\r\nAuto Open Dir=" + (states.openDir ? "1" : "0") +
            "\r\nSyn Mode=" + std::to_string(states.synMode) + "\r\nOutput Path=" + states.outputDir + "\r\n";
        // For the first case the file reads "[Main]", then Simultaneous=3, Overwrite=0, Auto Turn
        // Off=1, Auto Exit=1, Auto Open Dir=0, Syn Mode=1 and Output Path=/videos/out/, each ended
        // by CRLF.
        EXPECT_EQ(dir.Read("Preferences.ini"), expected);

        ProgramWindows nextRun(dir);
        ExpectStates(*nextRun.settings, states);
    }
}

TEST(SettingPreferences, LoadDefaultAsksThenReadsTheDefaultSectionWithoutWriting)
{
    // The Main section sets every key, so its values differ visibly from what the Default section
    // or the built-in defaults give.
    const std::string main = "[Main]\r\nOutput Path=/main/\r\nSyn Mode=1\r\nAuto Open Dir=1\r\nAuto Exit=1\r\n"
                             "Auto Turn Off=1\r\nOverwrite=0\r\n";
    const ControlStates mainStates{"/main/", 1, true, true, true, false};
    struct Case {
        const char* what;
        std::string defaultSection;
        platform::MsgResult answer;
        ControlStates expected;  // "@" = the program directory
    };
    // Keys missing from Default read as off; with no Default section at all, Auto Open Dir is off
    // too, unlike the defaults applied at creation.
    const std::vector<Case> cases = {
        {"Yes with a Default section",
         "[Default]\r\nOutput Path=/defaults/\r\nSyn Mode=2\r\nAuto Open Dir=1\r\nOverwrite=1\r\n",
         platform::MsgResult::Yes,
         {"/defaults/", 2, true, false, false, true}},
        {"Yes without a Default section", "", platform::MsgResult::Yes, {"@", 0, false, false, false, true}},
        {"No leaves the controls", "[Default]\r\nSyn Mode=2\r\n", platform::MsgResult::No, mainStates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetTestDoubles();
        ProgramDirectory dir;
        dir.Write("Preferences.ini", main + c.defaultSection);
        ProgramWindows forms(dir);
        ExpectStates(*forms.settings, mainStates);

        // The scripted answer is consumed by the confirmation box that btnDefault raises.
        scriptedDialogs().messageResults.push_back(c.answer);
        forms.settings->btnDefault->click();

        // Exactly one question is asked per click, owned by the settings dialog.
        ASSERT_EQ(scriptedDialogs().count(DialogCall::Kind::MessageBox), 1);
        const DialogCall& question = scriptedDialogs().last();
        EXPECT_EQ(question.caption, "Load Default");
        EXPECT_EQ(question.text, "Are you sure to load the default preferences?");
        EXPECT_EQ(question.icon, platform::MsgIcon::Question);
        EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(question.owner, forms.settings);

        ControlStates expected = c.expected;
        if (expected.outputDir == "@")
            expected.outputDir = dir.Text();
        ExpectStates(*forms.settings, expected);
        // Loading defaults changes only the controls; the file must match byte for byte what was
        // written before.
        EXPECT_EQ(dir.Read("Preferences.ini"), main + c.defaultSection) << "nothing is written to Main";
    }
}

TEST(SettingPreferences, CancelKeepsChangedControlsLiveAndTheMainWindowSavesThemAtExit)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    forms.ShowMain();
    forms.settings->show();
    forms.settings->chkOpenDir->setChecked(false);
    forms.settings->chkTurnoff->setChecked(true);
    forms.settings->cmbSyn->setCurrentIndex(1);
    forms.settings->rdbRename->setChecked(true);
    forms.settings->edtOutputDir->setText(QStringLiteral("/not/taken/"));
    forms.settings->btnCancel->click();

    EXPECT_FALSE(forms.settings->isVisible());
    // After Cancel the controls keep the user's changes instead of reverting to the stored values.
    ExpectStates(*forms.settings, {"/not/taken/", 1, false, false, true, false});
    // The file holds no "Auto Open Dir" key yet, so its absence shows Cancel wrote nothing.
    EXPECT_EQ(dir.Read("Preferences.ini").find("Auto Open Dir"), std::string::npos) << "Cancel writes nothing";
    EXPECT_EQ(forms.main->edtOutputdir->text().toStdString(), dir.Text()) << "Cancel does not touch the main window";

    // Saving from the main window writes the values still live in the dialog, so the changes made
    // before Cancel reach the file here.
    forms.main->SavePreferences();
    const std::string saved = dir.Read("Preferences.ini");
    for (const char* line :
         {"Auto Open Dir=0\r\n", "Auto Turn Off=1\r\n", "Syn Mode=1\r\n", "Overwrite=0\r\n", "Auto Exit=0\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;

    // The next showing takes the output directory from the main window again.
    forms.settings->show();
    EXPECT_EQ(forms.settings->edtOutputDir->text().toStdString(), dir.Text());
    forms.settings->btnCancel->click();
}

TEST(SettingPreferences, AFailedSaveAtOkLeavesTheDialogOpenAndTheMainWindowDisabled)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    forms.ShowMain();
    // A directory standing at the file's path cannot be read or replaced, not even by root.
    std::filesystem::remove(dir.Preferences());
    std::filesystem::create_directory(dir.Preferences());

    forms.settings->show();
    forms.settings->edtOutputDir->setText(QStringLiteral("/chosen/"));
    forms.settings->btnOK->click();

    // Exactly one error is shown, and its text starts with "Cannot " and names the file's path.
    ASSERT_EQ(scriptedDialogs().errorTexts().size(), 1);
    EXPECT_TRUE(scriptedDialogs().errorTexts().first().startsWith(QStringLiteral("Cannot ")))
        << scriptedDialogs().errorTexts().first().toStdString();
    EXPECT_TRUE(scriptedDialogs().errorTexts().first().contains(QString::fromStdString(dir.Preferences())));
    // After the failed write, the dialog stays open and the main window stays disabled, so the
    // user can retry or cancel.
    EXPECT_TRUE(forms.settings->isVisible());
    EXPECT_FALSE(forms.main->isEnabled());
    EXPECT_EQ(forms.main->edtOutputdir->text(), QStringLiteral("/chosen/")) << "step 1 ran before the failure";

    // Cancel after the failure still enables the main window.
    forms.settings->btnCancel->click();
    EXPECT_TRUE(forms.main->isEnabled());
}
