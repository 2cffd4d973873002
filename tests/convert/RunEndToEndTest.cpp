// End to end: real clips probed and converted by the real encoder with the shipped MP4
// profile, one of them trimmed.
#include "common/PartialOutputName.h"
#include "common/TextHelpers.h"
#include "convert/RunFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSpinBox>
#include <cmath>

namespace {

// Runs a program quietly; its standard output when it exited with 0, else nothing.
std::optional<QString> RunQuietly(const QString& program, const QStringList& args)
{
    // Waits at most 120000 ms; a timeout, an abnormal exit and a non-zero exit code all give
    // nullopt, so callers cannot tell them apart.
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    // Trimmed so that a trailing newline does not disturb contains() checks or the number parsing
    // in Duration.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class RunEndToEnd : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // GTEST_SKIP in SetUp stops the test before its body runs; it happens before the encoder
        // path is saved.
        if (!RunQuietly("ffmpeg", {"-version"}) || !RunQuietly("ffprobe", {"-version"}))
            GTEST_SKIP() << "ffmpeg is not installed";
        savedEncoderPath = programValues().encoderPath;
        programValues().encoderPath = VENCORE_PATH;
        SetEncoderProcessFactory({});  // the real encoder
    }
    void TearDown() override
    {
        // savedEncoderPath is empty when SetUp skipped before saving it, and the program values
        // are then left alone.
        if (!savedEncoderPath.empty())
            programValues().encoderPath = savedEncoderPath;
        RunFixture::TearDown();
    }

    // Writes a synthetic clip into the input directory: a 160x120, 25 fps test pattern and a 440
    // Hz tone, both lasting `seconds`, with -shortest ending at the shorter stream; e.g.
    // ("one.avi", 2, mpeg4 and libmp3lame) gives in/one.avi of 2 s.
    QString MakeClip(const QString& name, int seconds, const QStringList& codecs)
    {
        const QString path = QString::fromStdString(InPath(name.toStdString()));
        const QString length = QString::number(seconds);
        QStringList args = {"-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc=size=160x120:rate=25:duration=" + length,
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=frequency=440:duration=" + length,
                            "-shortest"};
        // The codec options go before the output path, and ffmpeg picks the container from the
        // path's extension.
        args << codecs << path;
        // A failed ffmpeg run is recorded as a non-fatal failure, and the path is returned anyway.
        EXPECT_TRUE(RunQuietly("ffmpeg", args)) << name.toStdString();
        return path;
    }

    // Chooses the shipped MP4 profile in the main window, as a user would.
    void ChooseShippedProfile()
    {
        const QString profileName = QStringLiteral("MP4 - H.264 + AAC");
        // The profile file is copied from the source tree into this test's program directory under
        // the name the combo box shows.
        ASSERT_TRUE(QFile::copy(QStringLiteral(CLIPVANE_SOURCE_DIR "/profiles/") + profileName + ".vcp",
                                QString::fromStdString(programDir.Profile(profileName.toStdString()))));
        form->cmbProfile->addItem(profileName);
        form->cmbProfile->setCurrentIndex(form->cmbProfile->count() - 1);
        form->cmbProfileChange();
        // Checks the profile was really loaded; callers wrap this in ASSERT_NO_FATAL_FAILURE
        // because an ASSERT in a helper returns only from the helper.
        ASSERT_EQ(form->OutputExt, ".mp4");
    }

    // Seconds of a media file, or -1 when ffprobe cannot read it or it has no video.
    static double Duration(const std::string& path)
    {
        // -select_streams v limits the listing to video streams, so the output contains "video"
        // only when the file has one.
        const auto video = RunQuietly("ffprobe",
                                      {"-v", "error", "-select_streams", "v", "-show_entries", "stream=codec_type",
                                       "-of", "csv=p=0", QString::fromStdString(path)});
        if (!video || !video->contains("video"))
            return -1;
        const auto seconds = RunQuietly(
            "ffprobe",
            {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", QString::fromStdString(path)});
        return seconds ? seconds->toDouble() : -1;
    }

    std::string savedEncoderPath;
};

TEST_F(RunEndToEnd, ThreeClipsOneTrimmedWithTheShippedProfile)
{
    ASSERT_NO_FATAL_FAILURE(ChooseShippedProfile());

    // Three clips with different containers and audio codecs; the third is 4 s long so that
    // trimming it can be seen.
    form->AddOneFile(MakeClip("one.avi", 2, {"-c:v", "mpeg4", "-c:a", "libmp3lame"}));
    form->AddOneFile(MakeClip("two.mp4", 2, {"-c:v", "mpeg4", "-c:a", "aac"}));
    form->AddOneFile(MakeClip("three.mov", 4, {"-c:v", "mpeg4", "-c:a", "aac"}));
    ASSERT_EQ(form->ltvTask->RowCount(), 3);
    // Waits until the probes of the added files are done, so their lengths are in the rows before
    // the trim is written.
    ASSERT_TRUE(WaitForProbes(*form));
    form->EnableListButtons(true);  // as the Add handlers leave them
    // The third converts from 1 s to 3 s, as the output editor stores it.
    ltvItemData trim;
    trim.StartTime = "00:00:01.0";
    trim.EndTime = "00:00:03.0";
    trim.OutLength = "00:00:02.0";
    // Only these three fields are written, so the probed length and the other fields of row 2
    // stay; trimming from 1 s to 3 s is why three.mp4 is expected to last 2 s, not 4.
    for (int field : {TaskField::StartTime, TaskField::EndTime, TaskField::OutLength})
        form->ltvTask->WriteTask(2, field, trim);

    // The current bar's highest value in each task (it is set back to 0 between tasks).
    std::vector<int> peaks{0};
    // A new peak starts when the value drops to 0 after a nonzero peak, so repeated zeros add no
    // empty entries; e.g. 0, 40, 100, 0, 55, 100 gives {100, 100}.
    QObject::connect(form->pgbCurrent, &QProgressBar::valueChanged, [&](int value) {
        if (value == 0 && peaks.back() != 0)
            peaks.push_back(0);
        peaks.back() = std::max(peaks.back(), value);
    });
    PressStart();

    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The coversion is completed successfully.");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Status(row), "Complete") << StatusTip(row).toStdString();
    const struct {
        const char* name;
        double seconds;
    } outputs[] = {{"one.mp4", 2}, {"two.mp4", 2}, {"three.mp4", 2}};
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.name);
        // 0.25 s of tolerance for the encoder's rounding of the container duration.
        EXPECT_NEAR(Duration(OutPath(output.name)), output.seconds, 0.25);
    }
    // Exactly three peaks of 100 means each task reached the full bar and the bar was reset
    // between tasks.
    EXPECT_EQ(peaks, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(form->pgbCurrent->value(), 100);
    EXPECT_EQ(form->pgbTotal->value(), 100);
    EXPECT_EQ(form->labTotalProgress->text(), "100%");
}

// Stop while the encoder is writing: nothing under the output name changes, and
// nothing of the stopped encode is left in the output directory.
TEST_F(RunEndToEnd, StopInTheMiddleKeepsTheEarlierOutput)
{
    ASSERT_NO_FATAL_FAILURE(ChooseShippedProfile());
    const std::string output = OutPath("clip.mp4");
    // The first run makes a 1 s clip.mp4, whose bytes become the reference for after the Stop.
    form->AddOneFile(MakeClip("clip.avi", 1, {"-c:v", "mpeg4", "-c:a", "libmp3lame"}));
    form->EnableListButtons(true);
    PressStart();
    ASSERT_EQ(Status(0), "Complete") << StatusTip(0).toStdString();
    QFile earlierFile(QString::fromStdString(output));
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    const QByteArray earlier = earlierFile.readAll();
    earlierFile.close();
    ASSERT_FALSE(earlier.isEmpty());

    // A longer input of the same name, into the same output, under "Overwrite".
    form->ltvTask->clear();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("in/longer")));
    // A 30 s input with the same base name in a subfolder maps to the same output clip.mp4 and
    // gives enough time to stop in the middle.
    form->AddOneFile(MakeClip("longer/clip.mov", 30, {"-c:v", "mpeg4", "-c:a", "aac"}));
    form->EnableListButtons(true);
    settings().rdbOverWrite->setChecked(true);
    bool stopPressed = false;
    bool partialWhenStopped = false;
    bool outputIntactWhenStopped = false;
    QObject::connect(form->pgbCurrent, &QProgressBar::valueChanged, [&](int value) {
        // Acts only once, on the first progress value strictly between 0 and 100, so Stop comes
        // while the encoder is writing.
        if (stopPressed || value <= 0 || value >= 100)
            return;
        stopPressed = true;
        // Records whether the partial file exists and whether the output still holds the earlier
        // bytes at the moment Stop is pressed.
        partialWhenStopped = QFile::exists(QString::fromStdString(PartialOutputName(output)));
        QFile now(QString::fromStdString(output));
        outputIntactWhenStopped = now.open(QIODevice::ReadOnly) && now.readAll() == earlier;
        form->tbtnStop->click();
    });
    // Resets the dialog record so that only the message of the second run is counted.
    scriptedDialogs().reset();
    PressStart();

    ASSERT_TRUE(stopPressed) << "the encode ended before it could be stopped";
    EXPECT_EQ(Status(0), "Stop");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The Coversion is canceled.");
    EXPECT_TRUE(partialWhenStopped) << "the encoder writes the output itself, not under its partial name";
    EXPECT_TRUE(outputIntactWhenStopped);
    QFile after(QString::fromStdString(output));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll() == earlier) << "the earlier output was changed";
    // Hidden and system files are listed too, so a leftover partial file would show up beside
    // clip.mp4.
    EXPECT_EQ(QDir(OutDir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("clip.mp4")});
    // Still the 1 s earlier output, not a piece of the 30 s encode.
    EXPECT_NEAR(Duration(output), 1, 0.25);
}

}  // namespace

namespace {

// A folder of clips is probed beside the window, several at once, each length landing in
// its own row; then the four convert two at a time into four valid files.
TEST_F(RunEndToEnd, AFolderProbedInParallelThenConvertedTwoAtATime)
{
    ASSERT_NO_FATAL_FAILURE(ChooseShippedProfile());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("in/folder")));
    const struct {
        const char* name;
        int seconds;
        const char* video;
        const char* audio;
    } clips[] = {{"c1.avi", 3, "mpeg4", "libmp3lame"},
                 {"c2.mp4", 1, "mpeg4", "aac"},
                 {"c3.mov", 4, "mpeg4", "aac"},
                 {"c4.avi", 2, "mpeg4", "libmp3lame"}};
    // The four clips have different lengths so that a length landing in the wrong row would be
    // caught.
    for (const auto& clip : clips)
        MakeClip(QStringLiteral("folder/") + clip.name, clip.seconds, {"-c:v", clip.video, "-c:a", clip.audio});

    form->AddDirectory(QString::fromStdString(InPath("folder")));
    ASSERT_EQ(form->ltvTask->RowCount(), 4);
    ASSERT_TRUE(WaitForProbes(*form));
    form->EnableListButtons(true);
    for (int row = 0; row < 4; ++row) {
        ltvItemData task;
        form->ltvTask->ReadTask(row, TaskField::All, task);
        SCOPED_TRACE(task.InputFile);
        // Rows are expected in the order of the clips table, which the per-row length check relies
        // on.
        EXPECT_EQ(ExtractFileName(task.InputFile), clips[row].name);
        EXPECT_EQ(task.Status, "OK");
        EXPECT_NEAR(task.LengthSecs, clips[row].seconds, 0.1);
        // rfind with position 0 returns 0 only when Size begins with " 160x120", so this checks
        // the prefix.
        EXPECT_EQ(task.Size.rfind(" 160x120", 0), 0u) << task.Size;
    }

    // Allows two encoders to run at the same time for this run.
    settings().speSimultaneous->setValue(2);
    PressStart();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The coversion is completed successfully.");
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Status(row), "Complete") << StatusTip(row).toStdString();
        // The expected output name is the input name without its extension plus ".mp4", e.g.
        // c3.mov gives c3.mp4 at its full 4 s, since no clip is trimmed.
        const std::string output = OutPath(RemoveExt(clips[row].name) + ".mp4");
        EXPECT_NEAR(Duration(output), clips[row].seconds, 0.25) << output;
    }
    EXPECT_EQ(form->pgbTotal->value(), 100);
    EXPECT_EQ(form->labTotalProgress->text(), "100%");
}

}  // namespace
