#pragma once
// The test doubles that the shared Qt test main installs before anything else runs
// (and resets before every test): every widget test reaches the platform's dialogs,
// shell and power off only through these.
#include "support/OneWorkerProbers.h"
#include "support/RecordingNotices.h"
#include "support/RecordingPower.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

ScriptedDialogs& scriptedDialogs();
RecordingShell& recordingShell();
RecordingPower& recordingPower();
RecordingNotices& recordingNotices();
OneWorkerProbers& oneWorkerProbers();

// Installs the doubles again and clears what they recorded and were told.
// The test main calls it before every test.
void resetTestDoubles();
