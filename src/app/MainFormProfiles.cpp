// The main window's profile catalogue, profile loading and the handlers of its profile
// editors.
#include "app/TMainForm.h"

#include "app/ProfileColumnDrag.h"
#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "profiles/ProfileFiles.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "profiles/ValueListProfileEditor.h"

#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QScreen>

#include <algorithm>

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
    FitProfileColumn();
}

void TMainForm::FitProfileColumn()
{
    int needed = 0;
    for (TValueListEditor* editor : {vleVideo, vleAudio, vleAdvanced})
        needed = std::max(needed, editor->columnWidth(0) + editor->ValueColumnWidthNeeded());
    // The column's frames, margins and scroll bar around the editors' cells.
    const int around = panProfile->width() - vleVideo->viewport()->width();
    const int wanted = needed + around;
    if (wanted <= panProfile->width())
        return;
    // The window grows as far as the screen allows, so that the task list keeps its
    // width; the task area gives what it can spare of the rest. Whatever still does not
    // fit is shown whole in a tip.
    int shortfall = wanted - panProfile->width();
    if (!isMaximized() && !isFullScreen() && screen()) {
        const int grow = std::min(shortfall, screen()->availableGeometry().width() - frameGeometry().width());
        if (grow > 0) {
            resize(width() + grow, height());
            if (centralWidget() && centralWidget()->layout())
                centralWidget()->layout()->activate();
            shortfall -= grow;
        }
    }
    const int taskAreaMin = std::max(kTaskAreaMinWidth, panMain->minimumSizeHint().width());
    shortfall -= std::min(shortfall, std::max(0, panMain->width() - taskAreaMin));
    panProfile->setFixedWidth(wanted - std::max(0, shortfall));
    if (centralWidget() && centralWidget()->layout())
        centralWidget()->layout()->activate();
    FormResize();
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
