// The probe of a new input file: it runs beside the window, and its result goes to the
// row of that file when it arrives (tasks/TaskProbing.h).
#include "app/TMainForm.h"

#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "platform/EncoderProcess.h"
#include "tasks/OneShotProber.h"
#include "tasks/ProbeServerProber.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"

namespace {

// Scripted encoder processes (tests) play one script after another: one worker probes
// with them, a file at a time, through the encoder's "-i".
FileProberFactory ProberFactory(bool scripted)
{
    const std::string encoderPath = programValues().encoderPath;
    if (scripted)
        return [encoderPath] { return std::make_unique<OneShotProber>(encoderPath); };
    return [encoderPath] { return std::make_unique<ProbeServerProber>(encoderPath); };
}

}  // namespace

void TMainForm::ProbeFile(const QString& path)
{
    if (!Probing) {
        const bool scripted = EncoderProcessFactoryReplaced();
        Probing = new TaskProbing(*ltvTask, ProberFactory(scripted), scripted ? 1 : DefaultProbeWorkers(), this);
    }
    Probing->Probe(path, BytesFromQString(path));
}
