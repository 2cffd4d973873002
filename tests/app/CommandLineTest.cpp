// Names given on the command line reach the task list at start-up: files, directories
// and a ".tmp" list file of names; everything else is skipped without a message.
#include "app/ApplicationForms.h"
#include "app/TMainForm.h"
#include "common/LocalBytes.h"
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

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir_.isValid() && media_.isValid());
        // Every probe reports the same length; what matters here is which names arrive.
        encoder_.AddScript(EncoderScript{.chunks = {ScriptedChunk::Output(
                                             "  Duration: 00:00:02.00, start: 0.000000, bitrate: 1 kb/s\n"
                                             "    Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps\n")}});
        SetEncoderProcessFactory([this] { return encoder_.Share(); });
    }
    void TearDown() override
    {
        forms_.main.reset();
        SetEncoderProcessFactory({});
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

    QStringList Start(const QStringList& arguments)
    {
        forms_ = CreateApplicationForms(programDir_.path().toStdString(), arguments);
        QStringList captions;
        for (int row = 0; row < forms_.main->ltvTask->topLevelItemCount(); ++row)
            captions << forms_.main->ltvTask->topLevelItem(row)->text(0);
        return captions;
    }

    QTemporaryDir programDir_;
    QTemporaryDir media_;
    ScriptedEncoderProcess encoder_;
    ApplicationForms forms_;
};

TEST_F(CommandLineTest, FilesAndDirectoriesAreAddedInOrderAndOthersSkipped)
{
    const QString clip = Media(QStringLiteral("clip.avi"));
    const QString text = Media(QStringLiteral("notes.txt"));
    const QString folderClip = Media(QStringLiteral("folder/b.MPG"));
    Media(QStringLiteral("folder/sub/deeper.avi"));
    const QStringList rows = Start({clip, text, media_.filePath(QStringLiteral("folder")),
                                    media_.filePath(QStringLiteral("missing.avi"))});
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
    forms_.main.reset();
    EXPECT_EQ(Start({list}), named);
    forms_.main.reset();
    EXPECT_EQ(Start({media_.filePath(QStringLiteral("folder"))}), inFolder);
}

TEST_F(CommandLineTest, ListButtonsStartEnabledOnlyWhenTheCommandLineAddedFiles)
{
    Start({});
    TMainForm& form = *forms_.main;
    for (QToolButton* b : {form.tbtnUp, form.tbtnDown, form.tbtnRemove, form.tbtnClear, form.tbtnStart})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(form.panbg->isHidden());
    forms_.main.reset();

    Start({Media(QStringLiteral("clip.mp4"))});
    for (QToolButton* b : {forms_.main->tbtnUp, forms_.main->tbtnDown, forms_.main->tbtnRemove,
                           forms_.main->tbtnClear, forms_.main->tbtnStart})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(forms_.main->panbg->isHidden());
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
        forms_.main->ltvTask->ReadTask(0, TaskField::All, task);
        EXPECT_EQ(task.InputFile, cafe);
        EXPECT_EQ(task.NewName, "caf\xE9");
        // Through the output editor and back: a store keeps the name's bytes.
        forms_.main->ltvTask->SetSelectedRows({true, false});
        forms_.main->ltvTaskClick();
        forms_.main->vleOutputValidate();
        forms_.main->ltvTask->ReadTask(0, TaskField::All, task);
        EXPECT_EQ(task.NewName, "caf\xE9");
        // The probes may run beside the window: their start is awaited, not timed.
        QDeadlineTimer patience(30000);
        while (encoder_.starts().size() < probesBefore + 2 && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(encoder_.starts().size(), probesBefore + 2);
        EXPECT_EQ(encoder_.starts()[probesBefore].commandLine, " -i \"" + cafe + "\"");
        forms_.main.reset();
    }
}

}  // namespace
