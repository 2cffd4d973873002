#pragma once
// The settings dialog: general preferences and the profile page. Created once at
// start and kept; its check boxes, radio buttons and synchronisation combo box are
// the live settings that the run and the main window's save read directly.
//
// It is shown without a modal loop; while it is visible the main window is disabled.
#include "common/SecondaryForm.h"
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QWidget;
class SectionHeader;
class SettingsWindow;
class TValueListEditor;
struct GeneralPreferences;

class TSettingForm : public SecondaryForm {
    Q_OBJECT
public:
    explicit TSettingForm(SettingsWindow& mainWindow);

    // ---- General page and the dialog ---------------------------------------------
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void LoadPreferences();
    void SavePreferences();
    // The six general preferences as the dialog's controls hold them now.
    GeneralPreferences CurrentPreferences() const;
    void btnDefaultClick();
    void btnOKClick();
    void btnCancelClick();
    void sbtnBrowseClick();

    // ---- Profiles page -----------------------------------------------------------
    void cmbProfileChange();
    void btnSaveAsClick();
    void btnVideoClick();
    void btnAudioClick();
    void btnAdvancedClick();
    void RefreshEditors();
    void LoadProfile(const QString& path);
    void SaveProfile(const QString& path);
    void SaveProfileAs(const QString& source, const QString& target);
    // Program directory + "Profiles/" + name + ".vcp".
    QString ProfilePath(const QString& name) const;

    // ---- Controls (objectName = member name) ---------------------------------------
    QTabWidget* pgcSetting = nullptr;
    QWidget* tabGeneral = nullptr;
    QWidget* tabProfiles = nullptr;

    QLabel* labOutputDir = nullptr;
    QLineEdit* edtOutputDir = nullptr;
    QToolButton* sbtnBrowse = nullptr;
    QLabel* labSyn = nullptr;
    QComboBox* cmbSyn = nullptr;
    QFrame* Bevel1 = nullptr;
    QCheckBox* chkOpenDir = nullptr;
    QCheckBox* chkExit = nullptr;
    QCheckBox* chkTurnoff = nullptr;
    QGroupBox* gpbOverwrite = nullptr;
    QRadioButton* rdbOverWrite = nullptr;
    QRadioButton* rdbRename = nullptr;
    QLabel* labSimultaneous = nullptr;
    QSpinBox* speSimultaneous = nullptr;

    QComboBox* cmbProfile = nullptr;
    QPushButton* btnSaveAs = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    SectionHeader* panVideo = nullptr;
    SectionHeader* panAudio = nullptr;
    SectionHeader* panAdvanced = nullptr;
    QPushButton* btnVideo = nullptr;
    QPushButton* btnAudio = nullptr;
    QPushButton* btnAdvanced = nullptr;
    TValueListEditor* vleVideo = nullptr;
    TValueListEditor* vleAudio = nullptr;
    TValueListEditor* vleAdvanced = nullptr;
    QPlainTextEdit* memDescription = nullptr;

    QPushButton* btnDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void BuildGeneralPage();
    void BuildProfilesPage();
    void BuildButtonRow();
    void ConnectHandlers();
    void ConnectProfileHandlers();
    void ToggleSection(QPushButton* button, TValueListEditor* editor);

    SettingsWindow& main_;
};
