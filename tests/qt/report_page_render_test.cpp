// The drawn page, not its extracted text: every text of a report page is
// painted inside its cell and whole. A number cut at its column's edge still
// extracts as the whole number, so the test looks at the pixels: each text
// alone is drawn once in its own box and once in a box much wider on the
// side away from its alignment; nothing may fall outside the cell, and the
// two drawings must be the same pixels (a clipped, shortened or squeezed
// drawing differs).
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "engine/memory_rows.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/run/report_document.h"
#include "engine/layout/text_metrics.h"
#include "qt/report_painter.h"

namespace quarnel {
namespace {

constexpr double kPixelsPerMm = 8;  // about 200 dots per inch
constexpr double kCellPadding = 1;  // the layout's room on each side of a column's text
constexpr double kMargin = 25;      // millimetres of image around the cell

constexpr const char* kStock = R"toml(
[data]
sql = "SELECT Category, Code, Location, Qty, Value FROM stock WHERE {selection}"
[[columns]]
caption = "Part Code"
field = "Code"
width = 20
[[columns]]
caption = "Location"
field = "Location"
width = 110
[[columns]]
caption = "Damaged Goods"
field = "Qty"
width = 12
format = "#,##0.00"
[[columns]]
caption = "Value"
field = "Value"
width = 18
format = "#,##0.00"
[[groups]]
field = "Category"
header = "Category {Category}"
footer = "Total {Category} ({count} items)"
subtotals = ["Qty", "Value"]
[totals]
caption = "Grand total ({count} items)"
sum = ["Qty", "Value"]
)toml";

std::shared_ptr<engine::ReportDocument> stockDocument() {
    std::vector<engine::Row> rows;
    for (int i = 0; i < 70; ++i) {
        rows.push_back({db::Value(i < 40 ? "Edible Oils" : "Rice and Grains"),
                        db::Value(i == 3 ? "HOME-00204(B)-EXTRA-LONG-PART" : "HOME-00204"),
                        db::Value(i == 5 ? "Main Godown, Rack 14, Shelf 3, Bin 22, near the loading bay door of the north "
                                           "wing, behind the cold store"
                                         : "Rack 1"),
                        db::Value(i == 7 ? -1.0 : 1200.0), db::Value(124'747'395.93 * (i + 1) / 2485)});
    }
    auto source = std::make_shared<engine::testing::MemoryRowSource>(
        std::vector<std::string>{"Category", "Code", "Location", "Qty", "Value"}, std::move(rows));
    engine::ReportDefinition def = engine::parseDefinition(kStock, "stock.rpt");
    engine::ParameterSet params = engine::resolveParameters(def, {});
    return engine::ReportDocument::build(std::move(def), std::move(params), source, DateTime{2026, 3, 31, 0, 0, 0});
}

// The page with one text only, drawn into an image around the text's cell.
QImage drawAlone(const engine::PageContent& page, const engine::PageText& text) {
    engine::PageContent alone = page;
    alone.texts = {text};
    alone.rules.clear();
    const QRectF around((text.x - kMargin) * kPixelsPerMm, (text.y - 2) * kPixelsPerMm,
                        (text.width + 2 * kMargin) * kPixelsPerMm, (text.height + 4) * kPixelsPerMm);
    QImage image(around.size().toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kPixelsPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(kPixelsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-around.topLeft());
    qt::paintPage(painter, alone, QRectF(0, 0, page.width * kPixelsPerMm, page.height * kPixelsPerMm));
    return image;
}

// Columns of the image holding ink, as millimetres of the page.
std::pair<double, double> inkSpan(const QImage& image, double left) {
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 250) first = std::min(first, x), last = std::max(last, x);
        }
    }
    return {left + first / kPixelsPerMm, left + (last + 1) / kPixelsPerMm};
}

TEST(ReportPageRender, EveryTextIsDrawnWholeInsideItsCell) {
    auto doc = stockDocument();
    ASSERT_GT(doc->pageCount(), 1);
    int checked = 0, shortened = 0;
    bool total = false;
    for (int p : {0, doc->pageCount() - 1}) {
        const engine::PageContent page = doc->page(p);
        for (const auto& t : page.texts) {
            SCOPED_TRACE(t.text);
            const QImage own = drawAlone(page, t);
            const auto [from, to] = inkSpan(own, t.x - kMargin);
            ASSERT_LT(from, to) << "nothing drawn";
            EXPECT_GE(from, t.x - kCellPadding);
            EXPECT_LE(to, t.x + t.width + kCellPadding);

            engine::PageText wide = t;  // the same anchor, far more room on the other side
            wide.width += 20;
            if (t.align == engine::Align::Right) wide.x -= 20;
            if (t.align == engine::Align::Center) wide.x -= 10;
            const QImage free = drawAlone(page, wide);
            const QPoint shift(static_cast<int>(std::lround((t.x - wide.x) * kPixelsPerMm)), 0);
            const QImage same = free.copy(QRect(shift, own.size()));
            EXPECT_TRUE(same == own) << "the text is drawn differently in its own box: cut, shortened or squeezed";
            ++checked;
            shortened += !t.full.empty();
            total = total || t.text.rfind("124,747,395.9", 0) == 0;
        }
    }
    EXPECT_GT(checked, 50);
    EXPECT_GE(shortened, 1);  // the long location, with its ellipsis (the long code gets its room first)
    EXPECT_TRUE(total);
}

// The layout's widths are the painter's: the report font measures the same
// in both, so what the layout fitted is what gets drawn.
TEST(ReportPageRender, LayoutWidthsMatchTheDrawnFont) {
    for (const bool bold : {false, true}) {
        QFont font = qt::reportFont();
        font.setBold(bold);
        font.setPixelSize(1000);
        const QFontMetricsF metrics(font);
        for (const char* text : {"4,124,747,395.93", "HOME-00204(B)", "Müller & O'Neil: Damaged Goods", "-1,360.02"}) {
            SCOPED_TRACE(text);
            const double qtMm = metrics.horizontalAdvance(QString::fromUtf8(text)) / 1000.0 * 10 * 25.4 / 72;
            EXPECT_NEAR(engine::textWidth(text, {10, bold}), qtMm, qtMm * 0.01);
        }
    }
}

}  // namespace
}  // namespace quarnel
