#include "convert/RemainingTime.h"

#include "common/TextHelpers.h"

int EstimateRemainingSecs(int elapsedSecs, int totalPosition, int previousEstimate)
{
    if (totalPosition == 0)
        return previousEstimate;
    const double elapsed = elapsedSecs;
    return static_cast<int>(RoundHalfEven(elapsed / (totalPosition / 100.0) - elapsed));
}
