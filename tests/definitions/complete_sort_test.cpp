// Every shipped report definition sorts its data set completely: no two rows
// share the values of all its sort keys. Rows the sort leaves tied come in
// whatever order the backend finds them (SQLite and PostgreSQL break ties
// differently), so pages and exports would differ between the two. Runs on
// the backend under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/error.h"
#include "common/text_compare.h"
#include "db/connection.h"
#include "definition_files.h"
#include "engine/data_set_query.h"
#include "engine/names.h"
#include "engine/parameter_fields.h"
#include "engine/report_definition.h"
#include "support/backend_rows.h"
#include "support/demo_db.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

// The definitions that print one document select nothing without its id,
// and an empty data set shows no tie. Each query picks the document that
// repeats a value on the most lines (an item, or for the item split the
// quantity out it sorts on first), where a sort without the line would tie,
// then the longest; its columns are the values of `parameters`, in order.
struct DocumentPick {
    const char* file;
    const char* query;
    std::vector<const char*> parameters;
};

const std::vector<DocumentPick>& documentPicks() {
    static const std::vector<DocumentPick> picks = {
        {"rptDespatchtoShop.rpt",
         "SELECT h.dhDespatchID, h.dhGodownID FROM MEiDespatchToShopheader h "
         "JOIN MEiDespatchToShopDetail d ON d.ddDespatchID = h.dhDespatchID GROUP BY h.dhDespatchID, h.dhGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.ddItemID) DESC, COUNT(*) DESC, h.dhDespatchID",
         {"despatchid", "godownid"}},
        {"rptGodownDamage.rpt",
         "SELECT h.dchClearingID, h.dchGodownID FROM LOiDamageClearingHeader h "
         "JOIN LOiDamageClearingDetail d ON d.dcdClearingID = h.dchClearingID GROUP BY h.dchClearingID, h.dchGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.dcdItemID) DESC, COUNT(*) DESC, h.dchClearingID",
         {"clearingid", "godownid"}},
        {"rptGodownStockVerification.rpt",
         "SELECT h.svhID, h.svhGodownID FROM loiStockVerificationHeader h "
         "JOIN loiStockVerificationDetail d ON d.svdSvhID = h.svhID GROUP BY h.svhID, h.svhGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.svdItemID) DESC, COUNT(*) DESC, h.svhID",
         {"intsvhid", "intgodownid"}},
        {"rptGodownTotalStockVerification.rpt",
         "SELECT h.svhID, h.svhGodownID FROM loiStockVerificationHeader h "
         "JOIN loiStockVerificationDetail d ON d.svdSvhID = h.svhID WHERE h.svhType = 'T' GROUP BY h.svhID, h.svhGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.svdItemID) DESC, COUNT(*) DESC, h.svhID",
         {"intVerificationId", "intGodownId"}},
        {"rptGoodsArrivalFromGodown.rpt",
         "SELECT h.ahArrivalID, h.ahLocalGodownID FROM LOiArrivalHeader h "
         "JOIN LOiArrivalDetail d ON d.adArrivalID = h.ahArrivalID GROUP BY h.ahArrivalID, h.ahLocalGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.adItemID) DESC, COUNT(*) DESC, h.ahArrivalID",
         {"arrivalid", "godownid"}},
        {"rptLocalGdnWriteoffAnalysis.rpt",
         "SELECT h.whID, h.whGodownID, h.whType FROM LoiwriteoffHeader h "
         "JOIN LOiWriteOffDetail d ON d.wdWhID = h.whID GROUP BY h.whID, h.whGodownID, h.whType "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.wdItemID) DESC, COUNT(*) DESC, h.whID",
         {"inttransid", "intgodownid", "strtype"}},
        {"rptgdtogdTransfer.rpt",
         "SELECT h.gthDespatchID, h.gthFromGodownID FROM MEiGodownTransferheader h "
         "JOIN MEiGodownTransferDetail d ON d.gtdDespatchID = h.gthDespatchID GROUP BY h.gthDespatchID, h.gthFromGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.gtdItemID) DESC, COUNT(*) DESC, h.gthDespatchID",
         {"intdespatchid", "intgodownid"}},
        {"rptitemsplit.rpt",
         "SELECT h.ishID, h.ishGodownID FROM LoiItemSplitHeader h "
         "JOIN LoiItemSplitDetail d ON d.isdSplitID = h.ishID GROUP BY h.ishID, h.ishGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.isdQtyOut) DESC, COUNT(*) DESC, h.ishID",
         {"intsplitid", "intgodownid"}},
        {"rptsplDespatch.rpt",
         "SELECT h.dhDespatchID, h.dhGodownID FROM MEiSpecialDespatchToShopheader h "
         "JOIN MEiSpecialDespatchToShopDetail d ON d.sddDespatchID = h.dhDespatchID GROUP BY h.dhDespatchID, h.dhGodownID "
         "ORDER BY COUNT(*) - COUNT(DISTINCT d.sddItemID) DESC, COUNT(*) DESC, h.dhDespatchID",
         {"intdespatchid", "intgodownid"}},
        // The consistency check of the godown that carries the most items.
        {"rptStockConsistency.rpt",
         "SELECT gd.GodownID FROM agodownDetail gd GROUP BY gd.GodownID ORDER BY COUNT(*) DESC, gd.GodownID",
         {"intGodownId"}},
    };
    return picks;
}

// Definitions whose data set is empty on the demo world: every stock figure
// there agrees with the bin card and the shipments, so the consistency check
// lists nothing.
bool emptyOnTheDemoWorld(const std::string& file) { return engine::foldName(file) == "rptstockconsistency.rpt"; }

// The parameter fields the request for one definition sends, as "name;value".
std::map<int, std::string> requestFor(const std::string& file, db::Connection& connection) {
    std::map<int, std::string> slots;
    for (const DocumentPick& pick : documentPicks()) {
        if (engine::foldName(pick.file) != engine::foldName(file)) continue;
        auto rs = connection.execute(pick.query);
        if (rs->eof()) {
            ADD_FAILURE() << file << ": the demo world holds no document to print";
            return slots;
        }
        for (std::size_t k = 0; k < pick.parameters.size(); ++k) {
            slots[static_cast<int>(k)] = std::string(pick.parameters[k]) + ";" + rs->field(static_cast<int>(k)).toText();
        }
    }
    return slots;
}

TEST(DefinitionSort, NoTwoRowsShareEverySortKey) {
    db::ConnectionPtr connection = openDemoConnection();
    for (const std::string& path : shippedDefinitionFiles()) {
        const std::string file = fs::path(path).filename().string();
        try {
            const engine::ReportDefinition def = engine::loadDefinition(path);
            const engine::SqlFragment query = engine::buildDataSetQuery(
                def, engine::resolveParameters(def, requestFor(file, *connection)), engine::SqlFragment{});
            auto rs = connection->execute(query.sql, db::CursorType::ForwardOnly, query.params);

            std::vector<int> keyColumns;
            std::string keyNames;
            bool missing = false;
            for (const engine::SortKey& key : def.sort) {
                int found = -1;
                for (int i = 0; i < rs->fieldCount() && found < 0; ++i) {
                    if (engine::foldName(rs->fieldName(i)) == engine::foldName(key.column)) found = i;
                }
                if (found < 0) {
                    ADD_FAILURE() << file << ": the sort key " << key.column << " is no column of the data set";
                    missing = true;
                }
                keyColumns.push_back(found);
                keyNames += (keyNames.empty() ? "" : ", ") + key.column;
            }
            if (missing) continue;

            // Keys as the backends compare them: numbers in one form, texts
            // without regard to case (the text columns ignore it).
            std::unordered_map<std::string, long> rowsWithKey;
            long rows = 0, tiedKeys = 0;
            std::string examples;
            for (; !rs->eof(); rs->moveNext()) {
                ++rows;
                std::string key, shown;
                for (int i : keyColumns) {
                    const std::string text = comparableText(rs->field(i));
                    key += textKey(text) + '\x1f';
                    shown += (shown.empty() ? "" : ", ") + text;
                }
                if (++rowsWithKey[key] == 2 && ++tiedKeys <= 3) examples += "\n  (" + shown + ")";
            }
            EXPECT_EQ(tiedKeys, 0) << file << " (" << def.displayName() << "): " << tiedKeys
                                   << " key values shared by two rows or more, sorting on [" << keyNames << "], as"
                                   << examples;
            if (!emptyOnTheDemoWorld(file)) {
                EXPECT_GE(rows, 2) << file << ": " << rows << " rows, too few to show whether the sort is complete";
            }
        } catch (const QuarnelError& e) {
            ADD_FAILURE() << file << ": " << e.description();
        }
    }
}

}  // namespace
}  // namespace quarnel::testing
