#pragma once
// A window created once at start and shown without a modal loop, which still behaves
// as a modal dialog: while it shows, the main window takes no input. Every way of
// closing it (a button, the close box, Escape) hides it and gives the main window
// its input back.
#include <QDialog>

class SecondaryForm : public QDialog {
    Q_OBJECT
public:
    explicit SecondaryForm(QWidget* mainWindow);

    // Run each time the window becomes visible and each time it is hidden again.
    virtual void FormShow();
    virtual void FormClose();

protected:
    void DisableMainWindow();
    void EnableMainWindow();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* mainWindow_ = nullptr;
};
