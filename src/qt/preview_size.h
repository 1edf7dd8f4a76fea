#pragma once
// The size a report preview opens at: wide enough to show its page at the
// printed size (a portrait page then reads at the size it prints), as tall
// as the screen allows, and never larger than the room the screen leaves for
// windows. A size the user left it at wins, within that room too.
#include <QSize>
#include <QSizeF>

namespace quarnel::qt {

// page: the page at the printed size, in pixels; besidePage: what the window
// needs across beside it (group tree, scroll bar, margins, frame); room: the
// screen's available area less the window frame; remembered: the size the
// user last left a preview at (empty: none).
QSize previewOpeningSize(QSizeF page, int besidePage, QSize room, QSize remembered = {});

}  // namespace quarnel::qt
