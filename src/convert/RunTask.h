#pragma once
// What the conversion run needs of one task, taken from its row. Qt-free.
#include <string>

struct RunTask {
    std::string inputFile;
    std::string newName;      // output file name without extension
    std::string newExt;       // extension stored with the task, with its dot
    std::string startTime;    // the chosen start as its time text
    double lengthSecs = 0;    // length of the whole input
    double origStartSecs = 0; // start of the whole input (0)
    double startSecs = 0;     // chosen start
    double outLengthSecs = 0; // length of the chosen part: what the run converts
};
