#pragma once
// The files the task list benchmarks add: copies of a few short generated clips, named
// in a list file (.tmp, one path a line) as the program takes it for its first argument,
// and a program folder like the installed one (the program, vencore.dll, the profiles).
#include <QString>
#include <QStringList>

struct BenchClips {
    QStringList files;
    QString listFile;
};

// Makes `count` files in `directory` (copies of four different 1-second clips, so that
// the probes meet a few containers and codecs) and the list file naming them; false
// when ffmpeg could not make the clips.
bool MakeBenchClips(const QString& directory, int count, BenchClips& clips);

// Fills `directory` with what the program finds beside itself: vencore.dll, the
// shipped profiles and, when `withProgram`, the clipvane program. False on a failed copy.
bool MakeProgramFolder(const QString& directory, bool withProgram);
