#include "convert/RunCommandLine.h"

#include "app/TextHelpers.h"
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

std::string BuildRunCommandLine(const RunTask& task, const std::string& options,
                                const std::string& outputPath)
{
    std::string line = " -y -i " + QuoteArgument(task.inputFile);
    line += options;
    if (task.startSecs != task.origStartSecs)
        line += " -ss " + TimeArgument(task.startTime);
    if (task.outLengthSecs != task.lengthSecs)
        line += " -t " + std::to_string(RoundHalfEven(task.outLengthSecs));
    line += " " + QuoteArgument(outputPath);
    return line;
}
