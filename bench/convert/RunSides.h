#pragma once
// What the conversion bench compares the window's run with, and what it needs around
// the window: message boxes answered at once, the real encoder with a record of the
// command lines it was started with, the clips, and the same command lines run by a
// shell one after the other or two at a time.
#include "platform/Dialogs.h"
#include "platform/EncoderProcess.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Message boxes answered at once: the run's completion message must not wait for a user.
class QuietDialogs : public platform::Dialogs {
public:
    platform::MsgResult MessageBox(QWidget*, const QString& caption, const QString& text, platform::MsgIcon,
                                   platform::MsgButtons) override;
    QStringList OpenFiles(QWidget*, const QString&) override { return {}; }
    QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool BrowseForFolder(QWidget*, const QString&, const QString&, QString&) override { return false; }
    void BalloonTip(QWidget*, const QString&, const QString&) override { }
    void ErrorBox(const QString& text) override { lastMessage = text; }

    QString lastMessage;  // "caption: text"
};

// Installs an encoder factory that starts the real encoder and appends each command
// line (program first) to `record`.
void RecordEncoderStarts(std::vector<std::vector<std::string>>* record);

// Makes `count` clips of `seconds` s, 640x360 H.264 + AAC, in `directory`; their paths,
// or nothing when ffmpeg failed.
QStringList MakeClips(const QString& directory, int count, int seconds);

// The command lines as shell lines, each with its output thrown away.
std::vector<std::string> ShellLines(const std::vector<std::vector<std::string>>& commands);

// Runs the lines one after the other (jobs 1) or `jobs` at a time under xargs; the
// seconds it took, or -1 when a line failed.
double RunByShell(const QString& linesFile, int jobs);

// Writes the lines to a file, one a line.
bool WriteLines(const QString& path, const std::vector<std::string>& lines);
