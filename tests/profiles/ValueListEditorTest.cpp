// The profile editor grid on the offscreen platform: loading through the adapter, the
// three kinds of row under mouse and keyboard, the column border, the colours of the
// current row as the focus and the current row move, and what assistive technology
// reads of the rows.
#include "profiles/EditorHost.h"

#include "profiles/PickListBox.h"
#include "profiles/ValueListDelegate.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

namespace {

// The row indices assume the fixture's profile loads the video rows in this order; the load test
// asserts exactly two rows, so any test using these constants depends on that layout.
constexpr int kSizeRow = 0;  // "Video Size" in vleVideo
constexpr int kRateRow = 1;  // "Bit Rate" in vleVideo

// Returns the widget placed on the current cell, so the caller must first make the list row
// current, by DropDown, F4 or a click; qobject_cast yields nullptr when that cell holds no widget
// or a line editor instead, which is why callers ASSERT_NE before use.
PickListBox* OpenPickList(TValueListEditor* editor)
{
    return qobject_cast<PickListBox*>(editor->indexWidget(editor->currentIndex()));
}

// Builds each mouse event by hand and delivers it synchronously, so a drag can carry the held left
// button in `buttons` during the move. A move names no triggering button while press and release
// name the left one; the release passes no held buttons because none remains down.
void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

// Runs without ShowActive, so it checks only what loading sets up, before any painting or focus.
TEST_F(EditorHost, LoadFillsTheRowsAndSetsHeightsAndOutputExt)
{
    EXPECT_EQ(outputExt, QStringLiteral(".mp4"));
    ASSERT_EQ(video->RowCount(), 2);
    EXPECT_EQ(video->Key(kSizeRow), QStringLiteral("Video Size"));
    EXPECT_EQ(video->ValueAt(kSizeRow), QStringLiteral("Original Size"));
    EXPECT_EQ(video->RowEditStyleAt(kSizeRow), TValueListEditor::EditStyle::PickList);
    // The lower-case key still finds the list because key lookup ignores case, as the last test in
    // this file shows.
    EXPECT_EQ(video->PickList(QStringLiteral("video size")).size(), 4);
    EXPECT_EQ(audio->Value(QStringLiteral("DISABLE AUDIO")), QStringLiteral("No"));
    EXPECT_EQ(video->height(), 36);
    EXPECT_EQ(audio->height(), 18);
    EXPECT_EQ(advanced->height(), 18);
    // The key cells can never be changed or selected.
    EXPECT_FALSE(video->item(kSizeRow, 0)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable));
    // Assistive technology reads the cells' texts.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(video);
    // Assert rather than expect, because the next lines dereference the interface; in cellAt,
    // column 0 is the key and column 1 the value.
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(kRateRow, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("800k"));
    EXPECT_EQ(grid->tableInterface()->cellAt(kSizeRow, 0)->text(QAccessible::Name), QStringLiteral("Video Size"));
}

// The first expectation is the option text straight after loading: "Original Size" and audio "No"
// add nothing, and only the rate and the advanced flag appear. The strings are compared exactly,
// spaces included.
TEST_F(EditorHost, OptionTextFollowsWhatTheUserChoseAndTyped)
{
    ShowActive();
    EXPECT_EQ(BuildProfileOptionsFromEditors(path, video, audio, advanced), " -b 800k -bitexact ");

    // DropDown opens the row's list and makes that cell current, which OpenPickList needs.
    video->DropDown(kSizeRow);
    PickListBox* sizes = OpenPickList(video);
    ASSERT_NE(sizes, nullptr);
    // The keys go to the popup's view rather than the box: from "Original Size", one Down reaches
    // "320x240" and a second reaches "640x480", and Return takes it, giving "-s 640x480".
    QTest::keyClick(sizes->view(), Qt::Key_Down);
    QTest::keyClick(sizes->view(), Qt::Key_Down);
    QTest::keyClick(sizes->view(), Qt::Key_Return);
    audio->DropDown(0);
    PickListBox* yesNo = OpenPickList(audio);
    ASSERT_NE(yesNo, nullptr);
    QTest::keyClick(yesNo->view(), Qt::Key_Down);
    QTest::keyClick(yesNo->view(), Qt::Key_Return);
    // A click on the value cell of an editable row puts a QLineEdit on that cell; selectAll makes
    // the typed text replace "800k" rather than extend it.
    QTest::mouseClick(video->viewport(), Qt::LeftButton, {}, CellCentre(video, kRateRow, 1));
    auto* line = qobject_cast<QLineEdit*>(video->indexWidget(video->model()->index(kRateRow, 1)));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("1200k"));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();  // Enter commits through the event queue

    EXPECT_EQ(BuildProfileOptionsFromEditors(path, video, audio, advanced), " -s 640x480 -b 1200k -an  -bitexact ");
    // A value set from code reaches the option text the same way as one chosen by the user.
    video->SetValue(QStringLiteral("Video Size"), QStringLiteral("720x400"));
    EXPECT_EQ(BuildProfileOptionsFromEditors(path, video, audio, advanced), " -s 720x400 -b 1200k -an  -bitexact ");
}

TEST_F(EditorHost, ListRowFollowsOnlyItsDropDown)
{
    ShowActive();
    video->setFocus();
    video->SetCurrentRow(kSizeRow);
    // Both spies start here, so the counts below cover only what the keys, clicks and wheel do.
    QSignalSpy changes(video, &TValueListEditor::StringsChange);
    QSignalSpy commits(video, &TValueListEditor::ValueCommitted);

    // Typing into the grid does nothing to a list row.
    QTest::keyClicks(video, QStringLiteral("640x480"));
    QTest::keyClick(video, Qt::Key_Backspace);
    // Backspace after typing still leaves the value alone, so neither key reached a hidden editor.
    EXPECT_EQ(video->ValueAt(kSizeRow), QStringLiteral("Original Size"));

    // A press on the value cell opens the list; typing and the arrow keys of the box
    // do nothing either.
    QTest::mouseClick(video->viewport(), Qt::LeftButton, {}, CellCentre(video, kSizeRow, 1));
    PickListBox* box = OpenPickList(video);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->view()->isVisible());
    // The list is closed first, so the keys and the wheel below reach the closed box itself, where
    // they would normally step through the items.
    box->hidePopup();
    QTest::keyClicks(box, QStringLiteral("Custom"));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_End);
    // One wheel notch downward (delta -120) on the closed box.
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->currentText(), QStringLiteral("Original Size"));
    QTest::qWait(1);  // the closed list ends the editing without a choice
    EXPECT_FALSE(video->IsEditing());
    EXPECT_EQ(video->ValueAt(kSizeRow), QStringLiteral("Original Size"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(commits.count(), 0);

    // Choosing from the open list changes it, although the row is read-only.
    ASSERT_TRUE(video->IsReadOnlyAt(kSizeRow));
    // F4 opens the list of the current row, which is still the size row because the closed list
    // ended editing without moving.
    QTest::keyClick(video, Qt::Key_F4);
    box = OpenPickList(video);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(video->ValueAt(kSizeRow), QStringLiteral("320x240"));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(commits.count(), 1);
    // at(0).at(0) is the first emission's first argument, the row that was committed.
    EXPECT_EQ(commits.at(0).at(0).toInt(), kSizeRow);
    EXPECT_FALSE(video->IsEditing());
}

// Only a commit counts; typing into the line editor must not emit ValueCommitted.
TEST_F(EditorHost, EditableRowTakesTypedTextAndReportsTheCommit)
{
    ShowActive();
    QSignalSpy commits(video, &TValueListEditor::ValueCommitted);
    QTest::mouseClick(video->viewport(), Qt::LeftButton, {}, CellCentre(video, kRateRow, 1));
    auto* line = qobject_cast<QLineEdit*>(video->indexWidget(video->model()->index(kRateRow, 1)));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("2M"));
    EXPECT_EQ(commits.count(), 0);  // nothing is committed while the user types
    // Moving to another row commits the typed value.
    QTest::mouseClick(video->viewport(), Qt::LeftButton, {}, CellCentre(video, kSizeRow, 0));
    EXPECT_EQ(video->ValueAt(kRateRow), QStringLiteral("2M"));
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.at(0).at(0).toInt(), kRateRow);
    EXPECT_EQ(video->CurrentRow(), kSizeRow);
    EXPECT_EQ(video->currentColumn(), 1);  // a click on a key makes its value current

    // Leaving the editor unchanged commits nothing.
    QTest::mouseClick(video->viewport(), Qt::LeftButton, {}, CellCentre(video, kRateRow, 1));
    video->EndEditing();
    EXPECT_FALSE(video->IsEditing());
    EXPECT_EQ(commits.count(), 1);
}

// Tries every way of starting an edit on the fixed advanced row: double-click, F2 and plain
// typing. None may open an editor, and DropDown reports failure with false.
TEST_F(EditorHost, FixedRowCannotBeChanged)
{
    ShowActive();
    advanced->setFocus();
    advanced->SetCurrentRow(0);
    QTest::mouseDClick(advanced->viewport(), Qt::LeftButton, {}, CellCentre(advanced, 0, 1));
    QTest::keyClick(advanced, Qt::Key_F2);
    QTest::keyClicks(advanced, QStringLiteral("No"));
    EXPECT_FALSE(advanced->IsEditing());
    EXPECT_EQ(advanced->ValueAt(0), QStringLiteral("Yes"));
    EXPECT_FALSE(advanced->DropDown(0));
}

TEST_F(EditorHost, KeyColumnIsNeverCurrent)
{
    ShowActive();
    video->setFocus();
    video->SetCurrentRow(kRateRow);
    // In a plain table view Left and Home would move to column 0; here the current column stays
    // the value column.
    QTest::keyClick(video, Qt::Key_Left);
    QTest::keyClick(video, Qt::Key_Home);
    EXPECT_EQ(video->currentColumn(), 1);
    QTest::keyClick(video, Qt::Key_Up);
    EXPECT_EQ(video->CurrentRow(), kSizeRow);
    EXPECT_EQ(video->currentColumn(), 1);
}

TEST_F(EditorHost, KeyCellOfTheCurrentRowIsBlueOnlyWhileItsEditorHasTheFocus)
{
    ShowActive();
    const QColor blue(49, 106, 197);
    const QColor window = video->palette().color(QPalette::Base);
    video->setFocus();
    ASSERT_TRUE(video->HasInputFocus());
    // The mark is judged by a pixel of the key cell; the second check picks whichever of the two
    // video rows is not current.
    EXPECT_EQ(KeyCellPixel(video, video->CurrentRow()), blue);
    EXPECT_EQ(KeyCellPixel(video, kRateRow == video->CurrentRow() ? kSizeRow : kRateRow), window);

    QSignalSpy pressed(audio, &TValueListEditor::MouseDown);
    // A press on audio's key cell must both emit MouseDown and take the focus away from video, so
    // video's current key cell falls back to the base colour.
    QTest::mouseClick(audio->viewport(), Qt::LeftButton, {}, CellCentre(audio, 0, 0));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(video->HasInputFocus());
    EXPECT_EQ(KeyCellPixel(video, video->CurrentRow()), window);
    EXPECT_EQ(KeyCellPixel(audio, 0), blue);

    // The rules the painting follows, cell by cell.
    const auto* delegate = qobject_cast<ValueListDelegate*>(audio->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QPalette palette = audio->palette();
    const CellColours currentValue = delegate->ColoursFor(audio->model()->index(0, 1), palette);
    EXPECT_EQ(currentValue.text, kBlack);
    const CellColours fixedValue = delegate->ColoursFor(advanced->model()->index(0, 1), palette);
    (void)fixedValue;
    const auto* fixedDelegate = qobject_cast<ValueListDelegate*>(advanced->itemDelegate());
    // A fixed row's value is painted light grey while the current row's value is black.
    EXPECT_EQ(fixedDelegate->ColoursFor(advanced->model()->index(0, 1), palette).text, kLightGrey);
    // The extra parentheses keep the commas of the braced Rgb from splitting the macro's
    // arguments; the QColor channels are narrowed to bytes to match Rgb. Advanced has no focus, so
    // its key cell shows the palette's base colour.
    EXPECT_EQ(fixedDelegate->ColoursFor(advanced->model()->index(0, 0), palette).background,
              (Rgb{static_cast<std::uint8_t>(window.red()), static_cast<std::uint8_t>(window.green()),
                   static_cast<std::uint8_t>(window.blue())}));
}

TEST_F(EditorHost, FocusMarkOnScreenFollowsTheCurrentRowMovedByKey)
{
    ShowActive();
    const QColor blue(49, 106, 197);
    const QColor window = video->palette().color(QPalette::Base);
    video->setFocus();
    video->SetCurrentRow(kSizeRow);
    // What the window shows, as painted so far (a grab of the editor would paint it
    // anew, stale cells included).
    const auto shownMark = [&](int row) {
        // Samples three pixels left of the key cell's right edge at mid-height, mapped from the
        // viewport into host coordinates because the grab is of the whole host window.
        const QRect cell = video->visualRect(video->model()->index(row, 0));
        const QPoint at = video->viewport()->mapTo(&host, QPoint(cell.right() - 3, cell.center().y()));
        return host.screen()->grabWindow(host.winId()).toImage().pixelColor(at);
    };
    const auto markOn = [&](int current, int other) {
        // Painting is asynchronous, so this polls for up to 2000 ms until the current row is
        // marked and the other row is not.
        return QTest::qWaitFor([&] { return shownMark(current) == blue && shownMark(other) == window; }, 2000);
    };
    // Assert the starting state, otherwise a later failure could come from a mark that was never
    // painted.
    ASSERT_TRUE(markOn(kSizeRow, kRateRow));

    QTest::keyClick(video, Qt::Key_Down);
    ASSERT_EQ(video->CurrentRow(), kRateRow);
    EXPECT_TRUE(markOn(kRateRow, kSizeRow));

    QTest::keyClick(video, Qt::Key_Up);
    ASSERT_EQ(video->CurrentRow(), kSizeRow);
    EXPECT_TRUE(markOn(kSizeRow, kRateRow));
}

TEST_F(EditorHost, CellsTellAssistiveTechnologyWhichRowsArePickListsOrFixed)
{
    struct Case {
        TValueListEditor* editor;
        int row;
        const char* value;
        const char* description;
    };
    // The size row is both read-only and a pick list yet reads "Pick list", so the list kind wins
    // over read-only; the editable rate row has an empty description.
    const Case cases[] = {{video, kSizeRow, "Original Size", "Pick list"},
                          {video, kRateRow, "800k", ""},
                          {audio, 0, "No", "Pick list"},
                          {advanced, 0, "Yes", "Read-only"}};
    for (const Case& c : cases) {
        // Traces by key so a failing case names its row.
        SCOPED_TRACE(c.editor->Key(c.row).toStdString());
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(c.editor);
        ASSERT_NE(grid, nullptr);
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(c.row, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromLatin1(c.value));
        EXPECT_EQ(cell->text(QAccessible::Description), QString::fromLatin1(c.description));
    }
    // The row's kind follows its flags when a profile changes them.
    video->SetReadOnlyAt(kRateRow, true);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(video)
                  ->tableInterface()
                  ->cellAt(kRateRow, 1)
                  ->text(QAccessible::Description),
              QStringLiteral("Read-only"));
}

TEST_F(EditorHost, ColumnsFillTheWidthAndTheBorderCanBeDragged)
{
    ShowActive();
    // At start the key column is 95 pixels wide and the value column takes the rest of the
    // viewport.
    EXPECT_EQ(video->columnWidth(0), 95);
    EXPECT_EQ(video->columnWidth(0) + video->columnWidth(1), video->viewport()->width());

    const int y = CellCentre(video, kSizeRow, 0).y();
    // The press lands on the column border at x=95 and the drag ends at x=70, so the key column
    // becomes 70 wide; the press must not open an editor.
    SendMouse(video->viewport(), QEvent::MouseButtonPress, QPoint(95, y), Qt::LeftButton);
    SendMouse(video->viewport(), QEvent::MouseMove, QPoint(70, y), Qt::LeftButton);
    SendMouse(video->viewport(), QEvent::MouseButtonRelease, QPoint(70, y), Qt::NoButton);
    EXPECT_EQ(video->columnWidth(0), 70);
    EXPECT_FALSE(video->IsEditing());

    // After the window is resized, the key column keeps its dragged 70 pixels and the value column
    // alone absorbs the change in width.
    host.resize(300, 300);
    QApplication::processEvents();
    EXPECT_EQ(video->columnWidth(0), 70);
    EXPECT_EQ(video->columnWidth(0) + video->columnWidth(1), video->viewport()->width());
}

TEST_F(EditorHost, RowsAreFoundByKeyIgnoringCaseAndMissingKeysAppend)
{
    // FindRow and Value emit nothing; the expected two changes are the appended "Frame Rate" row
    // and the deleted first row.
    QSignalSpy changes(video, &TValueListEditor::StringsChange);
    EXPECT_EQ(video->FindRow(QStringLiteral("BIT RATE")), kRateRow);
    EXPECT_EQ(video->Value(QStringLiteral("No Such Key")), QString());
    // A missing key is appended as a new row at index 2, raising the count from two to three.
    video->SetValue(QStringLiteral("Frame Rate"), QStringLiteral("25"));
    EXPECT_EQ(video->RowCount(), 3);
    EXPECT_EQ(video->Value(QStringLiteral("frame rate")), QStringLiteral("25"));
    video->DeleteRow(0);
    // Deleting row 0 shifts "Bit Rate" up to index 0.
    EXPECT_EQ(video->Key(0), QStringLiteral("Bit Rate"));
    EXPECT_EQ(changes.count(), 2);
}
