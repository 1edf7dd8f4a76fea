#include "qt/report_page_view.h"

#include <QPainter>

#include <cmath>

#include "qt/report_painter.h"

namespace quarnel::qt {

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPageView::setPage(engine::PageContent page) {
    page_ = std::move(page);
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
    return {page_.width * logicalDpiX() / 25.4, page_.height * logicalDpiY() / 25.4};
}

QSize ReportPageView::sizeHint() const {
    const QSizeF s = naturalSize() * zoom_;
    return {std::max(1, static_cast<int>(std::lround(s.width()))), std::max(1, static_cast<int>(std::lround(s.height())))};
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintPage(painter, page_, QRectF(rect()), PaintOptions{highlight_});
}

}  // namespace quarnel::qt
