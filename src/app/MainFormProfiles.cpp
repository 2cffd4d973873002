// The main window's profile catalogue, profile loading and the handlers of its profile
// editors.
#include "app/TMainForm.h"

#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "profiles/ProfileFiles.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "profiles/ValueListProfileEditor.h"

#include <QComboBox>

void TMainForm::ConnectProfiles()
{
    // Only the user's choice: LoadPreferences selects the stored profile itself and then
    // runs cmbProfileChange, so a programmatic selection must not load twice.
    connect(cmbProfile, &QComboBox::activated, this, [this](int) { guarded([&] { cmbProfileChange(); }); });
    for (TValueListEditor* editor : {vleVideo, vleAudio, vleAdvanced})
        connect(editor, &TValueListEditor::MouseDown, this, [this] { guarded([&] { RefreshEditors(); }); });
    connect(vleVideo, &TValueListEditor::StringsChange, this, [this] { guarded([&] { vleVideoStringsChange(); }); });
}

void TMainForm::BuildCatalogue()
{
    for (const std::string& name : ProfileCatalogue(programValues().folders.profilesDir))
        cmbProfile->addItem(QStringFromBytes(name));
    // The stored profile is selected later, when the preferences are loaded.
    cmbProfile->setCurrentIndex(-1);
}

void TMainForm::cmbProfileChange()
{
    const QString path = ProfilePath(cmbProfile->currentText());
    if (!IsFileAt(path))
        return;
    LoadProfile(path);
}

void TMainForm::LoadProfile(const QString& path)
{
    LoadProfileIntoEditors(path, vleVideo, vleAudio, vleAdvanced, &OutputExt);
}

void TMainForm::vleVideoStringsChange()
{
    const int row = vleVideo->CurrentRow();
    if (row < 0 || vleVideo->Key(row) != QStringLiteral("Video Size"))
        return;
    if (vleVideo->Value(QStringLiteral("Video Size")) == QStringLiteral("Custom Size") && SizeForm())
        SizeForm()->show();
}

void TMainForm::RefreshEditors()
{
    for (TValueListEditor* editor : {vleOutput, vleVideo, vleAudio, vleAdvanced})
        editor->Refresh();
}

QString TMainForm::ProfilePath(const QString& name) const
{
    return QStringFromBytes(ProfileFileIn(programValues().folders.profilesDir, BytesFromQString(name)));
}
