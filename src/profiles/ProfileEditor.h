#pragma once
// What the profile code needs of one profile editor (a key/value grid with one row per
// parameter). The main window and the settings dialog each hand three of these to the
// profile loader, so that both fill their editors with the same code. Qt-free.
//
// Rows are addressed by key: the first row whose key equals the given text, ignoring
// ASCII letter case. Text is UTF-8.
#include <string>
#include <vector>

class ProfileEditor {
public:
    enum class EditStyle { Simple, PickList };

    virtual ~ProfileEditor() = default;

    virtual int RowCount() const = 0;
    virtual void DeleteRow(int row) = 0;
    virtual void AppendRow(const std::string& key, const std::string& value) = 0;

    // A key without a row reads as the empty text; setting it appends a row.
    virtual std::string Value(const std::string& key) const = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;

    // Row properties by key; a key without a row is left alone.
    virtual void SetReadOnly(const std::string& key, bool readOnly) = 0;
    virtual void SetEditStyle(const std::string& key, EditStyle style) = 0;
    virtual void SetPickList(const std::string& key, const std::vector<std::string>& items) = 0;
    virtual std::vector<std::string> PickList(const std::string& key) const = 0;

    // The editor's height in pixels.
    virtual void SetHeight(int pixels) = 0;
};
