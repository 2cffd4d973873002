#pragma once
// Makes a directory refuse new files for as long as the object lives, also for root
// (who ignores permission bits): first by its permission bits, and where that is not
// enough by the file system's immutable flag. Works() tells whether either took hold.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class UnwritableDirectory {
public:
    explicit UnwritableDirectory(std::string dir) : dir_(std::move(dir))
    {
        struct stat info { };
        if (::stat(dir_.c_str(), &info) == 0)
            oldMode_ = info.st_mode & 07777;
        ::chmod(dir_.c_str(), 0555);
        if (!CanCreateFile())
            return;
        immutable_ = SetImmutable(true);
    }
    ~UnwritableDirectory()
    {
        if (immutable_)
            SetImmutable(false);
        ::chmod(dir_.c_str(), oldMode_);
    }
    UnwritableDirectory(const UnwritableDirectory&) = delete;
    UnwritableDirectory& operator=(const UnwritableDirectory&) = delete;

    bool Works() const { return !CanCreateFile(); }

private:
    bool CanCreateFile() const
    {
        const std::string probe = dir_ + "/.probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string dir_;
    mode_t oldMode_ = 0755;
    bool immutable_ = false;
};
