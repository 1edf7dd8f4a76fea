/*
 * Adapts the report engine's page lines to the report window's drill. drillLine maps a line's band
 * kind, level and values. lineDrillFor builds the drill from the report's source path, column
 * names and group fields, and returns null when the report window gives none.
 */
#include "qt/drill_down.h"

#include "engine/run/report_document.h"

namespace quarnel::qt {

reportwindow::DrillLine LineDrill::drillLine(const engine::PageLine& line) {
    using engine::BandKind;
    reportwindow::DrillLine out;
    // Any band other than Detail or Total becomes a GroupLine.
    out.kind = line.kind == BandKind::Detail ? reportwindow::DrillLine::Kind::Detail
               : line.kind == BandKind::Total ? reportwindow::DrillLine::Kind::Total
                                              : reportwindow::DrillLine::Kind::GroupLine;
    out.level = line.level;
    // This keeps a pointer to the line's values, so the DrillLine must not outlive the PageLine it
    // came from.
    out.values = &line.values;
    return out;
}

std::shared_ptr<LineDrill> lineDrillFor(const engine::ReportDocument& document) {
    const auto& def = document.model().def;
    std::vector<std::string> groups;
    for (const auto& g : def.groups) groups.push_back(g.field);
    auto drill = reportwindow::lineDrillFor(def.sourcePath, document.model().columnNames, std::move(groups));
    return drill ? std::make_shared<LineDrill>(std::move(drill)) : nullptr;
}

}  // namespace quarnel::qt
