// The run against real processes: the scripted fake encoder program for a missing
// encoder, a failing one, Stop, and a window that stays alive while the encoder is
// silent.
#include "common/PartialOutputName.h"
#include "convert/RunFixture.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/types.h>

namespace {

class RunProcess : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        savedEncoderPath = programValues().encoderPath;
        programValues().encoderPath = FAKE_ENCODER_PATH;
        SetEncoderProcessFactory({});  // the real process, running the fake encoder
    }
    void TearDown() override
    {
        unsetenv("FAKE_ENCODER_SCRIPT");
        programValues().encoderPath = savedEncoderPath;
        RunFixture::TearDown();
    }

    // Every start of the fake encoder plays this script.
    void Script(const std::string& lines)
    {
        const std::string path = dir.filePath(QStringLiteral("encoder.script")).toStdString();
        std::ofstream(path) << lines;
        setenv("FAKE_ENCODER_SCRIPT", path.c_str(), 1);
    }

    std::string savedEncoderPath;
};

// Whether a process of that id still exists, waiting a little for it to be reaped.
bool ProcessGone(pid_t pid)
{
    for (int i = 0; i < 200; ++i) {
        if (kill(pid, 0) != 0 && errno == ESRCH)
            return true;
        QThread::msleep(10);
    }
    return false;
}

pid_t NumberAfter(const QString& text, const QString& word)
{
    const int at = text.indexOf(word + QStringLiteral(" "));
    if (at < 0)
        return -1;
    return text.mid(at + word.size() + 1).section(QLatin1Char('\n'), 0, 0).toInt();
}

TEST_F(RunProcess, MissingEncoderShowsTheStartError)
{
    programValues().encoderPath = dir.filePath(QStringLiteral("vencore.dll")).toStdString();
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    PressStart();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "Error on CreateProcess()");
    EXPECT_EQ(Messages()[0].caption, "Clipvane");
    EXPECT_EQ(Status(0), "Failed");
    EXPECT_EQ(StatusTip(0), "Error on CreateProcess()");
    EXPECT_EQ(Status(1), "OK");
    EXPECT_EQ(form->RunState, 0);
    EXPECT_TRUE(form->tbtnStart->isEnabled());
}

TEST_F(RunProcess, NonZeroExitIsAFailure)
{
    Script("print Input #0, avi\\n\n"
           "eprint Error while opening encoder for output stream #0:0\\n\n"
           "exit 3\n");
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    PressStart();
    EXPECT_EQ(Status(0), "Failed");
    EXPECT_EQ(Status(1), "Failed");
    EXPECT_TRUE(StatusTip(0).contains("Error while opening encoder")) << StatusTip(0).toStdString();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The conversion finished, but 2 of 2 files failed.");
}

TEST_F(RunProcess, StopLeavesNoEncoderBehind)
{
    Script("print-pid\nspawn-child\nhang\n");
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    // Memo1 holds one read at a time: gather every read as it arrives.
    QString output;
    QObject::connect(form->Memo1, &QPlainTextEdit::textChanged, [&] {
        output += form->Memo1->toPlainText();
        if (output.contains(QStringLiteral("child ")) && output.endsWith(QLatin1Char('\n')))
            form->tbtnStop->click();
    });
    // Should the encoder never say who it is, the test still ends.
    QTimer::singleShot(20000, form, [&] { form->tbtnStop->click(); });
    PressStart();
    const pid_t encoder = NumberAfter(output, QStringLiteral("pid"));
    const pid_t child = NumberAfter(output, QStringLiteral("child"));

    ASSERT_GT(encoder, 0);
    ASSERT_GT(child, 0);
    EXPECT_EQ(Status(0), "Stop");
    EXPECT_EQ(Status(1), "OK");
    EXPECT_EQ(Messages().back().text, "The Coversion is canceled.");
    EXPECT_TRUE(ProcessGone(encoder));
    EXPECT_TRUE(ProcessGone(child));
}

// An encoder that was stopped, failed or was killed cannot rename its partial output
// onto the output, and a killed one cannot remove it: the run does, and leaves the file
// of an earlier run under the output name as it was.
TEST_F(RunProcess, UnfinishedEncodeLeavesNoPartialOutput)
{
    const struct {
        const char* name;
        const char* script;
        bool pressStop;
        const char* status;
    } cases[] = {
        {"stopped", "write-partial half an encode\nprint-pid\nhang\n", true, "Stop"},
        {"failed", "write-partial half an encode\nprint Conversion failed!\\n\nexit 1\n", false, "Failed"},
        {"killed", "write-partial half an encode\nraise 9\n", false, "Failed"},
    };
    const std::string output = OutPath("a.mp4");
    const std::string partial = PartialOutputName(output);
    AddTask(InPath("a.avi"), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(output, std::ios::binary | std::ios::trunc) << "an earlier run";
        Script(c.script);
        bool partialSeen = false;
        QMetaObject::Connection stopWhenRunning;
        if (c.pressStop) {
            stopWhenRunning = QObject::connect(form->Memo1, &QPlainTextEdit::textChanged, [&] {
                if (!form->Memo1->toPlainText().contains(QStringLiteral("pid ")))
                    return;
                partialSeen = std::ifstream(partial).good();
                form->tbtnStop->click();
            });
            QTimer::singleShot(20000, form, [&] { form->tbtnStop->click(); });
        }
        PressStart();
        QObject::disconnect(stopWhenRunning);

        EXPECT_EQ(Status(0), c.status);
        if (c.pressStop) {
            EXPECT_TRUE(partialSeen);  // the encoder had written it when Stop came
        }
        EXPECT_FALSE(std::ifstream(partial).good());
        std::ifstream kept(output, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier run");
    }
}

TEST_F(RunProcess, WindowAnswersWhileTheEncoderIsSilent)
{
    Script("print banner\\n\nsleep 1500\nprint time=1.00 \\n\n");
    AddTask(InPath("a.avi"), 10);
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(10);
    PressStart();
    heartbeat.stop();
    EXPECT_EQ(Status(0), "Complete");
    // A run that waited in one blocking read would let the heartbeat tick once.
    EXPECT_GT(ticks, 20);
}

}  // namespace
