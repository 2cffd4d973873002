// The probe of a new input file: it runs beside the window, and its result goes to the
// row of that file when it arrives (tasks/TaskProbing.h).
#include "app/TMainForm.h"

#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "tasks/ProberChoice.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"

void TMainForm::ProbeFile(const QString& path)
{
    if (!Probing) {
        ProberChoice& probers = ProberChoice::instance();
        Probing = new TaskProbing(*ltvTask, probers.Probers(programValues().encoderPath), probers.Workers(), this);
    }
    Probing->Probe(path, BytesFromQString(path));
}
