#pragma once
// The about box: title, version text, a notice and a link; closes with OK.
#include "common/SecondaryForm.h"

class QLabel;
class QPushButton;

class TAboutForm : public SecondaryForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* mainForm);

    void FormShow() override;

    QLabel* labVersion = nullptr;
    QPushButton* btnOK = nullptr;
};
