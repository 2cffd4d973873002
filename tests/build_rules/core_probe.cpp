// Compiled with the core library's settings only.
#include "common/ProgramValues.h"
#ifdef PROBE_INCLUDES_QT
#include <QString>
#endif

int core_probe()
{
    return static_cast<int>(programValues().title.size());
}
