/*
 * Writes text to standard output in full, and strips the "file:" prefix before a given path in
 * messages.
 */
#include "encoder/ConsoleOutput.h"

#include <unistd.h>

#include <cerrno>

namespace vencore {

void WriteOutput(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0) {
            // A write interrupted by a signal is retried; any other error drops the rest of the
            // text.
            if (errno == EINTR)
                continue;
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

std::string WithoutFilePrefix(std::string message, const std::string& path)
{
    const std::string prefixed = "file:" + path;
    for (auto at = message.find(prefixed); at != std::string::npos; at = message.find(prefixed, at + path.size()))
        message.erase(at, 5);
    return message;
}

}  // namespace vencore
