#pragma once
// The colours of a running task's Status cell: the share of the bar behind its text,
// and a text that reads on the bar and on the rest of the cell alike. The list is
// locked during a run, and the locked look (grey on grey) is not used here: the
// cell shows the run's progress, which must stay readable. Qt-free.
#include "common/Rgb.h"

struct StatusCellColours {
    Rgb bar;   // the done part of the cell
    Rgb text;  // the status and its percentage
    friend bool operator==(const StatusCellColours&, const StatusCellColours&) = default;
};

// `background` is what the cell shows behind its text (the list's base colour, or the
// selection's), `accent` the colour the bar is tinted with, `text` the preferred text.
StatusCellColours ChooseStatusCellColours(Rgb background, Rgb accent, Rgb text);
