#include "convert/ProgressParse.h"

#include "common/TextHelpers.h"

#include <charconv>
#include <cmath>

namespace {

// The number of the report whose "time" starts at `found`: from one character after
// "time" (past the "=") to the next blank.
std::optional<double> ReportSeconds(const std::string& text, std::size_t found)
{
    const std::size_t start = found + 5;
    if (start > text.size())
        return std::nullopt;
    const auto blank = text.find(' ', start);
    if (blank == std::string::npos || blank == start)
        return std::nullopt;

    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + blank;
    if (*first == '+')  // a sign is part of a decimal number; from_chars only takes "-"
        ++first;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadProgressTime(const std::string& text)
{
    // A read can hold several reports when the encoder writes faster than the window
    // reads; the latest one is the one that counts.
    std::optional<double> latest;
    for (auto found = text.find("time"); found != std::string::npos; found = text.find("time", found + 1)) {
        if (const auto seconds = ReportSeconds(text, found); seconds && (!latest || *seconds > *latest))
            latest = seconds;
    }
    return latest;
}

std::optional<int> BarPosition(double percent)
{
    if (!std::isfinite(percent))
        return std::nullopt;
    if (percent <= 0)
        return 0;
    if (percent >= 100)
        return 100;
    return static_cast<int>(RoundHalfEven(percent));
}

TaskProgress::TaskProgress(double outLengthSecs, double doneSecs, double totalSecs)
    : outLengthSecs_(outLengthSecs), doneSecs_(doneSecs), totalSecs_(totalSecs)
{
}

std::optional<ProgressBars> TaskProgress::OnRead(const std::string& text)
{
    const int readsBefore = reads_++;
    if (readsBefore < 2)
        return std::nullopt;

    if (const auto seconds = ReadProgressTime(text); seconds && *seconds > currentSecs_)
        currentSecs_ = *seconds;

    // A figure that cannot be shown (not finite) ends the update of this read; the
    // bars after it keep their values, as they would after any error here.
    ProgressBars bars;
    if (outLengthSecs_ != 0) {
        bars.current = BarPosition(currentSecs_ / outLengthSecs_ * 100);
        if (!bars.current)
            return bars;
    }
    if (totalSecs_ != 0)
        bars.total = BarPosition((doneSecs_ + currentSecs_) / totalSecs_ * 100);
    return bars;
}
