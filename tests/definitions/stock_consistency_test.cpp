// The stock consistency check as a godown manager runs it (node, OK): on the
// demo world every figure agrees; on a world with planted disagreements it
// lists exactly those items, with the figures hand-written SQL gives on the
// base tables and the date the planting made them part.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/date_format.h"
#include "common/error.h"
#include "common/settings.h"
#include "demo/generator.h"
#include "engine/engine.h"
#include "engine/run/report_document.h"
#include "requests/recording_engine.h"
#include "support/demo_db.h"
#include "support/report_window_fixture.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

// A small world with the disagreements planted, made once per test process
// and removed at its end.
const std::string& plantedWorld() {
    struct World {
        std::string path = (fs::temp_directory_path() / ("quarnel-planted-" + std::to_string(::getpid()) + ".db")).string();
        World() {
            demo::DemoOptions options{1, 400, 4000};
            options.plantDisagreements = true;
            demo::writeDemoDatabase(path, options, true);
        }
        ~World() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    };
    static const World world;
    return world.path;
}

// A quantity as the report prints it: -1,234.50.
std::string amount(double value) {
    const long cents = std::lround(std::fabs(value) * 100);
    const std::string whole = std::to_string(cents / 100);
    std::string out = value < -0.005 ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    const long fraction = cents % 100;
    return out + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

class StockConsistency : public ReportWindowTest {
protected:
    void SetUp() override {
        savedFolder_ = settings().componentFolder;
        settings().componentFolder.clear();  // the shipped reports/Inventory
        ReportWindowTest::SetUp();
    }
    void TearDown() override {
        ReportWindowTest::TearDown();
        settings().componentFolder = savedFolder_;
    }

    // OK on the check; our engine runs the recorded request.
    void runCheck() {
        auto recorder = std::make_shared<requests::RecordingEngine>(&host);
        recorder->recordCount = 0;  // as our engine says for an empty run
        window().crptreport = recorder;
        click("StockCheck");
        window()["CmdOk"].click();
        ASSERT_TRUE(errors.empty()) << errors.back().description;
        ASSERT_EQ(recorder->runs(), 1);
        EXPECT_EQ(host.messages.back().text, "All stock figures agree");  // the recording engine counted 0
        engine_.logOnServer(settings().adminDriver, settings().adminDataSource, settings().adminDatabase,
                            settings().adminUser, settings().adminPassword);
        engine_.setReportFileName(recorder->reportFileName());
        for (const auto& [slot, text] : recorder->parameterFields()) engine_.setParameterField(slot, text);
        engine_.setSelectionFormula(recorder->formula().value_or(""));
        try {
            engine_.run();
        } catch (const QuarnelError& e) {
            FAIL() << e.description();
        }
    }

    // The texts printed on the detail line of an item, left to right.
    std::vector<std::string> lineOf(const std::string& itemCode) {
        auto& document = *engine_.document();
        for (int p = 0; p < document.pageCount(); ++p) {
            const auto page = document.page(p);
            std::map<long, std::vector<const engine::PageText*>> byLine;
            for (const auto& t : page.texts) byLine[std::lround(t.y * 10)].push_back(&t);
            for (auto& [y, texts] : byLine) {
                std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->x < b->x; });
                if (texts.empty() || texts.front()->text != itemCode) continue;
                std::vector<std::string> out;
                for (const auto* t : texts) out.push_back(t->text);
                return out;
            }
        }
        return {};
    }

    static double number(const std::string& sql) { return std::stod(firstColumn(sql).at(0)); }

    engine::Engine engine_;

private:
    std::string savedFolder_;
};

// Every item of every godown: stock figure, bin card and shipment balances,
// summed by hand on the base tables.
constexpr const char* kDisagreeing = R"(
SELECT COUNT(*) FROM agodownDetail gd
WHERE ABS(gd.CurrentStock - COALESCE((SELECT SUM(l.slQty) FROM loiStockLedger l WHERE l.slGodownID = gd.GodownID
                                      AND l.slItemID = gd.ItemID AND l.slCancelled = 0), 0)) > 0.005
   OR ABS(gd.CurrentStock - COALESCE((SELECT SUM(s.gsStock) FROM MOiGodownStock s WHERE s.gsGodownID = gd.GodownID
                                      AND s.gsItemID = gd.ItemID), 0)) > 0.005)";

TEST_F(StockConsistency, TheDemoWorldAgreesAndSaysSo) {
    open();
    EXPECT_EQ(number(kDisagreeing), 0);
    runCheck();
    ASSERT_TRUE(engine_.document());
    EXPECT_EQ(engine_.recordsPrinted(), 0);
}

TEST_F(StockConsistency, FindsExactlyThePlantedDisagreements) {
    open({}, plantedWorld());
    const std::string planted = firstColumn("SELECT InfoValue FROM demo_info WHERE InfoKey = 'planted_disagreements'").at(0);
    std::map<std::string, std::string> partsFrom;  // item id -> date
    std::stringstream list(planted);
    for (std::string pair; std::getline(list, pair, ',');) partsFrom[pair.substr(0, pair.find(':'))] = pair.substr(pair.find(':') + 1);
    ASSERT_EQ(partsFrom.size(), 3u) << planted;
    EXPECT_EQ(number(kDisagreeing), 3);

    runCheck();
    EXPECT_EQ(engine_.recordsPrinted(), 3);
    for (const auto& [id, date] : partsFrom) {
        const std::string where = "GodownID = 1 AND ItemID = " + id;
        const double stock = number("SELECT CurrentStock FROM agodownDetail WHERE " + where);
        const double bincard = number("SELECT COALESCE(SUM(slQty), 0) FROM loiStockLedger WHERE slGodownID = 1 "
                                      "AND slCancelled = 0 AND slItemID = " + id);
        const double shipments = number("SELECT COALESCE(SUM(gsStock), 0) FROM MOiGodownStock WHERE gsGodownID = 1 "
                                        "AND gsItemID = " + id);
        const double spread = std::max({stock, bincard, shipments}) - std::min({stock, bincard, shipments});
        const std::string code = firstColumn("SELECT ItemCode FROM aItem WHERE ItemID = " + id).at(0);
        const auto line = lineOf(code);
        ASSERT_GE(line.size(), 6u) << code;
        const std::vector<std::string> tail(line.end() - 5, line.end());
        const std::vector<std::string> expected{amount(stock), amount(bincard), amount(shipments), amount(spread),
                                                datefmt::shortDate(*DateTime::parseIso(date))};
        EXPECT_EQ(tail, expected) << "item " << id;
    }
}

}  // namespace
}  // namespace quarnel::testing
