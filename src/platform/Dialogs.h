#pragma once
// Message boxes, file and folder dialogs, the balloon tip and the standard error box.
// The forms reach them through Dialogs::instance(); tests install a scripted one.
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

enum class MsgIcon { None, Information, Question, Warning, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                                 MsgButtons buttons) = 0;

    // Multiple-selection open dialog. `filter` holds description|pattern pairs joined
    // with "|". Returns the chosen files in the dialog's order; empty when cancelled.
    virtual QStringList OpenFiles(QWidget* owner, const QString& filter) = 0;

    // Save dialog; `defaultExt` (without dot) is appended to a name typed without one.
    // Returns the chosen path, empty when cancelled. Never asks before replacing.
    virtual QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultExt) = 0;

    // The folder browser. Returns true when a folder was chosen; `directory` then
    // holds its path without a trailing separator (except for the root).
    virtual bool BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& directory) = 0;

    // A balloon tip with the information icon, attached to `target`.
    virtual void BalloonTip(QWidget* target, const QString& title, const QString& text) = 0;

    // The application's standard error box: caption the application title.
    virtual void ErrorBox(const QString& text) = 0;

    static Dialogs& instance();
    static void setInstance(Dialogs* dialogs);  // nullptr puts the real one back
};

}  // namespace platform
