/*
 * Maps a failed start to its message; Started, and any value outside the cases, yields an empty
 * string.
 */
#include "convert/StartFailure.h"

std::string StartFailureMessage(EncoderProcess::StartResult result)
{
    switch (result) {
    case EncoderProcess::StartResult::Started: break;
    case EncoderProcess::StartResult::PipeFailed: return "Error On CreatePipe()";
    case EncoderProcess::StartResult::ProcessFailed: return "Error on CreateProcess()";
    }
    return {};
}
