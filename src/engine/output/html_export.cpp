// The printed report as one self-contained HTML page: the header, the column
// captions, group headers and footers with their subtotals, and the grand
// total, streamed band by band from the data set.
#include <fmt/format.h>

#include "common/date_format.h"
#include "engine/output/atomic_file.h"
#include "engine/layout/band_stream.h"
#include "engine/output/report_export.h"

namespace quarnel::engine {

namespace {

// Escapes the five characters that are special in markup and attribute values; every other byte
// from 0x80 up passes unchanged, so UTF-8 sequences survive intact.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            // Control characters are parse errors in HTML (a browser shows
            // them as boxes or not at all): dropped, as the spreadsheet drops them.
            case '\t': case '\n': case '\r': out += c; break;
            default:
                // The cast makes bytes from 0x80 up, which are negative as signed char, count as
                // printable; only C0 controls other than tab, LF and CR, and DEL, are dropped.
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
        }
    }
    return out;
}

// Left alignment needs no class; the "r" and "c" classes are defined in kStyle.
std::string_view alignClass(Align a) {
    switch (a) {
        case Align::Right: return " class=\"r\"";
        case Align::Center: return " class=\"c\"";
        default: return "";
    }
}

// The style sheet is inlined so the page needs no other file: gh marks group headers, gf group
// footers, tot the grand total, and s a sum cell with a rule above it.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;font-size:10pt;margin:2em}"
    "h1{font-size:16pt;text-align:center;margin:0 0 .2em}"
    ".range{text-align:center;font-weight:bold;margin:0 0 .6em}"
    ".meta{display:flex;justify-content:space-between;margin:.2em 0}"
    "table{border-collapse:collapse;width:100%;margin-top:.8em}"
    "th{border-bottom:1px solid #000;text-align:left;padding:2px 4px}"
    "td{padding:1px 4px;vertical-align:top}"
    ".r{text-align:right}.c{text-align:center}"
    "tr.gh td{font-weight:bold;padding-top:.6em}"
    "tr.gf td,tr.tot td{font-weight:bold}"
    "td.s{border-top:1px solid #000}"
    "tr.tot td{padding-top:.4em}";

// Builds the page in out_ and hands it to the AtomicFile in chunks; it holds references, so the
// document and file must outlive it.
class HtmlWriter {
public:
    HtmlWriter(ReportDocument& document, AtomicFile& file) : doc_(document), file_(file) {}

    void write() {
        const auto& model = doc_.model();
        const auto& layout = doc_.layout();
        // The browser tab needs a title even when the document has none, so the definition's
        // display name stands in; the h1 heading appears only for an explicit title.
        const std::string title = doc_.title().empty() ? model.def.displayName() : doc_.title();
        out_ += fmt::format("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{}</title><style>{}</style></head><body>\n",
                            escapeHtml(title), kStyle);
        if (!doc_.title().empty()) out_ += "<h1>" + escapeHtml(doc_.title()) + "</h1>\n";
        const auto range = model.dateRange.render(nullptr, 0);
        if (!range.empty()) out_ += "<p class=\"range\">" + escapeHtml(range) + "</p>\n";
        meta(model.department.render(nullptr, 0), model.user.render(nullptr, 0));
        if (const auto selection = selectionLine(model); !selection.empty()) meta(selection, "");
        if (model.def.header.printDate) meta("Printed on " + datefmt::shortDate(doc_.printDate()), "");
        out_ += "<table><thead><tr>";
        for (std::size_t c = 0; c < model.def.columns.size(); ++c) {
            out_ += fmt::format("<th{}>{}</th>", alignClass(layout.aligns()[c]), escapeHtml(model.def.columns[c].caption));
        }
        out_ += "</tr></thead>\n<tbody>\n";

        BandStream stream(model, doc_.source(), model.allSlots);
        stream.restart();
        while (!stream.atEnd()) {
            band(stream.emit(), stream);
            // Flushing once the buffer passes 64 KiB keeps memory bounded however many rows the
            // data set has; the final flush writes the rest.
            if (out_.size() > 64 * 1024) flush();
        }
        out_ += "</tbody></table>\n</body></html>\n";
        flush();
    }

private:
    void meta(const std::string& left, const std::string& right) {
        if (left.empty() && right.empty()) return;
        out_ += "<div class=\"meta\"><span>" + escapeHtml(left) + "</span><span>" + escapeHtml(right) + "</span></div>\n";
    }

    void band(const Band& b, const BandStream& stream) {
        const auto& model = doc_.model();
        const auto& layout = doc_.layout();
        const auto columns = model.def.columns.size();
        switch (b.kind) {
            case BandKind::Detail:
                out_ += "<tr>";
                for (std::size_t c = 0; c < columns; ++c) {
                    const auto& col = model.def.columns[c];
                    out_ += fmt::format("<td{}>{}</td>", alignClass(layout.aligns()[c]),
                                        escapeHtml(cellText(typedCell(stream.row()[model.columnIndex[c]], col.type), col)));
                }
                out_ += "</tr>\n";
                break;
            case BandKind::GroupHeader:
                // Each group level indents by 1.5em from a 0.3em base: level 0 at 0.3em, level 2
                // at 3.3em.
                out_ += fmt::format("<tr class=\"gh\"><td colspan=\"{}\" style=\"padding-left:{}em\">{}</td></tr>\n", columns,
                                    b.level * 1.5 + 0.3, escapeHtml(layout.groupHeaderText(b.level, stream.row())));
                break;
            case BandKind::GroupFooter:
            case BandKind::Total: {
                const SumLine line = layout.sumLine(b, stream.row(), stream.acc());
                sums(b.kind == BandKind::Total ? "tot" : "gf", line.caption, *line.sumOfColumn, *line.sums);
                break;
            }
        }
    }

    void sums(std::string_view cls, const std::string& caption, const std::vector<int>& sumOfColumn, const std::vector<Sum>& values) {
        const auto& layout = doc_.layout();
        const std::size_t columns = sumOfColumn.size();
        // first is the first column carrying a sum. With sumOfColumn {-1,-1,0,-1,1}, first is 2:
        // the caption spans two cells, then come a sum, an empty cell and a sum.
        std::size_t first = 0;
        while (first < columns && sumOfColumn[first] < 0) ++first;
        // With a sum in the very first column the caption cannot sit beside the sums and gets a
        // full-width row of its own; with no sums at all that caption row is all there is.
        if (first == 0 || first == columns) {  // no room before the sums: the caption gets a line of its own
            if (!caption.empty()) out_ += fmt::format("<tr class=\"{}\"><td colspan=\"{}\">{}</td></tr>\n", cls, columns, escapeHtml(caption));
            if (first == columns) return;
            out_ += fmt::format("<tr class=\"{}\">", cls);
        } else {
            out_ += fmt::format("<tr class=\"{}\"><td colspan=\"{}\">{}</td>", cls, first, escapeHtml(caption));
        }
        for (std::size_t c = first; c < columns; ++c) {
            if (sumOfColumn[c] < 0) {
                out_ += "<td></td>";
            } else {
                // A right-aligned sum cell gets both classes, "s r", for the rule above and the
                // alignment.
                out_ += fmt::format("<td class=\"s{}\">{}</td>", layout.aligns()[c] == Align::Right ? " r" : "",
                                    escapeHtml(layout.sumText(values[sumOfColumn[c]], c)));
            }
        }
        out_ += "</tr>\n";
    }

    void flush() {
        // AtomicFile::write ignores an empty buffer and throws when the bytes cannot be written,
        // which stops the export.
        file_.write(out_);
        out_.clear();
    }

    ReportDocument& doc_;
    AtomicFile& file_;
    std::string out_;
};

}  // namespace

// A write error thrown here leaves the page unfinished in the temporary file and out of the
// target's place.
void exportHtml(ReportDocument& document, AtomicFile& file) { HtmlWriter(document, file).write(); }

}  // namespace quarnel::engine
