/*
 * Builds and runs the period summary of one transaction kind. composeSummary looks the kind key up
 * in kKinds and assembles the report request: parameter fields by slot, the window title and a
 * selection formula built from the kind's godown, date and cancelled fragments plus the entry
 * filter's condition. runSummary gathers the inputs from the report window and the run context,
 * prepares the report engine, applies the composed request and runs it, noting each step in the
 * RunAudit. traSummaryRpt wraps that run so that any exception is recorded as a failed run and
 * reported with the report file known at that moment.
 */
#include "transactions/summary_report.h"

#include <array>

#include "common/date_format.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "requests/department_lookup.h"
#include "requests/engine_session.h"
#include "requests/report_paths.h"
#include "requests/request_failure.h"
#include "requests/request_text.h"
#include "requests/run_audit.h"
#include "requests/window_criteria.h"

namespace quarnel::transactions {

namespace {

// One row per kind: the report file, the title prefix, the godown parameter's field name and the
// formula fragments that name that kind's header table. typeLetter is empty except for the three
// kinds that share the write-off header, and a non-empty letter is what composeSummary treats as a
// write-off.
struct SummaryKind {
    std::string_view key;
    std::string_view file;
    std::string_view titlePrefix;
    std::string_view godownField;
    std::string_view godownFragment;
    std::string_view fromFragment;
    std::string_view toFragment;
    std::string_view cancelledFragment;
    std::string_view typeLetter;  // write-off branch only
    bool datedTitle;              // the preview shows the dates as dd/mm/yyyy
};

// Shared by the three write-off kinds, which differ only in key, title prefix and typeLetter.
constexpr std::string_view kWriteOffGodown = "{LoiwriteoffHeader.whGodownID} = ";
constexpr std::string_view kWriteOffFrom = " and {LoiwriteoffHeader.whDate}>=date(";
constexpr std::string_view kWriteOffTo = " and {LoiwriteoffHeader.whDate}<= date(";
constexpr std::string_view kWriteOffCancelled = " and {LoiwriteoffHeader.whCancelled}";

// In the order the kinds are tested: the three write-off kinds first.
constexpr std::array<SummaryKind, 11> kKinds{{
    {"StkWriteoff", "\\reports\\rptwriteoffsumm.rpt", " Stock Writeoff - ", "StrgodownName;", kWriteOffGodown,
     kWriteOffFrom, kWriteOffTo, kWriteOffCancelled, "W", false},
    // Asset transfers are stored under "A", as the document list and the
    // document report find them.
    {"Assettransfer", "\\reports\\rptwriteoffsumm.rpt", " Asset Transfer - ", "StrgodownName;", kWriteOffGodown,
     kWriteOffFrom, kWriteOffTo, kWriteOffCancelled, "A", false},
    {"PurchaseReturn", "\\reports\\rptwriteoffsumm.rpt", "Purchase Return - ", "StrgodownName;", kWriteOffGodown,
     kWriteOffFrom, kWriteOffTo, kWriteOffCancelled, "R", false},
    {"GoodsArr", "\\reports\\rptgoodsarrivalsumm.rpt", " Goods Arrival- ", "strgodownname;",
     "{LOiArrivalHeader .ahLocalGodownID} = ", " and {LOiArrivalHeader .ahArrivalDate}>=date(",
     " and {LOiArrivalHeader .ahArrivalDate}<= date(", " and {LOiArrivalHeader .ahCancelled}", "", false},
    {"Desptoshop", "\\reports\\rptdespatchtoshopsumm.rpt", " Despatch to Shop- ", "strgodownname;",
     " {MEiDespatchToShopheader .dhGodownID} = ", " and {MEiDespatchToShopheader .dhDespatchDate}>=date(",
     " and {MEiDespatchToShopheader .dhDespatchDate}<= date(", " and {MEiDespatchToShopheader .dhCancelled} ", "",
     true},
    {"ItemSplit", "\\reports\\rptItemsplitsumm.rpt", " Item Split -", "strgodownname;",
     "{LoiItemSplitHeader.ishgodownid} = ", " and {LoiItemSplitHeader.ishdate}>=date(",
     " and {LoiItemSplitHeader.ishdate}<= date(", " and {LoiItemSplitHeader.ishcancelled}", "", false},
    {"TotalStockVerific", "\\reports\\rpttotalstockverficiationsumm.rpt", " Total Stock Verification - ",
     "strGodownName;", "{vwGodownTotalStockVerification.svhGodownid} = ",
     " and {vwGodownTotalStockVerification.svhDate}>=date(", " and {vwGodownTotalStockVerification.svhdate}<= date(",
     " and {vwGodownTotalStockVerification.svhCancelled}", "", false},
    {"spldesptoshop", "\\reports\\rptspecialdespatchtoshopsumm.rpt", " Special Despatch To Shop   - ",
     "strgodownname;", " {MEiSpecialDespatchToShopheader.dhgodownid} = ",
     " and {MEiSpecialDespatchToShopheader.dhdespatchdate}>=date(",
     " and {MEiSpecialDespatchToShopheader.dhdespatchdate}<= date(",
     " and {MEiSpecialDespatchToShopheader.dhCancelled}", "", false},
    {"DesptoGdn", "\\reports\\rptDespatchtogodownsumm.rpt", " Goods Return ", "strgodownname;",
     " {MEiGodownTransferheader.gthFromGodownID} = ", " and {MEiGodownTransferheader.gthDespatchDate}>=date(",
     " and {MEiGodownTransferheader.gthDespatchDate}<= date(", " and {MEiGodownTransferheader.gthCancelled} ", "",
     false},
    {"StkVer", "\\reports\\rptgodownstockverificationsumm.rpt", " Stock Verification - ", "strgodownname;",
     "{loiStockVerificationHeader.svhGodownid} = ", " and {loiStockVerificationHeader.svhDate}>=date(",
     " and {loiStockVerificationHeader.svhDate}<= date(", " and {loiStockVerificationHeader.svhCancelled} ", "",
     true},
    {"Damclear", "\\reports\\rptDamageClearingsumm.rpt", " Damage Clearing - ", "strGodownName;",
     "{LOiDamageClearingHeader.dchGodownid} = ", " and {LOiDamageClearingHeader.dchClearingDate}>=date(",
     " and {LOiDamageClearingHeader.dchClearingDate}<= date(", " and {LOiDamageClearingHeader.dchCancelled}", "",
     true},
}};

// Linear, exact, case-sensitive match on key; an unknown key gives nullptr, which composeSummary
// turns into nullopt.
const SummaryKind* kindFor(std::string_view key) {
    for (const auto& kind : kKinds)
        if (kind.key == key) return &kind;
    return nullptr;
}

struct EntryWords {
    std::string caption;
    std::string condition;
};

// None gives an empty caption and condition, so the title gets no entries suffix and the formula
// ends right after the cancelled fragment.
EntryWords entryWords(EntryFilter filter) {
    switch (filter) {
        // " In [0,1]" takes both values of the cancelled flag; Valid and Cancelled compare the
        // flag with 0 and with 1.
        case EntryFilter::All: return {" - All Entries", "  In  [0,1]"};
        case EntryFilter::Valid: return {" - Valid Entries", "= 0"};
        case EntryFilter::Cancelled: return {" - Cancelled Entries", "= 1"};
        case EntryFilter::None: break;
    }
    return {};
}

}  // namespace

std::optional<SummaryRequest> composeSummary(const SummaryInput& in, const std::string& nodeText) {
    const SummaryKind* kind = kindFor(in.kindKey);
    if (!kind) return std::nullopt;
    const EntryWords entries = entryWords(in.filter);
    // The two dates as requests::datesTo renders them in kRangeText form, sent as the
    // StrFromtodates field.
    const std::string rangeText = requests::datesTo(in.from, in.to, datefmt::kRangeText);
    // For example, kind Damclear, godown Main and filter Valid give " Damage Clearing - Main -
    // Valid Entries".
    const std::string title = std::string(kind->titlePrefix) + in.godownName + entries.caption;
    const bool writeOff = !kind->typeLetter.empty();

    SummaryRequest out{std::string(kind->file), requests::ReportRequest(nodeText)};
    auto& r = out.request;
    // Each field is "name;value;true"; for example, godown Main under StkWriteoff gives
    // "StrgodownName;Main;true".
    r.field(0, std::string(kind->godownField) + in.godownName + ";true");
    r.field(1, "ReportName;" + title + ";true");
    r.field(2, "StrFromtodates;" + rangeText + ";true");
    r.field(3, "username;" + in.userName + ";true");
    r.field(4, "StrDepartmentname;" + in.departmentName + ";true");
    // Slot 5 is sent only for the write-off kinds and carries the letter that separates stock
    // write-offs, asset transfers and purchase returns in the shared header.
    if (writeOff) r.field(5, "Strtype;" + std::string(kind->typeLetter) + ";true");

    const std::string windowTitle = title + requests::titleDates(in.from, in.to);
    // Non-write-off kinds set the title before the formula and write-off kinds after it; the
    // request keeps the order of the calls, so this order is what the engine receives.
    if (!writeOff) r.setTitle(windowTitle);
    // For godown 7 under ItemSplit the formula starts "{LoiItemSplitHeader.ishgodownid} = 7 and
    // {LoiItemSplitHeader.ishdate}>=date(", then the from date in kFormulaSpaced form and ")",
    // then the same pattern for the to date.
    std::string formula = std::string(kind->godownFragment) + std::to_string(in.godownId) +
                          std::string(kind->fromFragment) + datefmt::format(in.from, datefmt::kFormulaSpaced) + ")" +
                          std::string(kind->toFragment) + datefmt::format(in.to, datefmt::kFormulaSpaced) + ")";
    // The type condition sits between the date range and the cancelled fragment, so the entry
    // condition still follows the cancelled field directly.
    if (writeOff) formula += " and {LoiwriteoffHeader.whtype}= '" + std::string(kind->typeLetter) + "'";
    // For example, Valid appends "= 0" to " and {LoiwriteoffHeader.whCancelled}", giving "...
    // {LoiwriteoffHeader.whCancelled}= 0".
    r.formula(formula + std::string(kind->cancelledFragment) + entries.condition);
    if (writeOff) r.setTitle(windowTitle);
    // The three dated kinds send a second setTitle after the first one, with both dates in
    // kRangeText form and separated by " - ".
    if (kind->datedTitle) {
        r.setTitle(title + " - " + datefmt::format(in.from, datefmt::kRangeText) + " - " +
                   datefmt::format(in.to, datefmt::kRangeText));
    }
    return out;
}

}  // namespace quarnel::transactions

namespace quarnel::reportwindow {

namespace {

// The first selected option wins, in the order All, Valid, Cancelled; when none is selected the
// result is None, which leaves the formula without an entry condition.
transactions::EntryFilter entryFilter(const frmnewReport& window) {
    if (window["optall"].value() == 1) return transactions::EntryFilter::All;
    if (window["optvalid"].value() == 1) return transactions::EntryFilter::Valid;
    if (window["optCancelled"].value() == 1) return transactions::EntryFilter::Cancelled;
    return transactions::EntryFilter::None;
}

// reportFile is an out parameter: it changes only when the kind composes, so the caller's failure
// report names the new file only once it is known.
void runSummary(frmnewReport& window, const std::string& kindKey, std::string& reportFile,
                requests::RunAudit& audit) {
    const RunContext& rc = runContext();
    suite::DataGateway& gateway = window.dataGateway();
    transactions::SummaryInput in;
    in.kindKey = kindKey;
    // The department name is looked up through the gateway for the run context's godown; then
    // fnreturnfield reads a.departmentid, and the value is narrowed to std::int16_t through
    // toInt16Checked.
    in.departmentName = requests::godownDepartmentName(gateway, rc.godownId);
    window.departmentId = toInt16Checked(
        static_cast<std::int32_t>(gateway.fnreturnfield("a.departmentid").toInteger()), "department id");

    // The engine is logged on, titled with the tree node's text and set to a maximised preview
    // before any criteria are read from the window.
    requests::ReportEngine& engine = requests::reportEngine(window);
    requests::logOnWithSettings(engine);
    const std::string nodeText = window["tvwReport"].node(kindKey).text;
    engine.setWindowTitle(nodeText);
    requests::showPreviewMaximized(engine, requests::Switches::SevenWithGroupTree);

    in.from = window["DtpTransFrom"].date();
    in.to = window["dtpTransTo"].date();
    in.filter = entryFilter(window);
    in.godownId = rc.godownId;
    in.godownName = window.godownName;
    in.userName = window.userName;
    // For a key that is not a summary kind, nothing is applied or noted, and the run below goes
    // ahead with the engine as prepared.
    if (auto summary = transactions::composeSummary(in, nodeText)) {
        reportFile = requests::componentFolder() + summary->relativeFile;
        engine.setReportFileName(reportFile);
        summary->request.applyTo(engine);
        audit.noteRequest(window.userName, window.godownName, reportFile, summary->request);
    }
    requests::runAndCloseEmptyPreview(engine, window.host(), rc.msgBoxTitle);
    // audit.ended receives the engine only after the run call has returned.
    audit.ended(&engine);
}

}  // namespace

void frmnewReport::traSummaryRpt(const std::string& reportKey) {
    // reportFile starts as the file of any earlier report, or empty when there is none, so a
    // failure before composition reports that one.
    std::string reportFile = crptreport ? crptreport->reportFileName() : std::string{};
    requests::RunAudit audit(reportKey);
    try {
        runSummary(*this, reportKey, reportFile, audit);
    } catch (...) {
        audit.failed(currentErrorInfo());
        requests::reportRequestFailure(site("traSummaryRpt"), host(), reportFile);
    }
}

}  // namespace quarnel::reportwindow
