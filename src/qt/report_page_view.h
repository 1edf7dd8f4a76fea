#pragma once
// One report page on screen: white paper at the chosen zoom, drawn by the
// report painter, with the text being searched for highlighted.
#include <QWidget>

#include "engine/page_layout.h"

namespace quarnel::qt {

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setPage(engine::PageContent page);
    const engine::PageContent& page() const { return page_; }
    // 1.0 shows the page at its printed size.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void setHighlight(const QString& text);

    // Size of the paper at zoom 1.0, in this widget's pixels.
    QSizeF naturalSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    engine::PageContent page_;
    double zoom_ = 1.0;
    QString highlight_;
};

}  // namespace quarnel::qt
