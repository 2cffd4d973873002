#pragma once
// The custom video size dialog, shown without waiting when "Custom Size" is chosen
// in the main window's video editor.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TMainForm;

class TSizeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSizeForm(TMainForm* mainForm);

    void btnOKClick();
    void btnCancelClick();

    QLineEdit* edtWidth = nullptr;
    QLineEdit* edtHeight = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TMainForm* main_ = nullptr;
};
