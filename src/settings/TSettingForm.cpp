// The settings dialog's life: creation, showing and closing, OK and Cancel, and the
// folder button of the "General" page.
#include "settings/TSettingForm.h"

#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/TextHelpers.h"
#include "platform/Dialogs.h"
#include "settings/SettingsWindow.h"

#include <QComboBox>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

void TSettingForm::ConnectHandlers()
{
    connect(btnDefault, &QPushButton::clicked, this, [this] { guarded([&] { btnDefaultClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { guarded([&] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([&] { btnCancelClick(); }); });
    connect(sbtnBrowse, &QToolButton::clicked, this, [this] { guarded([&] { sbtnBrowseClick(); }); });
}

void TSettingForm::FormCreate()
{
    cmbProfile->clear();
    cmbProfile->addItems(main_.ProfileNames());
    // Adding to an empty combo box selects the first item; the copy starts with none.
    cmbProfile->setCurrentIndex(-1);
    LoadPreferences();
}

void TSettingForm::FormShow()
{
    DisableMainWindow();
    edtOutputDir->setText(main_.OutputDirectory());
}

void TSettingForm::FormClose()
{
    EnableMainWindow();
}

void TSettingForm::sbtnBrowseClick()
{
    QString directory;
    if (platform::Dialogs::instance().BrowseForFolder(this, QStringLiteral("Select the output directory."), QString(),
                                                      directory))
        edtOutputDir->setText(QStringFromBytes(AddTrailingBackslash(BytesFromQString(directory))));
}

void TSettingForm::btnOKClick()
{
    main_.SetOutputDirectory(edtOutputDir->text());
    SavePreferences();
    const QString path = ProfilePath(cmbProfile->currentText());
    if (IsFileAt(path))
        SaveProfile(path);
    if (main_.ChosenProfileName() == cmbProfile->currentText())
        main_.ReloadChosenProfile();
    close();
}

void TSettingForm::btnCancelClick()
{
    // The controls keep what the user set: they are the live settings.
    close();
}
