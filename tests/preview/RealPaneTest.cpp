// The main window's preview pane over the real engine: "Play" on a task whose file is
// a generated red clip shows red in VideoWindow1, and the seek bar's ticks move the
// time label.
#include "app/TMainForm.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "support/TestDoubles.h"
#include "tasks/TaskListView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

using RealPreviewPane = MainWindowFixture;

TEST_F(RealPreviewPane, PlayShowsTheFirstTasksPictureAndTheLabelFollowsTheBar)
{
    TempDir clips;
    const QString clip = QString::fromStdString(clips.File("red clip.avi"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=160x120:d=2:r=25", "-c:v", "mpeg4", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);

    Start().show();
    form->ltvTask->addTopLevelItem(new QTreeWidgetItem(QStringList{clip}));

    form->sbtnPlay->click();
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty()) << scriptedDialogs().errorTexts().join("; ").toStdString();
    TVideoWindow& window = *form->VideoWindow1;
    QElapsedTimer clock;
    clock.start();
    while (window.PaintedFrames() == 0 && clock.elapsed() < 10000)
        QTest::qWait(10);
    ASSERT_GT(window.PaintedFrames(), 0);
    const QImage picture = window.grab().toImage();
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_EQ(form->FilterGraph->GetState(), TFilterGraph::gsPlaying);

    // Once a whole second has played, a tick shows it (a slow machine may tick late,
    // at the end of the two seconds).
    clock.restart();
    while (form->labPreviewTime->text() == QStringLiteral("00:00:00") && clock.elapsed() < 10000)
        QTest::qWait(20);
    const QString shown = form->labPreviewTime->text();
    EXPECT_TRUE(shown == QStringLiteral("00:00:01") || shown == QStringLiteral("00:00:02")) << shown.toStdString();

    Close();  // the player lets go of the clip before the clip goes
}
