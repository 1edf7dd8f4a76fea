#pragma once
// The preview's side of a line's drill-down: a printed page line handed to
// the report window's drill (reportwindow/line_drill.h), which knows where
// the line leads and opens it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/page_lines.h"
#include "reportwindow/line_drill.h"

namespace quarnel::engine {
class ReportDocument;
}

namespace quarnel::qt {

using reportwindow::DrillKind;
using reportwindow::DrillOrigin;

class LineDrill {
public:
    LineDrill(DrillKind kind, std::string keyColumn, int keyIndex, std::vector<std::string> groupFields,
              DrillOrigin origin)
        : LineDrill(std::make_shared<reportwindow::LineDrill>(kind, std::move(keyColumn), keyIndex,
                                                              std::move(groupFields), std::move(origin))) {}
    explicit LineDrill(std::shared_ptr<const reportwindow::LineDrill> drill) : drill_(std::move(drill)) {}

    DrillKind kind() const { return drill_->kind(); }
    std::optional<std::string> keyOf(const engine::PageLine& line) const { return drill_->keyOf(drillLine(line)); }
    void open(const engine::PageLine& line) const { drill_->open(drillLine(line)); }
    std::pair<DateTime, DateTime> binCardPeriod() const { return drill_->binCardPeriod(); }

    static reportwindow::DrillLine drillLine(const engine::PageLine& line);

private:
    std::shared_ptr<const reportwindow::LineDrill> drill_;
};

// The drill of a report whose lines lead somewhere; null otherwise.
std::shared_ptr<LineDrill> lineDrillFor(const engine::ReportDocument& document);

}  // namespace quarnel::qt
