// Names given on the command line reach the task list at start-up: files, directories
// and a ".tmp" list file of names; everything else is skipped without a message.
#include "app/TMainForm.h"
#include "app/WelcomePanel.h"
#include "common/LocalBytes.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedEncoderProcess.h"
#include "support/TestDoubles.h"
#include "tasks/TaskListView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class CommandLineTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(media_.isValid());
        // Every probe reports the same length; what matters here is which names arrive.
        encoder_.AddScript(EncoderScript{
            .chunks = {ScriptedChunk::Output("  Duration: 00:00:02.00, start: 0.000000, bitrate: 1 kb/s\n"
                                             "    Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps\n")}});
        UseEncoder(encoder_);
    }

    QString Media(const QString& name, const QByteArray& content = "x")
    {
        const QString path = media_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Starts the program with `arguments`; the captions of the task list then.
    QStringList Start(const QStringList& arguments)
    {
        MainWindowFixture::Start(arguments);
        QStringList captions;
        for (int row = 0; row < form->ltvTask->topLevelItemCount(); ++row)
            captions << form->ltvTask->topLevelItem(row)->text(0);
        return captions;
    }

    QTemporaryDir media_;
    ScriptedEncoderProcess encoder_;
};

TEST_F(CommandLineTest, FilesAndDirectoriesAreAddedInOrderAndOthersSkipped)
{
    const QString clip = Media(QStringLiteral("clip.avi"));
    const QString text = Media(QStringLiteral("notes.txt"));
    const QString folderClip = Media(QStringLiteral("folder/b.MPG"));
    Media(QStringLiteral("folder/sub/deeper.avi"));
    const QStringList rows =
        Start({clip, text, media_.filePath(QStringLiteral("folder")), media_.filePath(QStringLiteral("missing.avi"))});
    EXPECT_EQ(rows, (QStringList{clip, folderClip}));
}

TEST_F(CommandLineTest, EveryNewVideoTypeIsAddedByNameByListFileAndFromAFolder)
{
    QStringList named;
    QStringList inFolder;
    // Name order of the folder: 3gp, flv, m2ts, m4v, mkv, mts, ogv, ts, webm.
    for (const char* ext : {".3gp", ".flv", ".m2ts", ".m4v", ".mkv", ".mts", ".ogv", ".ts", ".webm"}) {
        named << Media(QStringLiteral("clip") + ext);
        inFolder << Media(QStringLiteral("folder/clip") + ext);
    }
    Media(QStringLiteral("folder/notes.txt"));
    const QString list = Media(QStringLiteral("names.tmp"), named.join('\n').toUtf8());

    EXPECT_EQ(Start(named), named);
    Close();
    EXPECT_EQ(Start({list}), named);
    Close();
    EXPECT_EQ(Start({media_.filePath(QStringLiteral("folder"))}), inFolder);
}

TEST_F(CommandLineTest, ListButtonsStartEnabledOnlyWhenTheCommandLineAddedFiles)
{
    Start({});
    for (QToolButton* b : {form->tbtnUp, form->tbtnDown, form->tbtnRemove, form->tbtnClear, form->tbtnStart})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(form->panbg->isHidden());
    Close();

    Start({Media(QStringLiteral("clip.mp4"))});
    for (QToolButton* b : {form->tbtnUp, form->tbtnDown, form->tbtnRemove, form->tbtnClear, form->tbtnStart})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form->panbg->isHidden());
}

TEST_F(CommandLineTest, AFirstArgumentEndingInTmpIsAListOfNamesAndTheRestIsIgnored)
{
    const QString a = Media(QStringLiteral("a.avi"));
    const QString b = Media(QStringLiteral("b b.mov"));
    const QString ignored = Media(QStringLiteral("ignored.avi"));
    const QString list = Media(QStringLiteral("LIST.TMP"), (a + "\r\n" + b + "\n").toUtf8());
    EXPECT_EQ(Start({list, ignored}), (QStringList{a, b}));
}

TEST_F(CommandLineTest, ATmpNameInSecondPlaceIsAnOrdinaryName)
{
    const QString a = Media(QStringLiteral("a.avi"));
    const QString list = Media(QStringLiteral("names.tmp"), a.toUtf8());
    EXPECT_EQ(Start({a, list}), QStringList{a});
}

TEST_F(CommandLineTest, AnUnreadableListFileStillLetsTheProgramStart)
{
    const QStringList rows = Start({media_.filePath(QStringLiteral("gone.tmp"))});
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

// A name in another encoding than UTF-8 (here Latin-1) names its file like any other: it
// is added from the command line, from a list file and from a directory, and the task
// and the probe get its very bytes.
TEST_F(CommandLineTest, NamesInAnotherEncodingThanUtf8AreAddedWithTheirBytes)
{
    const std::string media = media_.path().toStdString();
    const std::string folder = media + "/Vid\xE9os";
    const std::string cafe = media + "/caf\xE9.avi";
    const std::string inFolder = folder + "/na\xEFve.mpg";
    std::filesystem::create_directory(folder);
    std::ofstream(cafe) << "x";
    std::ofstream(inFolder) << "x";
    std::ofstream(media + "/names.tmp") << cafe << "\r\n" << inFolder << "\n";

    struct Case {
        const char* how;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {"names", {QStringFromBytes(cafe), QStringFromBytes(inFolder)}},
        {"list file", {QStringFromBytes(media + "/names.tmp")}},
        {"file and directory", {QStringFromBytes(cafe), QStringFromBytes(folder)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::size_t probesBefore = encoder_.starts().size();
        const QStringList rows = Start(c.arguments);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(BytesFromQString(rows[0]), cafe);
        EXPECT_EQ(BytesFromQString(rows[1]), inFolder);
        ltvItemData task;
        form->ltvTask->ReadTask(0, TaskField::All, task);
        EXPECT_EQ(task.InputFile, cafe);
        EXPECT_EQ(task.NewName, "caf\xE9");
        // Through the output editor and back: a store keeps the name's bytes.
        form->ltvTask->SetSelectedRows({true, false});
        form->ltvTaskClick();
        form->vleOutputValidate();
        form->ltvTask->ReadTask(0, TaskField::All, task);
        EXPECT_EQ(task.NewName, "caf\xE9");
        // The probes may run beside the window: their start is awaited, not timed.
        QDeadlineTimer patience(30000);
        while (encoder_.starts().size() < probesBefore + 2 && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(encoder_.starts().size(), probesBefore + 2);
        EXPECT_EQ(encoder_.starts()[probesBefore].commandLine, " -i \"" + cafe + "\"");
        Close();
    }
}

}  // namespace
