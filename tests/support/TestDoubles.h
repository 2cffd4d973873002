#pragma once
// The test doubles that the shared Qt test main installs before anything else runs
// (and resets before every test): every widget test reaches the platform's dialogs,
// shell and power off only through these.
//
// The main also sets CLIPVANE_NO_POWEROFF, so that even the real power off refuses.
#include "support/RecordingNotices.h"
#include "support/RecordingPower.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

ScriptedDialogs& scriptedDialogs();
RecordingShell& recordingShell();
RecordingPower& recordingPower();
RecordingNotices& recordingNotices();

// Installs the doubles again and clears what they recorded and were told.
// The test main calls it before every test.
void resetTestDoubles();
