#pragma once
// The store for every file of the ini kind (preferences and profiles). It keeps the
// whole file as a list of lines and finds sections and keys by case-insensitive
// substring search; those lookup rules are part of the file formats and must stay
// exactly as they are. Qt-free.
#include "store/NumberText.h"  // StrToInt32, used with ReadInteger

#include <cstdint>
#include <string>
#include <vector>

class TNewInifile {
public:
    // Reads the file when it exists; raises AppError "Cannot open file "%s". %s"
    // when it exists but cannot be read. A directory standing at the path is no file:
    // the store starts empty and Close raises the "Cannot create file" error.
    explicit TNewInifile(const std::string& fileName);

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Writes every line with CR LF, through a temporary file in the same directory
    // renamed over the target. Raises AppError "Cannot create file "%s". %s" when the
    // file cannot be written; the old file then stays as it was. Two exceptions:
    //  - a file without any write permission bit is left as it is, without an error;
    //  - where no temporary file can be made beside the file (a directory the user may
    //    not add to), or the file cannot be renamed over (a file mounted onto its
    //    place), the file is written where it stands.
    void Close();

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void WriteInPlace(const std::string& target, const std::string& text) const;

    std::string fileName_;
    std::vector<std::string> lines_;
};
