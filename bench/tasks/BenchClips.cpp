/*
 * Generates four one-second test clips with ffmpeg's lavfi sources, each in a different container
 * and codec. It copies them in turn into numbered clip files and writes a list file that names
 * each copy on its own line. MakeProgramFolder separately builds a program folder by copying the
 * built profiles, the encoder library and, optionally, the program from paths fixed at build time.
 * Each step returns false at its first failure and leaves in place whatever it had already
 * written.
 */
#include "BenchClips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// Runs ffmpeg with no stdin, with only errors logged, and with -y so existing outputs are
// overwritten without a prompt. Success needs the process to finish within 120 s with a normal
// exit and exit code 0. A process that cannot be started fails the wait, so it counts as a
// failure.
bool RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The destination is removed first because QFile::copy does not overwrite an existing file.
bool CopyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

bool MakeBenchClips(const QString& directory, int count, BenchClips& clips)
{
    struct Original {
        const char* name;
        QStringList encoding;
    };
    const Original originals[] = {
        {"a.avi",
         {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i", "sine=duration=1",
          "-c:v", "mpeg4", "-c:a", "mp2", "-shortest"}},
        {"b.mp4",
         {"-f", "lavfi", "-i", "smptebars=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
          "sine=frequency=300:duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"}},
        {"c.mkv", {"-f", "lavfi", "-i", "rgbtestsrc=size=176x144:rate=30:duration=1", "-c:v", "mpeg4"}},
        {"d.mpg",
         {"-f", "lavfi", "-i", "testsrc2=size=352x288:rate=25:duration=1", "-f", "lavfi", "-i",
          "sine=frequency=500:duration=1", "-c:v", "mpeg2video", "-c:a", "mp2", "-shortest"}},
    };
    // The output path is appended after each encoding's arguments, so ffmpeg takes it as the
    // output file.
    QDir(directory).mkpath(QStringLiteral("originals"));
    QStringList made;
    for (const Original& original : originals) {
        const QString path = directory + "/originals/" + original.name;
        if (!RunFfmpeg(original.encoding + QStringList{path}))
            return false;
        made << path;
    }

    clips.files.clear();
    // Copies cycle through the originals: with count 6, clips 0 to 5 come from a, b, c, d, a, b.
    // Each name keeps its source's suffix, for example "clip 0005.mp4". A count of 0 leaves files
    // and the list empty.
    for (int i = 0; i < count; ++i) {
        const QString& from = made[i % made.size()];
        const QString to = directory + QStringLiteral("/clip %1.").arg(i, 4, 10, QChar('0')) + QFileInfo(from).suffix();
        if (!CopyFile(from, to))
            return false;
        clips.files << to;
    }

    // The list is written only after every copy has succeeded, and Truncate drops any earlier
    // list. The stream is declared after the file, so it is destroyed first and flushes before the
    // file closes.
    clips.listFile = directory + "/list.tmp";
    QFile list(clips.listFile);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&list);
    for (const QString& file : clips.files)
        out << file << "\n";
    return true;
}

bool MakeProgramFolder(const QString& directory, bool withProgram)
{
    // Only *.vcp files directly in the build's Profiles folder are copied; a missing or empty
    // folder copies nothing.
    const QString build = QStringLiteral(CLIPVANE_BUILD_DIR);
    QDir(directory).mkpath(QStringLiteral("Profiles"));
    for (const QString& name : QDir(build + "/Profiles").entryList({"*.vcp"}, QDir::Files))
        if (!CopyFile(build + "/Profiles/" + name, directory + "/Profiles/" + name))
            return false;
    if (!CopyFile(QStringLiteral(VENCORE_PATH), directory + "/vencore.dll"))
        return false;
    if (withProgram && !CopyFile(QStringLiteral(CLIPVANE_PROGRAM), directory + "/clipvane"))
        return false;
    return true;
}
