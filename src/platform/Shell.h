#pragma once
// Opening a file, folder or web address with the desktop's default handler.
#include <QString>
#include <QUrl>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // `target` is a local path or a URL. Returns false when nothing could open it.
    virtual bool Open(const QString& target) = 0;

    static Shell& instance();
    static void setInstance(Shell* shell);  // nullptr puts the real one back
};

// The address the real shell opens for `target`: a URL stays as it is, a path
// (relative ones too) becomes a file URL.
QUrl ShellUrlFor(const QString& target);

}  // namespace platform
