/*
 * Paints a group box as a two-tone etched rectangle with its caption laid over the top line.
 * captionBand gives the caption's height, and borderRect starts the rectangle half that band down.
 * Without a caption, borderRect starts it below any visible sibling that overlaps the top edge.
 * paintEvent draws the dark line, then the light one a pixel right and down, then the caption on
 * the window colour.
 */
#include "qt/etched_frame.h"

#include <QPainter>
#include <algorithm>

namespace quarnel::qt {

namespace {
constexpr int kCaptionIndent = 8;
constexpr Qt::Alignment kCaptionFlags = Qt::AlignLeft | Qt::AlignTop;
}  // namespace

// The extra pixel leaves room below the text; borderRect takes half the band, so the top line runs
// through the caption's middle.
int EtchedFrame::captionBand() const { return title().isEmpty() ? 0 : fontMetrics().height() + 1; }

QRect EtchedFrame::captionRect() const {
    if (title().isEmpty()) return {};
    const QFontMetrics metrics(font());
    return metrics
        .boundingRect(QRect(kCaptionIndent, 0, width() - 2 * kCaptionIndent, metrics.height()),
                      kCaptionFlags | Qt::TextShowMnemonic, title())
        .adjusted(-2, 0, 2, 0);
}

QRect EtchedFrame::borderRect() const {
    int top = captionBand() / 2;
    if (title().isEmpty() && parentWidget()) {
        // Neighbours laid over the top edge: the line passes below them.
        const QRect mine = geometry();
        for (const QObject* o : parentWidget()->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w == this || w->isHidden()) continue;
            const QRect other = w->geometry();
            // For example, a frame at y 100 with a label from 95 to 112 gives top = 112 + 2 - 100
            // = 14. The line then runs at 14, while the label's last row is at 12 in the frame's
            // pixels.
            if (other.intersects(mine) && other.top() <= mine.top() + 1)
                top = std::max(top, other.bottom() + 2 - mine.top());
        }
    }
    return rect().adjusted(0, top, -2, -2);
}

void EtchedFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect line = borderRect();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(line);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(line.translated(1, 1));
    if (title().isEmpty()) return;
    const QRect text = captionRect();
    // Filling the caption's rectangle with the window colour blanks out the etched line where it
    // crosses the text.
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text.adjusted(2, 0, -2, 0), kCaptionFlags | Qt::TextShowMnemonic, title());
}

}  // namespace quarnel::qt
