// The settings dialog as a window: its layout, showing without a modal loop with the
// main window disabled, every way of closing, and the folder button.
#include "profiles/TValueListEditor.h"
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>

// The geometries and captions are compared exactly, so any change to the form's layout must update
// this table.
TEST(SettingDialogLayout, FixedSizeCaptionsAndPlaces)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    TSettingForm& form = *forms.settings;
    EXPECT_EQ(form.windowTitle(), "Settings");
    EXPECT_EQ(form.size(), QSize(391, 498));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    ASSERT_EQ(form.pgcSetting->count(), 2);
    // The tab captions carry their padding spaces, and the comparison includes them.
    EXPECT_EQ(form.pgcSetting->tabText(0), "     General     ");
    EXPECT_EQ(form.pgcSetting->tabText(1), "     Profiles     ");
    EXPECT_EQ(form.pgcSetting->currentIndex(), 0);

    struct Place {
        QWidget* widget;
        QRect geometry;
        QString caption;
    };
    const std::vector<Place> places = {
        {form.pgcSetting, {0, 5, 391, 442}, {}},           {form.btnDefault, {16, 461, 89, 25}, "&Load Default"},
        {form.btnOK, {208, 461, 75, 25}, "&OK"},           {form.btnCancel, {296, 461, 75, 25}, "&Cancel"},
        {form.sbtnBrowse, {344, 16, 23, 22}, {}},          {form.gpbOverwrite, {16, 240, 353, 105}, {}},
        {form.btnSaveAs, {298, 4, 75, 25}, "&Save as..."}, {form.ScrollBox1, {8, 36, 366, 373}, {}},
    };
    // Only buttons are checked for a caption, and only when the table gives one; qobject_cast
    // yields nullptr for the tab widget, the group box and the scroll area, and the browse button
    // has no caption to compare.
    for (const Place& p : places) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        EXPECT_EQ(p.widget->geometry(), p.geometry);
        if (auto* button = qobject_cast<QAbstractButton*>(p.widget); button && !p.caption.isEmpty()) {
            EXPECT_EQ(button->text(), p.caption);
        }
    }
    // These controls are checked by position and width only, leaving their heights free.
    EXPECT_EQ(form.edtOutputDir->pos(), QPoint(112, 16));
    EXPECT_EQ(form.edtOutputDir->width(), 225);
    EXPECT_EQ(form.cmbSyn->pos(), QPoint(124, 56));
    EXPECT_EQ(form.cmbSyn->width(), 245);
    EXPECT_FALSE(form.cmbSyn->isEditable());
    EXPECT_EQ(form.cmbSyn->count(), 3);
    EXPECT_EQ(form.cmbSyn->itemText(0), "Auto");
    EXPECT_EQ(form.cmbSyn->itemText(1), "Force Mode");
    EXPECT_EQ(form.cmbSyn->itemText(2), "Progressive Mode");
    EXPECT_EQ(form.chkOpenDir->text(), "Open the output directory when the task is completed. ");
    EXPECT_EQ(form.chkOpenDir->pos(), QPoint(24, 128));
    EXPECT_EQ(form.chkExit->text(), "Exit the program when the task is completed.");
    EXPECT_EQ(form.chkExit->pos(), QPoint(24, 160));
    EXPECT_EQ(form.chkTurnoff->text(), "Turn off the computer when the task is completed.");
    EXPECT_EQ(form.chkTurnoff->pos(), QPoint(24, 192));
    EXPECT_EQ(form.gpbOverwrite->title(), "Output File Overwrite");
    EXPECT_EQ(form.rdbOverWrite->text(), "Overwrite");
    EXPECT_EQ(form.rdbOverWrite->pos(), QPoint(24, 32));
    EXPECT_EQ(form.rdbRename->text(), "Not overwrite (Rename to <Filename> + Index");
    EXPECT_EQ(form.rdbRename->pos(), QPoint(24, 67));
    EXPECT_EQ(form.cmbProfile->pos(), QPoint(8, 7));
    EXPECT_EQ(form.cmbProfile->width(), 283);
    EXPECT_FALSE(form.cmbProfile->isEditable());
}

TEST(SettingDialogLayout, EveryControlIsNamedForAssistiveTechnology)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    TSettingForm& form = *forms.settings;
    const std::vector<std::pair<QWidget*, QString>> controls = {
        {form.pgcSetting, "pgcSetting"}, {form.edtOutputDir, "edtOutputDir"}, {form.sbtnBrowse, "sbtnBrowse"},
        {form.cmbSyn, "cmbSyn"},         {form.chkOpenDir, "chkOpenDir"},     {form.chkExit, "chkExit"},
        {form.chkTurnoff, "chkTurnoff"}, {form.rdbOverWrite, "rdbOverWrite"}, {form.rdbRename, "rdbRename"},
        {form.cmbProfile, "cmbProfile"}, {form.btnSaveAs, "btnSaveAs"},       {form.btnDefault, "btnDefault"},
        {form.btnOK, "btnOK"},           {form.btnCancel, "btnCancel"},       {form.btnVideo, "btnVideo"},
        {form.btnAudio, "btnAudio"},     {form.btnAdvanced, "btnAdvanced"},   {form.vleVideo, "vleVideo"},
        {form.vleAudio, "vleAudio"},     {form.vleAdvanced, "vleAdvanced"},   {form.memDescription, "memDescription"},
    };
    for (const auto& [widget, name] : controls) {
        // Assert first, because a null control would be dereferenced below; the name is streamed
        // so the failure shows which one.
        ASSERT_NE(widget, nullptr) << name.toStdString();
        EXPECT_EQ(widget->objectName(), name);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr);
        // Each accessible name must be present and free of the '&' mnemonic markers that the
        // captions carry.
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << name.toStdString();
        EXPECT_FALSE(face->text(QAccessible::Name).contains(QLatin1Char('&'))) << name.toStdString();
    }
    EXPECT_EQ(form.btnOK->accessibleName(), "OK");
    EXPECT_EQ(form.edtOutputDir->accessibleName(), "Default Output Path:");
    // The description memo is still named although it is hidden inside the dialog.
    EXPECT_FALSE(form.memDescription->isVisibleTo(&form));
}

TEST(SettingDialogLife, ShowingDisablesTheMainWindowAndCopiesItsOutputDirectory)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    forms.ShowMain();
    // The two fields get different texts, so copying the main window's output directory on showing
    // can be seen.
    forms.main->edtOutputdir->setText(QStringLiteral("/from/main/"));
    forms.settings->edtOutputDir->setText(QStringLiteral("/stale/"));

    forms.main->tbtnSettingClick();

    EXPECT_TRUE(forms.settings->isVisible());
    EXPECT_FALSE(forms.settings->isModal()) << "shown without a modal loop";
    EXPECT_EQ(forms.settings->pgcSetting->currentIndex(), 0);
    EXPECT_FALSE(forms.main->isEnabled());
    // Although the main window is disabled, the dialog and its controls must still accept input.
    EXPECT_TRUE(forms.settings->isEnabled()) << "the dialog stays usable although its owner is disabled";
    EXPECT_TRUE(forms.settings->btnOK->isEnabled());
    EXPECT_TRUE(forms.settings->chkExit->isEnabled());
    EXPECT_EQ(forms.settings->edtOutputDir->text(), "/from/main/");
    // Cancel closes the dialog again, so the main window is enabled before the windows are
    // destroyed.
    forms.settings->btnCancel->click();
}

TEST(SettingDialogLife, EveryWayOfClosingEnablesTheMainWindowAgain)
{
    const std::vector<std::pair<const char*, std::function<void(TSettingForm&)>>> ways = {
        {"OK", [](TSettingForm& f) { f.btnOK->click(); }},
        {"Cancel", [](TSettingForm& f) { f.btnCancel->click(); }},
        {"close box", [](TSettingForm& f) { f.close(); }},
        {"Escape", [](TSettingForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
    };
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    forms.ShowMain();
    // The same windows serve every way of closing; show() alone must disable the main window again
    // each time, which the assert checks before each close.
    for (const auto& [what, closeIt] : ways) {
        SCOPED_TRACE(what);
        forms.settings->show();
        ASSERT_FALSE(forms.main->isEnabled());
        closeIt(*forms.settings);
        EXPECT_FALSE(forms.settings->isVisible());
        EXPECT_TRUE(forms.main->isEnabled());
    }
    // None of the four closes, OK included, may show an error.
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

TEST(SettingDialogLife, BrowseSetsTheOutputDirectoryWithItsSeparatorOrLeavesIt)
{
    struct Case {
        std::optional<QString> choice;
        QString expected;
    };
    // A chosen folder gains a trailing separator, "/" already ends with one, and nullopt stands
    // for a cancelled dialog that leaves the field as it was.
    const std::vector<Case> cases = {
        {QStringLiteral("/data/clips"), QStringLiteral("/data/clips/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {std::nullopt, QStringLiteral("/before/")},
    };
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Clears the recorded calls and scripted answers, so each case sees exactly one folder
        // dialog.
        resetTestDoubles();
        forms.settings->edtOutputDir->setText(QStringLiteral("/before/"));
        scriptedDialogs().folderChoices.push_back(c.choice);
        forms.settings->sbtnBrowse->click();
        ASSERT_EQ(scriptedDialogs().count(DialogCall::Kind::BrowseForFolder), 1);
        const DialogCall& call = scriptedDialogs().last();
        EXPECT_EQ(call.title, "Select the output directory.");
        EXPECT_EQ(call.owner, forms.settings);
        EXPECT_TRUE(call.root.isEmpty());
        EXPECT_TRUE(call.directory.isEmpty());
        EXPECT_EQ(forms.settings->edtOutputDir->text(), c.expected);
    }
}
