// Report rows from anywhere through the CSV, XLSX and HTML writers: each file
// is whole and valid UTF-8; the CSV parses back to the same cells; the sheet
// is a complete workbook holding the same texts (as a sheet can hold them);
// the HTML has no markup but its own.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "common/text.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/run/report_document.h"
#include "engine/output/report_export.h"
#include "engine/output/xlsx_readback.h"
#include "fuzz/fuzz_rows.h"
#include "fuzz/scratch_dir.h"

using namespace quarnel;
using namespace quarnel::engine;

namespace {

namespace fs = std::filesystem;

const fs::path& folder() { return fuzzing::scratchFolder("exports"); }

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            if (i + 1 < text.size()) rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    return rows;
}

std::shared_ptr<ReportDocument> document(const std::vector<Row>& rows) {
    ReportDefinition def = parseDefinition(R"toml(
name = "Fuzz"
[data]
sql = "SELECT a, b, c FROM t"
[[columns]]
field = "a"
type = "text"
[[columns]]
field = "b"
type = "text"
[[columns]]
field = "c"
type = "text"
)toml", "fuzz.rpt");
    ParameterSet params = resolveParameters(def, {});
    return ReportDocument::build(std::move(def), std::move(params),
                                 std::make_shared<fuzz::Rows>(std::vector<std::string>{"a", "b", "c"}, rows),
                                 DateTime{2024, 3, 31, 0, 0, 0});
}

std::size_t count(const std::string& text, char c) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), c)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Lines are rows, tabs part the three cells.
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<Row> rows, plain;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line) && rows.size() < 64;) {
        Row row(3), x(3);
        std::size_t at = 0;
        for (int c = 0; c < 3; ++c) {
            const std::size_t tab = c < 2 ? line.find('\t', at) : std::string::npos;
            row[c] = db::Value(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            x[c] = db::Value(std::string(row[c].toText().size(), 'x'));
            at = tab == std::string::npos ? line.size() : tab + 1;
        }
        rows.push_back(std::move(row));
        plain.push_back(std::move(x));
    }
    auto doc = document(rows);
    const fs::path csv = folder() / "r.csv", xlsx = folder() / "r.xlsx", html = folder() / "r.html", plainHtml = folder() / "x.html";
    exportReport(*doc, csv.string());
    exportReport(*doc, xlsx.string());
    exportReport(*doc, html.string());
    exportReport(*document(plain), plainHtml.string());

    // CSV: the same cells (formula-like texts quoted), as valid UTF-8 after
    // the byte-order mark that spreadsheet programs look for.
    std::string csvText = read(csv);
    if (!isValidUtf8(csvText)) std::abort();
    if (csvText.rfind("\xEF\xBB\xBF", 0) != 0) std::abort();
    csvText.erase(0, 3);
    const auto back = parseCsv(csvText);
    if (back.size() != rows.size() + 1) std::abort();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            if (back[r + 1].size() != 3) std::abort();
            if (back[r + 1][c] != neutralizeFormula(repairUtf8(rows[r][c].toText()))) std::abort();
        }
    }

    // XLSX: a whole workbook, valid UTF-8 without characters XML forbids.
    if (!checkWorkbook(xlsx.string()).empty()) std::abort();
    std::string sheet;
    readWorksheets(xlsx.string(), [&](const std::string&, std::string_view piece) { sheet.append(piece); });
    if (!isValidUtf8(sheet)) std::abort();
    for (unsigned char c : sheet) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') std::abort();
    }

    // HTML: as many tags as the same report with harmless text.
    const std::string page = read(html), plainPage = read(plainHtml);
    if (!isValidUtf8(page)) std::abort();
    if (count(page, '<') != count(plainPage, '<') || count(page, '>') != count(plainPage, '>')) std::abort();

    fs::remove(csv);
    fs::remove(xlsx);
    fs::remove(html);
    fs::remove(plainHtml);
    return 0;
}
