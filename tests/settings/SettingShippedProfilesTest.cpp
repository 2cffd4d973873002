// Every profile that ships with the program survives the settings dialog: OK without
// changes leaves its file byte for byte, and values chosen in every editable row are
// read back by the next load.
#include "profiles/TValueListEditor.h"
#include "settings/TSettingForm.h"
#include "store/TNewInifile.h"
#include "support/MainWindowFixture.h"
#include "support/TestDoubles.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <map>

namespace {

std::vector<std::string> ShippedProfileNames()
{
    std::vector<std::string> names;
    const QDir shipped(QStringLiteral(CLIPVANE_SOURCE_DIR "/profiles"));
    for (const QString& file : shipped.entryList({QStringLiteral("*.vcp")}, QDir::Files, QDir::Name))
        names.push_back(QFileInfo(file).completeBaseName().toStdString());
    return names;
}

// Gives each row that the user can change a new value: the last caption of a list row
// (fixed list rows look the same in the editor), a new text for an editable plain row.
// Returns the value that each row must show after the profile is loaded again: the new
// one, or for a fixed parameter the one it had.
std::map<std::string, QString> ChangeEveryEditableRow(TSettingForm& form, const std::string& path)
{
    const TNewInifile profile(path);
    std::map<std::string, QString> chosen;
    for (TValueListEditor* editor : {form.vleVideo, form.vleAudio, form.vleAdvanced}) {
        for (int row = 0; row < editor->RowCount(); ++row) {
            const QStringList items = editor->PickListAt(row);
            QString value;
            if (editor->RowEditStyleAt(row) == TValueListEditor::EditStyle::PickList && !items.isEmpty())
                value = items.last();
            else if (!editor->IsReadOnlyAt(row))
                value = QStringLiteral("edited ") + QString::number(row);
            else
                continue;
            const std::string key = editor->Key(row).toStdString();
            chosen[key] = profile.ReadBool(key, "ReadOnly", false) ? editor->ValueAt(row) : value;
            editor->SetValueAt(row, value);
        }
    }
    return chosen;
}

QString ShownValue(const TSettingForm& form, const std::string& key)
{
    for (TValueListEditor* editor : {form.vleVideo, form.vleAudio, form.vleAdvanced})
        if (editor->FindRow(QString::fromStdString(key)) >= 0)
            return editor->Value(QString::fromStdString(key));
    return QStringLiteral("<no row>");
}

}  // namespace

TEST(ShippedProfiles, EachSurvivesOkUnchangedAndKeepsTheValuesChosenInTheDialog)
{
    const std::vector<std::string> names = ShippedProfileNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        resetTestDoubles();
        ProgramDirectory dir;
        std::filesystem::copy_file(std::string(CLIPVANE_SOURCE_DIR) + "/profiles/" + name + ".vcp", dir.Profile(name));
        const std::string original = dir.ReadProfile(name);
        ProgramWindows forms(dir);
        forms.ShowMain();

        forms.main->bbtnSettingClick();
        ASSERT_EQ(forms.settings->cmbProfile->currentText().toStdString(), name);
        forms.settings->btnOK->click();
        EXPECT_EQ(dir.ReadProfile(name), original);

        forms.main->bbtnSettingClick();
        const std::map<std::string, QString> chosen = ChangeEveryEditableRow(*forms.settings, dir.Profile(name));
        ASSERT_FALSE(chosen.empty());
        forms.settings->btnOK->click();
        EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty())
            << scriptedDialogs().errorTexts().join("; ").toStdString();

        forms.settings->cmbProfileChange();
        for (const auto& [key, value] : chosen)
            EXPECT_EQ(ShownValue(*forms.settings, key), value) << key;
    }
}
