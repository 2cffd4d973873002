// The video types the window takes, by drop, folder and the open dialog's filter; the
// tip that counts what a drop or a folder add left out; and the desktop entry that
// offers the program for the same types.
#include "MainFormFixture.h"
#include "support/ScriptedDialogs.h"
#include "tasks/InputFiles.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace {

using InputTypes = MainFormFixture;

// The containers added beside the eight classic types.
const std::vector<std::string> kNewExts = {".mkv", ".webm", ".m4v", ".ts", ".mts", ".m2ts", ".ogv", ".flv", ".3gp"};

// Returns an upper-cased copy, byte by byte; each char goes through unsigned char first so that
// bytes above 127 never reach toupper as negative values. For example, ".m2ts" becomes ".M2TS".
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(InputTypes, EveryNewTypeIsTakenByDropFolderAndTheDialogFilter)
{
    // For each new type, the loop checks the filter and makes three files: a lower-case and an
    // upper-case copy to drop, and one in the folder to add.
    for (const std::string& ext : kNewExts) {
        SCOPED_TRACE(ext);
        const QString pattern = QString::fromStdString("*" + ext);
        // Field 1 of the '|'-separated filter holds the first entry's pattern list. Each pattern
        // must be followed by ';', so "*.ts;" cannot be matched inside "*.mts;".
        EXPECT_TRUE(form->OpenDialogFilter.section('|', 1, 1).contains(pattern + ";"));
        // Each type also needs an entry of its own. For ".webm" that is "WEBM Files
        // (*.webm)|*.webm|".
        EXPECT_TRUE(form->OpenDialogFilter.contains(
            QString::fromStdString(Upper(ext.substr(1)) + " Files (*" + ext + ")|*" + ext + "|")));
        Touch("dropped/clip" + ext);
        // The upper-case name checks that a drop accepts extensions in any letter case.
        Touch("dropped/LOUD" + Upper(ext));
        Touch("folder/clip" + ext);
    }

    QStringList dropped;
    for (const std::string& ext : kNewExts)
        dropped << Path("dropped/clip" + ext) << Path("dropped/LOUD" + Upper(ext));
    form->DropPaths(dropped);
    ASSERT_TRUE(WaitForProbes(*form));
    // Every dropped path becomes a row, in the order it was dropped, both letter cases included.
    EXPECT_EQ(Captions(), dropped);

    form->tbtnClearClick();
    // When the folder button asks for a folder, the scripted dialog answers with this path.
    scriptedDialogs().folderChoices.push_back(Path("folder"));
    form->tbtnAddDir->click();
    ASSERT_TRUE(WaitForProbes(*form));
    // In name order: clip.3gp first, clip.webm last.
    QStringList inFolder;
    // These extensions are in name order, so the list matches the expected row order.
    for (const char* ext : {".3gp", ".flv", ".m2ts", ".m4v", ".mkv", ".mts", ".ogv", ".ts", ".webm"})
        inFolder << Path(std::string("folder/clip") + ext);
    EXPECT_EQ(Captions(), inFolder);
    // Nothing in the folder was left out, so no tip may appear.
    EXPECT_EQ(scriptedDialogs().count(DialogCall::Kind::BalloonTip), 0);
}

// One scenario: the files made, how they are added, and the expected row count and skip count.
struct SkipCase {
    const char* what;
    std::vector<std::string> files;  // made before the action
    bool folderAdd;                  // through the folder browser, else a drop
    std::vector<std::string> named;  // dropped, or the one folder chosen
    int rows;
    int skipped;  // 0: no tip at all
};

TEST_F(InputTypes, WhatADropOrAFolderAddLeavesOutIsCountedInOneTip)
{
    // In the mixed drop, two rows come from a.avi and dir/one.webm. Four files are skipped:
    // notes.txt, cover.jpg, dir/two.doc and other/four.srt. The hidden file, dir/sub, and the
    // missing path are not counted.
    const std::vector<SkipCase> cases = {
        {"drop of videos only", {"a.avi", "b.mkv"}, false, {"a.avi", "b.mkv"}, 2, 0},
        {"drop of one text beside a video", {"a.avi", "notes.txt"}, false, {"a.avi", "notes.txt"}, 1, 1},
        {"drop of files and folders together",
         {"a.avi", "notes.txt", "cover.jpg", "dir/one.webm", "dir/two.doc", "dir/.hidden.txt", "dir/sub/three.txt",
          "other/four.srt"},
         false,
         {"a.avi", "notes.txt", "cover.jpg", "dir", "other", "missing.txt"},
         2,
         4},
        {"drop of hidden files only", {".a.txt", ".b.avi"}, false, {".a.txt"}, 0, 0},
        {"folder of mixed files",
         {"dir/one.m2ts", "dir/two.txt", "dir/three.nfo", "dir/.directory", "dir/sub/four.txt"},
         true,
         {"dir"},
         1,
         2},
        {"folder of videos only", {"dir/one.ts", "dir/two.avi"}, true, {"dir"}, 2, 0},
        {"folder without videos", {"dir/readme.txt"}, true, {"dir"}, 0, 1},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh directory, so no files carry over from one case to the next.
        TempDir place;
        for (const std::string& name : c.files) {
            const std::filesystem::path path = place.Path() / name;
            // Names such as "dir/sub/three.txt" need their parent folders made first.
            std::filesystem::create_directories(path.parent_path());
            WriteBytes(path.string(), "x");
        }
        QStringList named;
        for (const std::string& name : c.named)
            named << QString::fromStdString(place.File(name));

        // Clearing the rows and the dialog log makes both the row count and the tip count belong
        // to this case alone.
        form->tbtnClearClick();
        scriptedDialogs().reset();
        if (c.folderAdd) {
            scriptedDialogs().folderChoices.push_back(named.first());
            form->tbtnAddDir->click();
        } else {
            form->DropPaths(named);
        }
        ASSERT_TRUE(WaitForProbes(*form));

        EXPECT_EQ(form->ltvTask->RowCount(), c.rows);
        const std::vector<DialogCall> tips = scriptedDialogs().callsOf(DialogCall::Kind::BalloonTip);
        if (c.skipped == 0) {
            EXPECT_TRUE(tips.empty());
            continue;
        }
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].owner, form->ltvTask);
        EXPECT_EQ(tips[0].title, "Tip:");
        // A count of one gets the singular sentence; any other count gets the number and the
        // plural sentence.
        EXPECT_EQ(tips[0].text,
                  c.skipped == 1 ? QStringLiteral("1 file was skipped: not a supported video type.")
                                 : QString::number(c.skipped) + " files were skipped: not a supported video type.");
    }
}

TEST_F(InputTypes, ADropDuringAConversionTellsNothing)
{
    Touch("notes.txt");
    // The disabled list stands in for a running conversion. Dropping an unsupported file then must
    // bring no tip.
    form->ltvTask->setEnabled(false);
    form->DropPaths({Path("notes.txt")});
    EXPECT_EQ(scriptedDialogs().count(DialogCall::Kind::BalloonTip), 0);
}

// A file manager offers "Open with Clipvane" by the types of the desktop entry: each
// accepted extension must have its type there, as this machine's MIME database names it.
TEST(DesktopEntry, ListsTheTypeOfEveryAcceptedExtension)
{
    QFile entry(QStringLiteral(CLIPVANE_SOURCE_DIR "/packaging/org.clipvane.Clipvane.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(entry.readAll());
    // MultilineOption lets ^ and $ match at each line, so the first "MimeType=" line is captured.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption).match(text);
    ASSERT_TRUE(line.hasMatch());
    // SkipEmptyParts drops the empty piece that a trailing ';' leaves.
    const QStringList listed = line.captured(1).split(';', Qt::SkipEmptyParts);

    const QMimeDatabase mime;
    for (const std::string& ext : DefaultInputExts()) {
        SCOPED_TRACE(ext);
        QStringList known;
        bool found = false;
        // An extension can map to several types, and listing any one of them is enough.
        for (const QMimeType& type : mime.mimeTypesForFileName(QString::fromStdString("clip" + ext))) {
            known << type.name();
            found = found || listed.contains(type.name());
        }
        ASSERT_FALSE(known.isEmpty()) << "the MIME database does not know the extension";
        EXPECT_TRUE(found) << "none of " << known.join(", ").toStdString() << " is listed";
    }
    // mimeTypeForName resolves an alias to its canonical name and gives an empty name for an
    // unknown one. Either case fails this check.
    for (const QString& name : listed)
        EXPECT_EQ(mime.mimeTypeForName(name).name(), name) << "not a MIME type's own name: " << name.toStdString();
}

}  // namespace
