#pragma once
// Reading a profile into a window's three profile editors, and turning a profile with
// the editors' current values into the encoder's option text. Qt-free: the editors come
// in through the ProfileEditor interface (ValueListProfileEditor adapts TValueListEditor).
//
// Both operations read the file through TNewInifile and close the store at their end,
// which writes the file back (a profile that cannot be written fails there, after the
// reading). Errors are raised as AppError and end the operation where they occur:
//   - "List index out of bounds (%d)": an "Index" outside a pick list, or a shown
//     caption whose position lies beyond the "Value" list; the parameters after it are
//     not loaded (the store is then not closed, so the file is not rewritten);
//   - the store's own errors ("Cannot open file ...", "Cannot create file ...").
#include "profiles/ProfileEditor.h"

#include <array>
#include <functional>
#include <string>

// The three editors of one window, in the order of a parameter's "Sort":
// [0] video (Sort 1), [1] audio (Sort 2), [2] advanced (Sort 3).
using ProfileEditorSet = std::array<ProfileEditor*, 3>;

// Receives "." + the profile's "Type" (the output extension).
using OutputExtSink = std::function<void(const std::string& outputExt)>;

// Fills the editors from the profile at `path`:
//  1. no file at `path`: returns false and touches nothing;
//  2. deletes every row of the three editors (each from its last row to its first);
//  3. with `setOutputExt` given, hands it "." + "Type" (default "mp4") - the main window
//     does this; the settings dialog passes none and "Type" is not read;
//  4. appends one row per parameter, in the order of "Main", to the editor its "Sort"
//     names (any other value: the editor of the parameter before; a first parameter
//     without a valid "Sort" has no editor and is skipped). A list parameter becomes a
//     pick-list row showing caption number "Index", always read-only (only its drop-down
//     changes it); any other parameter shows its "Caption", read-only as "ReadOnly" says;
//  5. closes the store, then sets each editor's height to its row count x 18 pixels.
// Returns true when the profile was loaded to its end.
// With `writeBack` false the file is only read (a program that must not touch the
// user's files, several of which may read one profile at once).
bool LoadProfileInto(const std::string& path, const ProfileEditorSet& editors, const OutputExtSink& setOutputExt = {},
                     bool writeBack = true);

// The option text for the encoder: for each parameter with a non-empty "cmd" and a
// non-empty option value, " " + cmd + " " + value, in the order of "Main" (a value of a
// single backslash adds the cmd alone, followed by its blank). The option value of a list
// parameter is the "Value" item at the position of the caption its row shows (matched
// ignoring letter case), or the shown text itself when it is no caption (a custom video
// size); of a fixed plain parameter the file's "Value"; of an editable plain parameter
// the text of its row. No file at `path`: the empty text.
std::string BuildProfileOptions(const std::string& path, const ProfileEditorSet& editors, bool writeBack = true);

// Upper bound on the parameters read from one profile: a damaged "Para" must not keep
// the program busy for hours with billions of empty parameters.
constexpr int kMaxProfileParameters = 10000;
