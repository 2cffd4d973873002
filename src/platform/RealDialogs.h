#pragma once
// The dialogs the program shows for real: Qt message boxes, Qt's own file dialog
// (not the desktop's, so that patterns match extensions in any letter case, as the
// program's users expect), the folder dialog and the balloon tip.
//
// Every modal dialog is built and set up here and then handed to one of the exec
// functions below; a test can override those to look at the prepared dialog and
// answer it without showing anything modal.
#include "platform/Dialogs.h"

class QFileDialog;
class QMessageBox;

namespace platform {

class RealDialogs : public Dialogs {
public:
    MsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                         MsgButtons buttons) override;
    QStringList OpenFiles(QWidget* owner, const QString& filter) override;
    QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultExt) override;
    bool BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& directory) override;
    void BalloonTip(QWidget* target, const QString& title, const QString& text) override;
    void ErrorBox(const QString& text) override;

    // The caption of the standard error box: the application's title.
    static QString ErrorCaption();

protected:
    // Shows the box and returns the standard button that closed it.
    virtual int execMessageBox(QMessageBox& box);
    // Shows the dialog and returns its selected files; empty when cancelled.
    virtual QStringList execFileDialog(QFileDialog& dialog);

private:
    QString lastOpenDirectory_;  // the open dialog starts where it was left
};

}  // namespace platform
