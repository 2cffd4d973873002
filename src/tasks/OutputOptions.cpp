#include "tasks/OutputOptions.h"

#include "common/TextHelpers.h"
#include "tasks/TimeText.h"

void StoreOutputOptions(ltvItemData& record, const std::string& newFilename, const std::string& startText,
                        const std::string& endText)
{
    record.NewName = RemoveExt(newFilename);
    record.NewExt = ExtractFileExt(newFilename);

    double start = ParseTime(startText);
    double end = ParseTime(endText);
    if (start == -1)
        start = record.StartSecs;
    if (end == -1)
        end = record.EndSecs;
    // The start is checked against the typed end first; the end then against the
    // start as it now stands.
    if (start < 0 || !(start < end) || !(start < record.OrigEndSecs))
        start = record.StartSecs;
    if (!(end > 0) || !(end > start) || !(end > record.OrigStartSecs))
        end = record.EndSecs;

    record.StartTime = FormatTime(start);
    record.EndTime = FormatTime(end);
    record.OutLength = FormatTime(end - start);
}
