// The settings dialog's "Profiles" page: choosing, loading and saving a profile, and
// the collapse buttons of its three editors.
#include "settings/TSettingForm.h"

#include "app/HandlerGuard.h"
#include "app/ProgramValues.h"
#include "profiles/TValueListEditor.h"

#include <QComboBox>
#include <QPushButton>

void TSettingForm::ConnectProfileHandlers()
{
    connect(btnVideo, &QPushButton::clicked, this, [this] { guarded([&] { btnVideoClick(); }); });
    connect(btnAudio, &QPushButton::clicked, this, [this] { guarded([&] { btnAudioClick(); }); });
    connect(btnAdvanced, &QPushButton::clicked, this, [this] { guarded([&] { btnAdvancedClick(); }); });
}

QString TSettingForm::ProfilePath(const QString& name) const
{
    return QString::fromStdString(programValues().programDir) + QStringLiteral("Profiles/") + name +
           QStringLiteral(".vcp");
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

void TSettingForm::btnVideoClick() { ToggleSection(btnVideo, vleVideo); }
void TSettingForm::btnAudioClick() { ToggleSection(btnAudio, vleAudio); }
void TSettingForm::btnAdvancedClick() { ToggleSection(btnAdvanced, vleAdvanced); }

void TSettingForm::RefreshEditors()
{
    for (TValueListEditor* editor : {vleVideo, vleAudio, vleAdvanced})
        editor->viewport()->update();
}

void TSettingForm::cmbProfileChange() {}
void TSettingForm::btnSaveAsClick() {}
void TSettingForm::LoadProfile(const QString&) {}
void TSettingForm::SaveProfile(const QString&) {}
void TSettingForm::SaveProfileAs(const QString&, const QString&) {}
