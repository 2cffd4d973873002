// How a batch ends, with the scripted encoder: Stop, a failed start, a failing
// encoder, the completion actions, and closing the window during a run.
#include "convert/RunFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QFrame>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <filesystem>

namespace {

using RunEnd = RunFixture;

// Presses Stop as the user would while the queue is pumped next.
void PressStopSoon(TMainForm& form)
{
    // The zero timeout queues the click instead of making it now, so Stop lands on the next pump
    // of the event loop, after the caller's current step has returned; the lambda holds the form
    // by reference, so the form must still exist at that pump.
    QTimer::singleShot(0, &form, [&form] { form.tbtnStop->click(); });
}

TEST_F(RunEnd, StopInTheSecondOfThreeTasks)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 10, -1, -1, "Complete");  // a status of an earlier run
    EncoderScript endless = Printing({"banner", "banner", "time=1.00 ", "time=2.00 ", "time=3.00 "});
    UseScriptedEncoder({Printing({"banner"}), endless});
    // beforeRead gets each encoder's read index; a starts() count of 2 picks the second encoder,
    // and read 2 is its third read, so Stop is clicked in place while that encoder still has
    // progress lines to print.
    scripted->beforeRead = [&](int read) {
        if (scripted->starts().size() == 2 && read == 2)
            form->tbtnStop->click();
    };
    PressStart();

    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Status(1), "Stop");
    EXPECT_EQ(Status(2), "Complete");  // untouched
    // Two starts and one effective termination: only the running second encoder was ended, and no
    // encoder started for the third row.
    EXPECT_EQ(scripted->starts().size(), 2u);
    EXPECT_EQ(scripted->effectiveTerminations(), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "Cancel");
    EXPECT_EQ(Messages()[0].text, "The Coversion is canceled.");
    EXPECT_EQ(Messages()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(recordingShell().opened.size(), 0);
    // After a cancel the window is idle again: RunState 0, the time display timer stopped, the
    // bottom-left panel hidden, Start enabled and Stop disabled.
    EXPECT_EQ(form->RunState, 0);
    EXPECT_FALSE(form->timerTime->isActive());
    EXPECT_TRUE(form->panBottomLeft->isHidden());
    EXPECT_TRUE(form->tbtnStart->isEnabled());
    EXPECT_FALSE(form->tbtnStop->isEnabled());
}

// The engine starts the next task in the same turn of the event loop that ends the one
// before, so a Stop pressed "between" two tasks finds the next one running and ends it.
TEST_F(RunEnd, StopRightAfterATaskEndsStopsTheNextAndStartsNoFurtherEncoder)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 10);
    // One script for every start, since the last script repeats: a banner and one progress line,
    // then exit 0.
    UseScriptedEncoder({Printing({"banner", "time=1.00 "})});
    // The script has two chunks, so read 2 finds its output ended, and the deferred click comes
    // when the engine has already started the second encoder.
    scripted->beforeRead = [&](int read) {
        // The read that finds the first encoder's output ended: Stop arrives with the
        // next pump, when that encoder is gone.
        if (scripted->starts().size() == 1 && read == 2)
            PressStopSoon(*form);
    };
    PressStart();

    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Status(1), "Stop");
    EXPECT_EQ(Status(2), "OK");
    // Stop ended exactly one encoder and no third one started, which is why row 2 keeps its "OK".
    EXPECT_EQ(scripted->starts().size(), 2u);
    EXPECT_EQ(scripted->effectiveTerminations(), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The Coversion is canceled.");
    EXPECT_EQ(form->RunState, 0);
}

TEST_F(RunEnd, StopWhileIdleChangesNothing)
{
    AddTask(InPath("a.avi"), 10);
    // Called directly with no run going; RunState stays 0, and the normal run that follows shows
    // the idle Stop left nothing that cancels it.
    form->tbtnStopClick();
    EXPECT_EQ(form->RunState, 0);
    PressStart();
    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Messages().back().text, "The coversion is completed successfully.");
}

TEST_F(RunEnd, FailedStartsEndTheRun)
{
    // Each case makes only the second start fail; its text is expected both as the failed row's
    // tooltip and as the message body.
    const struct {
        EncoderProcess::StartResult result;
        const char* text;
    } cases[] = {
        {EncoderProcess::StartResult::PipeFailed, "Error On CreatePipe()"},
        {EncoderProcess::StartResult::ProcessFailed, "Error on CreateProcess()"},
    };
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the dialog record is reset, so Messages() counts this iteration's message; the rows
        // keep the statuses of the previous iteration.
        scriptedDialogs().reset();
        EncoderScript failing;
        failing.startResult = c.result;
        // A fresh scripted encoder each iteration: the first start prints a banner and succeeds,
        // the second returns the case's start result.
        UseScriptedEncoder({Printing({"banner"}), failing});
        PressStart();
        EXPECT_EQ(Status(0), "Complete");
        EXPECT_EQ(Status(1), "Failed");
        EXPECT_EQ(StatusTip(1), c.text);
        ASSERT_EQ(Messages().size(), 1u);
        // A start failure is reported under the program's own caption with no icon, unlike the
        // "Cancel" and "Complete" messages.
        EXPECT_EQ(Messages()[0].caption, "Clipvane");
        EXPECT_EQ(Messages()[0].text, c.text);
        EXPECT_EQ(Messages()[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(form->RunState, 0);
        EXPECT_FALSE(form->timerTime->isActive());
        EXPECT_TRUE(form->panBottomLeft->isHidden());
        EXPECT_TRUE(form->tbtnStart->isEnabled());
    }
}

TEST_F(RunEnd, FailingEncoderMarksItsTaskAndTheRunGoesOn)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 10);
    AddTask(InPath("d.avi"), 10);
    EncoderScript crashed = Printing({"banner", "time=2.00 "});
    // Killed by SIGSEGV instead of exiting, after printing progress to 2 s: a killed encoder must
    // count as a failure just like a non-zero exit code.
    crashed.exit = EncoderExit{.killed = true, .signal = SIGSEGV};
    // One script per start, in row order: success, exit code 1 with error lines, killed, success.
    UseScriptedEncoder(
        {Printing({"banner"}),
         Printing({"Input #0, avi\n", "[mp4 @ 0x1] Unknown encoder 'xvid'\n", "Conversion failed!\n"}, 1), crashed,
         Printing({"banner"})});
    PressStart();

    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Status(1), "Failed");
    EXPECT_EQ(Status(2), "Failed");
    EXPECT_EQ(Status(3), "Complete");
    // The failed row's tooltip keeps the encoder's error lines; contains() lets the tip hold other
    // text around them.
    EXPECT_TRUE(StatusTip(1).contains("Unknown encoder 'xvid'\nConversion failed!")) << StatusTip(1).toStdString();
    EXPECT_TRUE(StatusTip(0).isEmpty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "Complete");
    // Two failures of four turn the end message into a warning under the "Complete" caption, with
    // the counts written into the text.
    EXPECT_EQ(Messages()[0].text, "The conversion finished, but 2 of 4 files failed.");
    EXPECT_EQ(Messages()[0].icon, platform::MsgIcon::Warning);
}

TEST_F(RunEnd, ASuccessfulRunClearsAnEarlierFailureTip)
{
    AddTask(InPath("a.avi"), 10);
    UseScriptedEncoder({Printing({"no such file\n"}, 1)});
    PressStart();
    EXPECT_EQ(Status(0), "Failed");
    EXPECT_FALSE(StatusTip(0).isEmpty());
    // Replacing the encoder resets the script list, so the same failed row is started again and
    // this time succeeds.
    UseScriptedEncoder({Printing({"banner"})});
    PressStart();
    EXPECT_EQ(Status(0), "Complete");
    EXPECT_TRUE(StatusTip(0).isEmpty());
}

TEST_F(RunEnd, ProfileThatCannotBeReadLeavesTheWindowUsable)
{
    // Loads showing its second caption, which has no option value behind it.
    programDir.WriteProfile("Broken",
                            "[Main]\r\nType=mp4\r\nPara=1\r\n0=Video Codec\r\n"
                            "[Video Codec]\r\nSort=1\r\nList=1\r\nCaption=H.264,MPEG-4,\r\n"
                            "Value=libx264,\r\nIndex=1\r\ncmd=-vcodec\r\n");
    form->cmbProfile->addItem(QStringLiteral("Broken"));
    form->cmbProfile->setCurrentIndex(form->cmbProfile->count() - 1);
    // Selects the new last item and calls the change handler directly, so the broken profile is
    // loaded before Start.
    form->cmbProfileChange();
    AddTask(InPath("a.avi"), 10);
    PressStart();

    // The failure is reported through the error dialog, no encoder starts and the row stays "OK".
    EXPECT_EQ(scriptedDialogs().errorTexts(), QStringList{QStringLiteral("List index out of bounds (1)")});
    EXPECT_TRUE(scripted->starts().empty());
    EXPECT_EQ(Status(0), "OK");
    EXPECT_EQ(form->RunState, 0);
    // Each of these controls must be enabled again and Stop disabled, so the failed start does not
    // leave the window stuck as if a run were going.
    for (QWidget* w : std::initializer_list<QWidget*>{form->tbtnStart, form->tbtnAddFile, form->tbtnSetting,
                                                      form->ltvTask, form->gpbProfile})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->tbtnStop->isEnabled());
}

TEST_F(RunEnd, CompletionActions)
{
    // The table gives the expected result for each combination of the three settings: the exit and
    // power-off settings suppress the message and the directory opening, and power off closes the
    // window even when exit is unchecked.
    const struct {
        const char* name;
        bool openDir, exitProgram, turnOff;
        bool message;
        int shellOpens;
        int powerOffs;
        bool closed;
    } cases[] = {
        {"nothing checked", false, false, false, true, 0, 0, false},
        {"open the directory after the message", true, false, false, true, 1, 0, false},
        {"exit", false, true, false, false, 0, 0, true},
        {"exit and open the directory", true, true, false, false, 0, 0, true},
        {"power off and exit", false, true, true, false, 0, 1, true},
        {"power off alone", true, false, true, false, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole fixture is rebuilt for each case, because a case may close the window and
        // because the recorded shell, power and dialog calls must start from zero.
        TearDown();
        resetTestDoubles();
        SetUp();
        AddTask(InPath("a.avi"), 10);
        form->show();  // loads the stored output directory
        // Set after show(), which would otherwise replace it with the stored directory.
        form->edtOutputdir->setText(OutDir());
        settings().chkOpenDir->setChecked(c.openDir);
        settings().chkExit->setChecked(c.exitProgram);
        settings().chkTurnoff->setChecked(c.turnOff);
        int opensBeforeMessage = -1;
        // Records how many shell opens had happened when the message dialog was called; 0 proves
        // the directory opens after the message, and -1 remains when no dialog was called.
        scriptedDialogs().onCall = [&](const DialogCall&) { opensBeforeMessage = recordingShell().opened.size(); };
        PressStart();

        EXPECT_EQ(Status(0), "Complete");
        if (c.message) {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0].caption, "Complete");
            EXPECT_EQ(Messages()[0].text, "The coversion is completed successfully.");
            EXPECT_EQ(Messages()[0].icon, platform::MsgIcon::Information);
            EXPECT_EQ(opensBeforeMessage, 0);
        } else {
            EXPECT_TRUE(Messages().empty());
        }
        ASSERT_EQ(recordingShell().opened.size(), c.shellOpens);
        if (c.shellOpens) {
            EXPECT_EQ(recordingShell().opened[0], OutDir());
        }
        EXPECT_EQ(recordingPower().powerOffCount, c.powerOffs);
        EXPECT_EQ(form->isVisible(), !c.closed);
        EXPECT_FALSE(form->timerTime->isActive());
        // Cleared because the callback captures this iteration's local variable.
        scriptedDialogs().onCall = nullptr;
    }
}

TEST_F(RunEnd, ClosingTheWindowDuringARunEndsTheProgramAfterIt)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 10);
    form->show();
    form->edtOutputdir->setText(OutDir());
    bool visibleAtMessage = false;
    scriptedDialogs().onCall = [&](const DialogCall&) { visibleAtMessage = form->isVisible(); };
    // Read 0 of the first start comes before any output, so the close request arrives while the
    // first task is running.
    scripted->beforeRead = [&](int read) {
        if (scripted->starts().size() == 1 && read == 0)
            form->close();
    };
    PressStart();

    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Status(1), "Complete");
    EXPECT_EQ(Status(2), "Complete");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The coversion is completed successfully.");
    // The window was still shown when the end message came; it is hidden only afterwards, after
    // all three tasks completed.
    EXPECT_TRUE(visibleAtMessage);
    EXPECT_FALSE(form->isVisible());
    // The preferences file is expected in the program directory once the deferred close has
    // happened.
    EXPECT_TRUE(std::filesystem::exists(programDir.Preferences()));
}

}  // namespace
