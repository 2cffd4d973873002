#include "profiles/TSizeForm.h"

#include "app/TMainForm.h"

#include <QLineEdit>
#include <QPushButton>

TSizeForm::TSizeForm(TMainForm* mainForm) : QDialog(mainForm, Qt::Dialog), main_(mainForm)
{
    setObjectName(QStringLiteral("SizeForm"));
    setWindowTitle(QStringLiteral("Video Size of output files"));
    edtWidth = new QLineEdit(this);
    edtHeight = new QLineEdit(this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
}

void TSizeForm::btnOKClick() {}
void TSizeForm::btnCancelClick() {}
void TSizeForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TSizeForm::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
