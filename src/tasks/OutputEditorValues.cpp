/*
 * Sets the file name, start and end rows of the editor to empty strings.
 */
#include "tasks/OutputEditorValues.h"

#include "profiles/TValueListEditor.h"

void ClearOutputEditorValues(TValueListEditor& editor)
{
    editor.SetValue(kNewFilenameKey, QString());
    editor.SetValue(kStartTimeKey, QString());
    editor.SetValue(kEndTimeKey, QString());
}
