// The report as a spreadsheet, written by libxlsxwriter in its
// constant-memory mode (each row goes to disk as it is written). The sheet is
// the flat table of export_table.h with a first column "Line" that marks each
// row: "Detail" for the report's rows, and "Group header", "Group total" and
// "Grand total" for the printed report's other lines, whose text stands in
// the last column "Caption" (filter "Line" on "Detail" to pivot the rows).
// Numbers and dates are real number and date cells in the column's format;
// texts are always string cells, never formulas. A report longer than a
// sheet goes on over further sheets, each with the captions.
#include <fmt/format.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/text.h"
#include "engine/output/atomic_file.h"
#include "engine/output/export_table.h"
#include "engine/output/report_export.h"
#include "engine/output/xlsx_readback.h"

namespace quarnel::engine {

namespace {

std::size_t utf8Length(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Bytes of the first n characters of s.
std::size_t bytesOfFirst(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t chars = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) break;
    }
    return i;
}

// Sheet names: at most 31 characters, none of []:*?/\, no blanks or
// apostrophes at either end; a longer title is shortened at a word.
std::string sheetName(const std::string& title, int part) {
    std::string name;
    for (char c : title) {
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) name += c;
    }
    auto trimEnds = [](std::string& s) {
        const auto first = s.find_first_not_of(" '");
        if (first == std::string::npos) {
            s.clear();
            return;
        }
        s = s.substr(first, s.find_last_not_of(" '") - first + 1);
    };
    trimEnds(name);
    if (name.empty()) name = "Report";
    const std::string suffix = part > 1 ? fmt::format(" ({})", part) : "";
    const std::size_t room = 31 - suffix.size();
    if (utf8Length(name) > room) {
        std::size_t keep = bytesOfFirst(name, room);
        // The last blank within them ends the last whole word; a single long word is cut.
        const std::size_t blank = name.substr(0, keep + 1).rfind(' ');
        if (blank != std::string::npos && blank > 0) keep = blank;
        name.resize(keep);
        trimEnds(name);
        if (name.empty()) name = "Report";
    }
    return name + suffix;
}

// A sheet cell holds at most this many characters, counted as the
// spreadsheet counts them: in UTF-16 units, so a character beyond U+FFFF
// (four bytes of UTF-8, an emoji) counts twice.
constexpr std::size_t kCellLimit = 32767;

std::size_t utf16Units(unsigned char leadByte) {
    if ((leadByte & 0xC0) == 0x80) return 0;  // a continuation byte
    return leadByte >= 0xF0 ? 2 : 1;
}
constexpr std::string_view kCutMarker = "[\xE2\x80\xA6]";  // "[…]", three characters

// Text as a sheet can hold it: the control characters XML does not allow
// (all below U+0020 but tab, line feed and carriage return; U+FFFE and
// U+FFFF) are dropped, and a text longer than a cell holds is cut, with a
// marker, at a character boundary. The text is well-formed UTF-8 already.
std::string sheetText(std::string_view text, const RowSource& notes) {
    std::string out;
    out.reserve(text.size());
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        if (b == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        characters += utf16Units(b);
        out += text[i];
    }
    if (characters > kCellLimit) {
        // Keep what fits in kCellLimit - 3 units, then the marker.
        std::size_t keep = 0;
        for (std::size_t units = 0; keep < out.size(); ++keep) {
            units += utf16Units(static_cast<unsigned char>(out[keep]));
            if (units > kCellLimit - 3) break;
        }
        out.resize(keep);
        out += kCutMarker;
        notes.noteOnce(fmt::format("A text longer than a spreadsheet cell holds ({} characters) was cut, ending in {}.",
                                   kCellLimit, kCutMarker));
    }
    return out;
}

// The column's date pattern as a spreadsheet number format.
std::string sheetDateFormat(const ColumnDef& column) {
    std::string f;
    for (char c : datePattern(column)) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (column.type == ColumnType::DateTime) f += " hh:mm";
    return f;
}

class Workbook {
public:
    Workbook(const AtomicFile& file, const std::string& tmpdir) : file_(file), tmpdir_(tmpdir) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        options.use_zip64 = LXW_TRUE;
        errno = 0;
        wb_ = workbook_new_opt(file.tempPath().c_str(), &options);
        if (!wb_) file.fail(errno ? std::strerror(errno) : "the spreadsheet could not be started");
    }
    ~Workbook() {
        if (wb_) workbook_close(wb_);  // after a failure: only to release it; the file is thrown away
    }
    void close() {
        errno = 0;
        const lxw_error err = workbook_close(wb_);
        const int cause = errno;
        wb_ = nullptr;
        // The library's own words for a failed file write name only its zip
        // layer ("Zip generic error ZIP_ERRNO"); the system's say why.
        if (err != LXW_NO_ERROR) file_.fail(cause ? std::strerror(cause) : lxw_strerror(err));
    }
    lxw_workbook* get() const { return wb_; }

private:
    const AtomicFile& file_;
    std::string tmpdir_;
    lxw_workbook* wb_ = nullptr;
};

}  // namespace

void exportXlsx(ReportDocument& document, AtomicFile& file) {
    const auto columns = exportColumns(document.model());
    const RowSource& notes = document.source();
    std::string folder = std::filesystem::path(file.tempPath()).parent_path().string();
    Workbook book(file, folder.empty() ? "." : folder);

    auto newFormat = [&] {
        lxw_format* f = workbook_add_format(book.get());
        if (!f) file.fail("the spreadsheet ran out of memory");
        return f;
    };
    lxw_format* bold = newFormat();
    format_set_bold(bold);
    // Per column: its number and date format, plain and bold (for total lines).
    struct Formats {
        lxw_format *number = nullptr, *date = nullptr, *boldNumber = nullptr;
    };
    std::vector<Formats> formats;
    for (const auto& c : columns) {
        Formats f;
        f.boldNumber = newFormat();
        format_set_bold(f.boldNumber);
        if (!c.def.format.empty() && c.def.type != ColumnType::Date && c.def.type != ColumnType::DateTime &&
            c.def.format.find_first_of("0#") != std::string::npos) {
            f.number = newFormat();
            format_set_num_format(f.number, c.def.format.c_str());
            format_set_num_format(f.boldNumber, c.def.format.c_str());
        }
        f.date = newFormat();
        format_set_num_format(f.date, sheetDateFormat(c.def).c_str());
        formats.push_back(f);
    }

    const std::string selection = selectionLine(document.model());
    const std::string title = document.title().empty() ? document.model().def.displayName() : document.title();
    const auto first = static_cast<lxw_col_t>(1);                       // column of the first table column
    const auto captionCol = static_cast<lxw_col_t>(columns.size() + 1);  // the "Caption" column
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = 0;
    int part = 0;
    auto check = [&](lxw_error err) {
        if (err != LXW_NO_ERROR) file.fail(lxw_strerror(err));
    };
    auto newSheet = [&] {
        sheet = workbook_add_worksheet(book.get(), sheetName(sheetText(title, notes), ++part).c_str());
        if (!sheet) file.fail("the worksheet could not be added");
        check(worksheet_set_column(sheet, 0, 0, 13, nullptr));
        check(worksheet_write_string(sheet, 0, 0, "Line", bold));
        // The selection goes beside the table, not into it, so the captions
        // stay the first row that imports and filters read.
        if (!selection.empty()) check(worksheet_write_comment(sheet, 0, 0, sheetText(selection, notes).c_str()));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(first + c);
            // Width in characters of the default font, about two per millimetre.
            check(worksheet_set_column(sheet, col, col, columns[c].def.width / 2.0, nullptr));
            check(worksheet_write_string(sheet, 0, col, sheetText(columns[c].caption, notes).c_str(), bold));
        }
        check(worksheet_set_column(sheet, captionCol, captionCol, 40, nullptr));
        check(worksheet_write_string(sheet, 0, captionCol, "Caption", bold));
        worksheet_freeze_panes(sheet, 1, 0);
        row = 1;
    };
    newSheet();
    forEachExportLine(document, columns, true, [&](const ExportLine& line) {
        if (row >= LXW_ROW_MAX) newSheet();
        const bool detail = line.kind == ExportLineKind::Detail;
        check(worksheet_write_string(sheet, row, 0, exportLineName(line.kind).c_str(), detail ? nullptr : bold));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(first + c);
            const Cell& cell = line.cells[c];
            switch (cell.kind) {
                case Cell::Kind::Empty: break;
                case Cell::Kind::Number:
                    check(worksheet_write_number(sheet, row, col, printedNumber(cell.number, parseNumberFormat(columns[c].def.format)),
                                                 detail ? formats[c].number : formats[c].boldNumber));
                    break;
                case Cell::Kind::Date:
                    if (cell.date.year >= 1900) {
                        lxw_datetime dt{cell.date.year, cell.date.month, cell.date.day, cell.date.hour, cell.date.minute,
                                        static_cast<double>(cell.date.second)};
                        check(worksheet_write_datetime(sheet, row, col, &dt, formats[c].date));
                    } else {  // before the spreadsheet calendar starts
                        check(worksheet_write_string(sheet, row, col, sheetText(cellText(cell, columns[c].def), notes).c_str(), nullptr));
                    }
                    break;
                case Cell::Kind::Text: check(worksheet_write_string(sheet, row, col, sheetText(cell.text, notes).c_str(), nullptr)); break;
            }
        }
        if (!line.caption.empty()) check(worksheet_write_string(sheet, row, captionCol, sheetText(line.caption, notes).c_str(), bold));
        ++row;
    });
    book.close();
    // Failed writes to the library's own temporary files go unreported: a
    // sheet cut short shows only when it is read back.
    if (std::string problem = checkWorkbook(file.tempPath()); !problem.empty()) {
        file.fail("the spreadsheet came out incomplete (" + problem + ")");
    }
}

}  // namespace quarnel::engine
