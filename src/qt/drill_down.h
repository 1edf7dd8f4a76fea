#pragma once
// Where a line of an open report leads: from an item's line of a stock,
// movement or expiry report to that item's bin card for the same godown and
// period, and from a document's line of a period summary to that document's
// own report. Both run through the report window's own request path, as the
// user's OK for that report would, into a new preview.
#include <memory>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "engine/page_lines.h"

namespace quarnel::engine {
class ReportDocument;
}

namespace quarnel::qt {

enum class DrillKind { ItemBinCard, Document };

// The report window's criteria as they stood when the report ran.
struct DrillOrigin {
    std::string reportKey;             // the report constant (a summary's: its transaction kind)
    std::optional<DateTime> from, to;  // the report's date range, when its panel showed one
    DateTime transFrom, transTo;       // the transaction period (summaries)
    DateTime processDate;
};

class LineDrill {
public:
    LineDrill(DrillKind kind, std::string keyColumn, int keyIndex, std::vector<std::string> groupFields,
              DrillOrigin origin);

    DrillKind kind() const { return kind_; }
    // The item code or document number the line shows; none for a line that
    // is not one item's or one document's (a godown heading, a total).
    std::optional<std::string> keyOf(const engine::PageLine& line) const;
    // Opens the report the line leads to. Throws QuarnelError when the item or
    // document is not found or the user has no right to its report.
    void open(const engine::PageLine& line) const;

    // The bin card period for this origin: the report's own range where it
    // had one, else the process date's year up to the process date; never
    // past the process date.
    std::pair<DateTime, DateTime> binCardPeriod() const;

private:
    DrillKind kind_;
    std::string keyColumn_;
    int keyIndex_;
    std::vector<std::string> groupFields_;  // per group level
    DrillOrigin origin_;
};

// The drill of a report that has one (by its definition file), with the
// report window's criteria read now; null otherwise.
std::shared_ptr<LineDrill> lineDrillFor(const engine::ReportDocument& document);

}  // namespace quarnel::qt
