// The main window's start-up, preferences, arrangement handlers and the buttons that
// only open other windows.
#include "app/TMainForm.h"

#include "app/AboutForm.h"
#include "app/SplitterHandle.h"
#include "app/WelcomePanel.h"
#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "common/QtColours.h"
#include "common/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/EncoderProcess.h"
#include "platform/Shell.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "settings/TSettingForm.h"
#include "store/Preferences.h"
#include "store/StartFolders.h"
#include "store/TNewInifile.h"
#include "tasks/FileAddQueue.h"
#include "tasks/InputExpansion.h"
#include "tasks/TaskListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Together with kPublisherAddress this makes the welcome panel's link text in FormCreate; only the
// address is opened when the link is clicked.
const char* const kPublisherName = "Clipvane Project";
const char* const kPublisherAddress = "https://clipvane.example.org/";

// LoadPreferences, SavePreferences and the version read in FormCreate all open this one file, so
// they share the folder that ChooseProgramFolders picked in FormCreate.
const std::string& MainPreferencesPath()
{
    return programValues().folders.preferencesFile;
}

// Lets the welcome panel's link act on a click and show the pressed colour while the
// button is down.
class LinkClickFilter : public QObject {
public:
    // The filter's parent is the label, so Qt deletes the filter together with the label. The
    // click callback is held inside the filter.
    LinkClickFilter(QLabel* label, WelcomePanel* panel, std::function<void()> onClick)
        : QObject(label), label_(label), panel_(panel), onClick_(std::move(onClick))
    {
    }

protected:
    // A press marks the link as pressed. A release clears that mark and runs the callback only if
    // the pointer is still inside the label's rectangle, so a press that is dragged off the link
    // only restores the colour. Returning false lets the label handle every event as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            panel_->SetLinkPressed(true);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            panel_->SetLinkPressed(false);
            if (label_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                onClick_();
        }
        return false;
    }

private:
    QLabel* label_;
    WelcomePanel* panel_;
    std::function<void()> onClick_;
};

}  // namespace

// The task area and the profile column must exist before they are added to the row. panMain alone
// gets stretch 1, so the window's spare width goes to the task area and the profile column keeps
// the fixed width set on it.
TMainForm::TMainForm(const std::string& programDir, const QStringList& arguments, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));

    BuildToolBar();
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    BuildTaskArea();
    BuildProfileColumn();
    row->addWidget(panMain, 1);
    row->addWidget(panSplitter);
    row->addWidget(panProfile);
    setCentralWidget(central);

    // Memo1 is created hidden and is never added to the layout.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVisible(false);

    timerTime = new QTimer(this);
    timerTime->setObjectName(QStringLiteral("timerTime"));
    // timerTimeTimer adds one to ElapsedSecs on each tick, so this interval is what makes that
    // count whole seconds.
    timerTime->setInterval(1000);

    resize(798, 539);
    // The centre comes from the 798×539 rectangle just set. For example, an available area of
    // 1920×1040 at the origin has centre (959,519) and the rectangle's centre is (398,269), so the
    // window moves to (561,250).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The bottom panels follow panMain's width, which is known only once the layout has
    // placed it; so the arrangement runs when panMain is resized (with the window, or by
    // the "<>" handle).
    panMain->installEventFilter(this);

    // ConnectHandlers needs every widget the Build calls made. It also creates Adds and Run, and
    // TakeCommandLine inside FormCreate uses Adds, so FormCreate must come last.
    ConnectHandlers();
    guarded([&] { FormCreate(programDir, arguments); });
}

// Disconnecting by receiver also removes the lambda connections, because each one was made with
// this as its context. findChildren searches recursively, so nested controls are included.
TMainForm::~TMainForm()
{
    // The controls outlive this window's own fields while they are taken down, and some
    // of them still signal then (the task list's model resets as it goes): nothing of
    // theirs may reach a handler of a window that is half gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// Each of the three may be null. The handlers here test before use: About and the settings buttons
// then do nothing, and SavePreferences falls back to MainDefaults.
void TMainForm::SetSecondaryForms(TAboutForm* about, TSettingForm* settings, TSizeForm* size)
{
    AboutForm_ = about;
    SettingForm_ = settings;
    SizeForm_ = size;
}

void TMainForm::ConnectHandlers()
{
    connect(tbtnHelp, &QToolButton::clicked, this, [this] { guarded([&] { tbtnHelpClick(); }); });
    connect(tbtnAbout, &QToolButton::clicked, this, [this] { guarded([&] { tbtnAboutClick(); }); });
    connect(tbtnSetting, &QToolButton::clicked, this, [this] { guarded([&] { tbtnSettingClick(); }); });
    connect(bbtnSetting, &QPushButton::clicked, this, [this] { guarded([&] { bbtnSettingClick(); }); });
    connect(bbtnBrowser, &QPushButton::clicked, this, [this] { guarded([&] { bbtnBrowserClick(); }); });
    connect(bbtnOpen, &QPushButton::clicked, this, [this] { guarded([&] { bbtnOpenClick(); }); });
    connect(btnOutput, &QPushButton::clicked, this, [this] { guarded([&] { btnOutputClick(); }); });
    connect(btnVideo, &QPushButton::clicked, this, [this] { guarded([&] { btnVideoClick(); }); });
    connect(btnAudio, &QPushButton::clicked, this, [this] { guarded([&] { btnAudioClick(); }); });
    connect(btnAdvanced, &QPushButton::clicked, this, [this] { guarded([&] { btnAdvancedClick(); }); });
    // The splitter reports drags through a plain callback member, not a signal, so the guard is
    // wrapped in by hand.
    panSplitter->OnMouseMove = [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x) {
        guarded([&] { panSplitterMouseMove(buttons, mods, x); });
    };
    labLink->installEventFilter(new LinkClickFilter(labLink, panbg, [this] { guarded([&] { labLinkClick(); }); }));

    ConnectTaskList();
    ConnectOutputEditor();
    ConnectProfiles();
    ConnectRun();
    ConnectPreview();
}

// The trailing separator lets the encoder path and the help file be joined straight onto
// programDir. BuildInputExts must run before TakeCommandLine, because IsSupportedFile reads
// InputExts.
void TMainForm::FormCreate(const std::string& programDir, const QStringList& arguments)
{
    ProgramValues& values = programValues();
    values.programDir = AddTrailingBackslash(programDir);
    // Preferences.ini and the profiles stay beside the program only where it may write.
    values.folders = ChooseProgramFolders(values.programDir);
    // This is only the default; LoadPreferences replaces it with the stored path on the first
    // show.
    edtOutputdir->setText(QStringFromBytes(values.folders.defaultOutputDir));
    values.encoderPath = values.programDir + "vencore.dll";

    values.versionText = ReadVersionText(MainPreferencesPath());

    // The user guide ships as HTML beside the program: a compiled help file needs a
    // viewer that a Linux desktop does not have.
    values.helpFile = values.programDir + "Clipvane.html";
    setWindowTitle(QString::fromStdString(values.title + " V" + values.versionText));

    BuildInputExts();
    BuildCatalogue();
    TakeCommandLine(arguments);
    // Adds may still be taking files in, so the list buttons are enabled here only if rows already
    // exist.
    if (ltvTask->topLevelItemCount() > 0)
        EnableListButtons(true);

    setAcceptDrops(true);
    // 607 is a starting width only; FormResize sets both panels to panMain's width as soon as
    // panMain is resized.
    panBottomCenter->resize(607, panBottomCenter->height());
    panBottomLeft->resize(607, panBottomLeft->height());
    panBottomLeft->hide();

    labTitle->setText(QString::fromStdString(values.title));
    labTitleShadow->setText(QString::fromStdString(values.title));
    labLink->setText(QString::fromLatin1(kPublisherName) + QStringLiteral(" - ") +
                     QString::fromLatin1(kPublisherAddress));
    labLink->setAccessibleName(labLink->text());
}

// When the first argument is a list file, its entries replace all the arguments, and any later
// arguments are ignored. Plain files are kept only if supported, and directories are expanded one
// level. Names that are neither a file nor a directory are dropped. Skipped files are counted
// here, but no tip is shown.
void TMainForm::TakeCommandLine(const QStringList& arguments)
{
    // Names are tested and read through their bytes: a name in another encoding than
    // UTF-8 is as good a name as any.
    const bool listFile = !arguments.isEmpty() && IsListFileName(BytesFromQString(arguments.first()));
    QStringList names = arguments;
    if (listFile) {
        names.clear();
        for (const std::string& name : ReadListFile(BytesFromQString(arguments.first())))
            names << QStringFromBytes(name);
    }
    // One add of them all: the window shows while the rest of a long list comes in.
    QStringList files;
    int skipped = 0;
    for (const QString& name : names) {
        if (IsFileAt(name)) {
            if (IsSupportedFile(name))
                files << name;
        } else if (IsDirectoryAt(name)) {
            files += DirectoryFiles(name, skipped);
        }
    }
    Adds->Add(files);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shown_ makes the preferences load on the first show only, so hiding and showing the window
    // again reloads nothing.
    if (!shown_) {
        shown_ = true;
        guarded([&] { FormShow(); });
    }
}

void TMainForm::FormShow()
{
    LoadPreferences();
}

void TMainForm::LoadPreferences()
{
    TNewInifile ini(MainPreferencesPath());
    edtOutputdir->setText(QStringFromBytes(ini.ReadString(PreferenceKeys::kMainSection, PreferenceKeys::kOutputPath,
                                                          programValues().folders.defaultOutputDir)));
    if (cmbProfile->count() > 0) {
        std::vector<std::string> catalogue;
        for (int i = 0; i < cmbProfile->count(); ++i)
            catalogue.push_back(BytesFromQString(cmbProfile->itemText(i)));
        // setCurrentIndex does not emit activated, which is the only signal connected, so
        // cmbProfileChange is called here by hand to load the profile once.
        cmbProfile->setCurrentIndex(SelectStoredProfile(ReadStoredProfile(ini), catalogue));
        cmbProfileChange();
    }
    ini.Close();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Preferences are saved on every close attempt, including one that is ignored because a batch
    // is still running.
    guarded([&] { FormClose(); });
    if (RunState != 0) {
        // A running batch goes on to its end; the program ends when it returns.
        CloseAfterRun = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // quit ends the event loop even while other top-level windows are still open.
    QApplication::quit();
}

void TMainForm::FormClose()
{
    SavePreferences();
}

void TMainForm::SavePreferences()
{
    // The settings dialog's controls are the live settings, whether or not it was left
    // with OK; the output directory is the main window's own.
    GeneralPreferences prefs =
        SettingForm_ ? SettingForm_->CurrentPreferences() : MainDefaults(programValues().folders.defaultOutputDir);
    prefs.outputPath = BytesFromQString(edtOutputdir->text());
    TNewInifile ini(MainPreferencesPath());
    // With nothing selected, index -1 is written with an empty name, which is the state
    // BuildCatalogue leaves when nothing was stored.
    const std::string profileName = cmbProfile->currentIndex() >= 0 ? BytesFromQString(cmbProfile->currentText()) : "";
    WriteMainPreferences(ini, cmbProfile->currentIndex(), profileName, prefs);
    ini.Close();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panMain && event->type() == QEvent::Resize)
        FormResize();
    // The resize is only observed: the event always passes on to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

// Each position depends on the one set just before it, so the order matters. For example, with a
// width of 607, bbtnSetting moves to x 517 and cmbProfile becomes 434 wide. bbtnBrowser moves to
// 432 and edtOutputdir becomes 349. labCurProgress moves to 580 and pgbCurrent becomes 457.
void TMainForm::FormResize()
{
    const int width = panMain->width();
    panBottomCenter->resize(width, panBottomCenter->height());
    panBottomLeft->resize(width, panBottomLeft->height());

    bbtnSetting->move(panBottomCenter->width() - 90, bbtnSetting->y());
    cmbProfile->resize(bbtnSetting->x() - 83, cmbProfile->height());
    bbtnOpen->move(panBottomCenter->width() - 90, bbtnOpen->y());
    bbtnBrowser->move(bbtnOpen->x() - 85, bbtnBrowser->y());
    edtOutputdir->resize(bbtnBrowser->x() - 83, edtOutputdir->height());

    labCurProgress->move(panBottomLeft->width() - 27, labCurProgress->y());
    pgbCurrent->resize(labCurProgress->x() - 123, pgbCurrent->height());
    labTotalProgress->move(panBottomLeft->width() - 27, labTotalProgress->y());
    pgbTotal->resize(labTotalProgress->x() - 123, pgbTotal->height());
}

void TMainForm::panSplitterMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x)
{
    // Only a plain left-button drag with a non-zero x resizes; any modifier key or other button
    // leaves the column as it is.
    if (buttons != Qt::LeftButton || modifiers != Qt::NoModifier || x == 0)
        return;
    const int taskAreaMin = std::max(kTaskAreaMinWidth, panMain->minimumSizeHint().width());
    // The task area keeps at least the larger of kTaskAreaMinWidth and its own size hint, the same
    // floor that FitProfileColumn uses.
    panProfile->setFixedWidth(DraggedProfileColumnWidth(panProfile->width(), x, panMain->width(), taskAreaMin));
    // The layout places the column at once so that the next step measures from there.
    if (centralWidget() && centralWidget()->layout())
        centralWidget()->layout()->activate();
    FormResize();
}

// The caption "+" means collapsed. A collapsed section is 1 px high. An open one is rows × row
// height plus one pixel per row plus one; for example, 5 rows of 18 px give 96.
void TMainForm::ToggleSection(QPushButton* button, TValueListEditor* editor)
{
    if (button->text() != QStringLiteral("+")) {
        editor->setFixedHeight(1);
        button->setText(QStringLiteral("+"));
    } else {
        const int rows = editor->RowCount();
        editor->setFixedHeight(rows * editor->DefaultRowHeight() + rows + 1);
        button->setText(QStringLiteral("-"));
    }
}

void TMainForm::btnOutputClick()
{
    ToggleSection(btnOutput, vleOutput);
}
void TMainForm::btnVideoClick()
{
    ToggleSection(btnVideo, vleVideo);
}
void TMainForm::btnAudioClick()
{
    ToggleSection(btnAudio, vleAudio);
}
void TMainForm::btnAdvancedClick()
{
    ToggleSection(btnAdvanced, vleAdvanced);
}

void TMainForm::tbtnHelpClick()
{
    platform::Shell::instance().Open(QString::fromStdString(programValues().helpFile));
}

void TMainForm::tbtnAboutClick()
{
    if (AboutForm_)
        AboutForm_->show();
}

void TMainForm::tbtnSettingClick()
{
    if (!SettingForm_)
        return;
    SettingForm_->pgcSetting->setCurrentIndex(0);
    SettingForm_->show();
}

void TMainForm::bbtnSettingClick()
{
    if (!SettingForm_)
        return;
    SettingForm_->show();
    // The page is chosen after show. The index is copied as a number, so it matches only while
    // both combo boxes list the same names in the same order. The dialog's cmbProfileChange is
    // then called directly so that it loads that profile.
    SettingForm_->pgcSetting->setCurrentIndex(1);
    SettingForm_->cmbProfile->setCurrentIndex(cmbProfile->currentIndex());
    SettingForm_->cmbProfileChange();
}

void TMainForm::bbtnBrowserClick()
{
    QString directory;
    if (platform::Dialogs::instance().BrowseForFolder(this, QStringLiteral("Select the output directory."), QString(),
                                                      directory))
        edtOutputdir->setText(QStringFromBytes(AddTrailingBackslash(BytesFromQString(directory))));
}

void TMainForm::bbtnOpenClick()
{
    const QString dir = edtOutputdir->text();
    // An empty or missing directory is ignored without a message.
    if (!dir.isEmpty() && IsDirectoryAt(dir))
        platform::Shell::instance().Open(dir);
}

void TMainForm::labLinkClick()
{
    platform::Shell::instance().Open(QString::fromLatin1(kPublisherAddress));
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag that carries URLs is accepted here; non-local and unsupported entries are sorted
    // out on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << LocalFileOfUrl(url);
    // The drop is accepted before DropPaths runs, so the source sees it accepted even when a
    // running batch means nothing is added.
    event->acceptProposedAction();
    guarded([&] { DropPaths(paths); });
}
