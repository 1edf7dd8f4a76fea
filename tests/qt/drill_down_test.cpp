// From a line of an open report to the report of what it shows: an item's
// line of a stock, movement or expiry report opens that item's bin card for
// the same godown and period in a new preview, asked for exactly as a user's
// bin card would be; a document's line of a period summary opens the
// document's own report. Run on the off-screen platform, and (ctest) once
// more under Xvfb.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "engine/run/report_document.h"
#include "entry/cls_quarnel.h"
#include "qt/demo_items.h"
#include "qt/drill_down.h"
#include "qt/on_screen.h"
#include "qt/report_page_view.h"
#include "qt/report_preview_sink.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using testing::clickTreeNode;
using testing::firstColumn;
using testing::widgetOf;

std::string first(const std::string& sql) {
    const auto rows = firstColumn(sql);
    return rows.empty() ? std::string() : rows.front();
}

// What a run asked the engine for: the title and the parameter fields.
struct Asked {
    std::string title;
    std::vector<std::string> fields;
    bool operator==(const Asked&) const = default;
};

Asked asked(const contract::ReportEngine& engine) {
    Asked a{engine.windowTitle(), {}};
    for (int slot = 0; slot < 12; ++slot) a.fields.push_back(engine.parameterField(slot));
    return a;
}

void PrintTo(const Asked& a, std::ostream* os) {
    *os << a.title;
    for (const auto& f : a.fields) *os << " | " << f;
}

class DrillDown : public testing::ReportWindowTest {
protected:
    // The preview opened since `before`, or null.
    static qt::ReportPreview* newPreview(const QPointer<qt::ReportPreview>& before) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qt::ReportPreview* now = qt::screenPreviewSink().lastPreview();
        return now && now != before && now->isVisible() ? now : nullptr;
    }

    qt::ReportPreview* pressOk(qt::FormView& view) {
        const QPointer<qt::ReportPreview> before = qt::screenPreviewSink().lastPreview();
        QTest::mouseClick(widgetOf<QPushButton>(view, "CmdOk"), Qt::LeftButton);
        return newPreview(before);
    }

    // The first line of the shown page whose item moved in the godown in the
    // period (-1: none).
    static int lineThatMoved(qt::ReportPreview& preview, const DateTime& from, const DateTime& to) {
        const auto& lines = preview.pageView().page().lines;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const auto code = preview.lineDrill()->keyOf(lines[static_cast<std::size_t>(i)]);
            if (!code) continue;
            const std::string moves = first(
                "SELECT COUNT(*) FROM loiStockLedger l JOIN aItem i ON i.ItemID = l.slItemID WHERE i.ItemCode = '" +
                *code + "' AND l.slGodownID = 1 AND l.slDate BETWEEN '" + from.isoDate() + "' AND '" + to.isoDate() + "'");
            if (moves != "0") return i;
        }
        return -1;
    }

    // A user's double click on that line; the preview it opened.
    static qt::ReportPreview* doubleClick(qt::ReportPreview& preview, int line) {
        const QPointer<qt::ReportPreview> before = qt::screenPreviewSink().lastPreview();
        qt::ReportPageView& page = preview.pageView();
        QTest::mouseDClick(&page, Qt::LeftButton, {}, page.lineRect(line).center());
        return newPreview(before);
    }

    qt::QtHost screen;
};

TEST_F(DrillDown, AnItemsLineOpensItsBinCardAsTheUsersBinCardWould) {
    const std::string stockedCategory = testing::demoCategoryOf(testing::demoItems().stocked);
    setUiHost(screen);
    testing::onScreen(screen, {{"frmnewReport", [&](qt::FormView& view) {
        window().crptreport = qt::makeScreenReportEngine();
        auto* tree = widgetOf<QTreeWidget>(view, "tvwReport");

        struct Case {
            const char* node;
            std::function<void()> criteria;
            DateTime from, to;  // the bin card's period
        };
        const Case cases[] = {
            // A stock report has no period: the year up to the process date.
            {"Itemstock",
             [&] {
                 auto& list = window()["lstcate"];
                 for (int i = 0; i < list.listCount(); ++i)
                     list.setSelected(i, std::to_string(list.itemData(i)) == stockedCategory);
             },
             {2026, 1, 1}, {2026, 3, 31}},
            {"ItmMove",
             [&] {
                 window()["dtpBinCardFrom"].setDate({2026, 2, 1});
                 window()["dtpBinCardTo"].setDate({2026, 3, 31});
             },
             {2026, 2, 1}, {2026, 3, 31}},
            // Stock ageing is as on the process date: the year up to it.
            {"StockAgeing", [] {}, {2026, 1, 1}, {2026, 3, 31}},
            // Expiry dates run past the process date; the bin card stops there.
            {"ITEMEXPIRY",
             [&] {
                 window()["dtpBinCardFrom"].setDate({2024, 3, 1});
                 window()["dtpBinCardTo"].setDate({2027, 12, 31});
             },
             {2024, 3, 1}, {2026, 3, 31}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.node);
            clickTreeNode(tree, c.node);
            c.criteria();
            QPointer<qt::ReportPreview> report = pressOk(view);
            ASSERT_FALSE(report.isNull()) << "the report found nothing";
            ASSERT_NE(report->lineDrill(), nullptr);
            // Paged on to a line of an item that moved in the period.
            int line = lineThatMoved(*report, c.from, c.to);
            for (int p = 1; line < 0 && p < report->pageCount(); ++p) {
                report->goToPage(p);
                line = lineThatMoved(*report, c.from, c.to);
            }
            ASSERT_GE(line, 0) << "no line of an item that moved";
            const std::string code = *report->lineDrill()->keyOf(report->pageView().page().lines[static_cast<std::size_t>(line)]);
            const std::string item = first("SELECT ItemID FROM aItem WHERE ItemCode = '" + code + "'");
            const std::string category = first("SELECT ItemCategoryID FROM aItem WHERE ItemCode = '" + code + "'");
            QPointer<qt::ReportPreview> binCard = doubleClick(*report, line);
            ASSERT_FALSE(binCard.isNull()) << "no bin card came up";
            EXPECT_FALSE(report.isNull()) << "the report's own preview stays open";
            const Asked drilled = asked(*window().crptreport);
            EXPECT_EQ(binCard->windowTitle().toStdString(), drilled.title);
            EXPECT_GT(binCard->document().recordCount(), 0);

            // The user's own way: the bin card node, the item, the period, OK.
            clickTreeNode(tree, "GbincardAudit");
            auto& categories = window()["cboBinCategory"];
            for (int i = 0; i < categories.listCount(); ++i)
                if (std::to_string(categories.itemData(i)) == category) categories.setListIndex(i);
            window()["cboItem"].clear();
            window()["cboItem"].addItem(first("SELECT ItemDescription FROM aItem WHERE ItemID = " + item),
                                        std::stoi(item));
            window()["cboItem"].setListIndex(0);
            window()["dtpBinCardFrom"].setDate(c.from);
            window()["dtpBinCardTo"].setDate(c.to);
            QPointer<qt::ReportPreview> users = pressOk(view);
            EXPECT_EQ(asked(*window().crptreport), drilled);
            delete users.data();
            delete binCard.data();
            delete report.data();
        }
    }}}, [&] { open(); });
    window().crptreport.reset();
    EXPECT_TRUE(procedures().empty());
}

// Enter on the line chosen with the arrow keys opens it too; a summary's
// line leads to the document's own report, as choosing the document in the
// list and pressing OK does.
TEST_F(DrillDown, EnterOnASummarysLineOpensTheDocument) {
    setUiHost(screen);
    testing::onScreen(screen, {{"frmnewReport", [&](qt::FormView& view) {
        window().crptreport = qt::makeScreenReportEngine();
        clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), "GoodsArr");
        window()["DtpTransFrom"].setDate({2024, 3, 1});
        window()["dtpTransTo"].setDate({2026, 3, 31});
        window()["chksummary"].setValue(1);
        window()["optall"].setValue(1);
        QPointer<qt::ReportPreview> summary = pressOk(view);
        ASSERT_FALSE(summary.isNull());
        ASSERT_NE(summary->lineDrill(), nullptr);
        EXPECT_EQ(summary->lineDrill()->kind(), qt::DrillKind::Document);

        qt::ReportPageView& page = summary->pageView();
        page.setFocus();
        QTest::keyClick(&page, Qt::Key_Down);
        ASSERT_GE(page.currentLine(), 0) << "no line to choose";
        const auto number = summary->lineDrill()->keyOf(page.page().lines[static_cast<std::size_t>(page.currentLine())]);
        ASSERT_TRUE(number.has_value());
        const std::string id = first("SELECT ahArrivalID FROM LOiArrivalHeader WHERE ahArrivalNo = '" + *number + "'");

        const QPointer<qt::ReportPreview> before = qt::screenPreviewSink().lastPreview();
        QTest::keyClick(&page, Qt::Key_Return);
        QPointer<qt::ReportPreview> document = newPreview(before);
        ASSERT_FALSE(document.isNull()) << "no document came up";
        EXPECT_EQ(window().crptreport->parameterField(2), "arrivalid;" + id + ";true");
        EXPECT_TRUE(document->windowTitle().startsWith(QString::fromStdString(window()["tvwReport"].node("GoodsArr").text)));
        EXPECT_GT(document->document().recordCount(), 0);
        delete document.data();
        delete summary.data();
    }}}, [&] { open(); });
    window().crptreport.reset();
    EXPECT_TRUE(procedures().empty());
}

// A heading, a subtotal or the grand total is no one item's line.
TEST_F(DrillDown, OnlyAnItemsOwnLinesLeadToItsBinCard) {
    using engine::BandKind;
    qt::DrillOrigin origin;
    origin.processDate = {2026, 3, 31};
    // The movement report groups by godown, then by item.
    const qt::LineDrill drill(qt::DrillKind::ItemBinCard, "ItemCode", 1, {"Godown", "ItemCode"}, origin);
    const engine::Row row{db::Value(std::string("Central")), db::Value(std::string("IT-7"))};
    const std::pair<engine::PageLine, bool> lines[] = {
        {{0, 5, BandKind::Detail, 0, row}, true},
        {{0, 5, BandKind::GroupHeader, 1, row}, true},
        {{0, 5, BandKind::GroupFooter, 1, row}, true},
        {{0, 5, BandKind::GroupHeader, 0, row}, false},
        {{0, 5, BandKind::GroupFooter, 0, row}, false},
        {{0, 5, BandKind::Total, 0, {}}, false},
        {{0, 5, BandKind::Detail, 0, {db::Value(std::string("Central")), db::Value()}}, false},
    };
    for (const auto& [line, leads] : lines)
        EXPECT_EQ(drill.keyOf(line).has_value(), leads) << static_cast<int>(line.kind) << " level " << line.level;
}

}  // namespace
}  // namespace quarnel
