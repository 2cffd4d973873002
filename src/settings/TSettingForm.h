#pragma once
// The settings dialog: general preferences and the profile page. Created once at
// start and kept; its check boxes, radio buttons and synchronisation combo box are
// the live settings that the run and the main window's save read directly.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TMainForm;

class TSettingForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingForm(TMainForm* mainForm);

    void FormCreate();
    void FormShow();
    void FormClose();
    void LoadPreferences();
    void SavePreferences();
    void btnDefaultClick();
    void btnOKClick();
    void btnCancelClick();
    void sbtnBrowseClick();
    void cmbProfileChange();

    QTabWidget* pgcSetting = nullptr;
    QLineEdit* edtOutputDir = nullptr;
    QToolButton* sbtnBrowse = nullptr;
    QComboBox* cmbSyn = nullptr;
    QCheckBox* chkOpenDir = nullptr;
    QCheckBox* chkExit = nullptr;
    QCheckBox* chkTurnoff = nullptr;
    QRadioButton* rdbOverWrite = nullptr;
    QRadioButton* rdbRename = nullptr;
    QComboBox* cmbProfile = nullptr;
    QPushButton* btnSaveAs = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TMainForm* main_ = nullptr;
};
