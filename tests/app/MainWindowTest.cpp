// The main window as the program starts it: caption, initial states, preferences file
// on first start and at close, the arrangement handlers, and what assistive technology
// sees.
#include "app/AboutForm.h"
#include "app/TMainForm.h"
#include "common/LocalBytes.h"
#include "preview/TDSTrackBar.h"
#include "profiles/TValueListEditor.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

namespace {

// Yields an empty array when the file cannot be opened, so a missing file and an empty one read
// alike; tests that must tell them apart check QFile::exists as well.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate replaces whatever the file held. The ASSERT returns only from this helper: a failed
// open is recorded, but the calling test carries on with the file unwritten.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Paths all derive from the fixture's programDir, the directory the program treats as its own;
// Preferences.ini and the Profiles folder live there.
class MainWindowTest : public MainWindowFixture {
protected:
    // Carries no trailing separator; tests append "/" where the form shows the directory with one.
    QString ProgramPath() const { return QString::fromStdString(programDir.Path().string()); }
    QString ProgramFile(const QString& name) const { return QDir(ProgramPath()).filePath(name); }
    QString PreferencesPath() const { return QString::fromStdString(programDir.Preferences()); }
};

// With no tasks yet, the list-editing buttons and Start and Stop are expected disabled, while the
// add, settings, about and help buttons stay usable.
TEST_F(MainWindowTest, FirstStartShowsDefaultsAndCreatesAnEmptyPreferencesFile)
{
    TMainForm& form = Start();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Clipvane V1.8"));
    EXPECT_EQ(form.size(), QSize(798, 539));
    EXPECT_EQ(form.edtOutputdir->text(), ProgramPath() + QStringLiteral("/"));
    EXPECT_TRUE(QFile::exists(PreferencesPath()));
    EXPECT_TRUE(ReadFile(PreferencesPath()).isEmpty());

    for (QToolButton* b : {form.tbtnAddFile, form.tbtnAddDir, form.tbtnSetting, form.tbtnAbout, form.tbtnHelp})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QToolButton* b : {form.tbtnUp, form.tbtnDown, form.tbtnRemove, form.tbtnClear, form.tbtnStart, form.tbtnStop})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The whole file is compared byte for byte, so any change of key order, of the CRLF line ends, or
// an extra key fails. In this setup the close stores Profile=-1 and an empty Profile Name, and
// Output Path is the program directory plus "/" in UTF-8.
TEST_F(MainWindowTest, CloseWritesTheNineMainKeysInReverseOrderOfWriting)
{
    TMainForm& form = Start();
    form.show();
    form.close();
    const QByteArray expected =
        "[Main]\r\nSimultaneous=1\r\nOverwrite=1\r\nAuto Turn Off=0\r\nAuto Exit=0\r\nAuto Open Dir=1\r\n"
        "Syn Mode=0\r\nOutput Path=" +
        (ProgramPath() + QStringLiteral("/")).toUtf8() + "\r\nProfile=-1\r\nProfile Name=\r\n";
    EXPECT_EQ(ReadFile(PreferencesPath()), expected);
}

// Each shipped .vcp file is copied into Profiles beside the program; the ASSERT stops the test at
// the first copy that fails, for instance when the target already exists.
TEST_F(MainWindowTest, TheStoredProfileIsFoundByNameAmongTheShippedOnesAndSavedWithItsName)
{
    const QDir shipped(QStringLiteral(CLIPVANE_SOURCE_DIR "/profiles"));
    for (const QString& file : shipped.entryList({QStringLiteral("*.vcp")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), ProgramFile(QStringLiteral("Profiles/") + file)));
    struct Case {
        const char* what;
        QByteArray stored;  // the key lines of "Main"; null: no Preferences.ini
        QString chosen;
        QByteArray saved;  // the two lines that the close writes
    };
    // Traces: "Profile=0" with the name "WebM - VP9 + Opus" chooses by name and saves index 11;
    // the unknown name "Gone" falls back to index 1, giving "Audio - FLAC"; an index alone chooses
    // by index 3 and gains a Profile Name line.
    const Case cases[] = {
        {"first start", QByteArray(), "MP4 - H.264 + AAC", "Profile=5\r\nProfile Name=MP4 - H.264 + AAC\r\n"},
        {"the name, whatever the index", "Profile=0\r\nProfile Name=WebM - VP9 + Opus\r\n", "WebM - VP9 + Opus",
         "Profile=11\r\nProfile Name=WebM - VP9 + Opus\r\n"},
        {"an unknown name: the index", "Profile=1\r\nProfile Name=Gone\r\n", "Audio - FLAC",
         "Profile=1\r\nProfile Name=Audio - FLAC\r\n"},
        // The new key goes in under the header, which here is right above "Profile".
        {"an index alone, as saved before names were", "Profile=3\r\n", "GIF - Animated",
         "Profile Name=GIF - Animated\r\nProfile=3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed each round so one case's saved file never becomes the next case's stored one.
        QFile::remove(PreferencesPath());
        // A null QByteArray means no file at all; only the default-constructed value is null, so
        // the first case is the only one that starts without Preferences.ini.
        if (!c.stored.isNull())
            WriteFile(PreferencesPath(), "[Main]\r\n" + c.stored);
        TMainForm& form = Start();
        form.show();
        EXPECT_EQ(form.cmbProfile->currentText(), c.chosen);
        form.close();
        // Only the tail is checked, since the keys before these two are covered by the close test
        // above.
        EXPECT_TRUE(ReadFile(PreferencesPath()).endsWith(c.saved)) << ReadFile(PreferencesPath()).toStdString();
        // Close ends the window so the next Start reads the preferences file afresh.
        Close();
    }
}

TEST_F(MainWindowTest, CaptionShowsTheStoredVersion)
{
    WriteFile(PreferencesPath(), "[Main]\r\nVersion=2.0\r\n");
    EXPECT_EQ(Start().windowTitle(), QStringLiteral("Clipvane V2.0"));
}

TEST_F(MainWindowTest, StoredOutputPathIsShownAfterTheWindowIsShown)
{
    // A lower-case section name and bare LF line ends are written on purpose: the stored path must
    // still be found.
    WriteFile(PreferencesPath(), "[main]\nOutput Path=/srv/videos/\n");
    TMainForm& form = Start();
    // Until the window is shown the field still holds the default, so a stored path is applied
    // only by the show.
    EXPECT_EQ(form.edtOutputdir->text(), ProgramPath() + QStringLiteral("/"));  // before showing
    form.show();
    EXPECT_EQ(form.edtOutputdir->text(), QStringLiteral("/srv/videos/"));
}

TEST_F(MainWindowTest, PreferencesThatCannotBeReplacedShowTheErrorAtCloseAndStayAsTheyWere)
{
    TMainForm& form = Start();
    form.show();
    // A directory standing where the file belongs cannot be replaced, even by root.
    ASSERT_TRUE(QFile::remove(PreferencesPath()));
    ASSERT_TRUE(QDir(ProgramPath()).mkdir(QStringLiteral("Preferences.ini")));
    // The subdirectory makes the directory non-empty, and the later check on it shows the close
    // removed nothing.
    ASSERT_TRUE(QDir(PreferencesPath()).mkdir(QStringLiteral("kept")));
    // Cleared so the single error counted comes from the close alone.
    scriptedDialogs().reset();

    form.close();

    const QStringList errors = scriptedDialogs().errorTexts();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith(QStringLiteral("Cannot create file \"") + PreferencesPath() + QStringLiteral("\". ")))
        << errors[0].toStdString();
    EXPECT_TRUE(QDir(PreferencesPath() + QStringLiteral("/kept")).exists());
}

// The values of the key lines of a file, by key, in file order.
std::map<QByteArray, QList<QByteArray>> KeyLines(const QByteArray& file)
{
    // Splits on '\n' and strips a trailing '\r', so CRLF and LF files yield the same values.
    std::map<QByteArray, QList<QByteArray>> keys;
    for (const QByteArray& line : file.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Requiring equals > 0 drops section headers and lines starting with '='. indexOf finds
        // the first '=', so "Output Path=/a=b" gives key "Output Path" and value "/a=b"; a key
        // written twice collects two values, which the comparison below then catches.
        if (equals > 0)
            keys[line.left(equals)] << line.mid(equals + 1).chopped(line.endsWith('\r') ? 1 : 0);
    }
    return keys;
}

TEST_F(MainWindowTest, StoredValuesComeBackUnchangedAtClose)
{
    struct Case {
        const char* what;
        QByteArray outputPath;
    };
    // Byte 0xE9 on its own is not valid UTF-8, so the second case checks that a path survives as
    // raw bytes rather than as decoded text.
    const Case cases[] = {
        {"a folder named with brackets", "/srv/Videos [2024]/"},
        {"a folder named in Latin-1", "/srv/Vid\xE9os/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = "[Main]\r\nOverwrite=0\r\nAuto Turn Off=0\r\nAuto Exit=1\r\nAuto Open Dir=0\r\n"
                                "Syn Mode=2\r\nOutput Path=" +
            c.outputPath + "\r\nProfile=-1\r\n";
        WriteFile(PreferencesPath(), file);
        TMainForm& form = Start();
        form.show();
        // Compared as bytes through BytesFromQString, since a QString comparison could not show
        // whether the original bytes were kept.
        EXPECT_EQ(BytesFromQString(form.edtOutputdir->text()), c.outputPath.toStdString());
        form.close();
        // Each key once, with the value it had.
        const auto saved = KeyLines(ReadFile(PreferencesPath()));
        // A key missing from the saved file compares as an empty list and fails; keys the close
        // adds beyond the stored ones, such as Simultaneous, are not checked here.
        for (const auto& [key, values] : KeyLines(file))
            EXPECT_EQ(saved.count(key) ? saved.at(key) : QList<QByteArray>(), values) << key.toStdString();
        // No dialog of any kind may appear, not just no error.
        EXPECT_TRUE(scriptedDialogs().calls().empty());
        Close();
    }
}

TEST_F(MainWindowTest, WriteProtectedPreferencesAreReadAndLeftAsTheyAreWithoutAMessage)
{
    const QByteArray file = "[Main]\nOutput Path=/srv/videos/\nOverwrite=0\n";
    WriteFile(PreferencesPath(), file);
    // Only read permission is left, so the close cannot rewrite the file; it must then leave the
    // file byte-identical even though the output field was changed.
    ASSERT_TRUE(QFile::setPermissions(PreferencesPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TMainForm& form = Start();
    form.show();
    EXPECT_EQ(form.edtOutputdir->text(), QStringLiteral("/srv/videos/"));
    form.edtOutputdir->setText(QStringLiteral("/srv/elsewhere/"));
    form.close();
    EXPECT_TRUE(scriptedDialogs().calls().empty());
    EXPECT_EQ(ReadFile(PreferencesPath()), file);
}

TEST_F(MainWindowTest, CollapseButtonsToggleBetweenOnePixelAndTheRowsHeight)
{
    TMainForm& form = Start();
    struct Case {
        QPushButton* button;
        TValueListEditor* editor;
        int expandedHeight;
    };
    // Expected expanded heights are n * 17 + n + 1 with n being 3, 6, 6 and 2: 55, 109, 109 and
    // 36.
    const Case cases[] = {{form.btnOutput, form.vleOutput, 3 * 17 + 3 + 1},
                          {form.btnVideo, form.vleVideo, 6 * 17 + 6 + 1},
                          {form.btnAudio, form.vleAudio, 6 * 17 + 6 + 1},
                          {form.btnAdvanced, form.vleAdvanced, 2 * 17 + 2 + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->text(), QStringLiteral("-"));
        c.button->click();
        EXPECT_EQ(c.editor->height(), 1);
        EXPECT_EQ(c.button->text(), QStringLiteral("+"));
        c.button->click();
        EXPECT_EQ(c.editor->height(), c.expandedHeight);
        EXPECT_EQ(c.button->text(), QStringLiteral("-"));
    }
}

TEST_F(MainWindowTest, SplitterDragMovesTheProfileColumnByFiveMinusX)
{
    TMainForm& form = Start();
    form.show();
    struct Case {
        int x;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int growth;
    };
    // Growth is 5 minus x only for the left button alone with no modifier: x=2 gives +3, x=9 gives
    // -4. x=0 gives 0 rather than 5, and a right button, Shift, or both buttons give no change.
    const Case cases[] = {{5, Qt::LeftButton, Qt::NoModifier, 0},
                          {2, Qt::LeftButton, Qt::NoModifier, 3},
                          {9, Qt::LeftButton, Qt::NoModifier, -4},
                          {0, Qt::LeftButton, Qt::NoModifier, 0},
                          {2, Qt::RightButton, Qt::NoModifier, 0},
                          {2, Qt::LeftButton, Qt::ShiftModifier, 0},
                          {2, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 0}};
    // The cases run one after another on the same panel, each measured against the width the
    // previous case left.
    for (const Case& c : cases) {
        const int before = form.panProfile->width();
        form.panSplitterMouseMove(c.buttons, c.modifiers, c.x);
        EXPECT_EQ(form.panProfile->width(), before + c.growth) << "x=" << c.x;
    }
}

TEST_F(MainWindowTest, BottomPanelsFollowTheTaskAreaWidth)
{
    TMainForm& form = Start();
    form.show();
    for (int width : {798, 1000, 700}) {
        form.resize(width, 539);
        // Events are processed so the resize's layout has run before the widths are read.
        QCoreApplication::processEvents();
        // Every position below derives from this width; at w=700, for example, the profile box is
        // 700-90-83 = 527 wide and the progress bars 700-27-123 = 550.
        const int w = form.panMain->width();
        SCOPED_TRACE(width);
        EXPECT_EQ(form.panBottomCenter->width(), w);
        EXPECT_EQ(form.panBottomLeft->width(), w);
        EXPECT_EQ(form.bbtnSetting->x(), w - 90);
        EXPECT_EQ(form.cmbProfile->width(), w - 90 - 83);
        EXPECT_EQ(form.bbtnOpen->x(), w - 90);
        EXPECT_EQ(form.bbtnBrowser->x(), w - 90 - 85);
        EXPECT_EQ(form.edtOutputdir->width(), w - 90 - 85 - 83);
        EXPECT_EQ(form.pgbCurrent->width(), w - 27 - 123);
        EXPECT_EQ(form.pgbTotal->width(), w - 27 - 123);
        EXPECT_EQ(form.cmbProfile->x(), 74);
        EXPECT_EQ(form.edtOutputdir->x(), 75);
        EXPECT_EQ(form.pgbCurrent->x(), 115);
    }
}

TEST_F(MainWindowTest, PreviewPaneKeepsItsPlaces)
{
    TMainForm& form = Start();
    form.show();
    EXPECT_EQ(form.TrackBar->ThumbLength(), 10);
    EXPECT_EQ(form.TrackBar->height(), 21);
    EXPECT_EQ(form.sbtnPlay->geometry(), QRect(9, 26, 39, 22));
    EXPECT_EQ(form.sbtnPause->geometry(), QRect(48, 26, 39, 22));
    EXPECT_EQ(form.sbtnStop->geometry(), QRect(87, 26, 39, 22));
    EXPECT_EQ(form.labPreviewTime->geometry(), QRect(136, 29, 57, 13));
    EXPECT_EQ(form.labPreviewTime->text(), QStringLiteral("00:00:00"));
}

TEST_F(MainWindowTest, OpenButtonOpensOnlyAnExistingDirectory)
{
    TMainForm& form = Start();
    // A directory that does not exist must open nothing at all.
    form.edtOutputdir->setText(ProgramPath() + QStringLiteral("/missing/"));
    form.bbtnOpen->click();
    EXPECT_TRUE(recordingShell().opened.isEmpty());
    form.edtOutputdir->setText(ProgramPath());
    form.bbtnOpen->click();
    // The directory is passed on as given, without a trailing separator added.
    EXPECT_EQ(recordingShell().opened, QStringList{ProgramPath()});
}

TEST_F(MainWindowTest, BrowseTakesTheChosenFolderWithATrailingSeparator)
{
    TMainForm& form = Start();
    scriptedDialogs().folderChoices.push_back(QStringLiteral("/srv/out"));
    form.bbtnBrowser->click();
    EXPECT_EQ(form.edtOutputdir->text(), QStringLiteral("/srv/out/"));
    EXPECT_EQ(scriptedDialogs().last().title, QStringLiteral("Select the output directory."));

    // nullopt stands for a cancelled choice; the field must keep the folder chosen before.
    scriptedDialogs().folderChoices.push_back(std::nullopt);
    form.bbtnBrowser->click();
    EXPECT_EQ(form.edtOutputdir->text(), QStringLiteral("/srv/out/"));
}

TEST_F(MainWindowTest, HelpOpensTheGuideBesideTheProgram)
{
    TMainForm& form = Start();
    form.tbtnHelp->click();
    EXPECT_EQ(recordingShell().opened, QStringList{ProgramPath() + QStringLiteral("/Clipvane.html")});
}

TEST_F(MainWindowTest, SecondaryWindowsDisableTheMainWindowWhileTheyShow)
{
    TMainForm& form = Start();
    form.show();
    // While the about box shows, the main window is disabled; pressing OK hides the box and
    // enables the window again.
    form.tbtnAbout->click();
    EXPECT_FALSE(form.isEnabled());
    EXPECT_TRUE(windows->about->isVisible());
    // The box itself stays usable although its owner is disabled.
    ASSERT_TRUE(windows->about->btnOK->isEnabled());
    EXPECT_TRUE(windows->about->labVersion->text().contains(QStringLiteral("1.8")));
    windows->about->btnOK->click();
    EXPECT_FALSE(windows->about->isVisible());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesForAssistiveTechnology)
{
    TMainForm& form = Start();
    form.show();
    const std::pair<QWidget*, QString> named[] = {{form.tbtnAddFile, QStringLiteral("Add Video Files")},
                                                  {form.tbtnAddDir, QStringLiteral("Add Directory")},
                                                  {form.tbtnUp, QStringLiteral("Move Up")},
                                                  {form.tbtnDown, QStringLiteral("Move Down")},
                                                  {form.tbtnRemove, QStringLiteral("Remove")},
                                                  {form.tbtnClear, QStringLiteral("Clear")},
                                                  {form.tbtnStart, QStringLiteral("Start")},
                                                  {form.tbtnStop, QStringLiteral("Stop")},
                                                  {form.tbtnSetting, QStringLiteral("Settings")},
                                                  {form.tbtnAbout, QStringLiteral("About")},
                                                  {form.tbtnHelp, QStringLiteral("Help")},
                                                  {form.bbtnSetting, QStringLiteral("Setting")},
                                                  {form.bbtnBrowser, QStringLiteral("Browse")},
                                                  {form.bbtnOpen, QStringLiteral("Open")},
                                                  {form.sbtnPlay, QStringLiteral("Play")},
                                                  {form.sbtnPause, QStringLiteral("Pause / Resume")},
                                                  {form.sbtnStop, QStringLiteral("Stop Preview")}};
    // Each control must expose the given name; a press action is required only of enabled ones,
    // since several list buttons start disabled with no tasks.
    for (const auto& [widget, name] : named) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), name) << widget->objectName().toStdString();
        // A disabled button offers no action until it is enabled.
        if (widget->isEnabled()) {
            EXPECT_TRUE(iface->actionInterface() &&
                        iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
                << widget->objectName().toStdString();
        }
    }
    // findChild<QObject*> finds objects by name without requiring them to be widgets.
    for (const char* name : {"ltvTask", "vleOutput", "vleVideo", "vleAudio", "vleAdvanced", "cmbProfile",
                             "edtOutputdir", "pgbCurrent", "pgbTotal", "Memo1", "timerTime", "panbg"})
        EXPECT_NE(form.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << "missing " << name;
}

}  // namespace
