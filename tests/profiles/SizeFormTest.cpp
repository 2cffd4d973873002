// The custom video size dialog: its checks, the size written as typed, "Original
// Size" put back on every other close, and the main window disabled meanwhile.
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The main window's "Video Size" row shows "Custom Size" and the dialog is up, as
// after the user picked that caption.
void ChooseCustomSize(ProgramWindows& forms)
{
    // The row holds "Custom Size" before the dialog shows, so a close that puts "Original Size"
    // back finds the exact text it looks for.
    forms.main->vleVideo->SetValue(QStringLiteral("Video Size"), QStringLiteral("Custom Size"));
    forms.size->show();
}

QString VideoSize(const ProgramWindows& forms)
{
    return forms.main->vleVideo->Value(QStringLiteral("Video Size"));
}

// The next control that the Tab key reaches.
QWidget* NextTabStop(QWidget* widget)
{
    // Follows the focus chain and skips widgets whose policy lacks Qt::TabFocus.
    QWidget* next = widget->nextInFocusChain();
    // The loop ends if the chain comes back to the starting widget, so a widget that is the only
    // tab stop returns itself.
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace

TEST(SizeForm, LayoutCaptionsAndTabOrder)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    TSizeForm& form = *forms.size;
    EXPECT_EQ(form.windowTitle(), "Video Size of output files");
    EXPECT_EQ(form.size(), QSize(336, 106));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.labWidth->text(), "Width:");
    EXPECT_EQ(form.labWidth->pos(), QPoint(19, 24));
    EXPECT_EQ(form.labHeight->text(), "Height:");
    EXPECT_EQ(form.labHeight->pos(), QPoint(176, 24));
    EXPECT_EQ(form.edtWidth->pos(), QPoint(56, 20));
    EXPECT_EQ(form.edtWidth->width(), 81);
    EXPECT_EQ(form.edtHeight->pos(), QPoint(216, 20));
    EXPECT_EQ(form.edtHeight->width(), 97);
    EXPECT_EQ(form.btnOK->geometry(), QRect(160, 64, 75, 25));
    EXPECT_EQ(form.btnOK->text(), "&OK");
    EXPECT_EQ(form.btnCancel->geometry(), QRect(248, 64, 75, 25));
    EXPECT_EQ(form.btnCancel->text(), "&Cancel");
    EXPECT_TRUE(form.edtWidth->text().isEmpty());
    EXPECT_TRUE(form.edtHeight->text().isEmpty());
    // Together these four checks close a cycle: width, height, OK, Cancel, and back to width.
    EXPECT_EQ(NextTabStop(form.edtWidth), form.edtHeight);
    EXPECT_EQ(NextTabStop(form.edtHeight), form.btnOK);
    EXPECT_EQ(NextTabStop(form.btnOK), form.btnCancel);
    EXPECT_EQ(NextTabStop(form.btnCancel), form.edtWidth);
    EXPECT_EQ(form.edtWidth->accessibleName(), "Width:");
    EXPECT_EQ(form.edtHeight->accessibleName(), "Height:");
}

TEST(SizeForm, OkChecksWidthThenHeightAndWritesTheTextsAsTyped)
{
    struct Case {
        QString width;
        QString height;
        QString message;  // caption of the one message box; empty: accepted
        QString row;      // the "Video Size" row afterwards
    };
    // The width is checked first, so "abc" with an empty height reports only the width. An
    // accepted pair is written exactly as typed, joined by "x": leading spaces, a plus sign, zero,
    // negatives and non-decimal texts all pass. A trailing space, letters, a decimal point or an
    // overlong number fail.
    const std::vector<Case> cases = {
        {"720", "400", {}, "720x400"},
        {"0", "-5", {}, "0x-5"},
        {"  640", "+480", {}, "  640x+480"},
        {"$2D0", "0x190", {}, "$2D0x0x190"},
        {"abc", "400", "Incorrect Width", "Custom Size"},
        {"abc", "", "Incorrect Width", "Custom Size"},  // the height waits for a valid width
        {"", "400", "Incorrect Width", "Custom Size"},
        {"720 ", "400", "Incorrect Width", "Custom Size"},
        {"2147483648", "400", "Incorrect Width", "Custom Size"},
        {"640", "", "Incorrect Height", "Custom Size"},
        {"640", "4OO", "Incorrect Height", "Custom Size"},
        {"640", "1.5", "Incorrect Height", "Custom Size"},
    };
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    // The main window is shown once, so its enabled state can be checked in every case.
    forms.ShowMain();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.width + "|" + c.height).toStdString());
        // Clears the recorded dialogs, so the counts below see only this case's message boxes.
        resetTestDoubles();
        ChooseCustomSize(forms);
        forms.size->edtWidth->setText(c.width);
        forms.size->edtHeight->setText(c.height);
        // click() emits its signal at once, so the results can be checked on the next line.
        forms.size->btnOK->click();

        EXPECT_EQ(VideoSize(forms), c.row);
        if (c.message.isEmpty()) {
            // An accepted size shows no box, hides the dialog and enables the main window again.
            EXPECT_EQ(scriptedDialogs().count(DialogCall::Kind::MessageBox), 0);
            EXPECT_FALSE(forms.size->isVisible());
            EXPECT_TRUE(forms.main->isEnabled());
            continue;
        }
        // ASSERT, because last() is read next and needs exactly one recorded box.
        ASSERT_EQ(scriptedDialogs().count(DialogCall::Kind::MessageBox), 1);
        const DialogCall& box = scriptedDialogs().last();
        const bool width = c.message == "Incorrect Width";
        EXPECT_EQ(box.caption, c.message);
        EXPECT_EQ(box.text,
                  width ? "Please specify a proper width for output videos."
                        : "Please specify a proper height for output videos.");
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
        EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(box.owner, forms.size);
        // Focus moves to the field whose check failed.
        EXPECT_EQ(forms.size->focusWidget(), width ? forms.size->edtWidth : forms.size->edtHeight);
        EXPECT_TRUE(forms.size->isVisible()) << "the dialog stays open";
        EXPECT_FALSE(forms.main->isEnabled());
        // Cancel closes the dialog and, with the row still on "Custom Size", puts "Original Size"
        // back. Each case therefore starts from the same state.
        forms.size->btnCancel->click();
    }
}

TEST(SizeForm, EveryOtherClosePutsOriginalSizeBackAndEnablesTheMainWindow)
{
    // Every way of closing the dialog except OK.
    const std::vector<std::pair<const char*, std::function<void(TSizeForm&)>>> ways = {
        {"Cancel", [](TSizeForm& f) { f.btnCancel->click(); }},
        {"close box", [](TSizeForm& f) { f.close(); }},
        {"Escape", [](TSizeForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
    };
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    forms.ShowMain();
    for (const auto& [what, closeIt] : ways) {
        SCOPED_TRACE(what);
        // The row first holds a real size, so a close that restored it instead of "Original Size"
        // would be caught.
        forms.main->vleVideo->SetValue(QStringLiteral("Video Size"), QStringLiteral("640x480"));
        ChooseCustomSize(forms);
        // While the dialog is up, only the main window is disabled; the dialog and its OK button
        // stay enabled.
        EXPECT_FALSE(forms.main->isEnabled());
        EXPECT_TRUE(forms.size->isEnabled());
        EXPECT_TRUE(forms.size->btnOK->isEnabled());
        // Valid texts are typed in, so the test shows that closing without OK writes none of them
        // to the row.
        forms.size->edtWidth->setText(QStringLiteral("720"));
        forms.size->edtHeight->setText(QStringLiteral("400"));
        closeIt(*forms.size);
        EXPECT_FALSE(forms.size->isVisible());
        EXPECT_EQ(VideoSize(forms), "Original Size") << "not the size shown before";
        EXPECT_TRUE(forms.main->isEnabled());
    }
}

TEST(SizeForm, ACloseLeavesARowThatNoLongerShowsCustomSize)
{
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    ChooseCustomSize(forms);
    // The row changes while the dialog is up to a text that differs only in letter case. The
    // comparison on close is exact, so the row is left as it is.
    forms.main->vleVideo->SetValue(QStringLiteral("Video Size"), QStringLiteral("custom size"));
    forms.size->btnCancel->click();
    EXPECT_EQ(VideoSize(forms), "custom size") << "only the exact text is put back";
}

TEST(SizeForm, TheTextsStayForTheNextShowing)
{
    // Neither OK nor Cancel clears the edit fields between showings.
    ProgramDirectory dir;
    ProgramWindows forms(dir);
    ChooseCustomSize(forms);
    forms.size->edtWidth->setText(QStringLiteral("800"));
    forms.size->edtHeight->setText(QStringLiteral("600"));
    forms.size->btnOK->click();
    ASSERT_EQ(VideoSize(forms), "800x600");

    // Showing the dialog again puts "Custom Size" back in the row, replacing "800x600".
    ChooseCustomSize(forms);
    EXPECT_EQ(forms.size->edtWidth->text(), "800");
    EXPECT_EQ(forms.size->edtHeight->text(), "600");
    forms.size->btnCancel->click();
    // Cancel leaves the typed texts in place too.
    EXPECT_EQ(forms.size->edtWidth->text(), "800");
}
