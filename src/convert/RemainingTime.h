#pragma once
// The estimate of the seconds a run still needs. Qt-free.

// From the elapsed seconds and the total bar's position P (0..100): what the elapsed
// time predicts for the rest, rounded (a half to the even neighbour). With P at 0
// there is nothing to go by and the previous estimate stays.
int EstimateRemainingSecs(int elapsedSecs, int totalPosition, int previousEstimate);
