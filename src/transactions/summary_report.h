#pragma once
// The period summary of one transaction kind: every document of the kind the
// godown recorded between two dates, all of them or only the valid or the
// cancelled ones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "requests/report_request.h"

namespace quarnel::transactions {

// Which entries the summary takes (the option buttons All, Valid, Cancel).
enum class EntryFilter { None, All, Valid, Cancelled };

struct SummaryInput {
    std::string kindKey;
    DateTime from, to;
    EntryFilter filter = EntryFilter::None;
    std::int16_t godownId = 0;
    std::string godownName;
    std::string userName;
    std::string departmentName;
};

struct SummaryRequest {
    std::string relativeFile;       // in the own report folder, e.g. "\reports\rptwriteoffsumm.rpt"
    requests::ReportRequest request;  // fields, titles and formula, in the order sent
};

// The kind's request; none for a key that is not one of the eleven kinds.
// `nodeText` is the window title the preparation set.
std::optional<SummaryRequest> composeSummary(const SummaryInput& in, const std::string& nodeText);

}  // namespace quarnel::transactions
