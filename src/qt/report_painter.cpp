#include "qt/report_painter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPaintDevice>

#include <algorithm>
#include <array>
#include <optional>

namespace quarnel::qt {

namespace {

constexpr double kRuleWidth = 0.25;  // millimetres

using engine::TextStyle;
constexpr std::size_t kStyleCount = static_cast<std::size_t>(TextStyle::Total) + 1;

int alignmentOf(engine::Align align) {
    switch (align) {
        case engine::Align::Center: return Qt::AlignHCenter;
        case engine::Align::Right: return Qt::AlignRight;
        case engine::Align::Left: break;
    }
    return Qt::AlignLeft;
}

// The layout has fitted every text to its box with the report font's widths.
// Should the font drawn differ (another family installed, rounding at a tiny
// size), a text is still never cut at the box's edge: a number is narrowed
// to fit and a text shortened with an ellipsis.
void drawFitted(QPainter& painter, const QRectF& box, int flags, const QString& text, bool whole) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(text);
    if (width <= box.width() || box.width() <= 0) {
        painter.drawText(box, flags | Qt::TextDontClip, text);
    } else if (!whole) {
        painter.drawText(box, flags | Qt::TextDontClip, metrics.elidedText(text, Qt::ElideRight, box.width()));
    } else {
        const double squeeze = box.width() / width;
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(squeeze, 1.0);
        painter.drawText(QRectF(0, 0, width, box.height()), flags | Qt::TextDontClip, text);
        painter.restore();
    }
}

}  // namespace

QString reportFontFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* wanted : {"DejaVu Sans", "Liberation Sans", "Noto Sans"}) {
            if (installed.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont reportFont() {
    QFont font(reportFontFamily());
    // Ligatures would put "ﬁ" for "fi" into PDF text, so a search for
    // "Verification" in the exported file would miss it; Latin needs no shaping.
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::PreferNoShaping));
    // Glyph advances as the font designs them, at every size: the layout
    // measured the texts with those, so a number given its width fits it on
    // screen as on paper.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QPageLayout pageLayoutOf(const engine::PageContent& page) {
    const bool landscape = page.width > page.height;
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const engine::PageContent& page, const QRectF& target, const PaintOptions& options) {
    if (page.width <= 0 || page.height <= 0) return;
    const double scale = std::min(target.width() / page.width, target.height() / page.height);  // device units per mm
    // A font's point size is turned into device units at the device's own
    // resolution; this makes a point come out at its printed size on the page.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    const double pointScale = scale * 25.4 / dpi;

    painter.save();
    painter.translate(target.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    QPen rule(Qt::black);
    rule.setWidthF(std::max(1.0, kRuleWidth * scale));
    painter.setPen(rule);
    for (const auto& r : page.rules) painter.drawLine(QPointF(r.x1 * scale, r.y1 * scale), QPointF(r.x2 * scale, r.y2 * scale));

    // One font per style, set only when the style changes: most lines of a
    // page are detail rows in the one font.
    std::array<std::optional<QFont>, kStyleCount> fonts;
    auto fontFor = [&](TextStyle style) -> const QFont& {
        auto& font = fonts[static_cast<std::size_t>(style)];
        if (!font) {
            font.emplace(reportFont());
            font->setPointSizeF(std::max(0.5, page.fontSize * engine::styleScale(style) * pointScale));
            font->setBold(engine::styleBold(style));
        }
        return *font;
    };
    painter.setPen(Qt::black);
    std::optional<TextStyle> current;
    for (const auto& t : page.texts) {
        const QString text = QString::fromStdString(t.text);
        const QRectF box(t.x * scale, t.y * scale, t.width * scale, t.height * scale);
        const bool found = !options.highlight.isEmpty() &&
                           (t.full.empty() ? text : QString::fromStdString(t.full)).contains(options.highlight, Qt::CaseInsensitive);
        if (found) {
            painter.fillRect(box, QColor(255, 235, 59));
        }
        if (current != t.style) {
            painter.setFont(fontFor(t.style));
            current = t.style;
        }
        drawFitted(painter, box, alignmentOf(t.align) | Qt::AlignVCenter | Qt::TextSingleLine, text, t.whole);
    }
    painter.restore();
}

}  // namespace quarnel::qt
