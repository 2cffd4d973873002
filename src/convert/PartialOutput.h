#pragma once
// What is left of an encode that did not finish. Qt-free.
#include <string>

// Removes the file the encoder writes the output of `outputPath` under until its encode
// succeeds (PartialOutputName), when it exists. A stopped, killed or failed encoder
// cannot rename it onto the output, and a killed one cannot remove it itself. The
// output path itself is never touched: a file there is a finished output, perhaps of
// an earlier run. Returns true when a file was removed.
bool RemovePartialOutput(const std::string& outputPath);
