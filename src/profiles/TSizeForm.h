#pragma once
// The custom video size dialog, shown without waiting when "Custom Size" is chosen
// in the main window's video editor. It writes width + "x" + height into that row;
// while it is visible the main window is disabled. Created once and kept, so the
// two edit boxes keep their texts between showings.
#include "common/SecondaryForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TMainForm;

class TSizeForm : public SecondaryForm {
    Q_OBJECT
public:
    explicit TSizeForm(TMainForm* mainForm);

    void FormClose() override;
    void btnOKClick();
    void btnCancelClick();

    QLabel* labWidth = nullptr;
    QLineEdit* edtWidth = nullptr;
    QLabel* labHeight = nullptr;
    QLineEdit* edtHeight = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:

private:
    TMainForm* main_ = nullptr;
};
