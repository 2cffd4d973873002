#pragma once
// The record of a newly added input file: as the row shows it while the file is being
// probed, and as the probe result completes it. The window and the batch command make
// their tasks with these, so both convert the same task the same way. Qt-free.
#include "tasks/ProbeParse.h"
#include "tasks/TaskRecord.h"

#include <optional>
#include <string>

// A new task: its name, the output extension, start at zero, the Status "Probing" and
// no length yet.
ltvItemData NewTaskRecord(const std::string& inputFile, const std::string& outputExt);

// The probe's length and frame size, the end and output length that follow from the
// length (unless the user has chosen an end meanwhile), and the Status "OK". Without a
// result (no encoder could be started) the texts stay empty.
void ApplyProbeResult(ltvItemData& record, const std::optional<ProbeResult>& result);

// The record with its seconds derived from its time texts, as a read from a row gives it.
ltvItemData WithDerivedSeconds(const ltvItemData& record);
