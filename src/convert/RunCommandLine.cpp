#include "convert/RunCommandLine.h"

#include "common/TextHelpers.h"
#include "platform/CommandLine.h"

namespace {

// A time text that the output editor accepted is digits, ":", "." and perhaps a
// sign, and goes on the line as it is; anything else is quoted so that it stays one
// argument.
std::string TimeArgument(const std::string& text)
{
    const bool plain = !text.empty() && text.find_first_not_of("0123456789:.-+") == std::string::npos;
    return plain ? text : QuoteArgument(text);
}

}  // namespace

std::string TrimLengthText(double seconds)
{
    const long long tenths = RoundHalfEven(seconds * 10);
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
    if (magnitude % 10 != 0)
        text += "." + std::to_string(magnitude % 10);
    return text;
}

std::string BuildRunCommandLine(const ltvItemData& task, const std::string& options, const std::string& outputPath)
{
    std::string line = " -y -i " + QuoteArgument(task.InputFile);
    line += options;
    if (task.StartSecs != task.OrigStartSecs)
        line += " -ss " + TimeArgument(task.StartTime);
    if (task.OutLengthSecs != task.LengthSecs)
        line += " -t " + TrimLengthText(task.OutLengthSecs);
    line += " " + QuoteArgument(outputPath);
    return line;
}
