/*
 * Estimates a batch's remaining seconds by simulating its encoder slots: each running encoder
 * frees its slot after its left seconds at its own rate, and each waiting task takes the earliest
 * free slot at the common rate.
 */
#include "convert/RemainingTime.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace {

bool Measured(const RunningPace& encoder)
{
    return encoder.doneSecs > 0 && encoder.wallSecs > 0;
}

}  // namespace

std::optional<double> EstimateRemainingSecs(const RunPace& pace)
{
    // One encoder's pace over everything measured: for an encoder that has not reported
    // yet and for the tasks still waiting.
    double doneSecs = pace.endedDoneSecs;
    double wallSecs = pace.endedWallSecs;
    for (const RunningPace& encoder : pace.running)
        if (Measured(encoder)) {
            doneSecs += encoder.doneSecs;
            wallSecs += encoder.wallSecs;
        }
    // With nothing measured there is no estimate, and RemainingSecsShown then keeps the previous
    // value.
    if (doneSecs <= 0 || wallSecs <= 0)
        return std::nullopt;
    const double commonRate = doneSecs / wallSecs;

    // When each slot is free again, earliest first.
    std::priority_queue<double, std::vector<double>, std::greater<>> slotsFree;
    double end = 0;
    for (const RunningPace& encoder : pace.running) {
        const double rate = Measured(encoder) ? encoder.doneSecs / encoder.wallSecs : commonRate;
        const double free = std::max(0.0, encoder.leftSecs) / rate;
        slotsFree.push(free);
        end = std::max(end, free);
    }
    // Slots beyond the running encoders, up to atOnce, are free now; e.g. with atOnce 2, one
    // encoder free at 10s and a waiting 30s task at rate 2, the task takes the idle slot and ends
    // at 15s.
    const int encoders = std::max(1, pace.atOnce);
    while (static_cast<int>(slotsFree.size()) < encoders)
        slotsFree.push(0);
    for (const double length : pace.waitingSecs) {
        const double free = slotsFree.top() + std::max(0.0, length) / commonRate;
        slotsFree.pop();
        slotsFree.push(free);
        end = std::max(end, free);
    }
    return end;
}

int RemainingSecsShown(const std::optional<double>& estimate, int previous)
{
    return estimate ? static_cast<int>(RoundHalfEven(*estimate)) : previous;
}
