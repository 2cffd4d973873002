#include "settings/TSettingForm.h"

#include "app/TMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TSettingForm::TSettingForm(TMainForm* mainForm) : QDialog(mainForm, Qt::Dialog), main_(mainForm)
{
    setObjectName(QStringLiteral("SettingForm"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    pgcSetting = new QTabWidget(this);
    layout->addWidget(pgcSetting);
    auto* general = new QWidget;
    pgcSetting->addTab(general, QStringLiteral("     General     "));
    pgcSetting->addTab(new QWidget, QStringLiteral("     Profiles     "));
    edtOutputDir = new QLineEdit(general);
    sbtnBrowse = new QToolButton(general);
    cmbSyn = new QComboBox(general);
    cmbSyn->addItems({QStringLiteral("Auto"), QStringLiteral("Force Mode"), QStringLiteral("Progressive Mode")});
    chkOpenDir = new QCheckBox(QStringLiteral("Open the output directory when the task is completed. "), general);
    chkExit = new QCheckBox(QStringLiteral("Exit the program when the task is completed."), general);
    chkTurnoff = new QCheckBox(QStringLiteral("Turn off the computer when the task is completed."), general);
    rdbOverWrite = new QRadioButton(QStringLiteral("Overwrite"), general);
    rdbRename = new QRadioButton(QStringLiteral("Not overwrite (Rename to <Filename> + Index"), general);
    cmbProfile = new QComboBox(this);
    btnSaveAs = new QPushButton(QStringLiteral("&Save as..."), this);
    btnDefault = new QPushButton(QStringLiteral("&Load Default"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    rdbOverWrite->setChecked(true);
    chkOpenDir->setChecked(true);
}

void TSettingForm::FormCreate() {}
void TSettingForm::FormShow() {}
void TSettingForm::FormClose() {}
void TSettingForm::LoadPreferences() {}
void TSettingForm::SavePreferences() {}
void TSettingForm::btnDefaultClick() {}
void TSettingForm::btnOKClick() {}
void TSettingForm::btnCancelClick() {}
void TSettingForm::sbtnBrowseClick() {}
void TSettingForm::cmbProfileChange() {}
void TSettingForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TSettingForm::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
