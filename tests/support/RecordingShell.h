#pragma once
// A shell for tests: records what would have been opened and opens nothing.
#include "platform/Shell.h"

#include <QStringList>
#include <deque>

class RecordingShell : public platform::Shell {
public:
    bool Open(const QString& target) override
    {
        opened << target;
        if (results.empty())
            return true;
        const bool result = results.front();
        results.pop_front();
        return result;
    }

    void reset()
    {
        opened.clear();
        results.clear();
    }

    QStringList opened;        // every target, in order
    std::deque<bool> results;  // answers, front first; true when empty
};
