/*
 * Maps report keys to a launch check, a folder kind and a relative .rpt path, and builds full
 * paths from them. reportFileFor finds a row by its key, and itemstockFile picks the stock file
 * from the check boxes. composeReportPath joins the component folder with a relative path the
 * caller passes, using the sibling form of the folder for Sibling rows.
 */
#include "requests/report_files.h"

#include <array>
#include <cctype>

#include "common/text.h"
#include "reportwindow/window_text.h"

namespace quarnel::requests {

namespace {
using enum LaunchCheck;
using enum ReportFolder;

// The declared size must equal the row count: one row too many fails to compile, and one too few
// leaves a value-initialized row with an empty key. The Itemstock row has an empty path.
constexpr std::array<ReportFile, 33> kReportFiles{{
    {"ItmMove", None, Own, "\\Reports\\rptGodownMovement.rpt"},
    {"GodDiff", None, Own, "\\Reports\\RptGoodsArrDespRecdtls.rpt"},
    {"GbincardAudit", CategoryOrItem, Sibling, "\\reports\\rptGodownBincardAudit.rpt"},
    {"ItemFlowAnal", None, Sibling, "\\reports\\rptGdnItemflowanalysis.rpt"},
    {"Itemstock", None, Sibling, ""},
    {"Itemmove", CategoryOrItem, Sibling, "\\reports\\rptgdnitemflowanalysis.rpt"},
    {"serialitemstock", None, Own, "\\Reports\\rptserialnoitemsgodownstock.rpt"},
    {"serialitemissuestock", None, Own, "\\Reports\\rptserialnoitemsissuedgodownstock.rpt"},
    {"Items", None, Sibling, "\\reports\\rptGodownItemWithCate.rpt"},
    {"ShipStockVar", None, Own, "\\Reports\\rptinvDespatchArrivalDiff.rpt"},
    {"Stockclearanal", None, Sibling, "\\Reports\\rptGdnClearAnalysis.rpt"},
    {"Stockout", None, Sibling, "\\Reports\\rptgodownstockout.rpt"},
    {"Stkveranal", None, Sibling, "\\Reports\\rptGdnStockVerification.rpt"},
    {"StkWroffanal", None, Sibling, "\\Reports\\rptGdnWriteoffAnalysis.rpt"},
    {"GoodsArr", TransactionCount, Own, "\\Reports\\rptGoodsArrivalFromGodown.rpt"},
    {"Desptoshop", None, Own, "\\Reports\\rptDespatchtoShop.rpt"},
    {"StkWriteoff", None, Own, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt"},
    {"PurchaseReturn", None, Own, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt"},
    {"Assettransfer", None, Own, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt"},
    {"DesptoGdn", None, Own, "\\Reports\\rptgdtogdTransfer.rpt"},
    {"StkVer", None, Own, "\\Reports\\rptGodownStockVerification.rpt"},
    {"Damclear", None, Own, "\\Reports\\rptGodownDamage.rpt"},
    {"spldesptoshop", None, Own, "\\Reports\\rptsplDespatch.rpt"},
    {"ItemSplit", None, Own, "\\Reports\\rptitemsplit.rpt"},
    {"Godownlocwise", Godown, Sibling, "\\reports\\rptGodownLocationWise.rpt"},
    {"GodownExpWise", Godown, Sibling, "\\reports\\rptgodownexpiry.rpt"},
    {"TotalStockVerific", None, Own, "\\Reports\\rptGodownTotalStockVerification.rpt"},
    {"UserInv", None, Sibling, "\\reports\\rptUserAuditinggodown.rpt"},
    {"AINVAR", None, Own, "\\reports\\RptLocalUserRights.rpt"},
    {"ItemRec", None, Own, "\\reports\\RptInvRecoveredItems.rpt"},
    {"ITEMEXPIRY", None, Sibling, "\\reports\\rptItemExpiryLocationWise.rpt"},
    {"ITEMDTS", None, Own, "\\reports\\RptItemDespatchTOShop.rpt"},
    {"StockCheck", None, Own, "\\Reports\\rptStockConsistency.rpt"},
}};
}  // namespace

const ReportFile* reportFileFor(std::string_view key) {
    // This is a linear scan with an exact, case-sensitive comparison, so "ItmMove" and "Itemmove"
    // are separate rows. The first match wins, and an unknown key gives null.
    for (const auto& row : kReportFiles)
        if (row.key == key) return &row;
    return nullptr;
}

std::string_view itemstockFile(int expiryWise, int locationWise, int opening) {
    // Expiry wins over location, and location wins over opening. For example (1, 1, 1) gives the
    // expiry opening file and (0, 0, 0) the stock items file.
    if (expiryWise == 1) return "\\reports\\rptgodownExpiryOpeningStock.rpt";
    if (locationWise == 1) return "\\reports\\rptgodownLocationOpeningStock.rpt";
    if (opening == 1) return "\\reports\\rptGodownOpeningStock.rpt";
    return "\\reports\\rptgodownstockitems.rpt";
}

std::string siblingFolder(std::string_view componentFolder) {
    // The whole folder is upper-cased before the replacement, so "C:\apps\Inventory" becomes
    // "C:\APPS\VELDA". A folder without INVENTORY is only upper-cased.
    return reportwindow::replaceAll(toUpperAscii(componentFolder), "INVENTORY", "VELDA");
}

std::string composeReportPath(const ReportFile* row, std::string_view componentFolder,
                              std::string_view relativePath) {
    // A null row gives an empty path. Own rows keep the folder's case, and Sibling rows take the
    // upper-cased sibling form. The appended path is the argument, not the row's own path.
    if (!row) return {};
    const std::string folder =
        row->folder == ReportFolder::Sibling ? siblingFolder(componentFolder) : std::string(componentFolder);
    return folder + std::string(relativePath);
}

}  // namespace quarnel::requests
