#pragma once
// One shipped profile as the main window uses it: copied, loaded into editors, and
// converted from a generated clip by the real encoder.
#include "support/TempDir.h"
#include "profiles/EncoderRun.h"
#include "profiles/MemoryProfileEditor.h"

#include <string>

// The profiles of the source tree, ending in "/".
const std::string& ShippedDir();

// 1 s of a 160x120 test picture in square pixels (4:3) with a 440 Hz tone, made once;
// empty when ffmpeg could not make it.
const std::string& TestClip();

class ShippedProfileCopy {
public:
    // Loading rewrites the file, so the copy is loaded, never the source tree's file.
    explicit ShippedProfileCopy(const std::string& name);

    bool Loaded() const { return loaded_; }
    const std::string& Path() const { return path_; }
    const std::string& OutputExt() const { return outputExt_; }
    MemoryEditors& Editors() { return editors_; }
    // The editor that holds the row `key`; nullptr when none does.
    MemoryProfileEditor* EditorOf(const std::string& key);

    // The option text of the editors as they stand.
    std::string Options();
    // Converts TestClip() with the editors as they stand into `name` + the output
    // extension; a refusing encoder or a missing output fails the test. Returns what
    // ffprobe finds in the output.
    ProbedFile Convert(const std::string& name);
    std::string OutputFile(const std::string& name) const { return dir_.File(name + outputExt_); }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TempDir dir_;
    std::string path_;
    MemoryEditors editors_;
    std::string outputExt_;
    bool loaded_ = false;
};
