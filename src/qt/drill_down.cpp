#include "qt/drill_down.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "common/error.h"
#include "common/text.h"
#include "engine/report_document.h"
#include "engine/names.h"
#include "entry/run_context.h"
#include "reportwindow/frmnewreport.h"
#include "requests/report_files.h"
#include "contract/report_paths.h"
#include "reportwindow/show_report.h"

namespace quarnel::qt {

namespace {

constexpr std::string_view kBinCardReport = "GbincardAudit";

struct DrillRow {
    std::string_view file;  // definition file name without folder and extension, case ignored
    DrillKind kind;
};

// Reports whose lines lead somewhere: the stock, movement and expiry reports
// to the bin card of the line's item, the period summaries to the line's
// document.
constexpr std::array<DrillRow, 19> kDrills{{
    {"rptgodownstockitems", DrillKind::ItemBinCard},
    {"rptGodownOpeningStock", DrillKind::ItemBinCard},
    {"rptgodownLocationOpeningStock", DrillKind::ItemBinCard},
    {"rptgodownExpiryOpeningStock", DrillKind::ItemBinCard},
    {"rptGodownLocationWise", DrillKind::ItemBinCard},
    {"rptgodownexpiry", DrillKind::ItemBinCard},
    {"rptItemExpiryLocationWise", DrillKind::ItemBinCard},
    {"rptgodownstockout", DrillKind::ItemBinCard},
    {"rptGodownMovement", DrillKind::ItemBinCard},
    {"rptGdnItemflowanalysis", DrillKind::ItemBinCard},
    {"rptgoodsarrivalsumm", DrillKind::Document},
    {"rptdespatchtoshopsumm", DrillKind::Document},
    {"rptwriteoffsumm", DrillKind::Document},
    {"rptDespatchtogodownsumm", DrillKind::Document},
    {"rptgodownstockverificationsumm", DrillKind::Document},
    {"rpttotalstockverficiationsumm", DrillKind::Document},
    {"rptDamageClearingsumm", DrillKind::Document},
    {"rptspecialdespatchtoshopsumm", DrillKind::Document},
    {"rptItemsplitsumm", DrillKind::Document},
}};

// Each transaction kind's document header: its identifier (what the
// transaction list shows first and the document report receives), its
// number (what a summary prints) and its godown.
struct DocumentTable {
    std::string_view kind;
    std::string_view sql;  // one bound number and one bound godown
};

constexpr std::array<DocumentTable, 11> kDocuments{{
    {"GoodsArr", "SELECT ahArrivalID FROM LOiArrivalHeader WHERE ahArrivalNo = ? AND ahLocalGodownID = ?"},
    {"Desptoshop", "SELECT dhDespatchID FROM MEiDespatchToShopheader WHERE dhDespatchNo = ? AND dhGodownID = ?"},
    {"StkWriteoff", "SELECT whID FROM LoiwriteoffHeader WHERE whNo = ? AND whGodownID = ? AND whType = 'W'"},
    {"PurchaseReturn", "SELECT whID FROM LoiwriteoffHeader WHERE whNo = ? AND whGodownID = ? AND whType = 'R'"},
    {"Assettransfer", "SELECT whID FROM LoiwriteoffHeader WHERE whNo = ? AND whGodownID = ? AND whType = 'A'"},
    {"DesptoGdn",
     "SELECT gthDespatchID FROM MEiGodownTransferheader WHERE gthDespatchNo = ? AND gthFromGodownID = ?"},
    {"StkVer", "SELECT svhID FROM loiStockVerificationHeader WHERE svhNo = ? AND svhGodownID = ?"},
    {"TotalStockVerific", "SELECT svhID FROM loiStockVerificationHeader WHERE svhNo = ? AND svhGodownID = ?"},
    {"Damclear", "SELECT dchClearingID FROM LOiDamageClearingHeader WHERE dchClearingNo = ? AND dchGodownID = ?"},
    {"spldesptoshop",
     "SELECT dhDespatchID FROM MEiSpecialDespatchToShopheader WHERE dhDespatchNo = ? AND dhGodownID = ?"},
    {"ItemSplit", "SELECT ishID FROM LoiItemSplitHeader WHERE ishNo = ? AND ishGodownID = ?"},
}};

const DrillRow* drillRowOf(const std::string& sourcePath) {
    const std::string stem = toLowerAscii(std::filesystem::path(sourcePath).stem().string());
    for (const auto& row : kDrills)
        if (toLowerAscii(row.file) == stem) return &row;
    return nullptr;
}

int columnIndexOf(const std::vector<std::string>& names, std::string_view wanted) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (engine::foldName(names[i]) == engine::foldName(wanted)) return static_cast<int>(i);
    return -1;
}

DateTime firstOfYear(const DateTime& d) { return {d.year, 1, 1, 0, 0, 0}; }

QuarnelError drillError(const std::string& text) {
    return QuarnelError(errnum::InvalidProcedureCall, "Report preview", text);
}

reportwindow::frmnewReport& openReportWindow() {
    auto& window = reportwindow::reportWindow();
    if (!window.loaded()) throw drillError("The Inventory Reports window is closed.");
    return window;
}

// The report file OK would run for a report constant.
std::string reportFileOf(std::string_view key) {
    const requests::ReportFile* row = requests::reportFileFor(key);
    return requests::composeReportPath(row, contract::componentFolder(), row ? row->relativePath : "");
}

// The tree's text of a report the user may run; none without the right.
std::string grantedReportTitle(reportwindow::frmnewReport& window, std::string_view key) {
    const forms::TreeNode* node = window["tvwReport"].findNode(key);
    if (!node) throw drillError("No right to the report this line leads to; the suite's administrator grants it.");
    return node->text;
}

}  // namespace

LineDrill::LineDrill(DrillKind kind, std::string keyColumn, int keyIndex, std::vector<std::string> groupFields,
                     DrillOrigin origin)
    : kind_(kind), keyColumn_(std::move(keyColumn)), keyIndex_(keyIndex), groupFields_(std::move(groupFields)),
      origin_(std::move(origin)) {}

std::optional<std::string> LineDrill::keyOf(const engine::PageLine& line) const {
    using engine::BandKind;
    if (line.kind == BandKind::Total) return std::nullopt;
    // A heading or subtotal is one item's only when its group is the item.
    if (line.kind != BandKind::Detail) {
        const auto level = static_cast<std::size_t>(line.level);
        if (level >= groupFields_.size() || engine::foldName(groupFields_[level]) != engine::foldName(keyColumn_))
            return std::nullopt;
    }
    if (keyIndex_ < 0 || static_cast<std::size_t>(keyIndex_) >= line.values.size()) return std::nullopt;
    const db::Value& value = line.values[static_cast<std::size_t>(keyIndex_)];
    if (value.isNull()) return std::nullopt;
    std::string text = value.toText();
    if (text.empty()) return std::nullopt;
    return text;
}

std::pair<DateTime, DateTime> LineDrill::binCardPeriod() const {
    const DateTime today = origin_.processDate.dateOnly();
    DateTime to = origin_.to ? std::min(origin_.to->dateOnly(), today) : today;
    DateTime from = origin_.from ? origin_.from->dateOnly() : firstOfYear(to);
    if (from > to) from = firstOfYear(to);
    return {from, to};
}

void LineDrill::open(const engine::PageLine& line) const {
    const auto key = keyOf(line);
    if (!key) return;
    auto& window = openReportWindow();
    const RunContext& rc = runContext();
    if (!rc.connection) throw drillError("The report window has no connection.");
    requests::Criteria criteria;
    reportwindow::ReportRun run;
    if (kind_ == DrillKind::ItemBinCard) {
        auto rs = rc.connection->execute(
            "SELECT i.ItemID, i.ItemDescription, c.CategoryNameDescription FROM aItem i "
            "LEFT JOIN aItemCategory c ON c.ItemCategoryID = i.ItemCategoryID "
            "WHERE i.ItemCode = ? AND i.CompanyId = ? ORDER BY i.ItemID",
            db::CursorType::ForwardOnly, {db::Value(*key), db::Value(static_cast<std::int64_t>(rc.companyId))});
        if (rs->eof()) throw drillError("The item " + *key + " is not in the item list.");
        // The item as the item lookup puts it into the criteria.
        criteria.item.index = 0;
        criteria.item.data = static_cast<std::int32_t>(rs->field(0).toInteger());
        criteria.item.text = rs->field(1).toText();
        // The item's category as the category combo box shows it.
        criteria.binCategory.index = 0;
        criteria.binCategory.text = rs->field(2).toText();
        std::tie(criteria.from, criteria.to) = binCardPeriod();
        run.reportKey = std::string(kBinCardReport);
    } else {
        const auto table = std::find_if(kDocuments.begin(), kDocuments.end(),
                                        [&](const DocumentTable& t) { return t.kind == origin_.reportKey; });
        if (table == kDocuments.end()) throw drillError("This summary's documents have no report of their own.");
        auto rs = rc.connection->execute(std::string(table->sql), db::CursorType::ForwardOnly,
                                         {db::Value(*key), db::Value(static_cast<std::int64_t>(rc.godownId))});
        if (rs->eof()) throw drillError("The document " + *key + " is not among the godown's documents.");
        // The identifier as the transaction list shows it in its first column.
        criteria.selectedDocument = rs->field(0).toText();
        criteria.transFrom = origin_.transFrom;
        criteria.transTo = origin_.transTo;
        run.reportKey = origin_.reportKey;
    }
    run.title = grantedReportTitle(window, run.reportKey);
    run.reportFile = reportFileOf(run.reportKey);
    reportwindow::showReportWith(window, run, criteria);
}

std::shared_ptr<LineDrill> lineDrillFor(const engine::ReportDocument& document) {
    const auto& def = document.model().def;
    const DrillRow* row = drillRowOf(def.sourcePath);
    if (!row) return nullptr;
    auto& window = reportwindow::reportWindow();
    if (!window.loaded()) return nullptr;
    const std::string keyColumn = row->kind == DrillKind::ItemBinCard ? "ItemCode" : "DocumentNo";
    const int keyIndex = columnIndexOf(document.model().columnNames, keyColumn);
    if (keyIndex < 0) return nullptr;

    DrillOrigin origin;
    origin.reportKey = window.strnodesel;
    if (window["dtpBinCardFrom"].shown()) {
        origin.from = window["dtpBinCardFrom"].date();
        origin.to = window["dtpBinCardTo"].date();
    }
    origin.transFrom = window["DtpTransFrom"].date();
    origin.transTo = window["dtpTransTo"].date();
    origin.processDate = runContext().processDate;
    std::vector<std::string> groups;
    for (const auto& g : def.groups) groups.push_back(g.field);
    return std::make_shared<LineDrill>(row->kind, keyColumn, keyIndex, std::move(groups), std::move(origin));
}

}  // namespace quarnel::qt
