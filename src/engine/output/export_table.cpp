/*
 * Turns a report into the rows of a flat table. exportColumns orders the columns: for each group
 * level, its key field and the fields its header formats, then the printed columns, with captions
 * made unique. forEachExportLine replays the report with a BandStream from the start and, for each
 * band, fills one reused ExportLine: detail rows take every column from the data row, while header
 * and total lines, only when asked for, carry the captions, keys and sums the printed layout gives
 * them.
 */
#include "engine/output/export_table.h"

#include <algorithm>

#include "engine/layout/band_stream.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

std::string exportLineName(ExportLineKind kind) {
    switch (kind) {
        case ExportLineKind::Detail: return "Detail";
        case ExportLineKind::GroupHeader: return "Group header";
        case ExportLineKind::GroupTotal: return "Group total";
        case ExportLineKind::GrandTotal: return "Grand total";
    }
    // Reached only for a value outside the enumeration; gives an empty name.
    return {};
}

namespace {

// Captions a table is imported by must differ: a group key named like a
// printed column ("Status") says it is the group's; any still alike are numbered.
void uniqueCaptions(std::vector<ExportColumn>& columns) {
    // True when a column other than skip, among the first end columns, has the same caption once
    // folded.
    auto takenBefore = [&](const std::string& caption, std::size_t end, std::size_t skip) {
        for (std::size_t k = 0; k < end; ++k) {
            if (k != skip && foldName(columns[k].caption) == foldName(caption)) return true;
        }
        return false;
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // First pass: a group key whose caption clashes with any other column gets " (group)", so
        // a key "Status" next to a printed "Status" reads "Status (group)".
        if (columns[c].printed < 0 && takenBefore(columns[c].caption, columns.size(), c)) columns[c].caption += " (group)";
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string base = columns[c].caption;
        // Second pass: a caption still equal to an earlier one gets a number, counting from 2
        // until free: "Total", "Total" becomes "Total", "Total 2".
        for (int n = 2; takenBefore(columns[c].caption, c, c); ++n) columns[c].caption = base + " " + std::to_string(n);
    }
}

}  // namespace

std::vector<ExportColumn> exportColumns(const ReportModel& model) {
    std::vector<ExportColumn> out;
    // A slot already printed or already added as a key is skipped, so no field appears twice and
    // the printed column wins.
    auto taken = [&](int slot) {
        if (std::find(model.columnIndex.begin(), model.columnIndex.end(), slot) != model.columnIndex.end()) return true;
        return std::any_of(out.begin(), out.end(), [&](const ExportColumn& c) { return c.slot == slot; });
    };
    auto addKey = [&](int slot, const std::string& format, int level) {
        if (slot < 0 || taken(slot)) return;
        ExportColumn c;
        c.caption = model.columnNames[slot];
        c.slot = slot;
        c.def.caption = c.caption;
        c.def.field = c.caption;
        c.def.format = format;
        // A key a header prints as a date ({ArrivalDate:date}) is a date in
        // the table too, whatever type the database returned it as.
        if (!format.empty() && format.find_first_of("0#") == std::string::npos) {
            // A format with neither '0' nor '#' is not a number pattern and is read as a date; the
            // bare "date" format is cleared so the default date format applies, while "#,##0.00"
            // stays a number.
            c.def.type = ColumnType::Date;
            if (foldName(format) == "date") c.def.format.clear();
        }
        c.groupLevel = level;
        out.push_back(std::move(c));
    };
    for (int level = 0; level < model.groupCount(); ++level) {
        addKey(model.groupIndex[level], {}, level);
        for (const auto& [slot, format] : model.groupHeader[level].columnFormats()) addKey(slot, format, level);
    }
    for (std::size_t c = 0; c < model.def.columns.size(); ++c) {
        ExportColumn col;
        col.caption = model.def.columns[c].caption;
        col.slot = model.columnIndex[c];
        col.def = model.def.columns[c];
        col.printed = static_cast<int>(c);
        out.push_back(std::move(col));
    }
    uniqueCaptions(out);
    return out;
}

void forEachExportLine(const ReportDocument& document, const std::vector<ExportColumn>& columns, bool totals,
                       const std::function<void(const ExportLine&)>& fn) {
    const auto& model = document.model();
    const auto& layout = document.layout();
    BandStream stream(model, document.source(), model.allSlots);
    stream.restart();
    ExportLine line;
    line.cells.resize(columns.size());
    // The keys of the groups down to `level` (all of them for a detail row).
    auto keys = [&](const Row& row, int level) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto& col = columns[c];
            // Only key columns of levels up to `level` get values; printed columns and deeper keys
            // are emptied, as is everything when the row is empty. A grand total passes -1, which
            // clears every key.
            line.cells[c] = col.printed < 0 && col.groupLevel <= level && !row.empty() ? typedCell(row[col.slot], col.def.type) : Cell{};
        }
    };
    while (!stream.atEnd()) {
        const Band& band = stream.emit();
        const Row& row = stream.row();
        switch (band.kind) {
            case BandKind::Detail:
                line.kind = ExportLineKind::Detail;
                line.caption.clear();
                // A detail line fills every column, keys included, from the current row, each
                // typed as its column declares.
                for (std::size_t c = 0; c < columns.size(); ++c) line.cells[c] = typedCell(row[columns[c].slot], columns[c].def.type);
                fn(line);
                break;
            case BandKind::GroupHeader:
                if (!totals) break;
                line.kind = ExportLineKind::GroupHeader;
                line.level = band.level;
                line.caption = layout.groupHeaderText(band.level, row);
                keys(row, band.level);
                fn(line);
                break;
            case BandKind::GroupFooter:
            case BandKind::Total: {
                if (!totals) break;
                const bool total = band.kind == BandKind::Total;
                const SumLine sums = layout.sumLine(band, row, stream.acc());
                line.kind = total ? ExportLineKind::GrandTotal : ExportLineKind::GroupTotal;
                line.level = band.level;
                line.caption = sums.caption;
                // A group total keeps the keys of its own and outer levels, so a spreadsheet
                // filter on a key still shows the total.
                keys(row, total ? -1 : band.level);
                const int splitSlot = total ? model.totalSplitIndex : model.groupSplitIndex[band.level];
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const auto& col = columns[c];
                    if (col.printed >= 0) {
                        // sumOfColumn maps a printed column to its sum, or -1 for none; a blank
                        // sum leaves the cell empty.
                        const int k = (*sums.sumOfColumn)[col.printed];
                        line.cells[c] = k >= 0 && !(*sums.sums)[k].blank ? numberCell((*sums.sums)[k].value) : Cell{};
                    }
                    // A band with a part number is one line of a total split by a key: the column
                    // holding the split field shows that part's key, overriding the sum or group
                    // key written above; a part beyond the recorded keys leaves the cell as it
                    // was.
                    if (band.part >= 0 && splitSlot >= 0 && col.slot == splitSlot) {
                        const auto& split = total ? stream.acc().totalSplits : stream.acc().groupSplits[band.level];
                        if (band.part < static_cast<int>(split.keys.size())) line.cells[c] = typedCell(split.keys[band.part], col.def.type);
                    }
                }
                fn(line);
                break;
            }
        }
    }
}

}  // namespace quarnel::engine
