#pragma once
// A window with the three profile editors of one window, as the main window stacks
// them, filled from a profile file written into a temporary directory.
#include "support/TempDir.h"
#include "profiles/ProfileTexts.h"
#include "profiles/TValueListEditor.h"
#include "profiles/ValueListProfileEditor.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

class EditorHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setObjectName(QStringLiteral("host"));
        auto* stack = new QVBoxLayout(&host);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        for (TValueListEditor** editor : {&video, &audio, &advanced}) {
            *editor = new TValueListEditor(&host);
            stack->addWidget(*editor);
        }
        stack->addStretch(1);
        host.resize(165, 300);
        path = QString::fromStdString(dir.File("example.vcp"));
        WriteBytes(dir.File("example.vcp"), ExampleProfile());
        ASSERT_TRUE(LoadProfileIntoEditors(path, video, audio, advanced, &outputExt));
    }

    // Shows the window and makes it the active one, so that focus can move in it.
    void ShowActive()
    {
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    QPoint CellCentre(TValueListEditor* editor, int row, int column) const
    {
        return editor->visualRect(editor->model()->index(row, column)).center();
    }

    // The colour of the key cell of `row`, near its right end (away from the text).
    static QColor KeyCellPixel(TValueListEditor* editor, int row)
    {
        const QRect cell = editor->visualRect(editor->model()->index(row, 0));
        const QImage image = editor->viewport()->grab().toImage();
        return image.pixelColor(cell.right() - 3, cell.center().y());
    }

    TempDir dir;
    QWidget host;
    TValueListEditor* video = nullptr;
    TValueListEditor* audio = nullptr;
    TValueListEditor* advanced = nullptr;
    QString path;
    QString outputExt;
};
