// The main window's preview pane handlers.
#include "app/TMainForm.h"

void TMainForm::ConnectPreview() {}
void TMainForm::PlaySelectedTask() {}
void TMainForm::sbtnPlayClick() {}
void TMainForm::sbtnPauseClick() {}
void TMainForm::sbtnStopClick() {}
void TMainForm::TrackBarTimer(unsigned, unsigned) {}
