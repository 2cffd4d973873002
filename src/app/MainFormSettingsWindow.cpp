// What the settings dialog reads and sets of the main window: the profile list it
// copies, the output directory it shows and writes back, and the reload of the chosen
// profile after the dialog saved its file.
#include "app/TMainForm.h"

#include <QComboBox>
#include <QLineEdit>

QStringList TMainForm::ProfileNames() const
{
    QStringList names;
    for (int i = 0; i < cmbProfile->count(); ++i)
        names << cmbProfile->itemText(i);
    return names;
}

QString TMainForm::ChosenProfileName() const
{
    return cmbProfile->currentText();
}

QString TMainForm::OutputDirectory() const
{
    return edtOutputdir->text();
}

void TMainForm::SetOutputDirectory(const QString& directory)
{
    edtOutputdir->setText(directory);
}

void TMainForm::ReloadChosenProfile()
{
    cmbProfileChange();
}
