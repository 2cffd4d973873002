#include "demo/DemoDriver.h"

#include "app/TMainForm.h"
#include "common/HandlerGuard.h"
#include "settings/TSettingForm.h"
#include "tasks/TaskListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

class DemoDriver : public QObject {
public:
    DemoDriver(TMainForm& form, QString outputDir, QString shotsDir)
        : QObject(&form), form_(form), outputDir_(std::move(outputDir)), shotsDir_(std::move(shotsDir))
    {
        watch_.setInterval(200);
        connect(&watch_, &QTimer::timeout, this, [this] { Watch(); });
    }

    void Run()
    {
        // No completion action may end the demonstration early, and none may power
        // the machine off.
        if (TSettingForm* settings = form_.SettingForm()) {
            settings->chkOpenDir->setChecked(false);
            settings->chkExit->setChecked(false);
            settings->chkTurnoff->setChecked(false);
        }
        if (form_.cmbProfile->count() > 0) {
            form_.cmbProfile->setCurrentIndex(0);
            guarded([&] { form_.cmbProfileChange(); });
        }
        QDir().mkpath(outputDir_);
        form_.edtOutputdir->setText(outputDir_);
        Say(QStringLiteral("Converting %1 files with the profile \"%2\" into %3")
                .arg(form_.ltvTask->topLevelItemCount())
                .arg(form_.cmbProfile->currentText(), outputDir_));
        Save(form_.grab(), QStringLiteral("clipvane-before.png"));

        watch_.start();
        // Start as the user presses it; the run goes on beside the window, and the
        // watch sees it end.
        form_.tbtnStart->click();
        started_ = true;
    }

private:
    void Finish()
    {
        watch_.stop();
        Save(form_.grab(), QStringLiteral("clipvane-after.png"));
        if (!duringTaken_)
            Say(QStringLiteral("The run ended before a screenshot during it could be taken."));
        Say(QStringLiteral("Screenshots: %1/clipvane-before.png, clipvane-during.png, clipvane-complete.png, "
                           "clipvane-after.png")
                .arg(shotsDir_));
        Say(QStringLiteral("Converted files: %1").arg(outputDir_));
        // Leave without the window's close: the demonstration's output directory must
        // not become the user's stored one.
        QCoreApplication::exit(0);
    }

    // While the run goes on: a screenshot once the bars move, and the message at the
    // end answered after its screenshot.
    void Watch()
    {
        if (started_ && form_.RunState == 0) {
            Finish();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Say(QStringLiteral("Message \"%1\": %2").arg(box->windowTitle(), box->text()));
            QPixmap screen;
            if (QScreen* primary = QGuiApplication::primaryScreen())
                screen = primary->grabWindow(0);
            Save(screen.isNull() ? box->grab() : screen, QStringLiteral("clipvane-complete.png"));
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            return;
        }
        // Kept once the total bar shows a fair part of the batch; until then each
        // look replaces the last, so that a very quick run still leaves one.
        if (form_.RunState == 1 && !duringSaved_) {
            Save(form_.grab(), QStringLiteral("clipvane-during.png"));
            duringSaved_ = form_.pgbTotal->value() >= 20;
            duringTaken_ = true;
        }
    }

    void Save(const QPixmap& shot, const QString& name)
    {
        const QString path = QDir(shotsDir_).filePath(name);
        if (!shot.save(path))
            Say(QStringLiteral("Could not save %1").arg(path));
    }

    static void Say(const QString& line)
    {
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    }

    TMainForm& form_;
    const QString outputDir_;
    const QString shotsDir_;
    QTimer watch_;
    bool started_ = false;
    bool duringSaved_ = false;
    bool duringTaken_ = false;
};

}  // namespace

void StartDemo(TMainForm& form, const QString& outputDir, const QString& shotsDir)
{
    QDir().mkpath(shotsDir);
    auto* driver = new DemoDriver(form, QDir(outputDir).absolutePath(), QDir(shotsDir).absolutePath());
    // Once the event loop runs and the window has been painted.
    QTimer::singleShot(1500, driver, [driver] { driver->Run(); });
}
