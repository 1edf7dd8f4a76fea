// Figures a godown manager reads, checked against hand-written SQL on the
// base tables of the demo database: the request goes through the report
// window as a user sends it (node, criteria, OK) into a recording engine, and
// our engine runs it; the printed lines are then compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "common/error.h"
#include "common/settings.h"
#include "definition_files.h"
#include "common/decimal.h"
#include "engine/engine.h"
#include "engine/rows/cell_format.h"
#include "entry/run_context.h"
#include "engine/layout/page_layout.h"
#include "engine/run/report_document.h"
#include "requests/recording_engine.h"
#include "support/report_window_fixture.h"

namespace quarnel::testing {
namespace {

// The printed lines of every page, each the texts of one baseline joined by
// " | " from left to right.
std::vector<std::string> printedLines(engine::ReportDocument& document) {
    std::vector<std::string> lines;
    for (int p = 0; p < document.pageCount(); ++p) {
        const auto page = document.page(p);
        std::map<long, std::vector<const engine::PageText*>> byLine;
        for (const auto& t : page.texts) byLine[std::lround(t.y * 10)].push_back(&t);
        for (auto& [y, texts] : byLine) {
            std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->x < b->x; });
            std::string line;
            for (const auto* t : texts) line += (line.empty() ? "" : " | ") + t->text;
            lines.push_back(line);
        }
    }
    return lines;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What every detail line prints in the column under `caption`, its wrapped
// lines joined by a blank, page after page.
std::vector<std::string> columnTexts(engine::ReportDocument& document, const std::string& caption) {
    std::vector<std::string> out;
    for (int p = 0; p < document.pageCount(); ++p) {
        const auto page = document.page(p);
        double x = -1;
        for (const auto& t : page.texts) {
            if (t.style == engine::TextStyle::Caption && t.text == caption) x = t.x;
        }
        if (x < 0) continue;
        for (const auto& line : page.lines) {
            if (line.kind != engine::BandKind::Detail) continue;
            std::string joined;
            for (const auto& t : page.texts) {
                if (std::abs(t.x - x) < 1e-6 && t.y >= line.top && t.y < line.bottom && t.style == engine::TextStyle::Normal)
                    joined += (joined.empty() ? "" : " ") + t.text;
            }
            out.push_back(joined);
        }
    }
    return out;
}

// Every text of every page: none shortened, each inside the paper's margins.
void expectWholeAndOnThePaper(engine::ReportDocument& document) {
    for (int p = 0; p < document.pageCount(); ++p) {
        const auto page = document.page(p);
        for (const auto& t : page.texts) {
            EXPECT_EQ(t.text.find("\u2026"), std::string::npos) << "page " << p << ": " << t.full;
            EXPECT_GE(t.x, 0);
            EXPECT_LE(t.x + t.width, page.width - document.model().def.page.margin + 1e-9) << t.text;
            EXPECT_LE(t.y + t.height, page.height - document.model().def.page.margin + 1e-9) << t.text;
        }
    }
}

// A whole quantity as the reports print it: 1,234.00.
std::string amount(long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out + ".00";
}

class ReportFigures : public ReportWindowTest {
protected:
    void SetUp() override {
        savedFolder_ = settings().componentFolder;
        settings().componentFolder.clear();  // the shipped reports/Inventory
        ReportWindowTest::SetUp();
        open();
        recorder_ = std::make_shared<requests::RecordingEngine>(&host);
        window().crptreport = recorder_;
    }
    void TearDown() override {
        ReportWindowTest::TearDown();
        settings().componentFolder = savedFolder_;
    }

    // OK on the chosen node; then our engine runs what was recorded.
    void pressOk() {
        window()["CmdOk"].click();
        ASSERT_TRUE(errors.empty()) << errors.back().procedure << ": " << errors.back().description;
        ASSERT_EQ(recorder_->runs(), 1);
        engine_.logOnServer(settings().adminDriver, settings().adminDataSource, settings().adminDatabase,
                            settings().adminUser, settings().adminPassword);
        engine_.setReportFileName(recorder_->reportFileName());
        for (const auto& [slot, text] : recorder_->parameterFields()) engine_.setParameterField(slot, text);
        engine_.setSelectionFormula(recorder_->formula().value_or(""));
        try {
            engine_.run();
        } catch (const QuarnelError& e) {
            FAIL() << e.description();
        }
        lines_ = engine_.document() ? printedLines(*engine_.document()) : std::vector<std::string>{};
    }

    long records() const { return engine_.recordsPrinted(); }
    engine::ReportDocument& document() { return *engine_.document(); }
    const std::vector<std::string>& lines() const { return lines_; }

    // Runs a shipped definition with parameter fields as a document request sends them.
    void runFile(const std::string& relative, const std::map<int, std::string>& fields) {
        engine_.logOnServer(settings().adminDriver, settings().adminDataSource, settings().adminDatabase,
                            settings().adminUser, settings().adminPassword);
        engine_.setReportFileName(std::string(QUARNEL_SOURCE_DIR) + "/reports/" + relative);
        for (const auto& [slot, text] : fields) engine_.setParameterField(slot, text);
        try {
            engine_.run();
        } catch (const QuarnelError& e) {
            FAIL() << e.description();
        }
        lines_ = engine_.document() ? printedLines(*engine_.document()) : std::vector<std::string>{};
    }
    const std::map<int, std::string> fields() const { return recorder_->parameterFields(); }

    // The first printed line holding every part, "" when none does.
    std::string lineWith(std::initializer_list<std::string> parts) const {
        for (const auto& line : lines_) {
            if (std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return contains(line, p); }))
                return line;
        }
        return {};
    }

    // The period summary of a transaction kind, with one of its entry options.
    void summary(const std::string& kind, const std::string& entries, const DateTime& from, const DateTime& to) {
        click(kind);
        (*this)("chksummary").setValue(1);
        (*this)(entries).setValue(1);
        (*this)("DtpTransFrom").setDate(from);
        (*this)("dtpTransTo").setDate(to);
        pressOk();
    }
    void binDates(const DateTime& from, const DateTime& to) {
        (*this)("dtpBinCardFrom").setDate(from);
        (*this)("dtpBinCardTo").setDate(to);
    }
    void chooseItem(int id) {
        auto& items = (*this)("cboItem");
        items.clear();
        items.addItem("Demo item", id);
        items.setListIndex(0);
    }
    void chooseBinCategoryOf(int item) {
        const int category =
            std::stoi(firstColumn("SELECT ItemCategoryID FROM aItem WHERE ItemID = " + std::to_string(item)).at(0));
        auto& c = (*this)("cboBinCategory");
        for (int i = 0; i < c.listCount(); ++i)
            if (c.itemData(i) == category) return c.setListIndex(i);
        ADD_FAILURE() << "no category " << category;
    }
    static long count(const std::string& sql) { return std::stol(firstColumn(sql).at(0)); }

private:
    std::shared_ptr<requests::RecordingEngine> recorder_;
    engine::Engine engine_;
    std::vector<std::string> lines_;
    std::string savedFolder_;
};

// The busiest item of the Central Godown, January to June 2025, against its
// ledger (the item moves in other godowns too, and after June).
TEST_F(ReportFigures, ItemwiseMovementAnswersForTheChosenItemGodownAndLastDay) {
    const int item = static_cast<int>(
        count("SELECT slItemID FROM loiStockLedger WHERE slGodownID = 1 AND slCancelled = 0 AND slQty < 0 AND slDate "
              "BETWEEN '2025-01-01' AND '2025-06-30' GROUP BY slItemID ORDER BY COUNT(*) DESC, slItemID LIMIT 1"));
    const std::string id = std::to_string(item);
    ASSERT_GT(count("SELECT COUNT(*) FROM loiStockLedger WHERE slItemID = " + id + " AND (slGodownID <> 1 OR slDate > '2025-06-30')"), 0);
    const std::string ledger = "SELECT COALESCE(SUM(slQty), 0) FROM loiStockLedger WHERE slCancelled = 0 "
                               "AND slItemID = " + id + " AND slGodownID = 1 AND slDate ";
    const long opening = count(ledger + "< '2025-01-01'");
    const long received = count(ledger + "BETWEEN '2025-01-01' AND '2025-06-30' AND slQty > 0");
    const long issued = -count(ledger + "BETWEEN '2025-01-01' AND '2025-06-30' AND slQty < 0");
    const long closing = count(ledger + "<= '2025-06-30'");
    ASSERT_GT(issued, 0);

    click("Itemmove");
    binDates({2025, 1, 1}, {2025, 6, 30});
    chooseBinCategoryOf(item);
    chooseItem(item);
    pressOk();

    EXPECT_EQ(fields().at(11), "intItemID;" + id + ";true");
    EXPECT_EQ(fields().at(12), "intGodownID;1;true");
    EXPECT_EQ(fields().at(13), "strtodate;2025/06/30;true");
    EXPECT_EQ(records(), 1);
    const std::string code = firstColumn("SELECT ItemCode FROM aItem WHERE ItemID = " + id).at(0);
    const std::string line = lineWith({code});
    const std::string figures = "| " + amount(opening) + " | " + amount(received) + " | " + amount(issued) + " | ";
    EXPECT_TRUE(contains(line, figures)) << line << "\nexpected " << figures;
    EXPECT_TRUE(line.size() > 6 && line.substr(line.size() - amount(closing).size()) == amount(closing)) << line;
}

// March 2026 with no godown chosen: the sessions of that month only, and
// the range printed with its blank.
TEST_F(ReportFigures, UserAuditingKeepsItsDatesWithoutAGodown) {
    click("UserInv");
    (*this)("dtpUserFrom").setDate({2026, 3, 1});
    (*this)("dtpUserTo").setDate({2026, 3, 31});
    pressOk();
    EXPECT_EQ(records(), count("SELECT COUNT(*) FROM loiUserAuditHeader WHERE ghLoggedDateTime >= '2026-03-01' "
                               "AND ghExitedDateTime < '2026-04-01'"));
    EXPECT_EQ(fields().at(2), "strFromtodates;From 01/03/2026To 31/03/2026;true");  // as the request composes it
    EXPECT_NE(lineWith({"From 01/03/2026 To 31/03/2026"}), "");
}

// A period in which the item did not move: the card still prints what it
// held, brought forward and closing.
TEST_F(ReportFigures, BinCardWithoutMovementPrintsItsBalances) {
    const std::string still =
        "FROM MOiGodownStock s WHERE s.gsGodownID = 1 AND s.gsStock > 0 AND NOT EXISTS (SELECT 1 FROM loiStockLedger l "
        "WHERE l.slItemID = s.gsItemID AND l.slGodownID = 1 AND l.slDate BETWEEN '2025-07-01' AND '2025-07-31')";
    const int item = static_cast<int>(count("SELECT MIN(s.gsItemID) " + still));
    const long held = count("SELECT SUM(slQty) FROM loiStockLedger WHERE slCancelled = 0 AND slGodownID = 1 "
                            "AND slDate < '2025-07-01' AND slItemID = " + std::to_string(item));
    click("GbincardAudit");
    binDates({2025, 7, 1}, {2025, 7, 31});
    chooseBinCategoryOf(item);
    chooseItem(item);
    pressOk();
    const std::string balance = amount(held);
    EXPECT_GT(records(), 0);
    EXPECT_TRUE(contains(lineWith({"Brought forward"}), balance)) << lineWith({"Brought forward"});
    EXPECT_NE(lineWith({"movements: 0, closing balance " + balance}), "") << lineWith({"movements"});
}

// Expiry-wise alone lists what expires before the day after the process
// date; with opening stock, the opening-stock batches. Each says so.
TEST_F(ReportFigures, ExpiryWiseStockTellsItsTwoVariantsApart) {
    const std::string batches = "SELECT COUNT(*) FROM MOiGodownStock WHERE gsGodownID = 1 AND gsExpiryDate IS NOT NULL "
                                "AND (gsStock <> 0 OR gsBadStock <> 0) AND ";
    struct Variant {
        bool opening;
        long expected;
        const char* says;
    } variants[] = {
        {false, count(batches + "gsExpiryDate < '2026-04-01'"), "Batches expiring before 01/04/2026"},
        {true, count(batches + "gsShipmentID = 1"), "Opening stock batches by expiry date"},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.says);
        TearDown();
        SetUp();
        click("Itemstock");
        (*this)("chkExpWise").setValue(1);
        if (v.opening) (*this)("chkopen").setValue(1);
        pressOk();
        EXPECT_EQ(records(), v.expected);
        EXPECT_NE(lineWith({v.says}), "");
    }
}

// Every "All Entries" summary lists the cancelled documents marked, and its
// valid and cancelled totals apart; no total adds the two.
TEST_F(ReportFigures, AllEntriesSummaryTotalsValidAndCancelledApart) {
    const std::string period = " FROM LOiArrivalHeader WHERE ahLocalGodownID = 1 AND ahArrivalDate BETWEEN "
                               "'2024-03-01' AND '2026-03-31' AND ahCancelled = ";
    const long valid = count("SELECT COUNT(*)" + period + "0");
    const long cancelled = count("SELECT COUNT(*)" + period + "1");
    ASSERT_GT(cancelled, 0);
    summary("GoodsArr", "optall", {2024, 3, 1}, {2026, 3, 31});
    EXPECT_EQ(records(), valid + cancelled);
    EXPECT_NE(lineWith({"Valid entries total (arrivals: " + std::to_string(valid) + ")"}), "");
    EXPECT_NE(lineWith({"Cancelled entries total (arrivals: " + std::to_string(cancelled) + ")"}), "");
    const std::string firstCancelled =
        firstColumn("SELECT MIN(ahArrivalNo)" + period + "1").at(0);
    EXPECT_NE(lineWith({firstCancelled, "| Cancelled"}), "");
    EXPECT_EQ(lineWith({"(arrivals: " + std::to_string(valid + cancelled) + ")"}), "");
}

// The godown stock report leaves inactive items out, the location-wise one
// lists them; without categories the stock report also lists items whose
// stock is 0. Each says so, with the figures a person needs to reconcile.
TEST_F(ReportFigures, StockReportsSayWhatTheyLeaveOutOrAdd) {
    const std::string stock = " FROM vwgodownstockitemwithnegative WHERE godownid = 1 ";
    const std::string inactive = stock + "AND active = 0 AND (stock <> 0 OR badstock <> 0)";
    const long items = count("SELECT COUNT(*)" + inactive);
    const long held = count("SELECT CAST(SUM(stock) AS INTEGER)" + inactive);
    const long zero = count("SELECT COUNT(*)" + stock +
                            "AND active = 1 AND stock = 0 AND (badstock <> 0 OR openingstock <> 0 OR openingbadstock <> 0)");
    ASSERT_GT(items, 0);
    ASSERT_GT(zero, 0);

    click("Itemstock");
    pressOk();
    const std::string note = "Not listed: inactive items " + std::to_string(items) + " (stock " + amount(held) +
                             "). Listed with stock 0: " + std::to_string(zero);
    EXPECT_NE(lineWith({note}), "") << note;

    TearDown();
    SetUp();
    click("Itemstock");
    (*this)("chkLocWise").setValue(1);
    pressOk();
    const long lines = count("SELECT COUNT(*) FROM (SELECT 1 FROM MOiGodownStock s JOIN aItem i ON i.ItemID = s.gsItemID "
                             "WHERE s.gsGodownID = 1 AND i.Active = 0 GROUP BY s.gsLocationID, s.gsItemID "
                             "HAVING SUM(s.gsStock) <> 0 OR SUM(s.gsBadStock) <> 0) inactive_lines");
    EXPECT_NE(lineWith({"Inactive items included: lines " + std::to_string(lines) + " (stock " + amount(held) + ")"}),
              "");
}

// The stock view groups by ids and takes the names from each id's own row:
// every item a godown carries, once, with its own code, brand, category and
// flags and the sums of its stock rows, as grouping the stock rows by hand
// under every column shown gives them.
TEST_F(ReportFigures, StockViewGivesEveryCarriedItemItsOwnNamesAndSums) {
    const std::string byHand =
        "SELECT gd.GodownID AS g, gd.ItemID AS i, i.ItemCode AS code, i.Brand AS brand, c.CategoryName AS category,"
        " i.Active AS active, gd.ReorderLevel AS reorder,"
        " coalesce(sum(s.gsStock), 0.0) AS stock, coalesce(sum(s.gsBadStock), 0.0) AS bad,"
        " coalesce(sum(CASE WHEN s.gsShipmentID = 1 THEN s.gsStock END), 0.0) AS opening,"
        " coalesce(sum(s.gsStock * s.gsCostPrice), 0.0) AS value"
        " FROM agodownDetail gd JOIN aItem i ON i.ItemID = gd.ItemID"
        " JOIN aItemCategory c ON c.ItemCategoryID = i.ItemCategoryID"
        " LEFT JOIN MOiGodownStock s ON s.gsGodownID = gd.GodownID AND s.gsItemID = gd.ItemID"
        " GROUP BY gd.GodownID, gd.ItemID, i.ItemCode, i.Brand, c.CategoryName, i.Active, gd.ReorderLevel";
    const long carried = count("SELECT COUNT(*) FROM agodownDetail");
    ASSERT_GT(carried, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vwgodownstockitemwithnegative"), carried);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vwgodownstockitemwithnegative v JOIN (" + byHand +
                    ") h ON h.g = v.godownid AND h.i = v.itemid"
                    " WHERE v.itemcode = h.code AND v.categoryname = h.category AND v.active = h.active"
                    " AND (v.brand = h.brand OR (v.brand IS NULL AND h.brand IS NULL)) AND v.reorderlevel = h.reorder"
                    " AND abs(v.stock - h.stock) < 0.00005 AND abs(v.badstock - h.bad) < 0.00005"
                    " AND abs(v.openingstock - h.opening) < 0.00005 AND abs(v.stockvalue - h.value) < 0.005"),
              carried);
    EXPECT_GT(count("SELECT COUNT(*) FROM vwgodownstockitemwithnegative WHERE stock < 0"), 0)
        << "the demo world holds negative stock, which the view must keep";
}

// Stock ageing of the Central Godown as on the process date, every band of
// the grand total against the stock rows and the first posting of each
// shipment into the godown, joined and grouped by hand.
TEST_F(ReportFigures, StockAgeingBandsAgreeWithTheShipmentsStillHoldingStock) {
    const DateTime asOn = quarnel::runContext().processDate.dateOnly();
    const auto day = [&](int back) { return "'" + asOn.addDays(-back).isoDate() + "'"; };
    const std::string arrivals =
        " FROM MOiGodownStock s LEFT JOIN (SELECT slGodownID AS g, slItemID AS i, slShipmentID AS sh, MIN(slDate) AS arrived"
        " FROM loiStockLedger WHERE slQty > 0 AND slCancelled = 0 GROUP BY slGodownID, slItemID, slShipmentID) f"
        " ON f.g = s.gsGodownID AND f.i = s.gsItemID AND f.sh = s.gsShipmentID WHERE s.gsGodownID = 1 AND s.gsStock > 0";
    const std::string band[] = {
        "f.arrived >= " + day(30),
        "f.arrived >= " + day(60) + " AND f.arrived < " + day(30),
        "f.arrived >= " + day(90) + " AND f.arrived < " + day(60),
        "f.arrived >= " + day(180) + " AND f.arrived < " + day(90),
        "f.arrived IS NULL OR f.arrived < " + day(180),
    };
    const auto figure = [&](const std::string& sum) {
        const std::string total = firstColumn("SELECT " + sum + arrivals).at(0);
        return engine::formatNumber(Decimal::fromDouble(std::stod(total)), engine::NumberFormat{2, true});
    };
    std::vector<std::string> expected;
    for (const std::string& b : band) expected.push_back(figure("SUM(CASE WHEN " + b + " THEN s.gsStock ELSE 0 END)"));
    expected.push_back(figure("SUM(s.gsStock)"));
    expected.push_back(figure("SUM(s.gsStock * s.gsCostPrice)"));
    expected.push_back(figure("SUM(CASE WHEN " + band[4] + " OR (" + band[3] + ") THEN s.gsStock * s.gsCostPrice ELSE 0 END)"));
    const long items = count("SELECT COUNT(DISTINCT s.gsItemID)" + arrivals);
    ASSERT_GT(items, 0);
    ASSERT_NE(expected[0], "0.00");  // some stock came in during the last 30 days

    click("StockAgeing");
    pressOk();
    EXPECT_EQ(records(), items);
    std::string line = "Grand total (items: " + std::to_string(items) + ")";
    for (const std::string& e : expected) line += " | " + e;
    EXPECT_NE(lineWith({line}), "") << line;
}

// Despatch DS/000944 has long descriptions and locations: each prints whole,
// wrapped over the lines of its row, and every page keeps within the paper.
TEST_F(ReportFigures, DespatchDocumentPrintsEveryDescriptionAndLocationWhole) {
    const auto head = firstColumn("SELECT dhDespatchID FROM MEiDespatchToShopheader WHERE dhDespatchNo = 'DS/000944'");
    ASSERT_EQ(head.size(), 1u);
    const std::string id = head[0];
    const std::string godown = firstColumn("SELECT dhGodownID FROM MEiDespatchToShopheader WHERE dhDespatchID = " + id).at(0);
    const std::string lineRows = " FROM MEiDespatchToShopDetail d JOIN aItem i ON i.ItemID = d.ddItemID "
                                 "LEFT JOIN LOiLocation l ON l.lLocationID = d.ddLocationID WHERE d.ddDespatchID = " + id +
                                 " ORDER BY d.ddDespatchDetailID";
    const auto descriptions = firstColumn("SELECT i.ItemDescription" + lineRows);
    const auto locations = firstColumn("SELECT COALESCE(l.lLocationName, '')" + lineRows);
    ASSERT_GT(descriptions.size(), 1u);

    runFile("Inventory/Reports/rptDespatchtoShop.rpt",
            {{0, "reportname;Despatch To Shop;true"}, {1, "despatchid;" + id + ";true"}, {2, "godownid;" + godown + ";true"},
             {3, "username;Asha;true"}});
    EXPECT_EQ(records(), static_cast<long>(descriptions.size()));
    EXPECT_EQ(columnTexts(document(), "Description"), descriptions);
    EXPECT_EQ(columnTexts(document(), "Location"), locations);
    expectWholeAndOnThePaper(document());
    EXPECT_NE(lineWith({"Selection: despatch DS/000944"}), "");
}

// A summary of valid despatches only: the Status column no line fills gives
// its room to the shop names, which print whole.
TEST_F(ReportFigures, SummaryWithoutCancelledEntriesDropsItsEmptyStatusColumn) {
    summary("Desptoshop", "optvalid", {2025, 4, 1}, {2026, 3, 31});
    const auto shops = firstColumn("SELECT s.ShopName FROM MEiDespatchToShopheader h JOIN aShops s ON s.ShopID = h.dhShopID "
                                   "WHERE h.dhGodownID = 1 AND h.dhCancelled = 0 AND h.dhDespatchDate BETWEEN '2025-04-01' "
                                   "AND '2026-03-31' ORDER BY h.dhDespatchDate, h.dhDespatchNo, h.dhDespatchID");
    ASSERT_FALSE(shops.empty());
    EXPECT_EQ(columnTexts(document(), "Shop"), shops);
    EXPECT_EQ(lineWith({"Status"}), "");
    expectWholeAndOnThePaper(document());
}

// What the user chose is printed on every page, in words, as the request
// sent it: categories and godown by name, the brand, the Active box.
TEST_F(ReportFigures, EveryPageSaysWhatWasSelected) {
    click("Items");
    auto& categories = (*this)("lstcate");
    categories.setSelected(0, true);
    categories.setSelected(2, true);
    (*this)("chkactive").setValue(1);
    pressOk();
    const std::string godown = firstColumn("SELECT GodownName FROM aGodown WHERE GodownID = 1").at(0);
    auto category = [&](int index) {
        return firstColumn("SELECT CategoryName FROM aItemCategory WHERE ItemCategoryID = " +
                           std::to_string(categories.itemData(index))).at(0);
    };
    const std::string selection =
        "Selection: Category in " + category(0) + ", " + category(2) + "; Godown = " + godown + "; active items only";
    ASSERT_GT(document().pageCount(), 1);
    for (int p = 0; p < document().pageCount(); ++p) {
        int found = 0;
        for (const auto& t : document().page(p).texts) found += (t.full.empty() ? t.text : t.full) == selection;
        EXPECT_EQ(found, 1) << "page " << p << ": " << selection << "\nprinted: " << lineWith({"Selection: "});
    }
}

// Item Flow Analysis lists the items that moved; the note under the godown
// counts those that did not and the stock they hold, so that its closing
// total and theirs make the godown's stock at the end of the period.
TEST_F(ReportFigures, ItemFlowAnalysisSaysWhatItLeavesOut) {
    const std::string before = "SELECT slItemID, SUM(slQty) AS held FROM loiStockLedger WHERE slCancelled = 0 AND slGodownID = 1 "
                               "AND slDate < '2025-10-01' GROUP BY slItemID HAVING SUM(slQty) <> 0";
    const std::string still = " FROM (" + before + ") h WHERE NOT EXISTS (SELECT 1 FROM loiStockLedger l WHERE l.slCancelled = 0 "
                              "AND l.slGodownID = 1 AND l.slItemID = h.slItemID AND l.slDate BETWEEN '2025-10-01' AND '2026-03-31')";
    const long items = count("SELECT COUNT(*)" + still);
    const long held = count("SELECT CAST(SUM(h.held) AS INTEGER)" + still);
    const long stock = count("SELECT CAST(SUM(slQty) AS INTEGER) FROM loiStockLedger WHERE slCancelled = 0 AND slGodownID = 1 "
                             "AND slDate <= '2026-03-31'");
    ASSERT_GT(items, 0);

    click("ItemFlowAnal");
    binDates({2025, 10, 1}, {2026, 3, 31});
    pressOk();
    const std::string note = "Not listed: items that did not move " + std::to_string(items) + " (stock " + amount(held) + ")";
    EXPECT_NE(lineWith({note}), "") << note;
    const std::string total = lineWith({"All godowns (items: "});
    EXPECT_TRUE(total.size() > 6 && total.substr(total.size() - amount(stock - held).size()) == amount(stock - held))
        << total << "\nexpected closing " << amount(stock - held);
}

// The range the request writes as 2025/04/01 To 2026/03/31 prints in the
// short date setting; the request's own field stays as sent.
TEST_F(ReportFigures, DamageClearingAnalysisPrintsItsRangeInTheShortDatePattern) {
    click("Stockclearanal");
    (*this)("dtpBinCardFrom").setDate({2025, 4, 1});
    (*this)("dtpBinCardTo").setDate({2026, 3, 31});
    pressOk();
    EXPECT_EQ(fields().at(3), "strFromToDates;2025/04/01 To 2026/03/31;true");
    EXPECT_EQ(lines().at(1), "01/04/2025 To 31/03/2026");
}

}  // namespace
}  // namespace quarnel::testing
