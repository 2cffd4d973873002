/*
 * Keeps a profile editor's rows as a plain vector in memory. Each key lookup is a linear scan for
 * the first row whose key matches while ignoring ASCII letter case, so with duplicate keys only
 * the first one is read or changed. Setting the value of a missing key appends a row, the
 * row-property setters ignore missing keys, and reads of missing keys give empty results.
 * SetHeight only records the number. MemoryEditors groups three of these and hands out their
 * addresses in video, audio, advanced order.
 */
#pragma once
// A profile editor that keeps its rows in memory: the profile as the batch command
// reads it, without a window, and the editors of the profile loader's tests. Qt-free.
#include "profiles/ProfileLoader.h"  // ProfileEditor, ProfileEditorSet

#include "common/TextHelpers.h"

#include <string>
#include <vector>

class MemoryProfileEditor : public ProfileEditor {
public:
    struct Row {
        std::string key;
        std::string value;
        bool readOnly = false;
        EditStyle style = EditStyle::Simple;
        std::vector<std::string> pickList;
    };

    std::vector<Row> rows;
    int height = -1;  // -1 until SetHeight is called

    int RowCount() const override { return static_cast<int>(rows.size()); }
    // The row index must lie in 0 to RowCount()-1; erasing shifts every later row down by one.
    void DeleteRow(int row) override { rows.erase(rows.begin() + row); }
    void AppendRow(const std::string& key, const std::string& value) override
    {
        Row row;
        row.key = key;
        row.value = value;
        rows.push_back(row);
    }
    std::string Value(const std::string& key) const override
    {
        const Row* row = Find(key);
        return row ? row->value : std::string();
    }
    void SetValue(const std::string& key, const std::string& value) override
    {
        if (Row* row = Find(key))
            row->value = value;
        else
            AppendRow(key, value);
    }
    void SetReadOnly(const std::string& key, bool readOnly) override
    {
        if (Row* row = Find(key))
            row->readOnly = readOnly;
    }
    void SetEditStyle(const std::string& key, EditStyle style) override
    {
        if (Row* row = Find(key))
            row->style = style;
    }
    void SetPickList(const std::string& key, const std::vector<std::string>& items) override
    {
        if (Row* row = Find(key))
            row->pickList = items;
    }
    std::vector<std::string> PickList(const std::string& key) const override
    {
        const Row* row = Find(key);
        return row ? row->pickList : std::vector<std::string>();
    }
    void SetHeight(int pixels) override { height = pixels; }

    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const Row& row : rows)
            keys.push_back(row.key);
        return keys;
    }

private:
    Row* Find(const std::string& key)
    {
        for (Row& row : rows)
            if (SameTextAscii(row.key, key))
                return &row;
        return nullptr;
    }
    // The const lookup reuses the non-const scan, and the row it finds is handed out only as
    // const.
    const Row* Find(const std::string& key) const { return const_cast<MemoryProfileEditor*>(this)->Find(key); }
};

// The three editors of one window.
struct MemoryEditors {
    MemoryProfileEditor video, audio, advanced;
    // The set points at these three members, so it stays valid only while this object lives at the
    // same address.
    ProfileEditorSet Set() { return {&video, &audio, &advanced}; }
};
