#pragma once
// The width the "<>" handle gives the profile column. The pointer's x in the handle's
// own coordinates moves the column by 5 - x, so that the pointer stays near the
// handle's middle. The column and the task area share the window's width: the column
// keeps the preview's buttons and time label whole, and never takes so much that the
// task area falls below its own smallest width, so a drag never changes the window's
// size. Qt-free.

// The preview's buttons and its time label end 193 pixels from the column's left.
inline constexpr int kProfileColumnMinWidth = 193;
// The task area keeps its list, the profile combo box and the output path edit usable.
inline constexpr int kTaskAreaMinWidth = 340;

// `columnWidth` is the column's width now, `taskAreaWidth` the task area's width now
// and `taskAreaMinWidth` the least the task area may keep. A column that already lies
// outside the limits is never pushed further out.
int DraggedProfileColumnWidth(int columnWidth, int pointerX, int taskAreaWidth, int taskAreaMinWidth);
