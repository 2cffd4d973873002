#pragma once
// The about box: title, version text, a notice and a link; closes with OK. Like the
// other secondary windows it disables the main window while it shows.
#include <QDialog>

class QLabel;
class QPushButton;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* mainForm);

    QLabel* labVersion = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* main_ = nullptr;
};
