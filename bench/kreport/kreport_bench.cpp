// The benchmark report through KReport: a data source over the generated
// rows, a report design with the same page (A4 portrait, 12 mm margins, the
// page header with title, date range, department and user, the selection,
// printed date and page, the column captions under a rule), a group header and footer per
// category and one detail line per row with six fields, pre-rendered and
// then drawn by KReport's print renderer into a PDF QPrinter.
//   kreport_bench ROWS OUT.pdf
#include <KReportDataSource>
#include <KReportPreRenderer>
#include <KReportRenderObjects>
#include <KReportRendererBase>
#include <QApplication>
#include <QDomDocument>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "bench/pdf_rows.h"

namespace {

// Serves the generated rows to KReport one record at a time: every move goes through go(), which
// rebuilds the single held row_ with pdfbench::makeRow, so memory stays flat whatever the row
// count.
class GeneratedRows : public KReportDataSource {
public:
    explicit GeneratedRows(long rows) : rows_(rows) {}
    // Opening lands on the first record, so open() returns false when the row count is zero or
    // negative, since go(0) then fails its bounds check.
    bool open() override { return moveFirst(); }
    bool close() override { return true; }
    // A move past either end returns false and leaves the current record unchanged; the renderer
    // reads that false as the end of the data.
    bool moveNext() override { return go(at_ + 1); }
    bool movePrevious() override { return go(at_ - 1); }
    bool moveFirst() override { return go(0); }
    bool moveLast() override { return go(rows_ - 1); }
    qint64 at() const override { return at_; }
    qint64 recordCount() const override { return rows_; }
    // Names match case-insensitively, so "qty" finds the same position as "Qty"; an unknown name
    // gives -1, which value() answers with an empty QVariant.
    int fieldNumber(const QString& field) const override {
        for (int i = 0; i < pdfbench::kColumnCount; ++i) {
            if (field.compare(QLatin1String(pdfbench::kColumns[i]), Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }
    QStringList fieldNames() const override {
        QStringList names;
        for (const char* c : pdfbench::kColumns) names << QLatin1String(c);
        return names;
    }
    // Positions 0 to 6 are category, code, description, unit, quantity, rate and value. Quantity
    // stays a number, while rate and value come back as text fixed at two decimals, so 12.5 reads
    // "12.50". Any other position, including -1, falls through to an empty QVariant.
    QVariant value(int pos) const override {
        switch (pos) {
            case 0: return QString::fromStdString(row_.category);
            case 1: return QString::fromStdString(row_.code);
            case 2: return QString::fromStdString(row_.description);
            case 3: return QString::fromLatin1(row_.unit);
            case 4: return static_cast<qlonglong>(row_.qty);
            case 5: return QString::number(row_.rate, 'f', 2);
            case 6: return QString::number(row_.value, 'f', 2);
        }
        return {};
    }
    QVariant value(const QString& field) const override { return value(fieldNumber(field)); }
    QStringList dataSourceNames() const override { return {QStringLiteral("rows")}; }

private:
    // The bounds check comes before the assignment so that a failed move keeps at_ on a valid
    // record; makeRow gets the total as well as the index.
    bool go(qint64 at) {
        if (at < 0 || at >= rows_) return false;
        at_ = at;
        pdfbench::makeRow(at_, rows_, row_);
        return true;
    }
    long rows_;
    qint64 at_ = 0;
    pdfbench::Row row_;
};

// 72 points per inch over 25.4 mm per inch: 1 mm is about 2.835 pt, so the 186 mm body width
// becomes about 527.2 pt.
constexpr double kPt = 72.0 / 25.4;  // points per millimetre

// Geometry is given in millimetres and written as svg attributes in points. The leading space lets
// the result be appended straight inside an element's opening tag.
QString box(double x, double y, double w, double h) {
    return QStringLiteral(R"( svg:x="%1pt" svg:y="%2pt" svg:width="%3pt" svg:height="%4pt")")
        .arg(x * kPt).arg(y * kPt).arg(w * kPt).arg(h * kPt);
}

// Every item gets a DejaVu Sans text style at the given size, bold only on request, plus a line
// style of "nopen" with weight 0.
QString style(double size, bool bold) {
    return QStringLiteral(R"(<report:text-style fo:font-family="DejaVu Sans" fo:font-size="%1"%2 fo:foreground-color="#000000" fo:background-color="#ffffff" fo:background-opacity="0%"/>)"
                          R"(<report:line-style report:line-style="nopen" report:line-weight="0" report:line-color="#000000"/>)")
        .arg(size).arg(bold ? QStringLiteral(R"( fo:font-weight="bold")") : QString());
}

// A label prints a fixed caption; field below differs only in naming a data-source column in place
// of the caption.
QString label(const QString& caption, double x, double y, double w, double h, const char* align, double size, bool bold) {
    return QStringLiteral(R"(<report:label report:caption="%1" report:horizontal-align="%2" report:vertical-align="center"%3>%4</report:label>)")
        .arg(caption, QLatin1String(align), box(x, y, w, h), style(size, bold));
}

// The data source name is resolved at render time through GeneratedRows::fieldNumber, so "Qty"
// reaches position 4 of value().
QString field(const QString& source, double x, double y, double w, double h, const char* align, double size, bool bold) {
    return QStringLiteral(R"(<report:field report:item-data-source="%1" report:horizontal-align="%2" report:vertical-align="center"%3>%4</report:field>)")
        .arg(source, QLatin1String(align), box(x, y, w, h), style(size, bold));
}

// Section heights are converted like item boxes: one 5 mm detail line is about 14.17 pt.
QString section(const char* type, double height, const QString& items) {
    return QStringLiteral(R"(<report:section report:section-type="%1" svg:height="%2pt" fo:background-color="#ffffff">%3</report:section>)")
        .arg(QLatin1String(type)).arg(height * kPt).arg(items);
}

// The same columns, widths and line height as the quarnel side's definition.
QString design() {
    // line is the 5 mm row height; width 186 is A4's 210 mm less two 12 mm margins. The six
    // columns below sum to 168 mm, leaving 18 mm unused at the right.
    const double line = 5, width = 186;
    struct Column {
        const char* caption;
        const char* field;
        double width;
        const char* align;
    };
    const Column columns[] = {{"Item Code", "Code", 24, "left"},  {"Description", "Description", 62, "left"},
                              {"Unit", "Unit", 12, "left"},       {"Quantity", "Qty", 20, "right"},
                              {"Rate", "Rate", 22, "right"},      {"Value", "Value", 28, "right"}};
    // Header rows stack in multiples of line: the title fills 1.6 lines from 0, the date sits at
    // 1.6, department and user split the width at 2.6, the selection is at 3.6, and printed date
    // and page are at 4.6.
    QString header = label(QStringLiteral("Stock Valuation"), 0, 0, width, line * 1.6, "center", 12.6, true) +
                     label(QStringLiteral("As on 31/03/2026"), 0, line * 1.6, width, line, "center", 9.9, true) +
                     label(QStringLiteral("Main Godown"), 0, line * 2.6, width / 2, line, "left", 9, false) +
                     label(QStringLiteral("Admin"), width / 2, line * 2.6, width / 2, line, "right", 9, false) +
                     label(QStringLiteral("Selection: Godown = Central Godown"), 0, line * 3.6, width, line, "left", 9, false) +
                     label(QStringLiteral("Printed on 31/03/2026"), 0, line * 4.6, width / 2, line, "left", 9, false) +
                     label(QStringLiteral("Page"), width / 2, line * 4.6, width / 2, line, "right", 9, false);
    QString detail;
    double x = 0;
    // Each caption and field is inset 1 mm on both sides of its column: Item Code spans x 1 to 23
    // mm, and Description starts at x 25 mm with width 60.
    for (const auto& c : columns) {
        header += label(QLatin1String(c.caption), x + 1, line * 6.1, c.width - 2, line, c.align, 9, true);
        detail += field(QLatin1String(c.field), x + 1, 0, c.width - 2, line, c.align, 9, false);
        x += c.width;
    }
    // The rule runs the full body width at 7.1 lines, 35.5 mm or about 100.6 pt down, just under
    // the captions at 6.1; the header section itself is 7.5 lines, 37.5 mm tall.
    header += QStringLiteral(R"(<report:line svg:x1="0pt" svg:y1="%1pt" svg:x2="%2pt" svg:y2="%1pt"><report:line-style report:line-style="solid" report:line-weight="1" report:line-color="#000000"/></report:line>)")
                  .arg(line * 7.1 * kPt).arg(width * kPt);
    const QString groupHeader = field(QStringLiteral("Category"), 1, 0, width - 2, line, "left", 9, true);
    // The footer carries only a "Total" label and the category name; no subtotal is summed here.
    const QString groupFooter = label(QStringLiteral("Total"), 1, 0, 20, line, "left", 9, true) +
                                field(QStringLiteral("Category"), 22, 0, 80, line, "left", 9, true);
    // The page header section sits directly in the body, while the group header and footer sit
    // inside a group on Category, sorted ascending, within the detail element beside the detail
    // section.
    return QStringLiteral(
               R"(<?xml version="1.0"?><!DOCTYPE kexireport><kexireport>)"
               R"(<report:content xmlns:report="http://kexi-project.org/report/2.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0">)"
               R"(<report:title>Stock Valuation</report:title>)"
               R"(<report:page-style report:print-orientation="portrait" fo:margin-top="12mm" fo:margin-bottom="12mm" fo:margin-left="12mm" fo:margin-right="12mm" report:page-size="A4">predefined</report:page-style>)"
               R"(<report:body>%1<report:detail><report:group report:group-column="Category" report:group-sort="ascending">%2%3</report:group>%4</report:detail></report:body>)"
               R"(</report:content></kexireport>)")
        .arg(section("header-page-any", line * 7.5, header), section("group-header", line, groupHeader),
             section("group-footer", line, groupFooter), section("detail", line, detail));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kreport_bench ROWS OUT.pdf\n";
        return 2;
    }
    // atol yields 0 for text that is not a number, and no check follows, so such input reaches the
    // data source as zero rows.
    const long rows = std::atol(argv[1]);
    // The platform is set only if the caller chose none, and before QApplication is constructed,
    // since the platform plugin is picked at that point.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QDomDocument doc;
    QString error;
    if (!doc.setContent(design(), &error)) {
        std::cerr << "design: " << error.toStdString() << "\n";
        return 1;
    }
    // The pre-renderer takes the report:content element, not the kexireport root element.
    KReportPreRenderer pre(doc.documentElement().firstChildElement(QStringLiteral("report:content")));
    if (!pre.isValid()) {
        std::cerr << "KReport did not accept the design\n";
        return 1;
    }
    pre.setDataSource(new GeneratedRows(rows));
    // generateDocument lays out all pages from the data source before any drawing starts, so
    // layout and printing run as two separate passes.
    if (!pre.generateDocument()) {
        std::cerr << "KReport could not lay the report out\n";
        return 1;
    }
    KReportRendererFactory factory;
    std::unique_ptr<KReportRendererBase> renderer(factory.createInstance(QStringLiteral("print")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    KReportRendererContext context;
    QPainter painter;
    context.setPrinter(&printer);
    context.setPainter(&painter);
    // A null renderer from the factory is caught here before render is called.
    if (!renderer || !renderer->render(context, pre.document())) {
        std::cerr << "KReport could not print the report\n";
        return 1;
    }
    // The page count is printed in the same "pages: " form as bench_pdf.
    std::cout << "pages: " << pre.document()->pageCount() << "\n";
    return 0;
}
