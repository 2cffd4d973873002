#pragma once
// The per-task output options: the output name and the part of the input to convert,
// checked against the input's bounds and stored in the task. Qt-free.
#include "tasks/TaskRecord.h"

#include <array>
#include <string>

// The fields that a store writes back into the row, in this order.
constexpr std::array<int, 5> kOutputOptionFields{TaskField::NewName, TaskField::NewExt, TaskField::OutLength,
                                                 TaskField::StartTime, TaskField::EndTime};

// Applies the three editor values to a record read with all its fields. A wrong or
// unreadable start or end keeps the bound stored before, without a message; the end
// is not limited by the input's length. The output name is taken as typed.
void StoreOutputOptions(ltvItemData& record, const std::string& newFilename, const std::string& startText,
                        const std::string& endText);
