#include "tasks/TimeText.h"

#include "common/TextHelpers.h"
#include "store/NumberText.h"

namespace {
// At least two digits; a negative number keeps its sign before the padded digits.
std::string TwoDigits(long long n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2)
        digits.insert(digits.begin(), 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}
}  // namespace

std::string FormatTime(double seconds)
{
    const long long tenths = RoundHalfEven(seconds * 10);
    // C++ division truncates toward zero, which gives -1 second as 00:00:-01.
    const long long h = tenths / 36000;
    const long long m = (tenths % 36000) / 600;
    const long long s = (tenths % 600) / 10;
    const long long f = tenths % 10;
    std::string text = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    if (f != 0)
        text += "." + std::to_string(f);
    return text;
}

double ParseTime(const std::string& text)
{
    const auto firstColon = text.find(':');
    if (firstColon == std::string::npos)
        return -1;
    const std::string hoursText = text.substr(0, firstColon);
    const std::string rest = text.substr(firstColon + 1);
    const auto secondColon = rest.find(':');
    if (secondColon == std::string::npos)
        return -1;
    const std::string minutesText = rest.substr(0, secondColon);
    const std::string secondsText = rest.substr(secondColon + 1);

    int32_t hours = 0;
    int32_t minutes = 0;
    double secs = 0;
    if (!StrToInt32(hoursText, hours) || !StrToInt32(minutesText, minutes))
        return -1;
    if (secondsText.empty() || secondsText.front() == '.' || !StrToReal(secondsText, secs))
        return -1;
    // Summed in reals: large hour counts must not wrap around.
    return static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 + secs;
}
