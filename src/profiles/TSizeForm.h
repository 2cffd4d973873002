#pragma once
// The custom video size dialog, shown without waiting when "Custom Size" is chosen
// in the main window's video editor. It writes width + "x" + height into that row of
// the editor it is given; while it is visible the main window is disabled. Created once and kept, so the
// two edit boxes keep their texts between showings.
#include "common/SecondaryForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TValueListEditor;

class TSizeForm : public SecondaryForm {
    Q_OBJECT
public:
    // `videoEditor` is the main window's video editor, whose "Video Size" row it writes.
    TSizeForm(QWidget* mainWindow, TValueListEditor* videoEditor);

    void FormClose() override;
    void btnOKClick();
    void btnCancelClick();

    QLabel* labWidth = nullptr;
    QLineEdit* edtWidth = nullptr;
    QLabel* labHeight = nullptr;
    QLineEdit* edtHeight = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    TValueListEditor* videoEditor_ = nullptr;
};
