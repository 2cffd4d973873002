// Built when the X client library's headers are missing: the real program's start is
// not measured.
#include "ProgramStart.h"

std::vector<std::string> MeasureProgramStart(const QString&, const QString&, int, int)
{
    return {"the real program's start was not measured: the bench was built without libxcb"};
}
