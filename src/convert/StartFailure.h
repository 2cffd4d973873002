#pragma once
// An encoder that could not be started. Qt-free.
#include "platform/EncoderProcess.h"

#include <string>

// The message shown for it ("Error On CreatePipe()", "Error on CreateProcess()"); it is
// also the reason shown on the task's "Failed" row. Empty for a started encoder.
std::string StartFailureMessage(EncoderProcess::StartResult result);
