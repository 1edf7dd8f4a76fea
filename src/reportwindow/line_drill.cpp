/*
 * Follows a printed line of an open report to the report that line leads to. lineDrillFor decides,
 * from the catalogue row of the window's last clicked node and the definition file, whether lines
 * lead to an item's bin card or to a summary's documents. It then finds the key column's index and
 * takes a snapshot of the window's dates in a DrillOrigin. LineDrill::keyOf reads the item code or
 * document number from a line, and open looks that key up on the run context's connection, builds
 * criteria and runs them through showReportWith as OK would. The window must stay loaded between
 * the two calls, or open throws QuarnelError.
 */
#include "reportwindow/line_drill.h"

#include <filesystem>
#include <string_view>

#include "catalogue/report_row.h"
#include "common/error.h"
#include "common/text.h"
#include "contract/report_paths.h"
#include "entry/run_context.h"
#include "reportwindow/frmnewreport.h"
#include "reportwindow/show_report.h"
#include "requests/report_files.h"

namespace quarnel::reportwindow {

namespace {

// The bin card's report constant; it must also be a node key in the tree, because
// grantedReportTitle refuses the drill when the user has no such node.
constexpr std::string_view kBinCardReport = "GbincardAudit";

// Returns the position of the first column named wanted, ignoring case, or -1 when there is none;
// lineDrillFor takes -1 as no drill.
int columnIndexOf(const std::vector<std::string>& names, std::string_view wanted) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringCase(names[i], wanted)) return static_cast<int>(i);
    return -1;
}

// The same file, whatever folder and letter case name it.
bool sameFile(std::string_view a, std::string_view b) {
    // Only the lower-cased file name without its extension counts. Backslashes become slashes so
    // that path splits Windows-style names on any platform, e.g. "C:\Rpt\Sum.RPT" and "sum.rpt"
    // both give "sum".
    const auto stem = [](std::string_view p) {
        std::string s(p);
        for (char& c : s)
            if (c == '\\') c = '/';
        return toLowerAscii(std::filesystem::path(s).stem().string());
    };
    return stem(a) == stem(b);
}

// Midnight on the first of January of d's year, which is the fallback start of a bin card period.
DateTime firstOfYear(const DateTime& d) { return {d.year, 1, 1, 0, 0, 0}; }

QuarnelError drillError(const std::string& text) {
    return QuarnelError(errnum::InvalidProcedureCall, "Report preview", text);
}

reportwindow::frmnewReport& openReportWindow() {
    auto& window = reportwindow::reportWindow();
    // A drill runs the window's own request path, so every open fails here once the window has
    // been closed after its report ran.
    if (!window.loaded()) throw drillError("The Inventory Reports window is closed.");
    return window;
}

// The report file OK would run for a report constant.
std::string reportFileOf(std::string_view key) {
    // row is null for a key with no report file entry; it is still passed on, with an empty
    // relative path.
    const requests::ReportFile* row = requests::reportFileFor(key);
    return requests::composeReportPath(row, contract::componentFolder(), row ? row->relativePath : "");
}

// The tree's text of a report the user may run; none without the right.
std::string grantedReportTitle(reportwindow::frmnewReport& window, std::string_view key) {
    // The tree holds nodes only for reports the user may run, so a missing node is taken as a
    // missing right.
    const forms::TreeNode* node = window["tvwReport"].findNode(key);
    if (!node) throw drillError("No right to the report this line leads to; the suite's administrator grants it.");
    return node->text;
}

}  // namespace

LineDrill::LineDrill(DrillKind kind, std::string keyColumn, int keyIndex, std::vector<std::string> groupFields,
                     DrillOrigin origin)
    : kind_(kind), keyColumn_(std::move(keyColumn)), keyIndex_(keyIndex), groupFields_(std::move(groupFields)),
      origin_(std::move(origin)) {}

std::optional<std::string> LineDrill::keyOf(const DrillLine& line) const {
    // A total, or a line with no data row behind it, never keys anything.
    if (line.kind == DrillLine::Kind::Total || !line.values) return std::nullopt;
    // A heading or subtotal is one item's only when its group is the item.
    if (line.kind == DrillLine::Kind::GroupLine) {
        // With groupFields_ {"Godown", "ItemCode"} and key column ItemCode, a level-1 group line
        // keys an item, while a level-0 (godown) line does not. A level beyond the list gives no
        // key either.
        const auto level = static_cast<std::size_t>(line.level);
        if (level >= groupFields_.size() || !equalsIgnoringCase(groupFields_[level], keyColumn_)) return std::nullopt;
    }
    // keyIndex_ came from the data set's column names; a row shorter than that gives no key
    // instead of reading out of range.
    if (keyIndex_ < 0 || static_cast<std::size_t>(keyIndex_) >= line.values->size()) return std::nullopt;
    const db::Value& value = (*line.values)[static_cast<std::size_t>(keyIndex_)];
    // A null value or empty text gives no key, so open does nothing for such a line.
    if (value.isNull()) return std::nullopt;
    std::string text = value.toText();
    if (text.empty()) return std::nullopt;
    return text;
}

std::pair<DateTime, DateTime> LineDrill::binCardPeriod() const {
    // All dates are cut to the day. to is the report's own end clamped to the process date, or the
    // process date itself. from is the report's own start, or the first of January of to's year.
    // Example: a range running from the previous November to June, with the process date in March,
    // gives the previous November up to the process date. A start that falls after the clamped end
    // is reset to the first of January of to's year.
    const DateTime today = origin_.processDate.dateOnly();
    DateTime to = origin_.to ? std::min(origin_.to->dateOnly(), today) : today;
    DateTime from = origin_.from ? origin_.from->dateOnly() : firstOfYear(to);
    if (from > to) from = firstOfYear(to);
    return {from, to};
}

void LineDrill::open(const DrillLine& line) const {
    // A line that keys nothing, such as a heading or a total, opens nothing and raises no error.
    const auto key = keyOf(line);
    if (!key) return;
    auto& window = openReportWindow();
    const RunContext& rc = runContext();
    if (!rc.connection) throw drillError("The report window has no connection.");
    requests::Criteria criteria;
    ReportRun run;
    if (kind_ == DrillKind::ItemBinCard) {
        // The code is matched only within the run context's company; when several items share it,
        // the ORDER BY makes the lowest ItemID the one used.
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
        // The bin card runs over binCardPeriod, not over the transaction dates.
        std::tie(criteria.from, criteria.to) = binCardPeriod();
        run.reportKey = std::string(kBinCardReport);
    } else {
        // The summary is found through origin_.reportKey, the transaction kind it ran for. Its
        // document statement takes the document number first and the run context's godown second.
        const catalogue::ReportRow* row = catalogue::rowFor(origin_.reportKey);
        if (!row || !row->summary || row->summary->documentStatement.empty())
            throw drillError("This summary's documents have no report of their own.");
        auto rs = rc.connection->execute(std::string(row->summary->documentStatement), db::CursorType::ForwardOnly,
                                         {db::Value(*key), db::Value(static_cast<std::int64_t>(rc.godownId))});
        if (rs->eof()) throw drillError("The document " + *key + " is not among the godown's documents.");
        // The identifier as the transaction list shows it in its first column.
        criteria.selectedDocument = rs->field(0).toText();
        // The document's report keeps the summary's transaction period.
        criteria.transFrom = origin_.transFrom;
        criteria.transTo = origin_.transTo;
        run.reportKey = origin_.reportKey;
    }
    // The right check comes first, so a refused drill throws before any file is composed or any
    // report runs.
    run.title = grantedReportTitle(window, run.reportKey);
    run.reportFile = reportFileOf(run.reportKey);
    // Failures during the run are caught and reported by showReportWith's own handler; they do not
    // reach open's caller.
    showReportWith(window, run, criteria);
}

std::shared_ptr<LineDrill> lineDrillFor(const std::string& definitionFile, const std::vector<std::string>& columnNames,
                                        std::vector<std::string> groupFields) {
    auto& window = reportWindow();
    // A closed window means no drill; the caller gets null.
    if (!window.loaded()) return nullptr;
    // The row of the node clicked last, which is the report the window ran last.
    const catalogue::ReportRow* row = catalogue::rowFor(window.strnodesel);
    if (!row) return nullptr;
    // A summary's lines lead to their documents; the kind's own document
    // report leads nowhere.
    const bool summary = row->summary && !row->summary->documentStatement.empty() &&
                         sameFile(definitionFile, row->summary->file);
    // Otherwise only rows marked for the bin card drill lead anywhere. When both apply, the
    // summary's document drill wins.
    if (row->drill != catalogue::Drill::ItemBinCard && !summary) return nullptr;
    const DrillKind kind = summary ? DrillKind::Document : DrillKind::ItemBinCard;
    const std::string keyColumn = kind == DrillKind::ItemBinCard ? "ItemCode" : "DocumentNo";
    const int keyIndex = columnIndexOf(columnNames, keyColumn);
    // A data set without the key column gets no drill rather than one whose lines never key
    // anything.
    if (keyIndex < 0) return nullptr;

    DrillOrigin origin;
    origin.reportKey = window.strnodesel;
    // The bin card range is read only while its pickers are shown; otherwise from and to stay
    // empty, and binCardPeriod falls back to the process date's year.
    if (window["dtpBinCardFrom"].shown()) {
        origin.from = window["dtpBinCardFrom"].date();
        origin.to = window["dtpBinCardTo"].date();
    }
    // The transaction dates are read for every drill, but only Document drills use them.
    origin.transFrom = window["DtpTransFrom"].date();
    origin.transTo = window["dtpTransTo"].date();
    // The process date is captured now, so binCardPeriod later clamps against the date the report
    // ran under.
    origin.processDate = runContext().processDate;
    return std::make_shared<LineDrill>(kind, keyColumn, keyIndex, std::move(groupFields), std::move(origin));
}

}  // namespace quarnel::reportwindow
