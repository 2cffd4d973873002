#pragma once
// Turning the encoder's "time" reports into the two progress bars. Qt-free.
#include <optional>
#include <string>

// The seconds of the "time" reports in `text`: the number that starts one character
// after "time" (past the "=") and ends at the next blank, read with "." as the
// decimal point whatever the locale. With several reports in one text, the largest.
// Nothing when the text holds no report that reads as a number.
std::optional<double> ReadProgressTime(const std::string& text);

// A percentage as a bar of 0..100 shows it: rounded (a half to the even
// neighbour) and held at the nearer end. Nothing for a value that is not finite.
std::optional<int> BarPosition(double percent);

// The bar positions after one parsed read; a bar without a value keeps its own.
struct ProgressBars {
    std::optional<int> current;
    std::optional<int> total;
};

// The progress of one task of a batch, fed with each read of its encoder output.
class TaskProgress {
public:
    // doneSecs: the converted lengths of the tasks before this one; totalSecs: of all.
    TaskProgress(double outLengthSecs, double doneSecs, double totalSecs);

    // One read of the encoder's output. The first two reads of a task hold its
    // banner and are never parsed; from the third on, a "time" larger than any seen
    // so far moves the task on. Returns the bars to show; empty for the first two.
    std::optional<ProgressBars> OnRead(const std::string& text);

    // The task's length, where it is learnt after its start.
    void SetOutLength(double outLengthSecs) { outLengthSecs_ = outLengthSecs; }

    double currentSecs() const { return currentSecs_; }
    int reads() const { return reads_; }

private:
    double outLengthSecs_;
    double doneSecs_;
    double totalSecs_;
    double currentSecs_ = 0;
    int reads_ = 0;
};
