#include "store/TNewInifile.h"

#include "common/AppError.h"
#include "common/TextHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kLineBreak = "\r\n";

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

[[noreturn]] void RaiseOpenError(const std::string& fileName, int error)
{
    throw AppError("Cannot open file \"" + fileName + "\". " + SystemErrorText(error));
}

[[noreturn]] void RaiseCreateError(const std::string& fileName, int error)
{
    throw AppError("Cannot create file \"" + fileName + "\". " + SystemErrorText(error));
}

// A line ends at CR, at LF or at CR LF; a NUL ends the text; a break at the very end
// adds no empty line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    bool pendingLine = false;  // text (or nothing) seen since the last break
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0')
            break;
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pendingLine = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        current += c;
        pendingLine = true;
    }
    if (pendingLine)
        lines.push_back(current);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

std::string Header(const std::string& section)
{
    return "[" + section + "]";
}

// The lines between the first "[section]" anywhere in the file and the next line that
// begins with "["; line 0 is the rest of the header's own line. Empty when the header does
// not occur. A "[" further inside a line (a folder named "Videos [2024]", a bit rate typed
// as "900k [fast]") ends nothing, so such a value neither hides the keys below it nor makes
// every save insert them again.
std::vector<std::string> SectionLines(const std::vector<std::string>& lines, const std::string& section)
{
    const std::string joined = JoinLines(lines);
    const std::string header = AsciiLower(Header(section));
    const auto headerPos = AsciiLower(joined).find(header);
    if (headerPos == std::string::npos)
        return {};
    const std::size_t begin = headerPos + header.size();
    // Every line of the joined text ends in CR LF, so a line begins right after an LF.
    const auto next = joined.find("\n[", begin);
    const std::size_t end = next == std::string::npos ? joined.size() : next + 1;
    return SplitLines(joined.substr(begin, end - begin));
}

struct KeyLine {
    std::size_t index;  // section line number
    std::string value;  // the rest of the line after the first "key="
};

bool FindKeyLine(const std::vector<std::string>& sectionLines, const std::string& key, KeyLine& found)
{
    const std::string pattern = AsciiLower(key + "=");
    for (std::size_t i = 0; i < sectionLines.size(); ++i) {
        // Folding keeps every byte in its place, so positions in the folded line hold
        // for the stored one.
        const auto pos = AsciiLower(sectionLines[i]).find(pattern);
        if (pos != std::string::npos) {
            found = {i, sectionLines[i].substr(pos + pattern.size())};
            return true;
        }
    }
    return false;
}

std::string ReadWholeFile(const std::string& fileName)
{
    // O_NONBLOCK keeps a FIFO standing at the path from hanging the program.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        RaiseOpenError(fileName, errno);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        const int error = errno == EAGAIN ? EIO : errno;
        ::close(fd);
        RaiseOpenError(fileName, error);
    }
    ::close(fd);
    return text;
}

// The permission bits a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned int value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const auto sep = path.rfind('/');
    if (sep == std::string::npos)
        return ".";
    return sep == 0 ? "/" : path.substr(0, sep);
}

}  // namespace

TNewInifile::TNewInifile(const std::string& fileName) : fileName_(fileName)
{
    struct stat info { };
    if (::stat(fileName.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;  // a missing file is an empty store
        RaiseOpenError(fileName, errno);
    }
    // A directory is no file: the store starts empty and Close reports that it cannot
    // create the file there.
    if (S_ISDIR(info.st_mode))
        return;
    lines_ = SplitLines(ReadWholeFile(fileName));
}

std::string TNewInifile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    KeyLine found;
    if (FindKeyLine(SectionLines(lines_, section), key, found))
        return found.value;
    return def;
}

int32_t TNewInifile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const
{
    int32_t value = def;
    if (StrToInt32(ReadString(section, key, std::to_string(def)), value))
        return value;
    return def;
}

bool TNewInifile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    const std::string text = ReadString(section, key, def ? "1" : "0");
    double number = 0;
    if (StrToReal(text, number))
        return number != 0;
    if (SameTextAscii(text, "True"))
        return true;
    if (SameTextAscii(text, "False"))
        return false;
    return def;
}

void TNewInifile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string newLine = key + "=" + value;
    const std::string header = AsciiLower(Header(section));

    std::size_t headerLine = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (AsciiLower(lines_[i]).find(header) != std::string::npos) {
            headerLine = i;
            break;
        }
    }
    if (headerLine == lines_.size()) {
        lines_.push_back(Header(section));
        lines_.push_back(newLine);
        return;
    }

    KeyLine found;
    if (!FindKeyLine(SectionLines(lines_, section), key, found)) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(headerLine + 1), newLine);
        return;
    }
    if (found.index == 0) {
        // The key stands on the header's own line after the header. Replacing the whole
        // line would drop the header and with it the section, so the header stays and
        // only the text after it is replaced.
        std::string& line = lines_[headerLine];
        const std::size_t headerEnd = AsciiLower(line).find(header) + header.size();
        line = line.substr(0, headerEnd) + newLine;
        return;
    }
    const std::size_t target = headerLine + found.index;
    // Only a line that itself holds a line break can push the target past the list.
    if (target < lines_.size())
        lines_[target] = newLine;
    else
        lines_.push_back(newLine);
}

void TNewInifile::WriteInteger(const std::string& section, const std::string& key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TNewInifile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TNewInifile::Close()
{
    // The new contents go to a temporary file beside the target, reach the disk, and only
    // then replace the target in one rename: a crash or a full disk never leaves a
    // truncated file where a good one stood.
    std::string target = fileName_;
    struct stat oldInfo { };
    bool replacing = false;
    if (::lstat(fileName_.c_str(), &oldInfo) == 0) {
        if (S_ISLNK(oldInfo.st_mode)) {
            // Write through a link to the file it names, and keep the link.
            char resolved[PATH_MAX];
            if (::realpath(fileName_.c_str(), resolved))
                target = resolved;
            replacing = ::stat(target.c_str(), &oldInfo) == 0;
        } else {
            replacing = true;
        }
    }
    if (replacing && S_ISDIR(oldInfo.st_mode))
        RaiseCreateError(fileName_, EISDIR);
    // Someone took every write permission away from the file: its values are read, but
    // it is kept as it is. A rename would replace it regardless of its bits.
    if (replacing && S_ISREG(oldInfo.st_mode) && (oldInfo.st_mode & 0222) == 0)
        return;

    const std::string text = JoinLines(lines_);
    std::string tempName = target + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        // No temporary file can be made beside it (a folder the user may not add to):
        // a file that may be written is written where it stands.
        WriteInPlace(target, text);
        return;
    }

    int error = 0;
    if (replacing) {
        if (::fchmod(fd, oldInfo.st_mode & 07777) != 0)
            error = errno;
        // Only root may hand the file back to its owner; for others the owner is theirs anyway.
        if (!error && ::fchown(fd, oldInfo.st_uid, oldInfo.st_gid) != 0 && errno != EPERM)
            error = errno;
    } else if (::fchmod(fd, NewFileMode()) != 0) {
        error = errno;
    }
    if (!error && !WriteAll(fd, text))
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(tempName.c_str(), target.c_str()) != 0) {
        error = errno;
        // A file mounted onto its place (a container's configuration file) cannot be
        // renamed over; it can still be written.
        if (replacing && (error == EBUSY || error == EXDEV)) {
            ::unlink(tempName.c_str());
            WriteInPlace(target, text);
            return;
        }
    }
    if (error) {
        ::unlink(tempName.c_str());
        RaiseCreateError(fileName_, error);
    }

    // Make the rename itself durable; a failure here loses nothing already written.
    const int dirFd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void TNewInifile::WriteInPlace(const std::string& target, const std::string& text) const
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, NewFileMode());
    if (fd < 0)
        RaiseCreateError(fileName_, errno);
    int error = 0;
    if (!WriteAll(fd, text))
        error = errno;
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error)
        RaiseCreateError(fileName_, error);
}
