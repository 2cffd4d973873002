#pragma once
// The open and save dialogs take their filter as "description|pattern|description|
// pattern", where one pattern text may hold several patterns separated by ";"
// ("*.avi;*.mpg;"). Qt's file dialog wants "description (pattern pattern)".
#include <QString>
#include <QStringList>

namespace platform {

// The patterns of one pattern text, split on ";", empty pieces dropped.
QStringList SplitFilterPatterns(const QString& patternText);

// One Qt name filter per description/pattern pair, in order. A description that
// already ends in a parenthesised pattern list ("AVI Files (*.avi)") keeps its text
// before that list; the list itself is rewritten with blanks between the patterns.
// An unpaired description at the end is dropped.
QStringList NameFiltersFromPairs(const QString& filter);

// The folder dialog's answer as the program keeps it: native separators, no
// trailing separator except for the root itself.
QString FolderPathWithoutTrailingSeparator(const QString& path);

}  // namespace platform
