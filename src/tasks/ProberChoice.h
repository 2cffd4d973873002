#pragma once
// How the window probes its new files: the probers of its workers and how many workers
// there are. The real choice keeps a probe server per worker, one worker per processor;
// tests install their own (tests/support) as they install the dialogs. Qt Core only.
#include "tasks/ProbeQueue.h"

#include <string>

class ProberChoice {
public:
    virtual ~ProberChoice() = default;
    // Makes the probers of the workers, each for the encoder at `encoderPath`.
    virtual FileProberFactory Probers(const std::string& encoderPath) = 0;
    virtual int Workers() = 0;

    static ProberChoice& instance();
    static void setInstance(ProberChoice* choice);  // nullptr puts the real one back
};
