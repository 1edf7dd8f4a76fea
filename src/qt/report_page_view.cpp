/*
 * Implements the page widget. Its size follows the page's millimetre size at the screen's logical
 * DPI times the zoom, and painting goes through the report painter with the current line overlaid.
 * Mouse and key handlers choose only among the lines that the leads_ predicate accepts. Line
 * positions are in page units and are mapped by the ratio of widget height to page height, so
 * setPage and setZoom resize before repainting.
 */
#include "qt/report_page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

#include "qt/report_painter.h"

namespace quarnel::qt {

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    // The paint event fills the whole rect with white first, so Qt need not clear the background
    // beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPageView::setPage(engine::PageContent page) {
    page_ = std::move(page);
    // An index into the previous page's lines would point at an unrelated line, so the choice is
    // cleared.
    current_ = -1;
    resize(sizeHint());
    update();
}

void ReportPageView::setZoom(double zoom) {
    zoom_ = zoom;
    resize(sizeHint());
    update();
}

void ReportPageView::setHighlight(const QString& text) {
    highlight_ = text;
    update();
}

QSizeF ReportPageView::naturalSize() const {
    // Page sizes are in millimetres: at 96 dpi, a width of 210 gives 210 * 96 / 25.4 ≈ 793.7
    // pixels.
    return {page_.width * logicalDpiX() / 25.4, page_.height * logicalDpiY() / 25.4};
}

QSize ReportPageView::sizeHint() const {
    const QSizeF s = naturalSize() * zoom_;
    // Rounded and kept at least 1, so a zero-sized page still gives a usable widget size.
    return {std::max(1, static_cast<int>(std::lround(s.width()))), std::max(1, static_cast<int>(std::lround(s.height())))};
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintPage(painter, page_, QRectF(rect()), PaintOptions{highlight_});
    if (current_ >= 0) {
        QColor mark = palette().color(QPalette::Highlight);
        mark.setAlpha(50);
        painter.fillRect(lineRect(current_), mark);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(lineRect(current_).adjusted(0, 0, -1, -1));
    }
}

void ReportPageView::setLinesLeadSomewhere(std::function<bool(const engine::PageLine&)> leads) {
    leads_ = std::move(leads);
    setFocusPolicy(leads_ ? Qt::StrongFocus : Qt::NoFocus);
    setMouseTracking(static_cast<bool>(leads_));
    current_ = -1;
    update();
}

bool ReportPageView::leads(int index) const {
    return leads_ && index >= 0 && index < static_cast<int>(page_.lines.size()) &&
           leads_(page_.lines[static_cast<std::size_t>(index)]);
}

QRect ReportPageView::lineRect(int index) const {
    if (index < 0 || index >= static_cast<int>(page_.lines.size()) || page_.height <= 0) return {};
    const auto& line = page_.lines[static_cast<std::size_t>(index)];
    // Flooring the top and ceiling the bottom makes the band cover every pixel row the line
    // touches. With a scale of 3.78, a line from 10 to 15 gives rows 37 to 57, a height of 20.
    const double scale = height() / page_.height;
    const int top = static_cast<int>(std::floor(line.top * scale));
    const int bottom = static_cast<int>(std::ceil(line.bottom * scale));
    return {0, top, width(), std::max(1, bottom - top)};
}

int ReportPageView::lineAt(QPoint pos) const {
    if (page_.height <= 0 || height() <= 0) return -1;
    const double y = pos.y() * page_.height / height();
    for (int i = 0; i < static_cast<int>(page_.lines.size()); ++i) {
        const auto& line = page_.lines[static_cast<std::size_t>(i)];
        // The first line containing y decides: a hit on a line that leads nowhere yields -1 rather
        // than searching further.
        if (y >= line.top && y < line.bottom) return leads(i) ? i : -1;
    }
    return -1;
}

void ReportPageView::setCurrentLine(int index) {
    if (!leads(index)) index = -1;
    if (index == current_) return;
    current_ = index;
    update();
    // Keep the chosen line in sight when the page is larger than its window.
    QWidget* viewport = parentWidget();
    // The widget is looked for inside a QScrollArea's viewport, hence the grandparent; placed
    // elsewhere, nothing scrolls.
    if (auto* area = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr); area && index >= 0) {
        const QRect r = lineRect(index);
        area->ensureVisible(r.center().x(), r.center().y(), 0, r.height());
    }
}

void ReportPageView::stepLine(int direction) {
    const int count = static_cast<int>(page_.lines.size());
    // With no current line, the search starts just outside the list, so Down finds the first
    // leading line and Up the last. Past either end the current line stays as it is.
    int i = current_ < 0 ? (direction > 0 ? -1 : count) : current_;
    for (i += direction; i >= 0 && i < count; i += direction) {
        if (leads(i)) {
            setCurrentLine(i);
            return;
        }
    }
}

void ReportPageView::mousePressEvent(QMouseEvent* event) {
    if (leads_ && event->button() == Qt::LeftButton) setCurrentLine(lineAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void ReportPageView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = lineAt(event->position().toPoint());
    // A double click away from any leading line goes on to the base class and emits nothing.
    if (index < 0) return QWidget::mouseDoubleClickEvent(event);
    setCurrentLine(index);
    Q_EMIT lineActivated(index);
}

void ReportPageView::mouseMoveEvent(QMouseEvent* event) {
    if (leads_) {
        if (lineAt(event->position().toPoint()) >= 0) setCursor(Qt::PointingHandCursor);
        else unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void ReportPageView::keyPressEvent(QKeyEvent* event) {
    if (!leads_) return QWidget::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Down: stepLine(1); break;
        case Qt::Key_Up: stepLine(-1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (current_ >= 0) Q_EMIT lineActivated(current_);
            break;
        default: return QWidget::keyPressEvent(event);
    }
}

}  // namespace quarnel::qt
