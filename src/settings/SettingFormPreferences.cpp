// The general preferences between Preferences.ini and the dialog's controls.
#include "settings/TSettingForm.h"

#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "platform/Dialogs.h"
#include "store/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

void ShowPreferences(TSettingForm& form, const GeneralPreferences& prefs)
{
    form.edtOutputDir->setText(QStringFromBytes(prefs.outputPath));
    // An index outside the list leaves the combo box with no selection.
    form.cmbSyn->setCurrentIndex(prefs.synMode >= 0 && prefs.synMode < form.cmbSyn->count() ? prefs.synMode : -1);
    form.chkOpenDir->setChecked(prefs.autoOpenDir);
    form.chkExit->setChecked(prefs.autoExit);
    form.chkTurnoff->setChecked(prefs.autoTurnOff);
    form.rdbOverWrite->setChecked(prefs.overwrite);
    // Setting both buttons makes the pair follow `prefs.overwrite` whichever button was checked
    // before.
    form.rdbRename->setChecked(!prefs.overwrite);
    // A stored value outside the spin box's range is clamped into it.
    form.speSimultaneous->setValue(prefs.simultaneous);
}

}  // namespace

GeneralPreferences TSettingForm::CurrentPreferences() const
{
    GeneralPreferences prefs;
    prefs.outputPath = BytesFromQString(edtOutputDir->text());
    // With nothing selected this stores -1.
    prefs.synMode = cmbSyn->currentIndex();
    prefs.autoOpenDir = chkOpenDir->isChecked();
    prefs.autoExit = chkExit->isChecked();
    prefs.autoTurnOff = chkTurnoff->isChecked();
    // Only rdbOverWrite is read; rdbRename is taken as its opposite.
    prefs.overwrite = rdbOverWrite->isChecked();
    prefs.simultaneous = speSimultaneous->value();
    return prefs;
}

void TSettingForm::LoadPreferences()
{
    const ProgramFolders& folders = programValues().folders;
    TNewInifile ini(folders.preferencesFile);
    // Keys missing from the main section take the values of MainDefaults, built around the default
    // output folder.
    ShowPreferences(*this,
                    ReadGeneralPreferences(ini, PreferenceKeys::kMainSection, MainDefaults(folders.defaultOutputDir)));
    ini.Close();
}

void TSettingForm::SavePreferences()
{
    TNewInifile ini(programValues().folders.preferencesFile);
    WriteGeneralPreferences(ini, CurrentPreferences());
    ini.Close();
}

void TSettingForm::btnDefaultClick()
{
    const platform::MsgResult answer = platform::Dialogs::instance().MessageBox(
        this, QStringLiteral("Load Default"), QStringLiteral("Are you sure to load the default preferences?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo);
    // Any answer other than Yes leaves the controls as they are.
    if (answer != platform::MsgResult::Yes)
        return;
    const ProgramFolders& folders = programValues().folders;
    TNewInifile ini(folders.preferencesFile);
    // The default section's values are only shown in the controls. Nothing is written here; they
    // are stored only when OK runs SavePreferences.
    ShowPreferences(
        *this,
        ReadGeneralPreferences(ini, PreferenceKeys::kDefaultSection, DefaultSectionDefaults(folders.defaultOutputDir)));
    ini.Close();
}
