// The main window's per-task output editor (vleOutput).
#include "app/TMainForm.h"

void TMainForm::ConnectOutputEditor() {}
void TMainForm::vleOutputMouseDown() {}
void TMainForm::vleOutputValidate() {}
