#pragma once
// What every start of the window's program does around its windows: the application's
// names and icon, the fonts the forms were measured for, and the command-line names as
// the shell passed them. Shared by clipvane and the demonstration program.
#include <QStringList>

#include <optional>

// Call right after the QApplication is made. Puts back the default SIGCHLD handling that
// a parent may have switched off, so that the program learns how its children ended.
void SetUpApplication();

// The names after the program's own, as the shell passed them: Qt's own list spells a
// name in another encoding than UTF-8 with U+FFFD, which names no file. Call after the
// QApplication has taken its own options out of argv.
QStringList CommandLineNames(int argc, char* argv[]);

// `--help` and `--version` print their text and end the program before any window or
// display is touched: the exit status to end with, or nothing when the window is to start.
std::optional<int> AnswerInformationOptions(int argc, char* argv[]);
