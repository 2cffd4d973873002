#pragma once
// The window's probers under test: one worker that probes a file at a time through the
// encoder's "-i", in the encoder process the test installed (a scripted one plays its
// scripts in order) or the real one.
#include "tasks/OneShotProber.h"
#include "tasks/ProberChoice.h"

class OneWorkerProbers final : public ProberChoice {
public:
    FileProberFactory Probers(const std::string& encoderPath) override
    {
        return [encoderPath] { return std::make_unique<OneShotProber>(encoderPath); };
    }
    int Workers() override { return 1; }
};
