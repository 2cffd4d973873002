#pragma once
// Makes a directory refuse changes for as long as the object lives, the way a user meets
// it: a read-only mount (an installed program, a mounted medium) or a folder of another
// user. As root, the directory is mounted read-only onto itself inside a mount namespace
// that only the calling thread enters, so nothing outside the test sees it and it goes
// with the process. Other users lose the directory's write permission instead. Works()
// tells whether either took hold; a test skips otherwise.
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string dir) : dir_(std::move(dir))
    {
        if (::geteuid() == 0) {
            if (EnterOwnMountNamespace() && ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
                mounted_ = true;
                ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
            }
        } else {
            struct stat info { };
            if (::stat(dir_.c_str(), &info) == 0) {
                oldMode_ = info.st_mode & 07777;
                chmodded_ = ::chmod(dir_.c_str(), oldMode_ & ~0222) == 0;
            }
        }
    }
    ~ReadOnlyDirectory()
    {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        if (chmodded_)
            ::chmod(dir_.c_str(), oldMode_);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    // True when a new file cannot be made in the directory now.
    bool Works() const
    {
        const std::string probe = dir_ + "/.probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        if (fd < 0)
            return errno == EROFS || errno == EACCES;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    // True when it is a read-only mount (root), false when only its bits say no.
    bool IsMount() const { return mounted_; }

private:
    // Once per process: later mounts stay inside, and none leaks to the machine.
    static bool EnterOwnMountNamespace()
    {
        static const bool entered = [] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }();
        return entered;
    }

    std::string dir_;
    bool mounted_ = false;
    bool chmodded_ = false;
    mode_t oldMode_ = 0755;
};
