#pragma once
// The main window. It owns the task list (whose rows are the tasks), the four editors
// of the "Profile Detail" panel, the preview pane, the run timer and the encoder state.
// Its handlers are short and call the features' classes; they are defined in the
// MainForm*.cpp files beside this one, one file for each part of the window.
#include "settings/SettingsWindow.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TValueListEditor;
class TFilterGraph;
class TVideoWindow;
class TDSTrackBar;
class TAboutForm;
class TSettingForm;
class TSizeForm;
class EncoderProcess;
class SplitterHandle;
class SectionHeader;
class TaskListView;
class TaskProbing;
class FileAddQueue;
class WelcomePanel;
class RunController;

class TMainForm : public QMainWindow, public SettingsWindow {
    Q_OBJECT
public:
    // `programDir` is the program directory (the executable's, or a test's own), where
    // vencore.dll, the shipped profiles and the user guide are; `arguments` are the
    // command-line names (without the program itself).
    explicit TMainForm(const std::string& programDir, const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The secondary windows, created once right after the main window.
    void SetSecondaryForms(TAboutForm* about, TSettingForm* settings, TSizeForm* size);
    TSettingForm* SettingForm() const { return SettingForm_; }
    TSizeForm* SizeForm() const { return SizeForm_; }
    TAboutForm* AboutForm() const { return AboutForm_; }

    // ---- What the settings dialog reads and sets here (SettingsWindow) -----------
    QWidget* Window() override { return this; }
    QStringList ProfileNames() const override;
    QString ChosenProfileName() const override;
    QString OutputDirectory() const override;
    void SetOutputDirectory(const QString& directory) override;
    void ReloadChosenProfile() override;

    // ---- Application shell -------------------------------------------------------
    void FormCreate(const std::string& programDir, const QStringList& arguments);
    void FormShow();
    void FormClose();
    void FormResize();
    void panSplitterMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x);
    void ToggleSection(QPushButton* button, TValueListEditor* editor);
    void btnOutputClick();
    void btnVideoClick();
    void btnAudioClick();
    void btnAdvancedClick();
    void tbtnHelpClick();
    void tbtnAboutClick();
    void tbtnSettingClick();
    void bbtnSettingClick();
    void bbtnBrowserClick();
    void bbtnOpenClick();
    void labLinkClick();
    void LoadPreferences();
    void SavePreferences();
    void TakeCommandLine(const QStringList& arguments);

    // ---- Task list ---------------------------------------------------------------
    void AddOneFile(const QString& path);
    int AddDirectory(const QString& directory);  // the files there skipped for their type
    // The files of a directory that the list takes, in name order; `skipped` counts up
    // the others.
    QStringList DirectoryFiles(const QString& directory, int& skipped) const;
    // Files are added through `Adds`, a slice at a time; true while some still wait.
    bool AddingFiles() const;
    bool IsSupportedFile(const QString& path) const;
    void BuildInputExts();
    void EnableListButtons(bool enabled);
    void tbtnAddFileClick();
    void tbtnAddDirClick();
    void tbtnUpClick();
    void tbtnDownClick();
    void tbtnRemoveClick();
    void tbtnClearClick();
    void ppmTaskPopup();
    void ltvTaskKeyDown(int key);
    void ltvTaskDblClick();
    void ltvTaskClick();
    void ltvTaskResize(int newWidth);
    void DropPaths(const QStringList& paths);
    void ProbeFile(const QString& path);

    // ---- Per-task output options -------------------------------------------------
    void ltvTaskSelectItem();
    void ShowProbedEnd();
    void vleOutputMouseDown();
    void vleOutputValidate();
    void RefreshEditors();

    // ---- Profiles ----------------------------------------------------------------
    void BuildCatalogue();
    void cmbProfileChange();
    void LoadProfile(const QString& path);
    // Widens the profile column so that every value and choice of the loaded profile
    // shows whole.
    void FitProfileColumn();
    void vleVideoStringsChange();
    QString ProfilePath(const QString& name) const;

    // ---- Conversion run ----------------------------------------------------------
    void tbtnStartClick();
    void tbtnStopClick();
    void timerTimeTimer();
    void LockControls();
    void UnlockControls();

    // ---- Preview -----------------------------------------------------------------
    void PlaySelectedTask();
    void sbtnPlayClick();
    void sbtnPauseClick();
    void sbtnStopClick();
    void TrackBarTimer(unsigned currentPos, unsigned stopPos);

    // ---- Controls (objectName = member name) ---------------------------------------
    QToolBar* Toolbar1 = nullptr;
    QToolButton* tbtnAddFile = nullptr;
    QToolButton* tbtnAddDir = nullptr;
    QToolButton* tbtnUp = nullptr;
    QToolButton* tbtnDown = nullptr;
    QToolButton* tbtnRemove = nullptr;
    QToolButton* tbtnClear = nullptr;
    QToolButton* tbtnStart = nullptr;
    QToolButton* tbtnStop = nullptr;
    QToolButton* tbtnSetting = nullptr;
    QToolButton* tbtnAbout = nullptr;
    QToolButton* tbtnHelp = nullptr;

    QFrame* panMain = nullptr;
    QFrame* panLeft = nullptr;
    TaskListView* ltvTask = nullptr;
    QMenu* ppmTask = nullptr;
    QAction* Open1 = nullptr;
    QAction* AddFiles1 = nullptr;
    QAction* AddDirectorys1 = nullptr;
    QAction* Remove1 = nullptr;
    QAction* Clear1 = nullptr;
    WelcomePanel* panbg = nullptr;
    QLabel* labTitle = nullptr;
    QLabel* labTitleShadow = nullptr;
    QLabel* labLink = nullptr;

    QFrame* panBottom = nullptr;
    QFrame* panBottomCenter = nullptr;
    QComboBox* cmbProfile = nullptr;
    QPushButton* bbtnSetting = nullptr;
    QLineEdit* edtOutputdir = nullptr;
    QPushButton* bbtnBrowser = nullptr;
    QPushButton* bbtnOpen = nullptr;
    QFrame* panBottomLeft = nullptr;
    QLabel* labConvertingFile = nullptr;
    QLabel* labElapsed = nullptr;
    QLabel* labRemaining = nullptr;
    QProgressBar* pgbCurrent = nullptr;
    QLabel* labCurProgress = nullptr;
    QProgressBar* pgbTotal = nullptr;
    QLabel* labTotalProgress = nullptr;

    SplitterHandle* panSplitter = nullptr;
    QFrame* panProfile = nullptr;
    QSplitter* Splitter1 = nullptr;
    QGroupBox* gpbProfile = nullptr;
    QScrollArea* ProfileScrollBox = nullptr;
    SectionHeader* panOutput = nullptr;
    SectionHeader* panVideo = nullptr;
    SectionHeader* panAudio = nullptr;
    SectionHeader* panAdvanced = nullptr;
    QPushButton* btnOutput = nullptr;
    QPushButton* btnVideo = nullptr;
    QPushButton* btnAudio = nullptr;
    QPushButton* btnAdvanced = nullptr;
    TValueListEditor* vleOutput = nullptr;
    TValueListEditor* vleVideo = nullptr;
    TValueListEditor* vleAudio = nullptr;
    TValueListEditor* vleAdvanced = nullptr;

    QFrame* panPreview = nullptr;
    QFrame* panPreviewButton = nullptr;
    TVideoWindow* VideoWindow1 = nullptr;
    QFrame* panRight1 = nullptr;
    TDSTrackBar* TrackBar = nullptr;
    QPushButton* sbtnPlay = nullptr;
    QPushButton* sbtnPause = nullptr;
    QPushButton* sbtnStop = nullptr;
    QLabel* labPreviewTime = nullptr;
    TFilterGraph* FilterGraph = nullptr;

    QPlainTextEdit* Memo1 = nullptr;
    QTimer* timerTime = nullptr;

    // ---- Fields --------------------------------------------------------------------
    QStringList InputExts;
    QString InputMask;
    QString OpenDialogFilter;
    int ColumnWidthRef = 562;
    // The input file of the task whose options vleOutput shows; empty when none.
    QString OutputEditorTask;
    // The row of that task while it waits for its probe to give its end, which the
    // editor then shows; invalid otherwise.
    QPersistentModelIndex OutputEditorAwaitingEnd;

    QString OutputExt;

    int RunState = 0;
    // The window was closed while a run was going on: end the program when it returns.
    bool CloseAfterRun = false;
    int ElapsedSecs = 0;
    int RemainingSecs = 0;

    // The work beside the window: new rows are probed by `Probing`, and `Run` drives
    // the conversion engine through a batch and shows it. Both are children of the window.
    TaskProbing* Probing = nullptr;
    RunController* Run = nullptr;
    // The files of an add that are still to come into the list.
    FileAddQueue* Adds = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildTaskArea();
    void BuildBottomPanels();
    void BuildProfileColumn();
    void BuildPreviewPane();
    void BuildWelcomePanel();
    void ConnectHandlers();
    // Each part of the window wires its own controls (defined next to its handlers).
    void ConnectTaskList();
    void ConnectOutputEditor();
    void ConnectProfiles();
    void ConnectRun();
    void ConnectPreview();

    TAboutForm* AboutForm_ = nullptr;
    TSettingForm* SettingForm_ = nullptr;
    TSizeForm* SizeForm_ = nullptr;
    bool shown_ = false;
};
