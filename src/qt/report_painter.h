#pragma once
// Draws one laid-out report page. The screen, the printer and PDF all go
// through here, so what the user sees is what prints.
#include <QFont>
#include <QRectF>
#include <QString>

#include "engine/layout/page_layout.h"

class QPainter;
class QPageLayout;

namespace quarnel::qt {

// The family reports are drawn in. Without an installed font the off-screen
// platform and PDF silently draw nothing, so a font known to be installed is
// preferred over whatever the platform would pick.
QString reportFontFamily();
// That family with the drawing settings of every report text (size unset).
QFont reportFont();

// The paper a page was laid out for, with no margins (the layout has its own).
QPageLayout pageLayoutOf(const engine::PageContent& page);

struct PaintOptions {
    // Texts holding this (case ignored) get a highlight behind them; empty: none.
    QString highlight;
};

// Paints the page scaled to fill target (device units of the painter), keeping
// its proportions; target is usually the whole sheet of the device.
void paintPage(QPainter& painter, const engine::PageContent& page, const QRectF& target,
               const PaintOptions& options = {});

}  // namespace quarnel::qt
