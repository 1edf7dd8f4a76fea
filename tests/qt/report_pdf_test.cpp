// The engine's PDF writer against the report painter drawing the same pages
// through Qt's PDF engine (what the printer gets): the same text comes out of
// both, and poppler renders both to the same pixels give or take one pixel
// at the edge of a glyph.
#include <QImage>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/report_fixture.h"
#include "engine/output/report_export.h"
#include "qt/report_pdf.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

std::string command(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Pixels of b with no pixel of like darkness in a within one pixel (a glyph
// edge rasterised a little differently is alike; a text moved or missing is
// not), against the pixels inked in a.
std::pair<long, long> difference(const QImage& a, const QImage& b) {
    long differ = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int gb = qGray(b.pixel(x, y));
            ink += qGray(a.pixel(x, y)) < 128;
            bool alike = false;
            for (int dy = -1; dy <= 1 && !alike; ++dy) {
                for (int dx = -1; dx <= 1 && !alike; ++dx) {
                    const QPoint n(x + dx, y + dy);
                    alike = a.rect().contains(n) && std::abs(qGray(a.pixel(n)) - gb) <= 96;
                }
            }
            differ += !alike;
        }
    }
    return {differ, ink};
}

TEST(ReportPdf, WritesWhatThePainterDraws) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("quarnel-pdf-qt-{}", ::getpid());
    fs::create_directories(dir);
    auto rows = engine::testing::groupedRows();
    rows[0][1] = db::Value("Müller & Söhne");
    rows[3][1] = db::Value("Crème brûlée (1)");
    auto doc = engine::testing::groupedDocument(engine::testing::groupedSource(rows));
    const std::string ours = (dir / "ours.pdf").string(), qt = (dir / "qt.pdf").string();
    engine::exportReport(*doc, ours);
    qt::exportPdf(*doc, qt);

    const auto text = [](const std::string& pdf) { return command("pdftotext -layout -enc UTF-8 '" + pdf + "' -"); };
    EXPECT_EQ(text(ours), text(qt));
    EXPECT_NE(text(ours).find("Müller & Söhne"), std::string::npos);

    const std::string last = std::to_string(doc->pageCount());
    for (const std::string& page : {std::string("1"), last}) {
        SCOPED_TRACE("page " + page);
        for (const auto& [pdf, name] : {std::pair{ours, "ours"}, std::pair{qt, "qt"}}) {
            command(fmt::format("pdftoppm -r 100 -gray -f {0} -l {0} -singlefile -png '{1}' '{2}'", page, pdf,
                                (dir / name).string()));
        }
        const QImage a(QString::fromStdString((dir / "qt.png").string())), b(QString::fromStdString((dir / "ours.png").string()));
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        const auto [differ, ink] = difference(a, b);
        ASSERT_GT(ink, 1000);
        EXPECT_LT(differ, ink / 100) << differ << " of " << ink << " inked pixels differ";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quarnel
