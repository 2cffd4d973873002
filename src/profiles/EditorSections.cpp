/*
 * Builds the stacked sections a profile is shown in. The constructor makes a container whose
 * window background is the palette's Base colour, laid out by a vertical layout with no margins
 * and no spacing. Each Add call appends one header and then its editor, in call order. Finish adds
 * a bottom stretch and hands the container to the scroll box, so every Add must come before Finish
 * for the sections to stay packed at the top.
 */
#include "profiles/EditorSections.h"

#include "common/SectionHeader.h"
#include "profiles/TValueListEditor.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QStringList VideoPlaceholderRows()
{
    return {QStringLiteral("Video Codec"), QStringLiteral("Video Size"), QStringLiteral("Bit Rate"),
            QStringLiteral("Frame Rate"),  QStringLiteral("Aspect"),     QStringLiteral("Disable Video")};
}

QStringList AudioPlaceholderRows()
{
    return {QStringLiteral("Audio Codec"), QStringLiteral("Audio Bitrate"), QStringLiteral("Sample Rate"),
            QStringLiteral("Channels"),    QStringLiteral("Volumn"),        QStringLiteral("Disable Audio")};
}

QStringList AdvancedPlaceholderRows()
{
    return {QStringLiteral("Bit Exact Algorithms"), QStringLiteral("Deinterlace")};
}

EditorSectionStack::EditorSectionStack(QScrollArea* box) : box_(box), container_(new QWidget)
{
    container_->setObjectName(box->objectName() + QStringLiteral("Sections"));
    container_->setAutoFillBackground(true);
    QPalette pal = container_->palette();
    // The Window role is painted with the palette's Base colour, so the empty area below the last
    // editor matches the editors rather than the dialog.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    container_->setPalette(pal);
    stack_ = new QVBoxLayout(container_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
}

void EditorSectionStack::Add(SectionHeader*& header, QPushButton*& button, TValueListEditor*& editor,
                             const QString& panelName, const QString& caption, const QString& buttonName,
                             const QString& editorName, const QStringList& rows)
{
    header = new SectionHeader(panelName, caption, buttonName, container_);
    button = header->Button();
    editor = new TValueListEditor(container_);
    editor->setObjectName(editorName);
    editor->setAccessibleName(caption);
    for (const QString& key : rows)
        editor->AppendRow(key, QString());
    // Each row gets 18 pixels, so the six placeholder rows of the video section make a 108-pixel
    // editor; a fixed height keeps the layout from stretching or shrinking it.
    editor->setFixedHeight(static_cast<int>(rows.size()) * 18);
    stack_->addWidget(header);
    stack_->addWidget(editor);
}

void EditorSectionStack::Finish()
{
    stack_->addStretch(1);
    box_->setWidget(container_);
}
