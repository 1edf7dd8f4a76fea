/*
 * Supplies the shipped-definition tests with three things: the sorted list of .rpt files under the
 * source tree's reports folder, a guard that repoints the admin data source at the demo database
 * and later restores the saved settings, and the parameter slots that choose one demo document for
 * a definition that prints a single document. Each such definition is looked up in a fixed pick
 * table by its case-folded file name. Its query runs on the given connection, and the first row's
 * columns fill the slots in order.
 */
#include "definition_files.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/definitions/names.h"
#include "support/demo_db.h"

namespace quarnel::testing {

namespace fs = std::filesystem;

std::vector<std::string> shippedDefinitionFiles() {
    std::vector<std::string> files;
    // Recursive, so definitions in subfolders of reports are included as well.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUARNEL_SOURCE_DIR) / "reports")) {
        if (entry.is_regular_file() && entry.path().extension() == ".rpt") files.push_back(entry.path().string());
    }
    // Directory iteration order is unspecified; sorting gives the parameterised tests and loops
    // the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// The current settings are copied before anything changes, so the destructor can put them back.
DemoDataSource::DemoDataSource() : saved_(settings()) {
    Settings s = saved_;
    // Only the admin data source's entry is replaced (operator[] adds it if absent); the other
    // data sources are kept.
    s.dataSources[s.adminDataSource] = demoLocation();
    setSettings(s);
}

// Writes back the whole saved Settings, so any other change made to the settings during the
// object's life is undone as well.
DemoDataSource::~DemoDataSource() { setSettings(saved_); }

namespace {

// The definitions that print one document select nothing without its id,
// and an empty data set shows no tie. Each query picks the document that
// repeats a value on the most lines (an item, or for the item split the
// quantity out it sorts on first), where a sort without the line would tie,
// then the longest; its columns are the values of `parameters`, in order.
struct DocumentPick {
    // Compared with the requested file name after foldName, so letter case does not matter.
    const char* file;
    // Only its first row is read; its column count must be at least the number of parameters.
    const char* query;
    // Parameter names for slots 0, 1, …, matched by position to the query's columns.
    std::vector<const char*> parameters;
};

// Built once on first use and then reused.
const std::vector<DocumentPick>& documentPicks() {
    // The first sort key, COUNT(*) - COUNT(DISTINCT item), counts lines that repeat an item
    // already in the document: five lines over three items score 2. Ties then go to the document
    // with more lines, then to the lowest id, so the pick is the same on every run.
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

}  // namespace

// The parameter fields the request for one definition sends, as "name;value".
std::map<int, std::string> demoRequestFor(const std::string& file, db::Connection& connection) {
    std::map<int, std::string> slots;
    for (const DocumentPick& pick : documentPicks()) {
        // A file with no entry in the table gets no slots, so the caller receives an empty map.
        if (engine::foldName(pick.file) != engine::foldName(file)) continue;
        auto rs = connection.execute(pick.query);
        // Records a test failure but still returns, so the definition runs without its document
        // and the cause is reported alongside.
        if (rs->eof()) {
            ADD_FAILURE() << file << ": the demo world holds no document to print";
            return slots;
        }
        for (std::size_t k = 0; k < pick.parameters.size(); ++k) {
            // A first row (12, 3) for rptitemsplit.rpt gives slot 0 "intsplitid;12" and slot 1
            // "intgodownid;3".
            slots[static_cast<int>(k)] = std::string(pick.parameters[k]) + ";" + rs->field(static_cast<int>(k)).toText();
        }
    }
    return slots;
}

}  // namespace quarnel::testing
