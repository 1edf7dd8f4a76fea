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
// The plain period: the frame and the two bin-card dates, with nothing to filter by item, category
// or godown.
constexpr sv kDateRange[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo"};
// The item flow request filters by brand and categories, so the user must be
// able to choose them.
constexpr sv kDateRangeBrandCategories[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo",
                                            "lblbrand",      "cbobrand", "lstcate",        "lblcate"};
// chkAll is listed so that the TickAllThenBrand arrangement can tick it; the brand is not among
// these controls, because that arrangement shows it afterwards.
constexpr sv kWriteOffAnalysis[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo",
                                    "lblitem",       "cboItem",  "cmdBarcode",     "lblcate", "lstcate", "chkAll"};
// Stockout pairs this with PresetGodown, so the godown list shown here is chosen and locked by the
// arrangement and not by the user.
constexpr sv kGodownOnly[] = {"fraGDnBinCard", "cbogodown", "lblgodown"};
// chkopen, chkExpWise and chkLocWise are the three options whose values stockVariantFile reads to
// pick the godown stock's file.
constexpr sv kStockOptions[] = {"fraGDnBinCard", "lblcate",    "lstcate",   "chkneg",
                                "chkopen",       "chkExpWise", "chkLocWise"};
constexpr sv kCategories[] = {"fraGDnBinCard", "lblcate", "lstcate"};
// chkactive comes first here, but the ActiveItems arrangement moves it under the categories and
// ticks it.
constexpr sv kItemList[] = {"fraGDnBinCard", "chkactive", "lblcate", "lstcate", "lblbrand", "cbobrand"};
// The godown is not listed here; the GodownLocations arrangement adds the godown and location rows
// and presets the godown.
constexpr sv kGodownLocations[] = {"fraGDnBinCard", "lblcate",  "cboBinCategory", "lblitem",
                                   "cboItem",       "cmdBarcode", "lblbrand",     "cbobrand"};
// Only the frame: the GodownExpiry arrangement adds the dates and presets the godown itself.
constexpr sv kFrameOnly[] = {"fraGDnBinCard"};
constexpr sv kAgeingCategories[] = {"fraGDnBinCard", "lblcate", "lstcate", "chkAll"};
// The user pages do not use fraGDnBinCard; the UserAudit arrangement sets both dates to the
// process date and fills the lists.
constexpr sv kUserAudit[] = {"CboUser",          "Lbluser",          "lblUserGodown", "cboUserGodown",
                             "lblUserInterface", "cboUserInterface", "fraUserDateRange", "lblUserFrom",
                             "dtpUserFrom",      "lblUserTo",        "dtpUserTo"};
// The same user and interface lists as the audit, with its own frame and no dates.
constexpr sv kUserRights[] = {"CboUser", "Lbluser", "lblUserInterface", "cboUserInterface", "fraUserAuditing"};
constexpr sv kDateRangeCategories[] = {"fraGDnBinCard", "lblstart", "dtpBinCardFrom", "lblend",
                                       "dtpBinCardTo",  "lblcate",  "lstcate",        "chkAll"};

// Empty span given to transaction kinds, headings and lookup-only keys, so the panel shows no
// controls for them.
constexpr std::span<const sv> kNoControls{};
// An empty list statement is what makes isTransactionKind() false, so every row not built by
// transactionKind must carry this.
constexpr std::span<const StatementPiece> kNoList{};

// A report with a file of its own, no list, no lookup.
constexpr ReportRow report(sv key, sv title, sv category, std::span<const sv> controls, Arrange arrange, LaunchCheck check,
                           ReportFolder folder, sv file) {
    // Braced initialisation fills ReportRow's fields by position, so this order must follow the
    // struct's field order exactly; adjacent string_view fields such as title and category would
    // swap silently if the struct were reordered.
    return {key, Report, controls, arrange, check, folder, Fixed, file, kNoList, nullptr, FetchHead::None, false, false, Drill::None, title, category};
}

// A transaction kind: the list of its documents and its period summary.
constexpr ReportRow transactionKind(sv key, sv title, sv category, Arrange arrange, LaunchCheck check, sv file,
                                    std::span<const StatementPiece> list, const SummaryKind& summary) {
    // Transaction kinds always use the own folder and a fixed file. Taking &summary inside a
    // constant expression needs a SummaryKind with static storage, which the kinds from
    // transaction_kinds.h provide.
    return {key, Report, kNoControls, arrange, check, Own, Fixed, file, list, &summary, FetchHead::None, false, false, Drill::None, title, category};
}

// A key with no report of its own.
constexpr ReportRow heading(sv key) {
    // Kind Heading with an empty file, title and category, so these keys run nothing and are not
    // listed as reports.
    return {key, Heading, kNoControls, Arrange::None, LaunchCheck::None, Own, Fixed, "",
            kNoList, nullptr, FetchHead::None, false, false, Drill::None, "", ""};
}
// Lookup-only rows always compare the fetch key with case; only the fetch head and F3 vary. "IWM",
// for example, has no fetch head, so the lookup reruns its previous statement, yet F3 still opens
// it.
constexpr ReportRow lookupOnly(sv key, FetchHead head, bool f3) {
    return {key, LookupOnly, kNoControls, Arrange::None, LaunchCheck::None, Own, Fixed, "",
            kNoList, nullptr, head, false, f3, Drill::None, "", ""};
}

// The item lookup's part of a row.
constexpr ReportRow withLookup(ReportRow row, FetchHead head, bool ignoresCase, bool f3) {
    // The row is taken and returned by value, so withLookup, itemDrill and stockVariants can wrap
    // one another in any order around report(); each changes only its own fields.
    row.fetchHead = head;
    row.fetchKeyIgnoresCase = ignoresCase;
    row.f3OpensLookup = f3;
    return row;
}

// Lines that lead to the bin card of their item.
constexpr ReportRow itemDrill(ReportRow row) {
    // Only the line's target changes; a period summary's lines never use this, because they lead
    // to their documents through the summary's statement.
    row.drill = Drill::ItemBinCard;
    return row;
}

constexpr ReportRow stockVariants(ReportRow row) {
    // Under this rule the row's empty relativePath is not used; the file comes from
    // stockVariantFile with the three option values. Itemstock is the only row built with it.
    row.fileRule = FileRule::StockVariant;
    return row;
}

// clang-format off
constexpr std::array kRows{
    // Movement and bin card.
    itemDrill(report("ItmMove", "Item Movement", "MOVE", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptGodownMovement.rpt")),
    report("GodDiff", "Goods Request/Godown Despatch/Arrival Difference", "MOVE", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\Reports\\RptGoodsArrDespRecdtls.rpt"),
    withLookup(report("GbincardAudit", "Godown BinCard", "MOVE", kBinCardItem, Arrange::None, LaunchCheck::CategoryOrItem, Sibling, "\\reports\\rptGodownBincardAudit.rpt"), FetchHead::BinCard, false, true),
    itemDrill(report("ItemFlowAnal", "Item Flow Analysis", "MOVE", kDateRangeBrandCategories, Arrange::None, LaunchCheck::None, Sibling, "\\reports\\rptGdnItemflowanalysis.rpt")),
    // Godown stock: its options pick the file.
    itemDrill(stockVariants(report("Itemstock", "Godown Stock Details", "STOCK", kStockOptions, Arrange::StockVariants, LaunchCheck::None, Sibling, ""))),
    itemDrill(withLookup(report("Itemmove", "Itemwise Movement Report", "MOVE", kBinCardItem, Arrange::None, LaunchCheck::CategoryOrItem, Sibling, "\\reports\\rptgdnitemflowanalysis.rpt"), FetchHead::GodownStock, false, true)),
    report("serialitemstock", "Items In Stock Having Serial No", "STOCK", kCategories, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptserialnoitemsgodownstock.rpt"),
    report("StockCheck", "Stock Consistency Check", "STOCK", kCategories, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptStockConsistency.rpt"),
    itemDrill(report("StockAgeing", "Stock Ageing", "STOCK", kAgeingCategories, Arrange::TickAllCategories, LaunchCheck::None, Own, "\\Reports\\rptStockAgeing.rpt")),
    report("serialitemissuestock", "Issued Items Having Serial No", "STOCK", kCategories, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptserialnoitemsissuedgodownstock.rpt"),
    report("Items", "Godown Item Details", "STOCK", kItemList, Arrange::ActiveItems, LaunchCheck::None, Sibling, "\\reports\\rptGodownItemWithCate.rpt"),
    report("ShipStockVar", "Imports Arrival Stock Variation", "MOVE", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\Reports\\rptinvDespatchArrivalDiff.rpt"),
    report("Stockclearanal", "Damage Clearing Analysis", "ANALYSIS", kDateRange, Arrange::None, LaunchCheck::None, Sibling, "\\Reports\\rptGdnClearAnalysis.rpt"),
    itemDrill(report("Stockout", "Stockout Items", "STOCK", kGodownOnly, Arrange::PresetGodown, LaunchCheck::None, Sibling, "\\Reports\\rptgodownstockout.rpt")),
    report("Stkveranal", "Stock Verification Analysis", "ANALYSIS", kDateRange, Arrange::None, LaunchCheck::None, Sibling, "\\Reports\\rptGdnStockVerification.rpt"),
    withLookup(report("StkWroffanal", "Stockout Writeoff Analysis", "ANALYSIS", kWriteOffAnalysis, Arrange::TickAllThenBrand, LaunchCheck::None, Sibling, "\\Reports\\rptGdnWriteoffAnalysis.rpt"), FetchHead::WriteOffAnalysis, true, true),
    // Transaction kinds.
    transactionKind("GoodsArr", "Goods Arrival", "TRANS", Arrange::TransactionList, LaunchCheck::TransactionCount, "\\Reports\\rptGoodsArrivalFromGodown.rpt", kGoodsArrList, kGoodsArrSummary),
    transactionKind("Desptoshop", "Despatch To Shop", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptDespatchtoShop.rpt", kDesptoshopList, kDesptoshopSummary),
    transactionKind("StkWriteoff", "Stock Write Off", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt", kStkWriteoffList, kStkWriteoffSummary),
    transactionKind("PurchaseReturn", "Purchase Return", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt", kPurchaseReturnList, kPurchaseReturnSummary),
    transactionKind("Assettransfer", "Asset Transfer", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptLocalGdnWriteoffAnalysis.rpt", kAssettransferList, kAssettransferSummary),
    transactionKind("DesptoGdn", "Despatch To Godown", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptgdtogdTransfer.rpt", kDesptoGdnList, kDesptoGdnSummary),
    transactionKind("StkVer", "Stock Verification", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptGodownStockVerification.rpt", kStkVerList, kStkVerSummary),
    transactionKind("Damclear", "Damage Clearing", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptGodownDamage.rpt", kDamclearList, kDamclearSummary),
    transactionKind("spldesptoshop", "Special Despatch To Shop", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptsplDespatch.rpt", kSplDesptoshopList, kSplDesptoshopSummary),
    transactionKind("ItemSplit", "Item Split", "TRANS", Arrange::TransactionList, LaunchCheck::None, "\\Reports\\rptitemsplit.rpt", kItemSplitList, kItemSplitSummary),
    transactionKind("TotalStockVerific", "Total Stock Verification", "TRANS", Arrange::TransactionListNoHeading, LaunchCheck::None, "\\Reports\\rptGodownTotalStockVerification.rpt", kTotalStockVerificList, kTotalStockVerificSummary),
    // Location-wise and expiry-wise stock.
    itemDrill(withLookup(report("Godownlocwise", "Location Wise Godown Stock", "STOCK", kGodownLocations, Arrange::GodownLocations, LaunchCheck::Godown, Sibling, "\\reports\\rptGodownLocationWise.rpt"), FetchHead::GodownStock, true, true)),
    itemDrill(report("GodownExpWise", "Godown Expiry Date Wise Stock", "STOCK", kFrameOnly, Arrange::GodownExpiry, LaunchCheck::Godown, Sibling, "\\reports\\rptgodownexpiry.rpt")),
    // Users, recovery, expiry and item despatch.
    report("UserInv", "User Auditing", "Oth", kUserAudit, Arrange::UserAudit, LaunchCheck::None, Sibling, "\\reports\\rptUserAuditinggodown.rpt"),
    report("AINVAR", "Shop and Godown User Rights", "Oth", kUserRights, Arrange::UserRights, LaunchCheck::None, Own, "\\reports\\RptLocalUserRights.rpt"),
    report("ItemRec", "Item Recovery at the godown", "ANALYSIS", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\reports\\RptInvRecoveredItems.rpt"),
    itemDrill(report("ITEMEXPIRY", "Items Expiring Between Dates", "STOCK", kDateRangeCategories, Arrange::TickAllCategories, LaunchCheck::None, Sibling, "\\reports\\rptItemExpiryLocationWise.rpt")),
    report("ITEMDTS", "Item Despatch To Shop", "MOVE", kDateRange, Arrange::None, LaunchCheck::None, Own, "\\reports\\RptItemDespatchTOShop.rpt"),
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

// The span views the namespace-scope constant array, so it stays valid for the life of the program
// and keeps catalogue order.
std::span<const ReportRow> rows() { return kRows; }

const ReportRow* rowFor(std::string_view key) {
    // A linear scan comparing bytes exactly: "ItmMove" and "Itemmove" are different reports, and
    // "ROOT" and "Root" are two separate heading rows. With no duplicate keys the first match is
    // the only one.
    for (const auto& row : kRows)
        if (row.key == key) return &row;
    // Any key the table lacks, the empty key included, gives null, so callers must check before
    // reading the row.
    return nullptr;
}

std::string_view stockVariantFile(int expiryWise, int locationWise, int opening) {
    // The checks run in order, so expiry-wise beats location-wise, which beats opening stock, and
    // only the value 1 counts as ticked. For example (0, 1, 1) gives the location opening file,
    // and (2, 0, 0) falls through every check to the plain stock items file.
    if (expiryWise == 1) return "\\reports\\rptgodownExpiryOpeningStock.rpt";
    if (locationWise == 1) return "\\reports\\rptgodownLocationOpeningStock.rpt";
    if (opening == 1) return "\\reports\\rptGodownOpeningStock.rpt";
    return "\\reports\\rptgodownstockitems.rpt";
}

}  // namespace quarnel::catalogue
