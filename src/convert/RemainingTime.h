#pragma once
// The estimate of the seconds a run still needs, for the window's Time Remaining and the
// batch command's live line alike. Qt-free.
//
// The run's own elapsed time says little once several encoders run at once: at its end
// fewer of them are left than there were slots, and a long file converts alone while the
// short ones have long ended. So the estimate plays the rest of the run forward: each
// running encoder goes on at the pace it has shown, and each task still waiting starts
// in the first slot that frees and goes at the pace the run's encoders have shown.
#include <optional>
#include <vector>

// One encoder still running: the seconds of its output written and still to write, and
// the wall-clock seconds since it started.
struct RunningPace {
    double doneSecs = 0;
    double leftSecs = 0;
    double wallSecs = 0;
};

struct RunPace {
    std::vector<RunningPace> running;
    std::vector<double> waitingSecs;  // the output lengths of the tasks not started, in order
    int atOnce = 1;                   // encoders at once
    // The completed tasks: the seconds of output they wrote and their encoders' wall time.
    double endedDoneSecs = 0;
    double endedWallSecs = 0;
};

// The wall-clock seconds until the last task ends. None while no encoder has written
// anything yet: there is nothing to go by.
std::optional<double> EstimateRemainingSecs(const RunPace& pace);

// The estimate rounded to whole seconds (a half to the even neighbour), or `previous`
// when there is none.
int RemainingSecsShown(const std::optional<double>& estimate, int previous);
