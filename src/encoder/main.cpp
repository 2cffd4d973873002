// vencore.dll: the console encoder the main program drives. It reads the classic encoder
// command line, lets ffmpeg and ffprobe do the work, and prints the reports that the main
// program parses (see Probe.h and Conversion.h).

#include <unistd.h>

#include <string>
#include <vector>

#include "common/ChildSignal.h"
#include "encoder/Arguments.h"
#include "encoder/ChildProcess.h"
#include "encoder/Conversion.h"
#include "encoder/ConsoleOutput.h"
#include "encoder/Probe.h"
#include "encoder/ProbeServer.h"

int main(int argc, char** argv)
{
    RestoreDefaultChildSignal();
    vencore::InstallStopForwarding();
    vencore::StopWithParent();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{vencore::kProbeServerSwitch})
        return vencore::RunProbeServer(STDIN_FILENO, STDOUT_FILENO);
    const vencore::Request request = vencore::ParseArguments(arguments);

    if (const auto* probe = std::get_if<vencore::ProbeRequest>(&request))
        return vencore::RunProbe(probe->input);
    if (const auto* conversion = std::get_if<vencore::ConversionRequest>(&request))
        return vencore::RunConversion(*conversion);
    vencore::WriteOutput(std::get<vencore::ArgumentError>(request).message + "\n");
    return 2;
}
