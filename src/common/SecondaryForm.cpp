#include "common/SecondaryForm.h"

#include "common/HandlerGuard.h"

#include <QHideEvent>
#include <QShowEvent>

SecondaryForm::SecondaryForm(QWidget* mainWindow) : QDialog(mainWindow, Qt::Dialog), mainWindow_(mainWindow)
{
    setModal(false);
}

void SecondaryForm::FormShow()
{
    DisableMainWindow();
}

void SecondaryForm::FormClose()
{
    EnableMainWindow();
}

void SecondaryForm::DisableMainWindow()
{
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    // Disabling a window disables the windows it owns too; this one must stay usable.
    setEnabled(true);
}

void SecondaryForm::EnableMainWindow()
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void SecondaryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored by the window manager is no new showing.
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void SecondaryForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        guarded([&] { FormClose(); });
}
