#pragma once
// The three rows of the per-task output editor vleOutput.
#include <QString>

class TValueListEditor;

inline const QString kNewFilenameKey = QStringLiteral("New Filename");
inline const QString kStartTimeKey = QStringLiteral("Start Time");
inline const QString kEndTimeKey = QStringLiteral("End Time");

// Empties the three values: no task is loaded.
void ClearOutputEditorValues(TValueListEditor& editor);
