#include "profiles/ProfileLoader.h"

#include "common/AppError.h"
#include "common/TextHelpers.h"
#include "profiles/ProfileFiles.h"
#include "store/TNewInifile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The pixels a loaded editor gets per row: the row height 17 and one grid line.
constexpr int kLoadedRowPixels = 18;

bool ProfileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

[[noreturn]] void RaiseListIndexError(long long position)
{
    throw AppError("List index out of bounds (" + std::to_string(position) + ")");
}

const std::string& ItemAt(const std::vector<std::string>& items, long long position)
{
    if (position < 0 || position >= static_cast<long long>(items.size()))
        RaiseListIndexError(position);
    return items[static_cast<std::size_t>(position)];
}

// One parameter of a profile as both operations need it, with the editor that shows it.
struct Parameter {
    std::string name;
    ProfileEditor* editor = nullptr;
    bool readOnly = false;
    bool isList = true;
    std::string caption;  // the captions of a list, the shown text of a plain parameter
    std::string values;   // the "Value" list, or the fixed value of a plain parameter
    std::string cmd;
    int index = 0;  // the caption a list shows when loaded
};

// The parameters in the order of "Main", each with the editor its "Sort" names; another
// value keeps the editor of the parameter before, and a parameter before the first valid
// "Sort" has none and is left out: it is not shown, so it has no value either.
std::vector<Parameter> ReadParameters(const TNewInifile& store, const ProfileEditorSet& editors)
{
    std::vector<Parameter> parameters;
    const int count = std::min<int>(store.ReadInteger("Main", "Para", 0), kMaxProfileParameters);
    ProfileEditor* editor = nullptr;
    for (int i = 0; i < count; ++i) {
        Parameter p;
        p.name = store.ReadString("Main", std::to_string(i), "");
        const int sort = store.ReadInteger(p.name, "Sort", -1);
        if (sort >= 1 && sort <= 3)
            editor = editors[static_cast<std::size_t>(sort - 1)];
        if (!editor)
            continue;
        p.editor = editor;
        p.readOnly = store.ReadBool(p.name, "ReadOnly", false);
        p.isList = store.ReadBool(p.name, "List", true);
        p.caption = store.ReadString(p.name, "Caption", "");
        p.values = store.ReadString(p.name, "Value", "");
        p.cmd = store.ReadString(p.name, "cmd", "");
        p.index = store.ReadInteger(p.name, "Index", 0);
        parameters.push_back(std::move(p));
    }
    return parameters;
}

void DeleteAllRows(ProfileEditor& editor)
{
    for (int row = editor.RowCount() - 1; row >= 0; --row)
        editor.DeleteRow(row);
}

}  // namespace

bool LoadProfileInto(const std::string& path, const ProfileEditorSet& editors, const OutputExtSink& setOutputExt,
                     bool writeBack)
{
    if (!ProfileExists(path))
        return false;
    for (ProfileEditor* editor : editors)
        DeleteAllRows(*editor);

    TNewInifile store(path);
    if (setOutputExt)
        setOutputExt("." + store.ReadString("Main", "Type", "mp4"));

    for (const Parameter& p : ReadParameters(store, editors)) {
        p.editor->AppendRow(p.name, "");
        p.editor->SetReadOnly(p.name, p.readOnly);
        if (p.isList) {
            const std::vector<std::string> captions = SplitCommaList(p.caption);
            p.editor->SetEditStyle(p.name, ProfileEditor::EditStyle::PickList);
            p.editor->SetPickList(p.name, captions);
            p.editor->SetValue(p.name, ItemAt(captions, p.index));
            p.editor->SetReadOnly(p.name, true);
        } else {
            p.editor->SetValue(p.name, p.caption);
        }
    }
    if (writeBack)
        store.Close();

    for (ProfileEditor* editor : editors)
        editor->SetHeight(editor->RowCount() * kLoadedRowPixels);
    return true;
}

std::string BuildProfileOptions(const std::string& path, const ProfileEditorSet& editors, bool writeBack)
{
    std::string options;
    if (!ProfileExists(path))
        return options;

    TNewInifile store(path);
    for (const Parameter& p : ReadParameters(store, editors)) {
        std::string value;
        if (p.isList) {
            const std::vector<std::string> captions = SplitCommaList(p.caption);
            const std::string shown = p.editor->Value(p.name);
            const auto found = std::find_if(captions.begin(), captions.end(),
                                            [&](const std::string& c) { return SameTextAscii(c, shown); });
            // A shown text that is no caption (a custom video size) is the value itself.
            value = found == captions.end() ? shown : ItemAt(SplitCommaList(p.values), found - captions.begin());
        } else if (p.readOnly) {
            value = p.values;
        } else {
            value = p.editor->Value(p.name);
        }

        if (!p.cmd.empty() && !value.empty()) {
            if (value == "\\")
                value.clear();
            options += " " + p.cmd + " " + value;
        }
    }
    if (writeBack)
        store.Close();
    return options;
}
