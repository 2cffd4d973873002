#pragma once
// TValueListEditor seen as a ProfileEditor, so that the Qt-free profile loader can fill
// a window's editors. The main window and the settings dialog both load and read their
// profiles through the two functions at the end of this header:
//
//   // main window: reads "Type" into OutputExt
//   LoadProfileIntoEditors(path, vleVideo, vleAudio, vleAdvanced, &OutputExt);
//   // settings dialog: "Type" is not read
//   LoadProfileIntoEditors(path, vleVideo, vleAudio, vleAdvanced, nullptr);
//   // Start: the option text of the main window's profile and editors
//   const std::string options = BuildProfileOptionsFromEditors(path, vleVideo, vleAudio, vleAdvanced);
//
// Both raise AppError (see profiles/ProfileLoader.h); call them inside the handler guard.
#include "profiles/ProfileLoader.h"

#include <QString>

class TValueListEditor;

class ValueListProfileEditor : public ProfileEditor {
public:
    explicit ValueListProfileEditor(TValueListEditor* editor) : editor_(editor) { }

    int RowCount() const override;
    void DeleteRow(int row) override;
    void AppendRow(const std::string& key, const std::string& value) override;
    std::string Value(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override;
    void SetReadOnly(const std::string& key, bool readOnly) override;
    void SetEditStyle(const std::string& key, EditStyle style) override;
    void SetPickList(const std::string& key, const std::vector<std::string>& items) override;
    std::vector<std::string> PickList(const std::string& key) const override;
    void SetHeight(int pixels) override;

private:
    TValueListEditor* editor_;
};

// Fills the three editors from the profile file at `path` (LoadProfileInto). With
// `outputExt` given it receives "." + the profile's "Type" as soon as that is read.
// Returns false when no file is at `path` (the editors keep their rows).
bool LoadProfileIntoEditors(const QString& path, TValueListEditor* video, TValueListEditor* audio,
                            TValueListEditor* advanced, QString* outputExt);

// The option text of the profile at `path` with the editors' current values
// (BuildProfileOptions); empty when no file is at `path`.
std::string BuildProfileOptionsFromEditors(const QString& path, TValueListEditor* video, TValueListEditor* audio,
                                           TValueListEditor* advanced);
