// Every report node of the demo catalogue, driven as a user drives it (node
// click, criteria, OK) with a recording engine: the report file the request
// names exists among the shipped definitions, declares every parameter field
// and every {table.field} the request sends, and the same request run by our
// engine on the demo database prints records. Together the cases reach every
// shipped definition file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "common/error.h"
#include "common/settings.h"
#include "definition_files.h"
#include "engine/engine.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "forms/control.h"
#include "requests/recording_engine.h"
#include "contract/report_paths.h"
#include "support/report_window_fixture.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

// The {table.field} references of a formula, as written.
std::vector<std::string> fieldReferences(const std::string& formula) {
    std::vector<std::string> refs;
    char quote = 0;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '{') {
            // A brace inside a single- or double-quoted literal is skipped, and a quote closes
            // only on the same character. So "{a.b} = '{c}'" yields just "a.b". A brace with no
            // closing brace ends the scan, keeping the references already found.
            const auto close = formula.find('}', i);
            if (close == std::string::npos) break;
            refs.push_back(formula.substr(i + 1, close - i - 1));
            // The loop's increment then moves past the closing brace. A nested opening brace
            // therefore stays in the text, so "{a{b}" yields "a{b".
            i = close;
        }
    }
    return refs;
}

// Each case opens the report window afresh with a recording engine and presses OK. It then checks
// the captured request against the named definition file and replays it on a real engine. Paths
// reached are collected so the test can compare them with the shipped files.
class ReportRequests : public ReportWindowTest {
protected:
    // label only names the case in failure traces. key is the tree node clicked. criteria may be
    // null. printsRecords chooses between expecting more than zero printed records and exactly
    // zero.
    struct Case {
        const char* label;
        const char* key;
        std::function<void()> criteria;  // after the node click
        bool printsRecords = true;        // on the demo world
    };

    // The component folder is emptied before the base SetUp runs, so the window it opens resolves
    // reports from the shipped folder.
    void SetUp() override {
        savedFolder_ = settings().componentFolder;
        settings().componentFolder.clear();  // the shipped reports/Inventory
        ReportWindowTest::SetUp();
    }
    // The base TearDown runs first, and the saved folder is restored afterwards, reversing the
    // order of SetUp.
    void TearDown() override {
        ReportWindowTest::TearDown();
        settings().componentFolder = savedFolder_;
    }

    // Opens the window afresh (so no criteria stay from the case before) and
    // presses OK on the node after setting the criteria.
    void press(const Case& c) {
        // Cleared first so that the assertion in check sees only errors raised by this press.
        errors.clear();
        open();
        // A new recorder is made for each press and attached after open(), so runs() counts only
        // this OK.
        recorder_ = std::make_shared<requests::RecordingEngine>(&host);
        window().crptreport = recorder_;
        click(c.key);
        // The default range is set before the case's criteria, so a case can widen it by calling
        // dates again.
        dates({2025, 1, 1}, {2026, 3, 31});
        if (c.criteria) c.criteria();
        window()["CmdOk"].click();
    }

    // What the recording engine received must fit the definition it names,
    // and the definition must print records for it.
    void check(const Case& c) {
        SCOPED_TRACE(c.label);
        // Only the last error is printed, though any error at all fails the case.
        ASSERT_TRUE(errors.empty()) << errors.back().procedure << ": " << errors.back().description;
        ASSERT_EQ(recorder_->runs(), 1);
        // The path resolves from the file name the recorder received. An empty result means no
        // definition file matches it.
        const auto path = contract::resolveReportPath(recorder_->reportFileName());
        ASSERT_TRUE(path) << "no file for " << recorder_->reportFileName();
        // Canonical form makes two spellings of one file count once, matching how the shipped set
        // is built at the end of the test.
        reached.insert(fs::canonical(*path).string());

        engine::ReportDefinition def;
        // FAIL returns from check, so a definition that does not load skips the parameter, field
        // and run checks for this case only.
        try {
            def = engine::loadDefinition(*path);
        } catch (const QuarnelError& e) {
            FAIL() << e.description();
        }
        // Only the name part of each parameter field text is looked up. The slot is not checked
        // here.
        for (const auto& [slot, text] : recorder_->parameterFields()) {
            const std::string name = engine::splitParameterField(text).name;
            EXPECT_NE(def.findParameter(name), nullptr) << *path << " does not declare the parameter " << name;
        }
        // With no formula the string is empty, so there are no field references to check and the
        // engine gets an empty selection.
        const std::string formula = recorder_->formula().value_or("");
        for (const auto& ref : fieldReferences(formula)) {
            EXPECT_NE(def.fields.find(ref), nullptr) << *path << " does not declare the field {" << ref << "}";
        }

        // A fresh engine is made for each case, logged on with the admin connection from settings,
        // and given exactly the file name, parameter fields and formula the window sent.
        engine::Engine engine;
        const Settings& s = settings();
        engine.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
        engine.setReportFileName(recorder_->reportFileName());
        for (const auto& [slot, text] : recorder_->parameterFields()) engine.setParameterField(slot, text);
        engine.setSelectionFormula(formula);
        // A run error becomes a non-fatal failure, so the remaining cases still run.
        try {
            engine.run();
            if (c.printsRecords) EXPECT_GT(engine.recordsPrinted(), 0) << formula;
            else EXPECT_EQ(engine.recordsPrinted(), 0) << formula;
        } catch (const QuarnelError& e) {
            ADD_FAILURE() << e.description() << "\nformula: " << formula;
        }
    }

    // ASSERT and FAIL inside press or check end only that call. The caller's loop goes on to the
    // next case.
    void run(const Case& c) {
        press(c);
        check(c);
    }

    // --- criteria, as a user sets them
    void dates(const DateTime& from, const DateTime& to) {
        (*this)("dtpBinCardFrom").setDate(from);
        (*this)("dtpBinCardTo").setDate(to);
    }
    void tick(const char* box) { (*this)(box).setValue(1); }
    // Finds the list entry whose item data equals the value. When none matches, it records a
    // non-fatal failure and returns -1, which the caller still passes on.
    int entryWithData(const char* control, int data) {
        auto& c = (*this)(control);
        for (int i = 0; i < c.listCount(); ++i)
            if (c.itemData(i) == data) return i;
        ADD_FAILURE() << control << " has no entry " << data;
        return -1;
    }
    // Works like entryWithData, but matches on the entry's displayed text.
    int entryWithText(const char* control, const std::string& text) {
        auto& c = (*this)(control);
        for (int i = 0; i < c.listCount(); ++i)
            if (c.listText(i) == text) return i;
        ADD_FAILURE() << control << " has no entry " << text;
        return -1;
    }
    // Selects the category entry without clearing other selections, so several calls tick several
    // categories.
    void tickCategory(int id) { (*this)("lstcate").setSelected(entryWithData("lstcate", id), true); }
    void chooseBrand(const std::string& brand) { (*this)("cbobrand").setListIndex(entryWithText("cbobrand", brand)); }
    // The item goes in as the item lookup puts it: one entry, chosen.
    void chooseItem(int id) {
        // Any items already in the list are dropped. The single entry carries the item id as its
        // data.
        auto& items = (*this)("cboItem");
        items.clear();
        items.addItem("Demo item", id);
        items.setListIndex(0);
    }
    // Looked up by item data, so the id must be among the entries the window loaded.
    void chooseBinCategory(int id) { (*this)("cboBinCategory").setListIndex(entryWithData("cboBinCategory", id)); }

    // The row of the transaction list with that document id; the first row for "".
    void selectDocument(const std::string& id) {
        // The first cell of a row holds the document id followed by one space, hence the padded
        // comparison. An empty id matches row 0. An empty list or an unmatched id records a
        // failure and selects nothing.
        auto& list = (*this)("lvwTrans");
        for (int r = 0; r < static_cast<int>(list.rows().size()); ++r) {
            if (id.empty() || list.rows()[r].front() == id + " ") return list.setSelectedRow(r);
        }
        ADD_FAILURE() << "no document " << id << " in the list";
    }

    // --- demo data the criteria pick
    int number(const std::string& sql) { return std::stoi(firstColumn(sql).at(0)); }
    // at(0) throws when the query returns no row.
    std::string text(const std::string& sql) { return firstColumn(sql).at(0); }
    // The item with the most rows of the table that meet the condition.
    int busiestItem(const std::string& table, const std::string& itemColumn, const std::string& where) {
        // Ties on count go to the lowest item value. If items 3 and 7 each have five rows, 3 is
        // chosen. A condition no row meets leaves no result, and number then throws.
        return number("SELECT " + itemColumn + " FROM " + table + " WHERE " + where + " GROUP BY " + itemColumn +
                      " ORDER BY COUNT(*) DESC, " + itemColumn + " LIMIT 1");
    }
    // An unknown item id leaves the query with no row, so this throws.
    int categoryOf(int item) { return number("SELECT ItemCategoryID FROM aItem WHERE ItemID = " + std::to_string(item)); }
    std::string brandOf(int item) { return text("SELECT Brand FROM aItem WHERE ItemID = " + std::to_string(item)); }

    // Shared by every case of the one test, then compared with the shipped definition files at its
    // end.
    std::set<std::string> reached;

private:
    // Replaced on each press, so check always reads the request from the latest OK.
    std::shared_ptr<requests::RecordingEngine> recorder_;
    std::string savedFolder_;
};

TEST_F(ReportRequests, EveryReportNodeRunsItsDefinition) {
    // Each item is picked from godown 1 activity since the start of the default date range. The
    // criteria then name an item that has data for its report. These values are computed before
    // the cases because the lambdas capture them by reference.
    const int moved = busiestItem("loiStockLedger", "slItemID", "slGodownID = 1 AND slDate >= '2025-01-01'");
    const int stocked = busiestItem("MOiGodownStock", "gsItemID", "gsGodownID = 1 AND gsStock <> 0");
    const int expiring = busiestItem("MOiGodownStock", "gsItemID", "gsGodownID = 1 AND gsExpiryDate IS NOT NULL");
    const int serial = busiestItem("MOiItemSerialNo", "snItemID", "snGodownID = 1");
    const int cleared = busiestItem("LOiDamageClearingDetail d JOIN LOiDamageClearingHeader h ON h.dchClearingID = d.dcdClearingID",
                                    "d.dcdItemID", "h.dchGodownID = 1 AND h.dchCancelled = 0 AND h.dchClearingDate >= '2025-01-01'");
    const int verified = busiestItem("loiStockVerificationDetail d JOIN loiStockVerificationHeader h ON h.svhID = d.svdSvhID",
                                     "d.svdItemID", "h.svhGodownID = 1 AND h.svhCancelled = 0 AND h.svhDate >= '2025-01-01'");
    const int writtenOff = busiestItem("LOiWriteOffDetail d JOIN LoiwriteoffHeader h ON h.whID = d.wdWhID", "d.wdItemID",
                                       "h.whGodownID = 1 AND h.whType = 'W' AND h.whCancelled = 0 AND h.whDate >= '2025-01-01'");

    // Several cases reuse one node key with different criteria. Together they drive the window to
    // request every definition file the node can pick.
    const Case cases[] = {
        // Movement
        {"item movement", "ItmMove", nullptr},
        {"request, despatch and arrival differences", "GodDiff", nullptr},
        {"bin card", "GbincardAudit", [&] { chooseBinCategory(categoryOf(moved)); chooseItem(moved); }},
        {"item flow analysis", "ItemFlowAnal", nullptr},
        {"item flow analysis of one item, brand and category", "ItemFlowAnal",
         [&] { tickCategory(categoryOf(moved)); chooseBrand(brandOf(moved)); chooseItem(moved); }},
        {"itemwise movement", "Itemmove", [&] { chooseBinCategory(categoryOf(moved)); chooseItem(moved); }},
        {"item despatch to shops", "ITEMDTS", nullptr},
        {"imports arrival variation", "ShipStockVar", [&] { dates({2024, 3, 1}, {2026, 3, 31}); }},
        // Godown stock and its variants
        {"godown stock", "Itemstock", nullptr},
        {"godown stock, negative, by category and brand, part codes", "Itemstock",
         [&] { dates({2024, 3, 1}, {2026, 3, 31}); tick("chkpartocode"); tick("chkneg"); }},
        {"godown stock of a category and brand", "Itemstock",
         [&] { tickCategory(categoryOf(stocked)); chooseBrand(brandOf(stocked)); }},
        {"opening stock", "Itemstock", [&] { tick("chkopen"); tick("chkpartocode"); }},
        {"opening stock of a category", "Itemstock", [&] { tick("chkopen"); tickCategory(categoryOf(stocked)); }},
        {"location-wise stock", "Itemstock", [&] { tick("chkLocWise"); }},
        {"location-wise opening stock", "Itemstock", [&] { tick("chkLocWise"); tick("chkopen"); }},
        {"location-wise stock of a category and brand", "Itemstock",
         [&] { tick("chkLocWise"); tickCategory(categoryOf(stocked)); chooseBrand(brandOf(stocked)); }},
        {"expiry-wise stock", "Itemstock", [&] { tick("chkExpWise"); }},
        {"expiry-wise opening stock", "Itemstock", [&] { tick("chkExpWise"); tick("chkopen"); }},
        {"expiry-wise and location-wise stock", "Itemstock", [&] { tick("chkExpWise"); tick("chkLocWise"); }},
        {"stock of every godown by shipment", "Itemstock", [&] { tick("chkShipment"); }},
        {"location-wise godown stock", "Godownlocwise", nullptr},
        {"location-wise stock of one item", "Godownlocwise",
         [&] { chooseBrand(brandOf(stocked)); chooseBinCategory(categoryOf(stocked)); chooseItem(stocked); }},
        {"expiry date wise stock", "GodownExpWise", [&] { dates({2024, 3, 1}, {2027, 12, 31}); }},
        {"items expiring, every category", "ITEMEXPIRY", [&] { dates({2024, 3, 1}, {2027, 12, 31}); }},
        {"items expiring in one category", "ITEMEXPIRY",
         [&] { dates({2024, 3, 1}, {2027, 12, 31}); tickCategory(categoryOf(expiring)); }},
        {"stockout items", "Stockout", nullptr},
        {"stock ageing, every category", "StockAgeing", nullptr},
        {"stock ageing of one category", "StockAgeing", [&] { tickCategory(categoryOf(stocked)); }},
        // The demo world's stock figures all agree.
        {"stock consistency of one category", "StockCheck", [&] { tickCategory(categoryOf(stocked)); }, false},
        {"serial numbers in stock", "serialitemstock", [&] { tickCategory(categoryOf(serial)); }},
        {"serial numbers issued", "serialitemissuestock", nullptr},
        {"godown items of a category and brand", "Items",
         [&] { tickCategory(categoryOf(stocked)); chooseBrand(brandOf(stocked)); }},
        // Analysis
        {"damage clearing analysis", "Stockclearanal", nullptr},
        {"damage clearing analysis of one item", "Stockclearanal", [&] { chooseItem(cleared); }},
        {"stock verification analysis", "Stkveranal", nullptr},
        {"stock verification analysis of one item", "Stkveranal", [&] { chooseItem(verified); }},
        {"write-off analysis", "StkWroffanal", nullptr},
        {"write-off analysis of one item, category and brand", "StkWroffanal",
         [&] { chooseItem(writtenOff); tickCategory(categoryOf(writtenOff)); chooseBrand(brandOf(writtenOff)); }},
        {"item recovery", "ItemRec", nullptr},
        // Users
        {"user auditing", "UserInv", nullptr},
        {"user auditing of one godown", "UserInv",
         [&] {
             (*this)("dtpUserFrom").setDate({2024, 3, 1});
             (*this)("dtpUserTo").setDate({2026, 3, 31});
             (*this)("cboUserGodown").setListIndex(entryWithData("cboUserGodown", 1));
         }},
        {"user rights", "AINVAR", nullptr},
        {"user rights of one user in one window", "AINVAR",
         [&] {
             // Takes the lowest right tied to an interface whose module code contains "inv", so
             // the user and window chosen below come from one existing row.
             const int right = number("SELECT MIN(urID) FROM loiUserRights r JOIN aInterface f ON f.InterfaceId = "
                                      "r.urInterfaceID WHERE f.ModuleCode LIKE '%inv%'");
             // The same filter is reused for both lookups, so user and interface come from that
             // one right.
             const std::string where = " FROM loiUserRights WHERE urID = " + std::to_string(right);
             (*this)("CboUser").setListIndex(entryWithData("CboUser", number("SELECT urUserID" + where)));
             (*this)("cboUserInterface")
                 .setListIndex(entryWithData("cboUserInterface", number("SELECT urInterfaceID" + where)));
         }},
    };
    // Cases run in order, each reopening the window.
    for (const auto& c : cases) run(c);

    // One document of each transaction kind, and each kind's period summary.
    const char* kinds[] = {"GoodsArr", "Desptoshop", "StkWriteoff", "PurchaseReturn", "Assettransfer", "DesptoGdn",
                           "StkVer", "Damclear", "spldesptoshop", "ItemSplit", "TotalStockVerific"};
    // Some damage clearings of the demo database clear nothing: take one that does.
    const std::string clearing = text(
        "SELECT MIN(dchClearingID) FROM LOiDamageClearingHeader h WHERE dchGodownID = 1 AND dchCancelled = 0 "
        "AND EXISTS (SELECT 1 FROM LOiDamageClearingDetail d WHERE d.dcdClearingID = h.dchClearingID)");
    // Each kind runs twice. The first run picks one document from the list loaded after the from
    // date. The second asks for the period summary.
    for (const char* kind : kinds) {
        // Captures by reference, so kind and clearing must outlive the call, which they do inside
        // run.
        run({kind, kind, [&] {
                 (*this)("DtpTransFrom").setDate({2024, 3, 1});
                 int enter = forms::keys::Enter;
                 window().DtpTransFrom_KeyUp(enter, 0);
                 // Damage clearings use the clearing found above. Every other kind takes the
                 // list's first row.
                 selectDocument(std::string(kind) == "Damclear" ? clearing : "");
             }});
        // Needs only this, since the summary criteria use no loop variable.
        run({kind, kind, [this] {
                 tick("chksummary");
                 tick("optall");
                 (*this)("DtpTransFrom").setDate({2024, 3, 1});
                 (*this)("dtpTransTo").setDate({2026, 3, 31});
             }});
    }

    // Set equality fails both on a shipped file no case reached and on a reached file outside the
    // shipped list.
    std::set<std::string> shipped;
    for (const auto& f : shippedDefinitionFiles()) shipped.insert(fs::canonical(f).string());
    EXPECT_EQ(reached, shipped);
}

}  // namespace
}  // namespace quarnel::testing
