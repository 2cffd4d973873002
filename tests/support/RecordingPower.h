#pragma once
// Power off for tests: counts the requests and leaves the machine running.
#include "platform/Power.h"

class RecordingPower : public platform::Power {
public:
    void PowerOff() override { ++powerOffCount; }
    void reset() { powerOffCount = 0; }

    int powerOffCount = 0;
};
