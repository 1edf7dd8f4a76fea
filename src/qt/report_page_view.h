#pragma once
// One report page on screen: white paper at the chosen zoom, drawn by the
// report painter, with the text being searched for highlighted. Lines that
// lead somewhere (the preview says which) can be chosen with the mouse or the
// arrow keys and opened with a double click or Enter.
#include <QWidget>
#include <functional>

#include "engine/layout/page_layout.h"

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

    // Which lines lead somewhere; none: no line can be chosen.
    void setLinesLeadSomewhere(std::function<bool(const engine::PageLine&)> leads);
    // The line under a point of this widget (-1: none that leads somewhere).
    int lineAt(QPoint pos) const;
    int currentLine() const { return current_; }
    void setCurrentLine(int index);
    // Where a line is drawn, in this widget's pixels.
    QRect lineRect(int index) const;

Q_SIGNALS:
    // A double click on a line, or Enter on the current one.
    void lineActivated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool leads(int index) const;
    void stepLine(int direction);

    engine::PageContent page_;
    double zoom_ = 1.0;
    QString highlight_;
    std::function<bool(const engine::PageLine&)> leads_;
    int current_ = -1;
};

}  // namespace quarnel::qt
