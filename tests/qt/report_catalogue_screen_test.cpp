// Every report of the demo catalogue run from the report window on screen
// with our engine: a click on its node, the criteria it needs to find
// records, OK, and its preview comes up titled with the request's title. A
// report that finds nothing says "No data to Print" and leaves no preview.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <set>
#include <gtest/gtest.h>

#include "entry/cls_quarnel.h"
#include "forms/form.h"
#include "qt/demo_items.h"
#include "qt/on_screen.h"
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

void setDate(forms::Form& w, const char* control, const char* iso) { w[control].setDate(*DateTime::parseIso(iso)); }

// Chooses (combo box) or ticks alone (list box) the entry with that item data.
void chooseData(forms::Control& c, const std::string& data) {
    for (int i = 0; i < c.listCount(); ++i) {
        const bool match = std::to_string(c.itemData(i)) == data;
        if (c.kind() == forms::ControlKind::ListBox) c.setSelected(i, match);
        else if (match) return c.setListIndex(i);
    }
}

void chooseText(forms::Control& combo, const std::string& text) {
    for (int i = 0; i < combo.listCount(); ++i) {
        if (combo.listText(i) == text) return combo.setListIndex(i);
    }
    ADD_FAILURE() << combo.name() << " has no entry " << text;
}

// The item lookup's hand-back: cboItem then holds that one item, chosen.
void putItem(forms::Control& combo, const std::string& item) {
    combo.clear();
    combo.addItem(first("SELECT ItemDescription FROM aItem WHERE ItemID = " + item), std::stoi(item));
    combo.setListIndex(0);
}

struct Case {
    std::string node;
    std::function<void(forms::Form&)> criteria;  // after the node click
    bool finds = true;
    const char* saysWhenEmpty = "No data to Print";
};

class ReportCatalogueOnScreen : public testing::ReportWindowTest {
protected:
    std::vector<Case> cases() {
        const auto [moved, stocked, serial] = testing::demoItems();
        const auto categoryOf = testing::demoCategoryOf;
        const auto binCard = [=](forms::Form& w) {
            chooseData(w["cboBinCategory"], categoryOf(moved));
            putItem(w["cboItem"], moved);
        };
        const auto expiring = [](forms::Form& w) {
            setDate(w, "dtpBinCardFrom", "2024-03-01");
            setDate(w, "dtpBinCardTo", "2027-12-31");
        };
        const auto none = [](forms::Form&) {};
        std::vector<Case> all = {
            {"ItmMove", none}, {"GodDiff", none}, {"GbincardAudit", binCard}, {"ItemFlowAnal", none},
            {"Itemmove", binCard}, {"ITEMDTS", none},
            {"ShipStockVar", [](forms::Form& w) { setDate(w, "dtpBinCardFrom", "2024-03-01"); }},
            {"Itemstock", [](forms::Form& w) { w["chkneg"].setValue(1); }},
            {"Godownlocwise", none}, {"GodownExpWise", expiring}, {"ITEMEXPIRY", expiring}, {"Stockout", none},
            {"serialitemstock", [=](forms::Form& w) { chooseData(w["lstcate"], categoryOf(serial)); }},
            {"serialitemissuestock", none},
            {"Items",
             [=](forms::Form& w) {
                 chooseData(w["lstcate"], categoryOf(stocked));
                 chooseText(w["cbobrand"], first("SELECT Brand FROM aItem WHERE ItemID = " + stocked));
             }},
            {"Stockclearanal", none}, {"Stkveranal", none}, {"StkWroffanal", none}, {"ItemRec", none},
            {"UserInv", none}, {"AINVAR", none}, {"StockAgeing", none},
            // The demo world's figures all agree.
            {"StockCheck", none, false, "All stock figures agree"},
            // Movements of a year still to come: nothing to print.
            {"ItmMove", [](forms::Form& w) {
                 setDate(w, "dtpBinCardFrom", "2030-01-01");
                 setDate(w, "dtpBinCardTo", "2030-12-31");
             }, false},
        };
        // The transaction reports in their summary form, over every document.
        for (const char* kind : {"GoodsArr", "Desptoshop", "StkWriteoff", "PurchaseReturn", "Assettransfer", "DesptoGdn",
                                 "StkVer", "Damclear", "spldesptoshop", "ItemSplit", "TotalStockVerific"}) {
            all.push_back({kind, [](forms::Form& w) {
                               w["chksummary"].setValue(1);
                               w["optall"].setValue(1);
                               setDate(w, "DtpTransFrom", "2024-03-01");
                               setDate(w, "dtpTransTo", "2026-03-31");
                           }});
        }
        return all;
    }

    // The report nodes of the tree: the nodes no other node hangs under.
    std::set<std::string> reportNodes() {
        const auto& nodes = window()["tvwReport"].nodes();
        std::set<std::string> parents, reports;
        for (const auto& n : nodes) parents.insert(n.parentKey);
        for (const auto& n : nodes) {
            if (!parents.count(n.key)) reports.insert(n.key);
        }
        return reports;
    }

    void run(qt::FormView& view, const Case& c) {
        SCOPED_TRACE(c.node + (c.finds ? "" : " (finds nothing)"));

        clickTreeNode(widgetOf<QTreeWidget>(view, "tvwReport"), c.node);
        if (window().strnodesel != c.node) return;
        setDate(window(), "dtpBinCardFrom", "2025-01-01");
        setDate(window(), "dtpBinCardTo", "2026-03-31");
        c.criteria(window());
        const QPointer<qt::ReportPreview> before = qt::screenPreviewSink().lastPreview();
        // Every message box is answered and noted, so a wrong one fails the
        // case instead of waiting for a user.
        QString said;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            said += box->text();
            box->button(box->standardButtons().testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No)->click();
        });
        answerer.start(20);
        QTest::mouseClick(widgetOf<QPushButton>(view, "CmdOk"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<qt::ReportPreview> preview = qt::screenPreviewSink().lastPreview();
        if (preview == before) preview = nullptr;
        if (!c.finds) {
            EXPECT_EQ(said, c.saysWhenEmpty);
            EXPECT_TRUE(preview.isNull() || !preview->isVisible()) << "the empty preview stays open";
            return;
        }
        EXPECT_EQ(said.toStdString(), "");
        ASSERT_FALSE(preview.isNull()) << "no preview came up";
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->windowTitle().toStdString(), window().crptreport->windowTitle());
        EXPECT_GT(preview->document().recordCount(), 0);
        delete preview.data();
    }

    qt::QtHost screen;
};

TEST_F(ReportCatalogueOnScreen, EveryReportRunsFromTheWindowToItsPreview) {
    const std::vector<Case> table = cases();
    std::set<std::string> covered;
    for (const auto& c : table) covered.insert(c.node);
    EXPECT_EQ(covered, reportNodes()) << "a report of the catalogue is not in the table";

    setUiHost(screen);
    testing::onScreen(screen, {{"frmnewReport", [&](qt::FormView& view) {
        window().crptreport = qt::makeScreenReportEngine();
        for (const Case& c : table) run(view, c);
    }}}, [&] { open(); });
    window().crptreport.reset();
    EXPECT_TRUE(procedures().empty());
}

}  // namespace
}  // namespace quarnel
