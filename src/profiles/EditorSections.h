#pragma once
// The stacked sections that show a profile in both windows: each an 18-pixel header
// with its collapse button above its editor, all aligned to the top of a scroll box
// with the window colour behind them.
#include <QString>
#include <QStringList>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class SectionHeader;
class TValueListEditor;

// The rows an editor shows until a profile is loaded.
QStringList VideoPlaceholderRows();
QStringList AudioPlaceholderRows();
QStringList AdvancedPlaceholderRows();

class EditorSectionStack {
public:
    // The sections go into a new container that Finish() puts into `box`.
    explicit EditorSectionStack(QScrollArea* box);

    // Adds a header and its editor holding `rows` with empty values, rows x 18 high,
    // and hands the three controls to the window's members.
    void Add(SectionHeader*& header, QPushButton*& button, TValueListEditor*& editor, const QString& panelName,
             const QString& caption, const QString& buttonName, const QString& editorName, const QStringList& rows);

    void Finish();

private:
    QScrollArea* box_;
    QWidget* container_;
    QVBoxLayout* stack_;
};
