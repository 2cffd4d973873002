/*
 * Shows Qt message boxes and non-native file and folder dialogs behind the Dialogs interface. File
 * dialogs get their filters through NameFiltersFromPairs. Every box and dialog runs modally
 * through execMessageBox or execFileDialog, which turn the outcome into a button code or a list of
 * paths. Only the open dialog keeps state: the folder of the last opened file, reused as its
 * starting directory.
 */
#include "platform/RealDialogs.h"

#include "platform/BalloonTip.h"
#include "platform/FileDialogFilter.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {

namespace {

QMessageBox::Icon BoxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    // MsgIcon::None, and any value outside the enum, fall through to no icon. Error shows as
    // Critical.
    return QMessageBox::NoIcon;
}

void SetNameFilters(QFileDialog& dialog, const QString& filter)
{
    const QStringList nameFilters = NameFiltersFromPairs(filter);
    // An empty filter leaves the dialog with its own default filter rather than an empty list.
    if (nameFilters.isEmpty())
        return;
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.first());
}

}  // namespace

MsgResult RealDialogs::MessageBox(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                                  MsgButtons buttons)
{
    const bool yesNo = buttons == MsgButtons::YesNo;
    QMessageBox box(BoxIcon(icon), caption, text, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    // With Yes/No, Escape or closing the box answers No.
    if (yesNo)
        box.setEscapeButton(QMessageBox::No);
    const int answer = execMessageBox(box);
    // An Ok box reports Ok however it was closed.
    if (!yesNo)
        return MsgResult::Ok;
    return answer == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
}

QStringList RealDialogs::OpenFiles(QWidget* owner, const QString& filter)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    SetNameFilters(dialog, filter);
    if (!lastOpenDirectory_.isEmpty())
        dialog.setDirectory(lastOpenDirectory_);
    const QStringList files = execFileDialog(dialog);
    // Only a successful choice moves the remembered directory. A cancel returns an empty list and
    // keeps the previous one.
    if (!files.isEmpty())
        lastOpenDirectory_ = QFileInfo(files.first()).absolutePath();
    return files;
}

QString RealDialogs::SaveFile(QWidget* owner, const QString& filter, const QString& defaultExt)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    SetNameFilters(dialog, filter);
    QString suffix = defaultExt;
    // "avi" and ".avi" both give the suffix "avi".
    if (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    // value(0) yields an empty string when the dialog was cancelled.
    return execFileDialog(dialog).value(0);
}

bool RealDialogs::BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& directory)
{
    // A starting directory that does not exist is forgotten, also when the user
    // cancels.
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        directory.clear();

    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's dialog cannot be confined to a root; it starts there instead.
    const QString start = !directory.isEmpty() ? directory : root;
    if (!start.isEmpty())
        dialog.setDirectory(start);
    const QString chosen = execFileDialog(dialog).value(0);
    if (chosen.isEmpty())
        return false;
    // A chosen "/data/videos/" comes back as "/data/videos", while "/" stays "/".
    directory = FolderPathWithoutTrailingSeparator(chosen);
    return true;
}

void RealDialogs::BalloonTip(QWidget* target, const QString& title, const QString& text)
{
    if (!target)
        return;
    // The tip is positioned from the current mouse pointer position, not from the target's
    // geometry.
    platform::BalloonTip::showFor(target, title, text, QCursor::pos());
}

void RealDialogs::ErrorBox(const QString& text)
{
    // Owned by the active window, which may be none, since no owner is passed in.
    QMessageBox box(QMessageBox::Critical, ErrorCaption(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    execMessageBox(box);
}

QString RealDialogs::ErrorCaption()
{
    const QString title = QGuiApplication::applicationDisplayName();
    // A fixed name stands in when the application has set no display name.
    return title.isEmpty() ? QStringLiteral("Clipvane") : title;
}

int RealDialogs::execMessageBox(QMessageBox& box)
{
    return box.exec();
}

QStringList RealDialogs::execFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace platform
