// The settings dialog's "Profiles" page: choosing, loading and saving a profile, and
// the collapse buttons and refresh of its three editors.
#include "settings/TSettingForm.h"

#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "platform/Dialogs.h"
#include "profiles/ProfileFiles.h"
#include "profiles/TValueListEditor.h"
#include "profiles/ValueListProfileEditor.h"
#include "settings/ProfileWriter.h"

#include <QComboBox>
#include <QPushButton>

#include <array>
#include <filesystem>
#include <system_error>

void TSettingForm::ConnectProfileHandlers()
{
    // Only the user's choice loads here: the main window's "&Setting" selects the
    // profile itself and then runs cmbProfileChange.
    connect(cmbProfile, &QComboBox::activated, this, [this](int) { guarded([&] { cmbProfileChange(); }); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { guarded([&] { btnSaveAsClick(); }); });
    connect(btnVideo, &QPushButton::clicked, this, [this] { guarded([&] { btnVideoClick(); }); });
    connect(btnAudio, &QPushButton::clicked, this, [this] { guarded([&] { btnAudioClick(); }); });
    connect(btnAdvanced, &QPushButton::clicked, this, [this] { guarded([&] { btnAdvancedClick(); }); });
    // The editors paint themselves; a mouse press repaints all three, since the mark of
    // each one's current row shows which of them has the focus. No size dialog opens
    // from here: "Custom Size" chosen in these editors is only a value to save.
    for (TValueListEditor* editor : {vleVideo, vleAudio, vleAdvanced})
        connect(editor, &TValueListEditor::MouseDown, this, [this] { guarded([&] { RefreshEditors(); }); });
}

QString TSettingForm::ProfilePath(const QString& name) const
{
    return QStringFromBytes(ProfileFileIn(programValues().folders.profilesDir, BytesFromQString(name)));
}

void TSettingForm::ToggleSection(QPushButton* button, TValueListEditor* editor)
{
    if (button->text() == QStringLiteral("+")) {
        const int rows = editor->RowCount();
        editor->setFixedHeight(rows * editor->DefaultRowHeight() + rows + 1);
        button->setText(QStringLiteral("-"));
    } else {
        editor->setFixedHeight(1);
        button->setText(QStringLiteral("+"));
    }
}

void TSettingForm::btnVideoClick()
{
    ToggleSection(btnVideo, vleVideo);
}
void TSettingForm::btnAudioClick()
{
    ToggleSection(btnAudio, vleAudio);
}
void TSettingForm::btnAdvancedClick()
{
    ToggleSection(btnAdvanced, vleAdvanced);
}

void TSettingForm::RefreshEditors()
{
    for (TValueListEditor* editor : {vleVideo, vleAudio, vleAdvanced})
        editor->Refresh();
}

void TSettingForm::cmbProfileChange()
{
    const QString path = ProfilePath(cmbProfile->currentText());
    if (!IsFileAt(path))
        return;
    LoadProfile(path);
}

void TSettingForm::LoadProfile(const QString& path)
{
    // The main window's loading step for step, without "Type": the output extension
    // belongs to the main window.
    LoadProfileIntoEditors(path, vleVideo, vleAudio, vleAdvanced, nullptr);
}

void TSettingForm::SaveProfile(const QString& path)
{
    const std::array<TValueListEditor*, 3> editors = {vleVideo, vleAudio, vleAdvanced};
    // Texts go back as the bytes they were read as: a value in another encoding than
    // UTF-8 that the user did not edit is written back unchanged.
    SaveProfileValues(BytesFromQString(path), [&](int editor, const std::string& name) -> std::optional<ShownRow> {
        TValueListEditor* grid = editors.at(static_cast<std::size_t>(editor));
        const int row = grid->FindRow(QStringFromBytes(name));
        if (row < 0)
            return std::nullopt;
        ShownRow shown;
        shown.shown = BytesFromQString(grid->ValueAt(row));
        for (const QString& item : grid->PickListAt(row))
            shown.pickList.push_back(BytesFromQString(item));
        return shown;
    });
}

void TSettingForm::SaveProfileAs(const QString& source, const QString& target)
{
    if (!IsFileAt(source))
        return;
    // A failed copy (onto the source itself, or into a place that cannot be written) is
    // not reported; the save below then writes into whatever file is there, or raises
    // the store's error.
    std::error_code ignored;
    std::filesystem::copy_file(BytesFromQString(source), BytesFromQString(target),
                               std::filesystem::copy_options::overwrite_existing, ignored);
    SaveProfile(target);
}

void TSettingForm::btnSaveAsClick()
{
    const QString target =
        platform::Dialogs::instance().SaveFile(this, QStringLiteral("Profiles (*.vcp)|*.vcp"), QStringLiteral("vcp"));
    if (target.isEmpty())
        return;
    SaveProfileAs(ProfilePath(cmbProfile->currentText()), target);
}
