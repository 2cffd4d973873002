/*
 * Reports a removal when the helper's count of removed files is above zero.
 */
#include "convert/PartialOutput.h"

#include "common/PartialOutputName.h"

bool RemovePartialOutput(const std::string& outputPath)
{
    return RemovePartialOutputFiles(outputPath) > 0;
}
