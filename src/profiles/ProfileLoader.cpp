#include "profiles/ProfileLoader.h"

#include "common/AppError.h"
#include "common/TextHelpers.h"
#include "profiles/ProfileFiles.h"
#include "store/TNewInifile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

int ParameterCount(const TNewInifile& store)
{
    return std::min<int>(store.ReadInteger("Main", "Para", 0), kMaxProfileParameters);
}

std::string ParameterName(const TNewInifile& store, int i)
{
    return store.ReadString("Main", std::to_string(i), "");
}

// The editor that a parameter's "Sort" names; another value keeps the editor of the
// parameter before (nullptr before the first valid one).
ProfileEditor* TargetEditor(const TNewInifile& store, const std::string& name, const ProfileEditorSet& editors,
                            ProfileEditor* previous)
{
    const int sort = store.ReadInteger(name, "Sort", -1);
    if (sort >= 1 && sort <= 3)
        return editors[static_cast<std::size_t>(sort - 1)];
    return previous;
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

    const int count = ParameterCount(store);
    ProfileEditor* target = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string name = ParameterName(store, i);
        target = TargetEditor(store, name, editors, target);
        if (!target)
            continue;
        const bool readOnly = store.ReadBool(name, "ReadOnly", false);
        target->AppendRow(name, "");
        target->SetReadOnly(name, readOnly);

        const bool isList = store.ReadBool(name, "List", true);
        const std::string caption = store.ReadString(name, "Caption", "");
        if (isList) {
            const std::vector<std::string> captions = SplitCommaList(caption);
            target->SetEditStyle(name, ProfileEditor::EditStyle::PickList);
            target->SetPickList(name, captions);
            const int index = store.ReadInteger(name, "Index", 0);
            target->SetValue(name, ItemAt(captions, index));
            target->SetReadOnly(name, true);
        } else {
            target->SetValue(name, caption);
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
    const int count = ParameterCount(store);
    ProfileEditor* target = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string name = ParameterName(store, i);
        target = TargetEditor(store, name, editors, target);
        if (!target)
            continue;  // not shown in any editor, so it has no value to add
        const bool readOnly = store.ReadBool(name, "ReadOnly", false);
        const std::string cmd = store.ReadString(name, "cmd", "");
        const bool isList = store.ReadBool(name, "List", true);
        const std::string caption = store.ReadString(name, "Caption", "");
        const std::string values = store.ReadString(name, "Value", "");

        std::string value;
        if (isList) {
            const std::vector<std::string> captions = SplitCommaList(caption);
            const std::string shown = target->Value(name);
            const auto found = std::find_if(captions.begin(), captions.end(),
                                            [&](const std::string& c) { return SameTextAscii(c, shown); });
            // A shown text that is no caption (a custom video size) is the value itself.
            value = found == captions.end() ? shown : ItemAt(SplitCommaList(values), found - captions.begin());
        } else if (readOnly) {
            value = values;
        } else {
            value = target->Value(name);
        }

        if (!cmd.empty() && !value.empty()) {
            if (value == "\\")
                value.clear();
            options += " " + cmd + " " + value;
        }
    }
    if (writeBack)
        store.Close();
    return options;
}
