#include "settings/ProfileWriter.h"

#include "common/TextHelpers.h"
#include "profiles/ProfileLoader.h"  // kMaxProfileParameters
#include "store/TNewInifile.h"

#include <algorithm>

namespace {

// The editor (0..2) that a parameter's "Sort" names; another value keeps the editor of
// the parameter before (-1 before the first valid one). Chosen for every parameter,
// fixed ones included, exactly as the loader placed the rows.
int TargetEditor(const TNewInifile& store, const std::string& name, int previous)
{
    const int sort = store.ReadInteger(name, "Sort", -1);
    return sort >= 1 && sort <= 3 ? sort - 1 : previous;
}

}  // namespace

void SaveProfileValues(const std::string& path, const ShownRowLookup& rows)
{
    TNewInifile store(path);
    const int count = std::min<int>(store.ReadInteger("Main", "Para", 0), kMaxProfileParameters);
    int target = -1;
    for (int i = 0; i < count; ++i) {
        const std::string name = store.ReadString("Main", std::to_string(i), "");
        target = TargetEditor(store, name, target);
        if (store.ReadBool(name, "ReadOnly", false))
            continue;  // fixed parameters are never written
        if (target < 0)
            continue;  // the loader showed it nowhere
        const std::optional<ShownRow> row = rows(target, name);
        if (!row)
            continue;
        if (store.ReadBool(name, "List", true)) {
            const auto found = std::find_if(row->pickList.begin(), row->pickList.end(),
                                            [&](const std::string& item) { return SameTextAscii(item, row->shown); });
            if (found != row->pickList.end())
                store.WriteInteger(name, "Index", static_cast<int>(found - row->pickList.begin()));
        } else {
            store.WriteString(name, "Caption", row->shown);
            store.WriteString(name, "Value", row->shown);
        }
    }
    store.Close();
}
