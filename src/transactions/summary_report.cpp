#include "transactions/summary_report.h"

#include "catalogue/report_row.h"
#include "common/date_format.h"
#include "requests/request_text.h"

namespace quarnel::transactions {

namespace {

const catalogue::SummaryKind* kindFor(std::string_view key) {
    const catalogue::ReportRow* row = catalogue::rowFor(key);
    return row ? row->summary : nullptr;
}

struct EntryWords {
    std::string caption;
    std::string condition;
};

EntryWords entryWords(EntryFilter filter) {
    switch (filter) {
        case EntryFilter::All: return {" - All Entries", "  In  [0,1]"};
        case EntryFilter::Valid: return {" - Valid Entries", "= 0"};
        case EntryFilter::Cancelled: return {" - Cancelled Entries", "= 1"};
        case EntryFilter::None: break;
    }
    return {};
}

}  // namespace

std::optional<SummaryRequest> composeSummary(const SummaryInput& in, const std::string& nodeText) {
    const catalogue::SummaryKind* kind = kindFor(in.kindKey);
    if (!kind) return std::nullopt;
    const EntryWords entries = entryWords(in.filter);
    const std::string rangeText = requests::datesTo(in.from, in.to, datefmt::kRangeText);
    const std::string title = std::string(kind->titlePrefix) + in.godownName + entries.caption;
    const bool writeOff = !kind->typeLetter.empty();

    SummaryRequest out{std::string(kind->file), requests::ReportRequest(nodeText)};
    auto& r = out.request;
    r.field(0, std::string(kind->godownField) + in.godownName + ";true");
    r.field(1, "ReportName;" + title + ";true");
    r.field(2, "StrFromtodates;" + rangeText + ";true");
    r.field(3, "username;" + in.userName + ";true");
    r.field(4, "StrDepartmentname;" + in.departmentName + ";true");
    if (writeOff) r.field(5, "Strtype;" + std::string(kind->typeLetter) + ";true");

    const std::string windowTitle = title + requests::titleDates(in.from, in.to);
    if (!writeOff) r.setTitle(windowTitle);
    std::string formula = std::string(kind->godownFragment) + std::to_string(in.godownId) +
                          std::string(kind->fromFragment) + datefmt::format(in.from, datefmt::kFormulaSpaced) + ")" +
                          std::string(kind->toFragment) + datefmt::format(in.to, datefmt::kFormulaSpaced) + ")";
    if (writeOff) formula += " and {LoiwriteoffHeader.whtype}= '" + std::string(kind->typeLetter) + "'";
    r.formula(formula + std::string(kind->cancelledFragment) + entries.condition);
    if (writeOff) r.setTitle(windowTitle);
    if (kind->datedTitle) {
        r.setTitle(title + " - " + datefmt::format(in.from, datefmt::kRangeText) + " - " +
                   datefmt::format(in.to, datefmt::kRangeText));
    }
    return out;
}

}  // namespace quarnel::transactions
