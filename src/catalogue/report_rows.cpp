// The rows of the catalogue. One row per key; adding a report is one row
// here plus its request composer (a line in one family file's table, requests/families.h).
#include <array>

#include "catalogue/report_row.h"
#include "catalogue/transaction_kinds.h"

namespace quarnel::catalogue {
namespace {

using enum RowKind;
using enum ReportFolder;
using enum FileRule;
using namespace kinds;
using sv = std::string_view;

// The criteria controls the panel shows, in the order it shows them.
constexpr sv kBinCardItem[] = {"fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem",        "cboItem",
                               "cmdBarcode",    "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo"};
constexpr sv kDateRange[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo"};
// The item flow request filters by brand and categories, so the user must be
// able to choose them.
constexpr sv kDateRangeBrandCategories[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo",
                                            "lblbrand",      "cbobrand", "lstcate",        "lblcate"};
constexpr sv kWriteOffAnalysis[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo",
                                    "lblitem",       "cboItem",  "cmdBarcode",     "lblcate", "lstcate", "chkAll"};
constexpr sv kGodownOnly[] = {"fraGDnBinCard", "cbogodown", "lblgodown"};
constexpr sv kStockOptions[] = {"fraGDnBinCard", "lblcate",    "lstcate",   "chkneg",
                                "chkopen",       "chkExpWise", "chkLocWise"};
constexpr sv kCategories[] = {"fraGDnBinCard", "lblcate", "lstcate"};
constexpr sv kItemList[] = {"fraGDnBinCard", "chkactive", "lblcate", "lstcate", "lblbrand", "cbobrand"};
constexpr sv kGodownLocations[] = {"fraGDnBinCard", "lblcate",  "cboBinCategory", "lblitem",
                                   "cboItem",       "cmdBarcode", "lblbrand",     "cbobrand"};
constexpr sv kFrameOnly[] = {"fraGDnBinCard"};
constexpr sv kUserAudit[] = {"CboUser",          "Lbluser",          "lblUserGodown", "cboUserGodown",
                             "lblUserInterface", "cboUserInterface", "fraUserDateRange", "lblUserFrom",
                             "dtpUserFrom",      "lblUserTo",        "dtpUserTo"};
constexpr sv kUserRights[] = {"CboUser", "Lbluser", "lblUserInterface", "cboUserInterface", "fraUserAuditing"};
constexpr sv kDateRangeCategories[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend",
                                       "dtpBinCardTo",  "lblcate",  "lstcate",        "chkAll"};

constexpr std::span<const sv> kNoControls{};
constexpr std::span<const StatementPiece> kNoList{};

// A report with a file of its own, no list, no lookup.
constexpr ReportRow report(sv key, std::span<const sv> controls, Arrange arrange, LaunchCheck check,
                           ReportFolder folder, sv file) {
    return {key, Report, controls, arrange, check, folder, Fixed, file, kNoList, nullptr, FetchHead::None, false, false, Drill::None};
}

// A transaction kind: the list of its documents and its period summary.
constexpr ReportRow transactionKind(sv key, Arrange arrange, LaunchCheck check, sv file,
                                    std::span<const StatementPiece> list, const SummaryKind& summary) {
    return {key, Report, kNoControls, arrange, check, Own, Fixed, file, list, &summary, FetchHead::None, false, false, Drill::None};
}

// A key with no report of its own.
constexpr ReportRow heading(sv key) {
    return {key, Heading, kNoControls, Arrange::None, LaunchCheck::None, Own, Fixed, "",
            kNoList, nullptr, FetchHead::None, false, false, Drill::None};
}
constexpr ReportRow lookupOnly(sv key, FetchHead head, bool f3) {
    return {key, LookupOnly, kNoControls, Arrange::None, LaunchCheck::None, Own, Fixed, "",
            kNoList, nullptr, head, false, f3, Drill::None};
}

// The item lookup's part of a row.
constexpr ReportRow withLookup(ReportRow row, FetchHead head, bool ignoresCase, bool f3) {
    row.fetchHead = head;
    row.fetchKeyIgnoresCase = ignoresCase;
    row.f3OpensLookup = f3;
    return row;
}

// Lines that lead to the bin card of their item.
constexpr ReportRow itemDrill(ReportRow row) {
    row.drill = Drill::ItemBinCard;
    return row;
}

constexpr ReportRow stockVariants(ReportRow row) {
    row.fileRule = FileRule::StockVariant;
    return row;
}

// clang-format off
constexpr std::array kRows{
    // Movement and bin card.
    itemDrill(report("ItmMove", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptGodownMovement.rpt")),
    report("GodDiff", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\Reports\\RptGoodsArrDespRecdtls.rpt"),
    withLookup(report("GbincardAudit", kBinCardItem, Arrange::None, LaunchCheck::CategoryOrItem, Sibling, "\\reports\\rptGodownBincardAudit.rpt"), FetchHead::BinCard, false, true),
    itemDrill(report("ItemFlowAnal", kDateRangeBrandCategories, Arrange::None, LaunchCheck::None, Sibling, "\\reports\\rptGdnItemflowanalysis.rpt")),
    // Godown stock: its options pick the file.
    itemDrill(stockVariants(report("Itemstock", kStockOptions, Arrange::StockVariants, LaunchCheck::None, Sibling, ""))),
    itemDrill(withLookup(report("Itemmove", kBinCardItem, Arrange::None, LaunchCheck::CategoryOrItem, Sibling, "\\reports\\rptgdnitemflowanalysis.rpt"), FetchHead::GodownStock, false, true)),
    report("serialitemstock", kCategories, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptserialnoitemsgodownstock.rpt"),
    report("StockCheck", kCategories, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptStockConsistency.rpt"),
    report("serialitemissuestock", kCategories, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptserialnoitemsissuedgodownstock.rpt"),
    report("Items", kItemList, Arrange::ActiveItems, LaunchCheck::None, Sibling, "\\reports\\rptGodownItemWithCate.rpt"),
    report("ShipStockVar", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptinvDespatchArrivalDiff.rpt"),
    report("Stockclearanal", kDateRange, Arrange::None, LaunchCheck::None, Sibling, "\\Reports\\rptGdnClearAnalysis.rpt"),
    itemDrill(report("Stockout", kGodownOnly, Arrange::PresetGodown, LaunchCheck::None, Sibling, "\\Reports\\rptgodownstockout.rpt")),
    report("Stkveranal", kDateRange, Arrange::None, LaunchCheck::None, Sibling, "\\Reports\\rptGdnStockVerification.rpt"),
    withLookup(report("StkWroffanal", kWriteOffAnalysis, Arrange::TickAllThenBrand, LaunchCheck::None, Sibling, "\\Reports\\rptGdnWriteoffAnalysis.rpt"), FetchHead::WriteOffAnalysis, true, true),
    // Transaction kinds.
    transactionKind("GoodsArr", Arrange::TransactionList, LaunchCheck::TransactionCount, "\\Reports\\rptGoodsArrivalFromGodown.rpt", kGoodsArrList, kGoodsArrSummary),
    transactionKind("Desptoshop", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptDespatchtoShop.rpt", kDesptoshopList, kDesptoshopSummary),
    transactionKind("StkWriteoff", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt", kStkWriteoffList, kStkWriteoffSummary),
    transactionKind("PurchaseReturn", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt", kPurchaseReturnList, kPurchaseReturnSummary),
    transactionKind("Assettransfer", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt", kAssettransferList, kAssettransferSummary),
    transactionKind("DesptoGdn", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptgdtogdTransfer.rpt", kDesptoGdnList, kDesptoGdnSummary),
    transactionKind("StkVer", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptGodownStockVerification.rpt", kStkVerList, kStkVerSummary),
    transactionKind("Damclear", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptGodownDamage.rpt", kDamclearList, kDamclearSummary),
    transactionKind("spldesptoshop", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptsplDespatch.rpt", kSplDesptoshopList, kSplDesptoshopSummary),
    transactionKind("ItemSplit", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptitemsplit.rpt", kItemSplitList, kItemSplitSummary),
    transactionKind("TotalStockVerific", Arrange::TransactionListNoHeading, LaunchCheck::None, "\\Reports\\rptGodownTotalStockVerification.rpt", kTotalStockVerificList, kTotalStockVerificSummary),
    // Location-wise and expiry-wise stock.
    itemDrill(withLookup(report("Godownlocwise", kGodownLocations, Arrange::GodownLocations, LaunchCheck::Godown, Sibling, "\\reports\\rptGodownLocationWise.rpt"), FetchHead::GodownStock, true, true)),
    itemDrill(report("GodownExpWise", kFrameOnly, Arrange::GodownExpiry, LaunchCheck::Godown, Sibling, "\\reports\\rptgodownexpiry.rpt")),
    // Users, recovery, expiry and item despatch.
    report("UserInv", kUserAudit, Arrange::UserAudit, LaunchCheck::None, Sibling, "\\reports\\rptUserAuditinggodown.rpt"),
    report("AINVAR", kUserRights, Arrange::UserRights, LaunchCheck::None, Own, "\\reports\\RptLocalUserRights.rpt"),
    report("ItemRec", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\reports\\RptInvRecoveredItems.rpt"),
    itemDrill(report("ITEMEXPIRY", kDateRangeCategories, Arrange::TickAllCategories, LaunchCheck::None, Sibling, "\\reports\\rptItemExpiryLocationWise.rpt")),
    report("ITEMDTS", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\reports\\RptItemDespatchTOShop.rpt"),
    // The root and the categories the panel knows: no criteria, no report.
    heading("Trans"), heading("ROOT"), heading("Root"), heading("Oth"),
    // Named by the item lookup only.
    lookupOnly("SSV", FetchHead::GodownDetail, false), lookupOnly("SVA", FetchHead::GodownDetail, false),
    lookupOnly("SWA", FetchHead::GodownDetail, false), lookupOnly("IFA", FetchHead::GodownDetailWide, false),
    lookupOnly("SCA", FetchHead::GodownDetailWide, false), lookupOnly("GBA", FetchHead::GodownStock, false),
    lookupOnly("IWM", FetchHead::None, true),
};
// clang-format on

}  // namespace

std::span<const ReportRow> rows() { return kRows; }

const ReportRow* rowFor(std::string_view key) {
    for (const auto& row : kRows)
        if (row.key == key) return &row;
    return nullptr;
}

std::string_view stockVariantFile(int expiryWise, int locationWise, int opening) {
    if (expiryWise == 1) return "\\reports\\rptgodownExpiryOpeningStock.rpt";
    if (locationWise == 1) return "\\reports\\rptgodownLocationOpeningStock.rpt";
    if (opening == 1) return "\\reports\\rptGodownOpeningStock.rpt";
    return "\\reports\\rptgodownstockitems.rpt";
}

}  // namespace quarnel::catalogue
