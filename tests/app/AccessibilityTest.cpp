// The main window as a screen reader reads it, through the same accessible interfaces
// that the platform's bridge (AT-SPI here) hands on: names, descriptions, relations,
// roles and states.
#include "tasks/MainFormFixture.h"

#include "app/RunTaskRow.h"
#include "common/SectionHeader.h"
#include "platform/BalloonTip.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the interface Qt gives the object to assistive technology, or null if it has none.
QAccessibleInterface* Face(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QObject* object)
{
    QAccessibleInterface* face = Face(object);
    // The placeholder makes a missing interface show up as a failed comparison instead of a crash.
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The texts of the labels that name `object` (its labelled-by relation).
QStringList LabelledBy(QObject* object)
{
    QStringList names;
    // Each relation pairs a related interface with its kind. The name of each label is collected,
    // in relation order.
    for (const auto& [other, relation] : Face(object)->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

// Shows the form and waits until it is exposed before any test queries interfaces.
class WindowAccessibility : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
};

TEST_F(WindowAccessibility, ValueLabelsAreReadAsTheirValuesAndNamedByTheCaptionBesideThem)
{
    // caption is the label expected to name the value label. description is the text expected when
    // the label has no caption.
    struct Case {
        QLabel* label;
        const char* caption;  // the label beside it, empty when none
        const char* description;
    };
    const Case cases[] = {
        {form->labConvertingFile, "Converting:", ""},    {form->labElapsed, "Time Elapsed:", ""},
        {form->labRemaining, "Time Remaining:", ""},     {form->labCurProgress, "Current Progress:", ""},
        {form->labTotalProgress, "Total Progress:", ""}, {form->labPreviewTime, "", "Preview Time"}};
    const QStringList values = {QStringLiteral("clip one.avi"), QStringLiteral("00:01:05"), QStringLiteral("37%")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        // The name follows the label's text after each setText, so a reader hears the value
        // itself, for example "37%".
        EXPECT_EQ(NameOf(c.label), c.label->text());
        for (const QString& value : values) {
            c.label->setText(value);
            EXPECT_EQ(NameOf(c.label), value);
        }
        // With no caption, no label relation at all is expected, not one with an empty name.
        EXPECT_EQ(LabelledBy(c.label),
                  QString::fromLatin1(c.caption).isEmpty() ? QStringList()
                                                           : QStringList{QString::fromLatin1(c.caption)});
        EXPECT_EQ(Face(c.label)->text(QAccessible::Description), QString::fromLatin1(c.description));
    }
    // The bars keep names of their own; their values are read as values.
    EXPECT_EQ(NameOf(form->pgbCurrent), "Current Progress:");
    EXPECT_EQ(NameOf(form->pgbTotal), "Total Progress:");
}

TEST_F(WindowAccessibility, ButtonsHaveDistinctNamesAndTheEditFieldsTheirLabels)
{
    // The two stop buttons must be told apart by name: "Stop" and "Stop Preview".
    const std::pair<QWidget*, const char*> named[] = {{form->tbtnStop, "Stop"},
                                                      {form->sbtnStop, "Stop Preview"},
                                                      {form->sbtnPlay, "Play"},
                                                      {form->sbtnPause, "Pause / Resume"}};
    for (const auto& [widget, name] : named)
        EXPECT_EQ(NameOf(widget), QString::fromLatin1(name)) << widget->objectName().toStdString();
    // A combo box reads its current item as its name; its label is related to it.
    EXPECT_EQ(LabelledBy(form->cmbProfile), QStringList{"Profile:"});
    EXPECT_EQ(LabelledBy(form->edtOutputdir), QStringList{"Output Path:"});
}

TEST_F(WindowAccessibility, CollapseButtonsSayWhatAPressDoes)
{
    const std::pair<QPushButton*, const char*> sections[] = {{form->btnOutput, "Output"},
                                                             {form->btnVideo, "Video"},
                                                             {form->btnAudio, "Audio"},
                                                             {form->btnAdvanced, "Advanced"}};
    // Each section starts expanded, and its name says what a press would do: "Collapse Output".
    for (const auto& [button, section] : sections) {
        SCOPED_TRACE(section);
        QAccessibleInterface* face = Face(button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Collapse ") + section);
        EXPECT_TRUE(face->state().expanded);
        EXPECT_FALSE(face->state().collapsed);

        // Pressed through assistive technology, as a click.
        ASSERT_NE(face->actionInterface(), nullptr);
        // Pressing through the action interface must toggle the section just as a click does: the
        // text becomes "+" and the name "Expand Output".
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_EQ(button->text(), "+");
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Expand ") + section);
        EXPECT_TRUE(face->state().collapsed);
        EXPECT_FALSE(face->state().expanded);

        // A click brings back both the name and the expanded state.
        button->click();
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Collapse ") + section);
        EXPECT_TRUE(face->state().expanded);
    }
}

TEST_F(WindowAccessibility, TaskListOffersItsFourColumnsAndAFailedTasksReason)
{
    form->AddOneFile(Path("clip.avi"));
    form->AddOneFile(Path("other.avi"));
    // Waits for the probes, so the results do not overwrite the statuses written below.
    ASSERT_TRUE(WaitForProbes(*form));
    const QString reason = QStringLiteral("clip.avi: Invalid data found when processing input");
    WriteRunStatus(*form, 0, QStringLiteral("Failed"), reason);
    WriteRunStatus(*form, 1, QStringLiteral("Complete"));
    QApplication::processEvents();  // the list lays out its new rows

    QAccessibleInterface* list = Face(form->ltvTask);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    // Four columns: the caption and the three shown sub-items.
    EXPECT_EQ(list->tableInterface()->columnCount(), 4);
    EXPECT_EQ(list->tableInterface()->rowCount(), 2);

    // Column 3 of row 0 is the Status cell. Its name is the status and its description is the
    // reason.
    QAccessibleInterface* status = list->tableInterface()->cellAt(0, 3);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(QAccessible::Name), "Failed");
    EXPECT_EQ(status->text(QAccessible::Description), reason);
    // A task without a reason has an empty description.
    EXPECT_EQ(list->tableInterface()->cellAt(1, 3)->text(QAccessible::Description), "");

    // Nothing of the record's unshown cells is offered: not the output name, not the
    // extension, not the range.
    QStringList offered;
    // The children are the four header cells followed by four cells per row.
    for (int i = 0; i < list->childCount(); ++i)
        offered << list->child(i)->text(QAccessible::Name);
    EXPECT_EQ(offered.size(), 3 * 4) << offered.join(u'|').toStdString();  // the header and two rows
    for (const char* unshown : {"clip", "other", ".mp4", "00:00:00.0"})
        EXPECT_FALSE(offered.contains(QString::fromLatin1(unshown))) << unshown;
    // The caption cell holds the full input path.
    EXPECT_TRUE(offered.contains(Path("clip.avi")));
    EXPECT_TRUE(offered.contains("Status"));
}

TEST_F(WindowAccessibility, InPlaceEditorsAreNamedAfterTheirRow)
{
    form->AddOneFile(Path("clip.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    // Selects the only row, so that the output editor shows its task.
    form->ltvTask->SetSelectedRows({true});
    // Clicking the value column of the "Start Time" row opens a line editor in that cell.
    const int row = form->vleOutput->FindRow("Start Time");
    QTest::mouseClick(form->vleOutput->viewport(), Qt::LeftButton, {},
                      form->vleOutput->visualItemRect(form->vleOutput->item(row, 1)).center());
    auto* line = qobject_cast<QLineEdit*>(form->vleOutput->indexWidget(form->vleOutput->currentIndex()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(NameOf(line), "Start Time");
    // Closes the line editor before the video editor opens its own.
    form->vleOutput->EndEditing();

    // Makes row 0 a pick list, so DropDown opens a combo box. That box is described by its row's
    // caption.
    form->vleVideo->SetEditStyleAt(0, TValueListEditor::EditStyle::PickList);
    form->vleVideo->SetPickListAt(0, {QStringLiteral("H.264"), QStringLiteral("MPEG-4")});
    ASSERT_TRUE(form->vleVideo->DropDown(0));
    auto* box = qobject_cast<QComboBox*>(form->vleVideo->indexWidget(form->vleVideo->currentIndex()));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Face(box)->text(QAccessible::Description), "Video Codec");
    box->hidePopup();
}

TEST_F(WindowAccessibility, BalloonTipIsAnAlertWithItsTitleAndText)
{
    // The QPointer becomes null if the tip closes itself before it is checked.
    const QPointer<platform::BalloonTip> tip = platform::BalloonTip::showFor(
        form->vleOutput, QStringLiteral("Tip:"), QStringLiteral("Please select a file in Task List."),
        form->vleOutput->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(tip);
    QAccessibleInterface* face = Face(tip.data());
    ASSERT_NE(face, nullptr);
    // Screen readers announce an alert as it shows.
    EXPECT_EQ(face->role(), QAccessible::AlertMessage);
    EXPECT_EQ(face->text(QAccessible::Name), "Tip:");
    EXPECT_EQ(face->text(QAccessible::Description), "Please select a file in Task List.");
    // A tip that is showing must not report itself as invisible.
    EXPECT_FALSE(face->state().invisible);
    tip->close();
}

}  // namespace
