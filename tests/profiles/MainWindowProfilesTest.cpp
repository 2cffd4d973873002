// The main window's profiles: the catalogue, the profile chosen at start and by the
// user, broken profiles through the handler guard, the heights, the custom size hook
// and the focus marks of the editors.
#include "app/TMainForm.h"
#include "profiles/PickListBox.h"
#include "profiles/ProfileTexts.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The source tree's profile directory. It ends in a slash, so a name and ".vcp" append directly.
const std::string kShipped = std::string(CLIPVANE_SOURCE_DIR) + "/profiles/";

// Collects the key column, row by row.
QStringList Keys(const TValueListEditor* editor)
{
    QStringList keys;
    for (int row = 0; row < editor->RowCount(); ++row)
        keys << editor->Key(row);
    return keys;
}

// A profile whose only video parameter is a size list showing caption `index`.
std::string SizeProfile(int index)
{
    // The captions are Original Size, 640x480 and Custom Size, so index 1 shows 640x480 and index
    // 2 shows Custom Size.
    return ProfileText({"[Main]", "Type=avi", "Para=1", "0=Video Size", "[Video Size]", "Sort=1",
                        "Caption=Original Size,640x480,Custom Size,", "Value=,640x480,,",
                        ("Index=" + std::to_string(index)).c_str(), "cmd=-s"});
}

// Adds helpers to the main window fixture: the profiles directory of the fixture's program, ways
// to put profile files there, and ways to show the form and pick a value as a user would.
class MainWindowProfiles : public MainWindowFixture {
protected:
    std::filesystem::path ProfilesDir() const { return programDir.ProfilesDir(); }
    void AddProfile(const std::string& name, const std::string& text) const
    {
        WriteBytes((ProfilesDir() / name).string(), text);
    }
    void AddShippedProfile(const std::string& name) const
    {
        // copy_file with default options throws if the target already exists, so each shipped
        // profile can be added only once per test.
        std::filesystem::copy_file(kShipped + name + ".vcp", ProfilesDir() / (name + ".vcp"));
    }

    // Shows the main window (which loads the stored profile) as the active window.
    static void ShowActive(TMainForm& form)
    {
        // Showing the form is what loads the stored profile; activating it lets focus move inside
        // it.
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    TMainForm& StartShown()
    {
        TMainForm& form = Start();
        ShowActive(form);
        return form;
    }

    // Chooses a caption from a pick-list row's drop-down as the user does.
    static void Choose(TValueListEditor* editor, int row, const QString& caption)
    {
        ASSERT_TRUE(editor->DropDown(row));
        // The opened drop-down is the index widget at the current index, so it can only be found
        // after DropDown.
        auto* box = qobject_cast<PickListBox*>(editor->indexWidget(editor->currentIndex()));
        ASSERT_NE(box, nullptr);
        // Steps from the shown caption with one key press per row. From index 0 to index 2 that is
        // two Down presses, and Return then commits the highlighted caption.
        const int target = box->findText(caption);
        ASSERT_GE(target, 0);
        // The open list starts at the shown caption.
        for (int at = std::max(0, box->currentIndex()); at != target; at += at < target ? 1 : -1)
            QTest::keyClick(box->view(), at < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(box->view(), Qt::Key_Return);
    }
};

TEST_F(MainWindowProfiles, CatalogueListsProfileFilesAndTheFirstLoadsAtShow)
{
    // An upper-case extension counts, so X.VCP is listed as X.
    AddProfile("X.VCP", SizeProfile(1));
    // Only the last extension is cut, so A.B.vcp is listed as A.B.
    AddProfile("A.B.vcp", ExampleProfile());
    AddProfile("Z.vcp.bak", ExampleProfile());
    // Z.vcp.bak ends in another extension and Y.vcp is a directory, so neither is listed.
    std::filesystem::create_directory(ProfilesDir() / "Y.vcp");

    TMainForm& form = Start();
    ASSERT_EQ(form.cmbProfile->count(), 2);
    // Sorted by name, A.B comes before X.
    EXPECT_EQ(form.cmbProfile->itemText(0), QStringLiteral("A.B"));
    EXPECT_EQ(form.cmbProfile->itemText(1), QStringLiteral("X"));
    EXPECT_EQ(form.cmbProfile->currentIndex(), -1);  // nothing is chosen before the preferences
    EXPECT_TRUE(form.OutputExt.isEmpty());
    // Before any profile loads, the video editor shows its six placeholder rows.
    EXPECT_EQ(Keys(form.vleVideo).size(), 6);

    ShowActive(form);
    TMainForm& shown = form;
    EXPECT_EQ(shown.cmbProfile->currentIndex(), 0);
    EXPECT_EQ(shown.OutputExt, QStringLiteral(".mp4"));
    EXPECT_EQ(Keys(shown.vleVideo), (QStringList{"Video Size", "Bit Rate"}));
    EXPECT_EQ(Keys(shown.vleAudio), (QStringList{"Disable Audio"}));
    EXPECT_EQ(Keys(shown.vleAdvanced), (QStringList{"Bit Exact Algorithms"}));
    // Each row is 18 high: two rows give 36 and one row gives 18.
    EXPECT_EQ(shown.vleVideo->height(), 36);
    EXPECT_EQ(shown.vleAudio->height(), 18);
    EXPECT_EQ(shown.vleAdvanced->height(), 18);

    // The user's choice loads the other profile, from its file.
    shown.cmbProfile->setCurrentIndex(1);
    // The index change and the activated signal together stand for the user's pick.
    emit shown.cmbProfile->activated(1);
    EXPECT_EQ(shown.OutputExt, QStringLiteral(".avi"));
    EXPECT_EQ(Keys(shown.vleVideo), QStringList{"Video Size"});
    EXPECT_EQ(shown.vleVideo->Value(QStringLiteral("Video Size")), QStringLiteral("640x480"));
    EXPECT_TRUE(shown.vleAudio->RowCount() == 0 && shown.vleAdvanced->RowCount() == 0);
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

TEST_F(MainWindowProfiles, WithoutProfilesTheEditorsKeepTheirPlaceholders)
{
    // The whole profiles directory is removed, not only its files.
    std::filesystem::remove(ProfilesDir());
    TMainForm& form = StartShown();
    EXPECT_EQ(form.cmbProfile->count(), 0);
    EXPECT_TRUE(form.OutputExt.isEmpty());
    // "Volumn" is the placeholder key as it stands.
    EXPECT_EQ(Keys(form.vleVideo),
              (QStringList{"Video Codec", "Video Size", "Bit Rate", "Frame Rate", "Aspect", "Disable Video"}));
    EXPECT_EQ(Keys(form.vleAudio),
              (QStringList{"Audio Codec", "Audio Bitrate", "Sample Rate", "Channels", "Volumn", "Disable Audio"}));
    EXPECT_EQ(Keys(form.vleAdvanced), (QStringList{"Bit Exact Algorithms", "Deinterlace"}));
    for (const TValueListEditor* editor : {form.vleVideo, form.vleAudio, form.vleAdvanced})
        for (int row = 0; row < editor->RowCount(); ++row)
            EXPECT_TRUE(editor->ValueAt(row).isEmpty());
}

TEST_F(MainWindowProfiles, BrokenProfileShowsItsErrorOnceAndStopsTheLoad)
{
    // Size's Index=5 points past its two captions, and the Rate section after it (Sort=2) never
    // reaches the audio editor.
    AddProfile("Broken.vcp",
               ProfileText({"[Main]", "Type=avi", "Para=2", "0=Size", "1=Rate", "[Size]", "Sort=1", "Caption=A,B,",
                            "Value=a,b,", "Index=5", "cmd=-s", "[Rate]", "Sort=2", "List=0", "Caption=1", "cmd=-r"}));
    TMainForm& form = StartShown();
    // The start-up selection runs the load once, not once more for the selection.
    EXPECT_EQ(scriptedDialogs().errorTexts(), QStringList{"List index out of bounds (5)"});
    EXPECT_EQ(form.OutputExt, QStringLiteral(".avi"));
    EXPECT_EQ(Keys(form.vleVideo), QStringList{"Size"});
    EXPECT_EQ(form.vleAudio->RowCount(), 0);
    // The height of the six placeholder rows is kept.
    EXPECT_EQ(form.vleVideo->height(), 6 * 18);  // heights stay as they were
}

TEST_F(MainWindowProfiles, ProfileWhoseFileIsGoneChangesNothing)
{
    AddProfile("A.vcp", ExampleProfile());
    AddProfile("B.vcp", SizeProfile(0));
    TMainForm& form = StartShown();
    // The file is removed after the catalogue is read, so B is still listed.
    std::filesystem::remove(ProfilesDir() / "B.vcp");
    form.cmbProfile->setCurrentIndex(1);
    emit form.cmbProfile->activated(1);
    // The first profile's extension and rows stay as they were.
    EXPECT_EQ(form.OutputExt, QStringLiteral(".mp4"));
    EXPECT_EQ(Keys(form.vleVideo), (QStringList{"Video Size", "Bit Rate"}));
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

TEST_F(MainWindowProfiles, ShippedProfileFillsTheEditorsAndTheSectionsCollapse)
{
    AddShippedProfile("MP4 - H.264 + AAC");
    TMainForm& form = StartShown();
    EXPECT_EQ(form.OutputExt, QStringLiteral(".mp4"));
    // 108 is six rows of 18, and 36 is two rows.
    EXPECT_EQ(form.vleVideo->height(), 108);
    EXPECT_EQ(form.vleAudio->height(), 108);
    EXPECT_EQ(form.vleAdvanced->height(), 36);
    form.btnVideo->click();
    // Collapsing leaves a 1-pixel editor, and the button shows "+".
    EXPECT_EQ(form.vleVideo->height(), 1);
    EXPECT_EQ(form.btnVideo->text(), QStringLiteral("+"));
    form.btnVideo->click();
    EXPECT_EQ(form.vleVideo->height(), 109);
    EXPECT_EQ(form.btnVideo->text(), QStringLiteral("-"));
}

// The quality and width choices of the newer profiles are long: the value column is
// made wide enough for the longest choice of every row, not only for the one shown.
TEST_F(MainWindowProfiles, ValueColumnShowsTheLongestChoiceWhole)
{
    for (const char* name : {"MKV - H.264 + AAC (quality)", "GIF - Animated"})
        AddShippedProfile(name);
    TMainForm& form = StartShown();
    for (int index = 0; index < form.cmbProfile->count(); ++index) {
        form.cmbProfile->setCurrentIndex(index);
        // Called directly, so every listed profile is loaded in turn without the signal.
        form.cmbProfileChange();
        for (TValueListEditor* editor : {form.vleVideo, form.vleAudio, form.vleAdvanced}) {
            SCOPED_TRACE(form.cmbProfile->currentText().toStdString() + " " + editor->objectName().toStdString());
            // ValueColumnWidthNeeded covers every choice of every row, not only the choice shown.
            EXPECT_GE(editor->columnWidth(1), editor->ValueColumnWidthNeeded());
        }
    }
}

TEST_F(MainWindowProfiles, ChoosingCustomSizeOpensTheSizeDialog)
{
    AddShippedProfile("MP4 - H.264 + AAC");
    TMainForm& form = StartShown();
    const int sizeRow = form.vleVideo->FindRow(QStringLiteral("Video Size"));
    ASSERT_GE(sizeRow, 0);
    Choose(form.vleVideo, sizeRow, QStringLiteral("640x480"));
    // Choosing a fixed size leaves the size dialog closed.
    EXPECT_FALSE(windows->size->isVisible());
    Choose(form.vleVideo, sizeRow, QStringLiteral("Custom Size"));
    EXPECT_TRUE(windows->size->isVisible());
}

TEST_F(MainWindowProfiles, LoadingCustomSizeOpensTheDialogOnlyWhenItsRowIsCurrent)
{
    AddProfile("A.vcp", SizeProfile(2));  // "Video Size" is the first, so the current, row
    AddProfile("B.vcp",
               ProfileText({"[Main]", "Para=2", "0=Bit Rate", "1=Video Size", "[Bit Rate]", "Sort=1", "List=0",
                            "Caption=1", "cmd=-b", "[Video Size]", "Sort=1", "Caption=Original Size,Custom Size,",
                            "Value=,,", "Index=1", "cmd=-s"}));
    TMainForm& form = StartShown();
    // A's Custom Size row is current at load, so showing the form opens the dialog.
    EXPECT_TRUE(windows->size->isVisible());
    windows->size->close();
    EXPECT_FALSE(windows->size->isVisible());

    form.cmbProfile->setCurrentIndex(1);
    emit form.cmbProfile->activated(1);
    EXPECT_EQ(form.vleVideo->Value(QStringLiteral("Video Size")), QStringLiteral("Custom Size"));
    // B's Video Size is the second row, not the current one, so loading Custom Size there leaves
    // the dialog closed.
    EXPECT_FALSE(windows->size->isVisible());
}

TEST_F(MainWindowProfiles, ClickingAnotherEditorMovesTheFocusMark)
{
    AddShippedProfile("MP4 - H.264 + AAC");
    TMainForm& form = StartShown();
    // The colour the current row's key cell has while its editor holds focus.
    const QColor blue(49, 106, 197);
    auto keyPixel = [](TValueListEditor* editor) {
        const QRect cell = editor->visualRect(editor->model()->index(editor->CurrentRow(), 0));
        // Sampled 3 pixels in from the cell's right edge, to stay off the text.
        return editor->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
    };
    form.vleVideo->setFocus();
    EXPECT_EQ(keyPixel(form.vleVideo), blue);
    const QPoint audioKey = form.vleAudio->visualRect(form.vleAudio->model()->index(0, 0)).center();
    // Clicking the audio editor's first key moves the focus and the current-row mark there.
    QTest::mouseClick(form.vleAudio->viewport(), Qt::LeftButton, {}, audioKey);
    EXPECT_EQ(keyPixel(form.vleAudio), blue);
    // The video editor's key cell falls back to its palette's base colour.
    EXPECT_EQ(keyPixel(form.vleVideo), form.vleVideo->palette().color(QPalette::Base));
}

}  // namespace
