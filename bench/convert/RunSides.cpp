/*
 * Gives the conversion bench the parts around the window and the side it is compared with. Message
 * boxes are answered at once and the last text is kept for the completion check; the encoder
 * factory makes processes that append each start's program and arguments to a caller-owned vector,
 * then pass every call on to a POSIX encoder process. MakeClips makes the inputs with ffmpeg;
 * ShellLines, WriteLines and RunByShell turn the recorded commands into a quoted script and time
 * it under sh or xargs. RecordEncoderStarts must come before any run it should record, and the
 * vector must outlive those runs.
 */
#include "RunSides.h"

#include "../BenchTiming.h"
#include "platform/CommandLine.h"

#include <QDir>
#include <QProcess>

#include <fstream>

// Keeps "caption: text" and answers Ok, so a run never waits and the caller can compare the last
// message with one fixed string.
platform::MsgResult QuietDialogs::MessageBox(QWidget*, const QString& caption, const QString& text, platform::MsgIcon,
                                             platform::MsgButtons)
{
    lastMessage = caption + QStringLiteral(": ") + text;
    return platform::MsgResult::Ok;
}

namespace {

// Set by RecordEncoderStarts; every recording process appends through this one pointer.
std::vector<std::vector<std::string>>* recordedStarts = nullptr;

// The real encoder process, telling the record what it was started with. The read
// descriptor is passed on, so the run watches the pipe as it does with the real one.
class RecordingEncoderProcess final : public EncoderProcess {
public:
    // The record gets the program followed by the split arguments; it is written before the real
    // start, so a start that fails is recorded too.
    StartResult Start(const std::string& program, const std::string& commandLine) override
    {
        std::vector<std::string> command = SplitCommandLine(commandLine);
        command.insert(command.begin(), program);
        recordedStarts->push_back(std::move(command));
        return real_->Start(program, commandLine);
    }
    int Read(char* buffer, int maxBytes, int waitMs) override { return real_->Read(buffer, maxBytes, waitMs); }
    void Terminate() override { real_->Terminate(); }
    EncoderExit Wait() override { return real_->Wait(); }
    bool Running() const override { return real_->Running(); }
    int ReadDescriptor() const override { return real_->ReadDescriptor(); }
    int ExitDescriptor() const override { return real_->ExitDescriptor(); }

private:
    // Each recording process owns its own POSIX process, made when it is constructed.
    std::unique_ptr<EncoderProcess> real_ = CreatePosixEncoderProcess();
};

std::string ShellQuote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Standard output is discarded and the wait has no time limit; true only for a normal exit with
// code 0, so a crash or a process that never started gives false.
bool RunQuietly(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

void RecordEncoderStarts(std::vector<std::vector<std::string>>* record)
{
    recordedStarts = record;
    // From here on every encoder process the program creates is a recording one, until another
    // factory is set.
    SetEncoderProcessFactory([] { return std::unique_ptr<EncoderProcess>(new RecordingEncoderProcess); });
}

QStringList MakeClips(const QString& directory, int count, int seconds)
{
    // The five sources repeat after five clips: clip 6 uses testsrc2 like clip 1, while the tone
    // (300 Hz plus 40 Hz per clip) still differs.
    const char* sources[] = {"testsrc2", "smptebars", "rgbtestsrc", "testsrc", "yuvtestsrc"};
    const QString length = QString::number(seconds);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = directory + QStringLiteral("/clip-%1.mp4").arg(i + 1);
        // The first failure returns an empty list; clips already made stay on disk.
        if (!RunQuietly("ffmpeg",
                        {"-nostdin",  "-v",
                         "error",     "-y",
                         "-f",        "lavfi",
                         "-i",        QString::fromLatin1(sources[i % 5]) + "=size=640x360:rate=25:duration=" + length,
                         "-f",        "lavfi",
                         "-i",        QStringLiteral("sine=frequency=%1:duration=").arg(300 + 40 * i) + length,
                         "-shortest", "-c:v",
                         "libx264",   "-pix_fmt",
                         "yuv420p",   "-c:a",
                         "aac",       path}))
            return {};
        paths << path;
    }
    return paths;
}

std::vector<std::string> ShellLines(const std::vector<std::vector<std::string>>& commands)
{
    std::vector<std::string> lines;
    for (const auto& command : commands) {
        std::string line;
        for (const std::string& arg : command)
            line += ShellQuote(arg) + ' ';
        lines.push_back(line + ">/dev/null 2>&1");
    }
    return lines;
}

bool WriteLines(const QString& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path.toStdString());
    for (const std::string& line : lines)
        out << line << '\n';
    // False when the file could not be opened or any write failed.
    return static_cast<bool>(out);
}

double RunByShell(const QString& linesFile, int jobs)
{
    // Lines of a script stop at the first failure ("set -e" for one after the other;
    // xargs reports a failed line in its own status).
    const QString quoted = QString::fromStdString(ShellQuote(linesFile.toStdString()));
    // One job: the file is read into a shell with set -e, so the first failing line stops it with
    // a nonzero status. More jobs: one sh per line under xargs with -P set to jobs.
    const QString command = jobs <= 1
        ? QStringLiteral("set -e; . ") + quoted
        : QStringLiteral("tr '\\n' '\\0' < %1 | xargs -0 -P%2 -I{} sh -c '{}'").arg(quoted).arg(jobs);
    // The time includes starting sh, and tr for the xargs case.
    const bench::Clock::time_point start = bench::Clock::now();
    if (!RunQuietly(QStringLiteral("sh"), {QStringLiteral("-c"), command}))
        return -1;
    return bench::SecondsSince(start);
}
