// Real clips added through the real encoder: the list shows their length and frame size.
#include "MainFormFixture.h"

#include "tasks/TimeText.h"

#include <QProcess>
#include <cmath>

namespace {

// Runs a program quietly; true when it ran and exited with 0.
bool RunQuietly(const QString& program, const QStringList& args)
{
    // Waits up to 60 seconds. The result is false if the program could not start, did not finish
    // in time, crashed or exited non-zero.
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class RealProbe : public MainFormFixture {
protected:
    // Without ffmpeg no clips can be made, so the test is skipped rather than failed. An empty
    // factory makes the form start the real encoder at VENCORE_PATH instead of a scripted one.
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (!RunQuietly("ffmpeg", {"-version"}))
            GTEST_SKIP() << "ffmpeg is not installed";
        SetEncoderProcessFactory({});  // the real encoder
        programValues().encoderPath = VENCORE_PATH;
    }

    void MakeClip(const std::string& name, const QStringList& sources)
    {
        // "-v error" keeps ffmpeg quiet, and "-y" lets it overwrite a clip of the same name. The
        // sources and codec options come before the output path.
        QStringList args = {"-v", "error", "-y"};
        args << sources << QString::fromStdString(clips.File(name));
        ASSERT_TRUE(RunQuietly("ffmpeg", args)) << name;
    }
};

TEST_F(RealProbe, ClipsShowTheirLengthAndFrameSize)
{
    MakeClip("one.avi", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-c:v", "mpeg4"});
    MakeClip("TWO.MP4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "mpeg4"});
    // Two generated inputs give a clip with both video and sound; -shortest stops it at the
    // shorter of the two.
    MakeClip("it's a clip.mov",
             {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=25:duration=1", "-f", "lavfi", "-i", "sine=duration=1",
              "-c:v", "mpeg4", "-shortest"});
    MakeClip("sound only.mpg", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:a", "mp2"});
    MakeClip("cl\xc3\xadp \xc3\xbcn\xc3\xaf.avi",  // clíp ünï.avi
             {"-f", "lavfi", "-i", "testsrc=size=128x96:rate=25:duration=1", "-c:v", "mpeg4"});
    // A file with a video extension but no media in it, so the encoder's report has no length.
    WriteBytes(clips.File("broken.avi"), "no video in here");

    // The whole folder is dropped at once, so all six files come in through the folder path.
    form->DropPaths({QString::fromStdString(clips.Path().string())});
    ASSERT_TRUE(WaitForProbes(*form));

    struct Expected {
        std::string name;
        double seconds;  // -1: no length
        std::string sizePrefix;
    };
    // Rows arrive in name order ignoring case, which is why "TWO.MP4" comes last.
    const std::vector<Expected> expected = {
        {"broken.avi", -1, ""},
        {"cl\xc3\xadp \xc3\xbcn\xc3\xaf.avi", 1, " 128x96"},
        {"it's a clip.mov", 1, " 176x144"},
        {"one.avi", 1, " 320x240"},
        {"sound only.mpg", 2, " 44100 Hz"},  // no video: the audio stream's third field
        {"TWO.MP4", 2, " 160x120"},
    };
    ASSERT_EQ(form->ltvTask->RowCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ltvItemData task = Task(static_cast<int>(i));
        EXPECT_EQ(task.InputFile, clips.File(expected[i].name));
        if (expected[i].seconds < 0) {
            EXPECT_EQ(task.LengthSecs, -1) << task.Length;
        } else {
            // Encoded clips need not last exactly as long as requested, so the length is checked
            // to within 0.15 s. End time and output length both start out as the full length.
            EXPECT_NEAR(task.LengthSecs, expected[i].seconds, 0.15) << task.Length;
            EXPECT_EQ(task.EndTime, task.Length);
            EXPECT_EQ(task.OutLength, task.Length);
        }
        // rfind with position 0 only matches at the start, so this is a prefix test; the empty
        // prefix for broken.avi matches any size.
        EXPECT_EQ(task.Size.rfind(expected[i].sizePrefix, 0), 0u) << expected[i].name << ": " << task.Size;
        EXPECT_EQ(task.Status, "OK");
    }
}

TEST_F(RealProbe, MissingEncoderStillAddsTheFile)
{
    // A missing encoder does not stop the file being added: its row gets an empty length and the
    // status "OK".
    programValues().encoderPath = programDir.File("vencore.dll");  // not there
    form->AddOneFile(Path("clip.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    ASSERT_EQ(form->ltvTask->RowCount(), 1);
    EXPECT_EQ(Task(0).Length, "");
    EXPECT_EQ(Task(0).Status, "OK");
}

}  // namespace
