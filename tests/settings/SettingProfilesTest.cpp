// The settings dialog's "Profiles" page against real profile files: loading, OK in its
// five steps, what is and is not written, "Save as", and the collapse buttons.
#include "profiles/ProfileFixtures.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using profile_fixtures::ReplaceLine;

namespace {

// Alpha and Beta in Profiles/; the main window shown, which selects the first (Alpha).
struct ProfilesPage {
    // The profile files are written before ProgramWindows is built, because the windows read the
    // Profiles catalogue when they are made; a profile written later stays out of both lists until
    // a new ProgramWindows is built, as the Save-as test shows.
    ProfilesPage()
    {
        dir.WriteProfile("Alpha", profile_fixtures::Alpha());
        dir.WriteProfile("Beta", profile_fixtures::Beta());
        forms = std::make_unique<ProgramWindows>(dir);
        forms->ShowMain();
    }
    // Leaves through Cancel when a test ends with the dialog open; the null check is needed
    // because a test may already have reset forms to build a second set of windows.
    ~ProfilesPage()
    {
        if (forms && forms->settings->isVisible())
            forms->settings->btnCancel->click();
    }

    TSettingForm& settings() { return *forms->settings; }
    TMainForm& main() { return *forms->main; }

    // The user picks a profile in the dialog's list.
    void Choose(const QString& name)
    {
        // findText matches the whole name, letter case included. ASSERT_GE inside this void helper
        // returns only from Choose, so a missing name fails the test but the calling test body
        // goes on.
        const int index = settings().cmbProfile->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        // Setting the index alone does not emit activated, which Qt sends only for a pick by the
        // user; emitting it by hand runs what reacts to such a pick, which loads the chosen
        // profile into the dialog's editors.
        settings().cmbProfile->setCurrentIndex(index);
        emit settings().cmbProfile->activated(index);
    }

    // dir is declared before forms, so forms is destroyed first and the windows never outlive the
    // directory whose files they use.
    ProgramDirectory dir;
    std::unique_ptr<ProgramWindows> forms;
};

// Row keys in row order, so a comparison checks both which rows an editor holds and their order.
QStringList Keys(const TValueListEditor& editor)
{
    QStringList keys;
    for (int row = 0; row < editor.RowCount(); ++row)
        keys << editor.Key(row);
    return keys;
}

}  // namespace

// Building the windows fills the dialog's list with the same names as the main window's list but
// selects none (index -1) and loads nothing into its editors, even though the main window already
// shows Alpha.
TEST(SettingProfiles, TheDialogCopiesTheCatalogueWithNothingChosen)
{
    ProfilesPage page;
    ASSERT_EQ(page.main().cmbProfile->count(), 2);
    ASSERT_EQ(page.settings().cmbProfile->count(), 2);
    EXPECT_EQ(page.settings().cmbProfile->itemText(0), "Alpha");
    EXPECT_EQ(page.settings().cmbProfile->itemText(1), "Beta");
    EXPECT_EQ(page.settings().cmbProfile->currentIndex(), -1);
    EXPECT_EQ(page.main().cmbProfile->currentText(), "Alpha");
    // The dialog's editors still hold the placeholder rows.
    EXPECT_EQ(Keys(*page.settings().vleVideo),
              QStringList({"Video Codec", "Video Size", "Bit Rate", "Frame Rate", "Aspect", "Disable Video"}));
    EXPECT_EQ(page.settings().vleVideo->width(), 362);
    EXPECT_EQ(page.settings().vleVideo->columnWidth(0), 160);
}

// Beta holds one video row, two audio rows and no advanced ones; the audio editor's height follows
// from its two rows at 18 pixels each, 2 × 18 = 36.
TEST(SettingProfiles, SettingButtonOpensTheProfilesPageOnTheMainWindowsProfile)
{
    ProfilesPage page;
    page.main().cmbProfile->setCurrentIndex(1);
    // cmbProfileChange is called after the index is set so that the main window loads Beta, as its
    // ".avi" output extension then shows.
    page.main().cmbProfileChange();
    page.main().bbtnSettingClick();

    EXPECT_TRUE(page.settings().isVisible());
    EXPECT_EQ(page.settings().pgcSetting->currentIndex(), 1);
    EXPECT_EQ(page.settings().cmbProfile->currentText(), "Beta");
    EXPECT_EQ(Keys(*page.settings().vleVideo), QStringList({"Video Codec"}));
    EXPECT_EQ(Keys(*page.settings().vleAudio), QStringList({"Audio Codec", "Volumn"}));
    EXPECT_EQ(page.settings().vleAdvanced->RowCount(), 0);
    EXPECT_EQ(page.settings().vleAudio->height(), 36);
    EXPECT_EQ(page.main().OutputExt, ".avi");
    // Cancel hides the dialog; the Volumn edit below is made while it is hidden, to show that
    // reopening through the tool button does not reload the profile.
    page.settings().btnCancel->click();

    // The tool button shows the General page and leaves the profile page as it was.
    page.settings().vleAudio->SetValue("Volumn", "300");
    page.main().tbtnSettingClick();
    EXPECT_EQ(page.settings().pgcSetting->currentIndex(), 0);
    EXPECT_EQ(page.settings().cmbProfile->currentText(), "Beta");
    EXPECT_EQ(page.settings().vleAudio->Value("Volumn"), "300");
}

// The main window's own edit, which no file holds, shows that OK reloads the main window from the
// file just written instead of keeping what it showed.
TEST(SettingProfiles, OkOnTheProfileTheMainWindowShowsWritesItAndReloadsTheMainWindow)
{
    ProfilesPage page;
    page.main().vleVideo->SetValue("Bit Rate", "999k");  // a change made in the main window only
    page.main().bbtnSettingClick();
    ASSERT_EQ(page.settings().cmbProfile->currentText(), "Alpha");
    page.settings().vleAudio->SetValue("Disable Audio", "Yes");
    page.settings().btnOK->click();

    EXPECT_FALSE(page.settings().isVisible());
    EXPECT_EQ(page.dir.ReadProfile("Alpha"),
              ReplaceLine(profile_fixtures::Alpha(), "Disable Audio", "Index=0", "Index=1"));
    EXPECT_EQ(page.main().vleAudio->Value("Disable Audio"), "Yes");
    EXPECT_EQ(page.main().vleVideo->Value("Bit Rate"), "800k") << "the main window's own change is replaced";
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

// Here the dialog edits a profile other than the main window's: only Beta's file changes, and the
// main window keeps Alpha, its unsaved 999k and Alpha's ".mp4" extension.
TEST(SettingProfiles, OkOnAnotherProfileWritesThatOneAndLeavesTheMainWindow)
{
    ProfilesPage page;
    page.main().vleVideo->SetValue("Bit Rate", "999k");
    page.main().tbtnSettingClick();
    page.Choose("Beta");
    page.settings().vleVideo->SetValue("Video Codec", "H264");  // matched ignoring letter case
    page.settings().btnOK->click();

    EXPECT_EQ(page.dir.ReadProfile("Beta"), ReplaceLine(profile_fixtures::Beta(), "Video Codec", "Index=0", "Index=1"));
    EXPECT_EQ(page.dir.ReadProfile("Alpha"), profile_fixtures::Alpha());
    EXPECT_EQ(page.main().cmbProfile->currentText(), "Alpha");
    EXPECT_EQ(page.main().vleVideo->Value("Bit Rate"), "999k");
    EXPECT_EQ(page.main().OutputExt, ".mp4");
}

TEST(SettingProfiles, WhatOkWritesForEachKindOfParameter)
{
    // One edit: which of the dialog's three editors, the row key, and the text put into that row.
    struct Edit {
        const char* editor;  // "video", "audio", "advanced"
        QString key;
        QString shown;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::string expected;
    };
    using profile_fixtures::Alpha;
    // Each expected file is Alpha's text with the lines the edits should change. In the last case
    // "720x400" matches no Video Size caption, so its Index stays 0, while "yes" matches the
    // Disable Audio caption ignoring letter case and moves its Index from 0 to 1.
    const std::vector<Case> cases = {
        {"fixed parameters keep their lines whatever the editors show",
         {{"video", "Frame Rate", "30"}, {"audio", "Audio Codec", "XYZ"}, {"advanced", "Bit Exact Algorithms", "No"}},
         Alpha()},
        {"an editable plain parameter writes Caption and Value",
         {{"video", "Bit Rate", "1200k"}},
         ReplaceLine(ReplaceLine(Alpha(), "Bit Rate", "Caption=800k", "Caption=1200k"), "Bit Rate", "Value=800k",
                     "Value=1200k")},
        {"a value with brackets is written whole and loads again",
         {{"video", "Bit Rate", "900k [fast]"}},
         ReplaceLine(ReplaceLine(Alpha(), "Bit Rate", "Caption=800k", "Caption=900k [fast]"), "Bit Rate", "Value=800k",
                     "Value=900k [fast]")},
        {"Custom Size chosen here is saved as its position",
         {{"video", "Video Size", "Custom Size"}},
         ReplaceLine(Alpha(), "Video Size", "Index=0", "Index=3")},
        {"a shown text that is no caption leaves Index as it was",
         {{"video", "Video Size", "720x400"}, {"audio", "Disable Audio", "yes"}},
         ReplaceLine(Alpha(), "Disable Audio", "Index=0", "Index=1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from freshly reset test doubles and a new page, so dialog records and
        // files from an earlier case cannot make this one pass or fail.
        resetTestDoubles();
        ProfilesPage page;
        page.main().bbtnSettingClick();
        for (const Edit& e : c.edits) {
            TSettingForm& s = page.settings();
            // Any editor name other than "video" or "audio" selects the advanced editor.
            TValueListEditor* editor = std::string(e.editor) == "video" ? s.vleVideo
                : std::string(e.editor) == "audio"                      ? s.vleAudio
                                                                        : s.vleAdvanced;
            // The row is made current before its value is set, as a user would step onto it; the
            // check after the loop expects that no size dialog opened, even for the Video Size
            // row.
            ASSERT_GE(editor->FindRow(e.key), 0) << e.key.toStdString();
            editor->SetCurrentRow(editor->FindRow(e.key));
            editor->SetValue(e.key, e.shown);
        }
        EXPECT_FALSE(page.forms->size->isVisible()) << "the dialog's editors open no size dialog";
        page.settings().btnOK->click();
        EXPECT_EQ(page.dir.ReadProfile("Alpha"), c.expected);
        EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
        // What was written loads again.
        page.main().cmbProfileChange();
        EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
    }
}

TEST(SettingProfiles, AParameterWithoutSortIsWrittenFromTheEditorItWasLoadedInto)
{
    // "Volumn" follows the fixed "Audio Codec" (Sort 2) and so stands in the audio
    // editor; it must be read from there, not from the editor before the fixed one.
    ProfilesPage page;
    page.main().tbtnSettingClick();
    page.Choose("Beta");
    ASSERT_EQ(page.settings().vleAudio->Value("Volumn"), "256");
    // Both Caption and Value of this plain row change from 256 to 300; every other line of Beta
    // stays.
    page.settings().vleAudio->SetValue("Volumn", "300");
    page.settings().btnOK->click();
    EXPECT_EQ(page.dir.ReadProfile("Beta"),
              ReplaceLine(ReplaceLine(profile_fixtures::Beta(), "Volumn", "Caption=256", "Caption=300"), "Volumn",
                          "Value=256", "Value=300"));
}

// The file is removed after Beta was loaded into the dialog, so OK meets a catalogue entry without
// a file: it must neither recreate the file nor report an error, and it still closes the dialog.
TEST(SettingProfiles, OkWritesNothingForAProfileWhoseFileIsGone)
{
    ProfilesPage page;
    page.main().tbtnSettingClick();
    page.Choose("Beta");
    std::filesystem::remove(page.dir.Profile("Beta"));
    page.settings().btnOK->click();
    EXPECT_FALSE(std::filesystem::exists(page.dir.Profile("Beta")));
    EXPECT_FALSE(page.settings().isVisible());
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

// expected is computed once because both saves below, onto Beta and onto Gamma, write Alpha's text
// with the dialog's edited Bit Rate.
TEST(SettingProfiles, SaveAsCopiesTheProfileWithTheEditorsValuesUnderTheChosenName)
{
    ProfilesPage page;
    page.main().bbtnSettingClick();
    page.settings().vleVideo->SetValue("Bit Rate", "1500k");
    const std::string expected =
        ReplaceLine(ReplaceLine(profile_fixtures::Alpha(), "Bit Rate", "Caption=800k", "Caption=1500k"), "Bit Rate",
                    "Value=800k", "Value=1500k");

    // Over an existing profile: replaced without a question.
    scriptedDialogs().saveNames.push_back(QString::fromStdString(page.dir.Profile("Beta")));
    page.settings().btnSaveAs->click();
    // Only one save dialog was asked for; the scripted queue answers it with the path of an
    // existing profile.
    ASSERT_EQ(scriptedDialogs().count(DialogCall::Kind::SaveFile), 1);
    const DialogCall& call = scriptedDialogs().last();
    EXPECT_EQ(call.filter, "Profiles (*.vcp)|*.vcp");
    EXPECT_EQ(call.defaultExt, "vcp");
    EXPECT_EQ(call.owner, &page.settings());
    EXPECT_EQ(page.dir.ReadProfile("Beta"), expected);
    EXPECT_EQ(page.dir.ReadProfile("Alpha"), profile_fixtures::Alpha()) << "the source is not changed";

    // Under a new name: the file is there, but neither list shows it until the next start.
    scriptedDialogs().saveNames.push_back(QString::fromStdString(page.dir.Profile("Gamma")));
    page.settings().btnSaveAs->click();
    EXPECT_EQ(page.dir.ReadProfile("Gamma"), expected);
    EXPECT_EQ(page.settings().cmbProfile->findText("Gamma"), -1);
    EXPECT_EQ(page.main().cmbProfile->findText("Gamma"), -1);
    EXPECT_TRUE(page.settings().isVisible()) << "Save as leaves the dialog open";
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());

    page.settings().btnCancel->click();
    // The first windows are destroyed before the second set is built from the same directory; with
    // forms null, the page's destructor then has nothing to cancel.
    page.forms.reset();
    ProgramWindows nextStart(page.dir);
    // Once the catalogue is read anew, Gamma takes position 2 in both lists, after Alpha and Beta.
    EXPECT_EQ(nextStart.main->cmbProfile->findText("Gamma"), 2);
    EXPECT_EQ(nextStart.settings->cmbProfile->findText("Gamma"), 2);
}

TEST(SettingProfiles, SaveAsEdgeCases)
{
    {
        // With no name queued, the save dialog is still shown once, and the source profile stays
        // as it was.
        SCOPED_TRACE("cancelled");
        ProfilesPage page;
        page.main().bbtnSettingClick();
        page.settings().btnSaveAs->click();
        EXPECT_EQ(scriptedDialogs().count(DialogCall::Kind::SaveFile), 1);
        EXPECT_EQ(page.dir.ReadProfile("Alpha"), profile_fixtures::Alpha());
    }
    {
        // The tool button opens the dialog with no profile chosen in it, so Save as has no source
        // and writes no file even though a name is queued.
        SCOPED_TRACE("no profile chosen in the dialog");
        resetTestDoubles();
        ProfilesPage page;
        page.main().tbtnSettingClick();
        scriptedDialogs().saveNames.push_back(QString::fromStdString(page.dir.Profile("Delta")));
        page.settings().btnSaveAs->click();
        EXPECT_FALSE(std::filesystem::exists(page.dir.Profile("Delta")));
        EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
    }
    {
        SCOPED_TRACE("onto the source itself: the values go into the source");
        resetTestDoubles();
        ProfilesPage page;
        page.main().bbtnSettingClick();
        page.settings().vleAudio->SetValue("Disable Audio", "Yes");
        scriptedDialogs().saveNames.push_back(QString::fromStdString(page.dir.Profile("Alpha")));
        page.settings().btnSaveAs->click();
        EXPECT_EQ(page.dir.ReadProfile("Alpha"),
                  ReplaceLine(profile_fixtures::Alpha(), "Disable Audio", "Index=0", "Index=1"));
        EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
    }
    {
        SCOPED_TRACE("a target that cannot be written: the store's error, nothing else changes");
        resetTestDoubles();
        ProfilesPage page;
        page.main().bbtnSettingClick();
        // A directory in place of the target file makes the write fail; exactly one error text is
        // expected, naming that path, and neither the directory nor Alpha changes.
        const std::string blocked = page.dir.File("blocked.vcp");
        std::filesystem::create_directory(blocked);
        scriptedDialogs().saveNames.push_back(QString::fromStdString(blocked));
        page.settings().btnSaveAs->click();
        ASSERT_EQ(scriptedDialogs().errorTexts().size(), 1);
        EXPECT_TRUE(scriptedDialogs().errorTexts().first().contains(QString::fromStdString(blocked)));
        EXPECT_TRUE(std::filesystem::is_directory(blocked));
        EXPECT_EQ(page.dir.ReadProfile("Alpha"), profile_fixtures::Alpha());
    }
}

// A load sets an editor to 18 pixels per row (3 rows: 54); collapsing sets it to 1 pixel and shows
// "+"; expanding gives 17 pixels per row plus one per row plus one, 3 × 17 + 3 + 1 = 55, one pixel
// more than after a load.
TEST(SettingProfiles, CollapseButtonsAndLoadingSetTheEditorHeights)
{
    ProfilesPage page;
    TSettingForm& s = page.settings();
    page.main().bbtnSettingClick();  // Alpha: 3 video rows
    ASSERT_EQ(s.vleVideo->RowCount(), 3);
    EXPECT_EQ(s.vleVideo->height(), 54);
    EXPECT_EQ(s.btnVideo->text(), "-");

    s.btnVideo->click();
    EXPECT_EQ(s.vleVideo->height(), 1);
    EXPECT_EQ(s.btnVideo->text(), "+");
    EXPECT_EQ(s.vleVideo->RowCount(), 3) << "collapsing keeps the rows";
    s.btnVideo->click();
    EXPECT_EQ(s.vleVideo->height(), 3 * 17 + 3 + 1);
    EXPECT_EQ(s.btnVideo->text(), "-");

    // A load shows the editor in full even while its button says "+".
    s.btnAudio->click();
    ASSERT_EQ(s.btnAudio->text(), "+");
    page.Choose("Beta");
    // The load gives Beta's two audio rows their load height although the button still shows "+";
    // the next click therefore expands rather than collapses, giving 2 × 18 + 1 = 37.
    EXPECT_EQ(s.vleAudio->height(), 2 * 18);
    EXPECT_EQ(s.btnAudio->text(), "+");
    s.btnAudio->click();
    EXPECT_EQ(s.vleAudio->height(), 2 * 18 + 1);
    EXPECT_EQ(s.btnAudio->text(), "-");

    // The placeholder editor of 6 rows expands to 109 pixels.
    ProfilesPage fresh;
    fresh.settings().btnAudio->click();
    fresh.settings().btnAudio->click();
    EXPECT_EQ(fresh.settings().vleAudio->height(), 109);
}
