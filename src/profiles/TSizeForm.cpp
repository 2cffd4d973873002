/*
 * A small non-modal dialog for typing a custom output width and height into the video editor's
 * Video Size row. Its controls sit at fixed pixel positions in a fixed-size window. OK checks both
 * fields as 32-bit integers, writes them into the row as width x height and closes the dialog;
 * Cancel only closes it. FormClose turns a row still left at Custom Size back into Original Size
 * and then re-enables the main window.
 */
#include "profiles/TSizeForm.h"

#include "common/HandlerGuard.h"
#include "platform/Dialogs.h"
#include "profiles/TValueListEditor.h"
#include "store/NumberText.h"

#include <QHideEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <cstdint>

namespace {

const QString kVideoSize = QStringLiteral("Video Size");

bool IsInt32Text(const QString& text)
{
    // Only the success result of StrToInt32 is used; the parsed number itself is discarded.
    int32_t value = 0;
    return StrToInt32(text.toStdString(), value);
}

}  // namespace

TSizeForm::TSizeForm(QWidget* mainWindow, TValueListEditor* videoEditor)
    : SecondaryForm(mainWindow), videoEditor_(videoEditor)
{
    setObjectName(QStringLiteral("SizeForm"));
    setWindowTitle(QStringLiteral("Video Size of output files"));
    setAccessibleName(QStringLiteral("Video Size of output files"));
    setModal(false);
    setFixedSize(336, 106);
    // The dialog's own font, which every control on it takes; the layout's pixel
    // positions are measured for it.
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPixelSize(11);
    setFont(dialogFont);

    labWidth = new QLabel(QStringLiteral("Width:"), this);
    labWidth->setObjectName(QStringLiteral("labWidth"));
    labWidth->move(19, 24);
    labWidth->adjustSize();
    edtWidth = new QLineEdit(this);
    edtWidth->setObjectName(QStringLiteral("edtWidth"));
    edtWidth->setAccessibleName(QStringLiteral("Width:"));
    edtWidth->setGeometry(56, 20, 81, 21);
    labWidth->setBuddy(edtWidth);

    labHeight = new QLabel(QStringLiteral("Height:"), this);
    labHeight->setObjectName(QStringLiteral("labHeight"));
    labHeight->move(176, 24);
    labHeight->adjustSize();
    edtHeight = new QLineEdit(this);
    edtHeight->setObjectName(QStringLiteral("edtHeight"));
    edtHeight->setAccessibleName(QStringLiteral("Height:"));
    edtHeight->setGeometry(216, 20, 97, 21);
    labHeight->setBuddy(edtHeight);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAccessibleName(QStringLiteral("OK"));
    btnOK->setGeometry(160, 64, 75, 25);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    btnCancel->setGeometry(248, 64, 75, 25);

    // The tab chain runs width, height, OK, Cancel, which follows the order of the controls from
    // left to right.
    setTabOrder(edtWidth, edtHeight);
    setTabOrder(edtHeight, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { guarded([&] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([&] { btnCancelClick(); }); });
}

void TSizeForm::FormClose()
{
    // After a successful OK the row already holds the typed size, so only a row still showing
    // Custom Size, as after Cancel or a plain close, falls back to Original Size.
    if (videoEditor_->Value(kVideoSize) == QStringLiteral("Custom Size"))
        videoEditor_->SetValue(kVideoSize, QStringLiteral("Original Size"));
    EnableMainWindow();
}

void TSizeForm::btnOKClick()
{
    platform::Dialogs& dialogs = platform::Dialogs::instance();
    // Width is checked before height. On a failure the message names the bad field, focus returns
    // to that field and the dialog stays open so the value can be corrected.
    if (!IsInt32Text(edtWidth->text())) {
        dialogs.MessageBox(this, QStringLiteral("Incorrect Width"),
                           QStringLiteral("Please specify a proper width for output videos."),
                           platform::MsgIcon::Information, platform::MsgButtons::Ok);
        edtWidth->setFocus();
        return;
    }
    if (!IsInt32Text(edtHeight->text())) {
        dialogs.MessageBox(this, QStringLiteral("Incorrect Height"),
                           QStringLiteral("Please specify a proper height for output videos."),
                           platform::MsgIcon::Information, platform::MsgButtons::Ok);
        edtHeight->setFocus();
        return;
    }
    // Joined exactly as typed, blanks included, not re-formatted from the numbers.
    videoEditor_->SetValue(kVideoSize, edtWidth->text() + QStringLiteral("x") + edtHeight->text());
    close();
}

void TSizeForm::btnCancelClick()
{
    close();
}
