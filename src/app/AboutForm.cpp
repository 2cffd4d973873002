/*
 * Builds the about box: a picture on the left and, beside it, a column holding the program title
 * in a larger bold font, the version, a notice, a clickable link and a default OK button that
 * closes the dialog. The version line is left empty by the constructor. FormShow fills it on every
 * show, before the base class's own show handling runs.
 */
#include "app/AboutForm.h"

#include "app/ToolbarIcons.h"
#include "common/ProgramValues.h"
#include "platform/Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* mainForm) : SecondaryForm(mainForm)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));

    auto* layout = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(MakeWelcomePicture(96));
    layout->addWidget(picture, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    layout->addLayout(column);
    auto* title = new QLabel(QString::fromStdString(programValues().title), this);
    title->setObjectName(QStringLiteral("labTitle"));
    QFont f = title->font();
    // Eight points above the inherited size, so the title stands out whatever the application font
    // is.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    title->setFont(f);
    column->addWidget(title);
    labVersion = new QLabel(this);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    column->addWidget(labVersion);
    auto* notice = new QLabel(
        QStringLiteral("A batch video converter.\nIt converts with Debian's ffmpeg through its own encoder adapter\n"
                       "and previews with GStreamer."),
        this);
    column->addWidget(notice);
    auto* link =
        new QLabel(QStringLiteral("<a href=\"https://clipvane.example.org/\">https://clipvane.example.org/</a>"), this);
    link->setObjectName(QStringLiteral("labLink"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label only emits the activated address; opening it is handed to the platform shell.
    connect(link, &QLabel::linkActivated, this, [](const QString& url) { platform::Shell::instance().Open(url); });
    column->addWidget(link);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK also answers Enter, so the box closes from the keyboard too.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);
    column->addWidget(btnOK, 0, Qt::AlignRight);
}

void TAboutForm::FormShow()
{
    // Read from the program values on each show rather than once at construction.
    labVersion->setText(QStringLiteral("Version ") + QString::fromStdString(programValues().versionText));
    SecondaryForm::FormShow();
}
