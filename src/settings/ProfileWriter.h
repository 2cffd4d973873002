#pragma once
// Writing the settings dialog's editor values back into a profile file. Qt-free: the
// dialog hands in a lookup of its editor rows.
//
// Only "Index" (list parameters) or "Caption" and "Value" (other parameters) are
// written, and only for parameters the file lists and that are not fixed; every other
// line of the file stays as it was.
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One row of the dialog's editors as the writer needs it.
struct ShownRow {
    std::string shown;                  // the text the row shows
    std::vector<std::string> pickList;  // the captions of its drop-down list
};

// The row with key `name` (first match, ignoring letter case) in editor `editor`
// (0 video, 1 audio, 2 advanced); nullopt when that editor has no such row.
using ShownRowLookup = std::function<std::optional<ShownRow>(int editor, const std::string& name)>;

// TSettingForm.SaveProfile: opens the store on `path`, walks the parameters of "Main"
// and writes each one's shown value from the editor its "Sort" names (any other value:
// the editor of the parameter before), then closes the store, which writes the file.
//  - a fixed parameter ("ReadOnly") is never written;
//  - a list parameter gets "Index" = the position of the shown text in its row's pick
//    list, ignoring letter case. A shown text that is no item of the list has no
//    position: the parameter is left as it is, so the profile stays loadable;
//  - another parameter gets "Caption" and then "Value", both the shown text;
//  - a parameter without a row in its editor (the editors hold another profile's rows,
//    or a load stopped part-way) is left as it is.
// Raises the store's errors (AppError).
void SaveProfileValues(const std::string& path, const ShownRowLookup& rows);
