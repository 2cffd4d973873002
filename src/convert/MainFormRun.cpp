// The main window's conversion run handlers: Start, Stop, the timer.
#include "app/TMainForm.h"

void TMainForm::ConnectRun() {}
void TMainForm::tbtnStartClick() {}
void TMainForm::tbtnStopClick() {}
void TMainForm::timerTimeTimer() {}
void TMainForm::LockControls() {}
void TMainForm::UnlockControls() {}
void TMainForm::TerminateEncoder() {}
