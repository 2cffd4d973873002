#include "profiles/EditorSections.h"

#include "app/SectionHeader.h"
#include "profiles/TValueListEditor.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QStringList VideoPlaceholderRows()
{
    return {QStringLiteral("Video Codec"), QStringLiteral("Video Size"), QStringLiteral("Bit Rate"),
            QStringLiteral("Frame Rate"), QStringLiteral("Aspect"), QStringLiteral("Disable Video")};
}

QStringList AudioPlaceholderRows()
{
    return {QStringLiteral("Audio Codec"), QStringLiteral("Audio Bitrate"), QStringLiteral("Sample Rate"),
            QStringLiteral("Channels"), QStringLiteral("Volumn"), QStringLiteral("Disable Audio")};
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
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    container_->setPalette(pal);
    stack_ = new QVBoxLayout(container_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
}

EditorSectionStack::Section EditorSectionStack::Add(const QString& panelName, const QString& caption,
                                                    const QString& buttonName, const QString& editorName,
                                                    const QStringList& rows)
{
    Section section;
    section.header = new SectionHeader(panelName, caption, buttonName, container_);
    section.button = section.header->Button();
    section.editor = new TValueListEditor(container_);
    section.editor->setObjectName(editorName);
    section.editor->setAccessibleName(caption);
    for (const QString& key : rows)
        section.editor->AppendRow(key, QString());
    section.editor->setFixedHeight(static_cast<int>(rows.size()) * 18);
    stack_->addWidget(section.header);
    stack_->addWidget(section.editor);
    return section;
}

void EditorSectionStack::Finish()
{
    stack_->addStretch(1);
    box_->setWidget(container_);
}
