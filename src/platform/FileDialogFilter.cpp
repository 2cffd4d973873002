/*
 * Turns the dialogs' "description|pattern" filter text into Qt name filters, splitting each
 * pattern text on semicolons. It also converts a path returned by the folder dialog into the form
 * the program keeps.
 */
#include "platform/FileDialogFilter.h"

#include <QDir>

namespace platform {

QStringList SplitFilterPatterns(const QString& patternText)
{
    QStringList patterns;
    // Pieces are trimmed only after splitting, so "*.avi; ;*.mpg" gives two patterns: the blank
    // piece survives SkipEmptyParts but is dropped by the check below.
    for (const QString& piece : patternText.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = piece.trimmed();
        if (!pattern.isEmpty())
            patterns << pattern;
    }
    return patterns;
}

namespace {

// The description without a parenthesised list at its very end.
QString DescriptionWithoutPatternList(const QString& description)
{
    const QString trimmed = description.trimmed();
    if (trimmed.endsWith(u')')) {
        const qsizetype open = trimmed.lastIndexOf(u'(');
        if (open >= 0)
            return trimmed.left(open);
    }
    // A description with no list at its end gets a blank added here. Text cut before "(" keeps its
    // own blank, so "AVI Files (*.avi)" becomes "AVI Files ".
    return trimmed + u' ';
}

}  // namespace

QStringList NameFiltersFromPairs(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList nameFilters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = SplitFilterPatterns(parts[i + 1]);
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        nameFilters << DescriptionWithoutPatternList(parts[i]) + u'(' + patterns.join(u' ') + u')';
    }
    return nameFilters;
}

QString FolderPathWithoutTrailingSeparator(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(path)));
}

}  // namespace platform
