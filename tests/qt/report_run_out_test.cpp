// `quarnel run --out`, started as a user starts it, on every report of the
// demo catalogue with criteria known to find records: the PDF holds the
// report's title and its first row as real text (a missing font would leave
// it blank), the CSV has one line per record printed, and where asked the
// spreadsheet has the same first row with numbers as number cells. Then the
// runs that must write nothing: no records, a broken definition, a folder
// that cannot be written, an extension nobody exports.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "demo/demo_context.h"
#include "qt/demo_items.h"
#include "support/command_output.h"
#include "support/demo_db.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Result of one run: exitCode stays -1 when popen fails or when the process ends by a signal
// rather than by exiting.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Only the standard output of the command is kept; it is used for the text pdftotext prints and
// for the sheet XML that unzip prints.
std::string capture(const std::string& command) { return quarnel::testing::runCommand(command).out; }

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which the
// checks below then fail on.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Blanks and line ends as pdftotext happens to place them do not matter.
std::string squeezed(const std::string& text) {
    // Collapses each run of whitespace into one space and drops leading and trailing blanks, so "
    // Stock\n\n report " becomes "Stock report".
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// RFC 4180 records (quoted fields may hold commas, quotes and line ends).
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    // Starts with one row holding one empty field, so the first character always has a field to
    // land in; empty text gives a single row with one empty field.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Taken afresh on each character, because adding a row or a field may move the vector's
        // storage.
        std::string& field = rows.back().back();
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote and the second one is skipped; a
            // lone quote closes the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            // A quote opens quoting even in the middle of a field; text read before it stays in
            // the field.
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CR LF ends a record, and the LF is skipped here; a bare LF or CR is kept as
            // field text.
            ++i;
            // A new row is started only when more text follows, so "a,b\r\n1,2\r\n" gives two
            // rows, not three; this is what lets the test count records as rows minus the header.
            if (i + 1 < text.size()) rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    return rows;
}

// An optional minus, digits and an optional fraction: "-12.50" passes, while "+3", ".5", "1e5" and
// "1,000" do not.
bool isNumber(const std::string& s) { return std::regex_match(s, std::regex(R"(-?\d+(\.\d+)?)")); }

// The first word of the row's first cell that holds a letter: printed as it
// stands, where numbers and dates are printed in their column's format.
std::string knownWord(const std::vector<std::string>& row) {
    for (const auto& cell : row) {
        // Cells with no letter at all, such as "42" or "3.50", are skipped.
        if (std::none_of(cell.begin(), cell.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) continue;
        // Cells that begin with a yyyy-mm-dd date are skipped too, even when they also hold
        // letters.
        if (std::regex_match(cell, std::regex(R"(\d{4}-\d\d-\d\d.*)"))) continue;
        // For the row {"12", "2024-03-01 AM", "Blue pen"} this returns "Blue"; an empty result
        // means no cell qualified.
        return cell.substr(0, cell.find(' '));
    }
    return {};
}

struct CatalogueCase {
    // node goes to --node; criteria is appended to the arguments as it stands, so each non-empty
    // one begins with a space.
    std::string node, criteria;
    // Asks for a spreadsheet as a third output and for the sheet-against-CSV check.
    bool xlsx = false;
};

class RunOut : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test processes apart; removing first clears what an
        // earlier run with the same id may have left.
        dir_ = fs::temp_directory_path() / ("quarnel-run-out-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // Runs write only under "out", so outEmpty can tell whether a failing run left a file
        // behind.
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // quarnel run on the demo database (or where `source` says, as
    // "--connect DSN"); env is put before the command.
    Outcome quarnel(const std::string& args, const std::string& env = {}, const std::string& source = {}) {
        // Standard error goes to this file while standard output comes through the pipe; the file
        // is overwritten by each run.
        const fs::path err = dir_ / "stderr.txt";
        const char* bin = std::getenv("QUARNEL_BINARY_DIR");
        // QUARNEL_ERROR_LOG puts the error log inside dir_, so it is removed with the rest; the
        // caller's variables follow it, and the binary is looked for under QUARNEL_BINARY_DIR, or
        // under the current folder when that is unset.
        const std::string command = "env QUARNEL_ERROR_LOG='" + (dir_ / "error.log").string() + "' " + env + " " +
                                    (bin ? bin : ".") + std::string("/app/quarnel run ") +
                                    (source.empty() ? "--db '" + quarnel::testing::demoDatabasePath() + "'" : source) + " " +
                                    args + " 2>'" + err.string() + "'";
        Outcome o;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) o.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        // pclose waits for the child, so the error file is complete when it is read on the next
        // line.
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.err = readFile(err);
        return o;
    }

    // The first row of the transaction list of a kind, as --set lvwTrans takes it.
    std::string firstDocument(const std::string& kind) {
        // Opens the kind's panel with a from-date, presses Enter in that field to fill the list,
        // and asks for the panel as JSON.
        const Outcome o = quarnel("--node " + kind + " --set DtpTransFrom=2024-03-01 --key DtpTransFrom=Enter --json");
        const json panel = json::parse(o.out, nullptr, false);
        // Output that is not JSON, or an empty list, gives an empty id.
        if (panel.is_discarded() || panel["listview"]["rows"].empty()) return {};
        std::string id = panel["listview"]["rows"][0][0].get<std::string>();
        // Keeps the first cell only up to its first space.
        return id.substr(0, id.find(' '));
    }

    std::string scalar(const std::string& sql) {
        auto rs = quarnel::testing::openDemoConnection()->execute(sql);
        // The first column of the first row as text; no rows gives an empty string.
        return rs->eof() ? std::string() : rs->field(0).toText();
    }

    // Every report of the catalogue with criteria known to find records.
    std::vector<CatalogueCase> catalogueCases() {
    const auto [moved, stocked, serial] = quarnel::testing::demoItems();
    const auto categoryOf = quarnel::testing::demoCategoryOf;
    // Looks the brand up in the demo database; the item id is pasted into the SQL as it stands.
    auto brandOf = [&](const std::string& item) { return scalar("SELECT Brand FROM aItem WHERE ItemID = " + item); };
    // Selects the moved item and its category, each written with a leading "#".
    const std::string binCard = " --set cboBinCategory=#" + categoryOf(moved) + " --set cboItem=#" + moved;
    const std::string expiring = " --set dtpBinCardFrom=2024-03-01 --set dtpBinCardTo=2027-12-31";

    // Cases with empty criteria rely on the date range that the tests add to every run.
    std::vector<CatalogueCase> cases = {
        {"ItmMove", ""}, {"GodDiff", ""}, {"GbincardAudit", binCard, true}, {"ItemFlowAnal", ""},
        {"Itemmove", binCard}, {"ITEMDTS", ""}, {"ShipStockVar", " --set dtpBinCardFrom=2024-03-01"},
        {"Itemstock", "", true}, {"Itemstock", " --set chkneg=1"}, {"Itemstock", " --set chkopen=1"},
        {"Itemstock", " --set chkLocWise=1"}, {"Itemstock", " --set chkExpWise=1"}, {"Itemstock", " --set chkShipment=1"},
        {"Godownlocwise", ""}, {"GodownExpWise", expiring}, {"ITEMEXPIRY", expiring}, {"Stockout", ""},
        {"serialitemstock", " --set lstcate=" + categoryOf(serial)}, {"serialitemissuestock", ""},
        {"Items", " --set lstcate=" + categoryOf(stocked) + " --set 'cbobrand=" + brandOf(stocked) + "'"},
        {"Stockclearanal", ""}, {"Stkveranal", ""}, {"StkWroffanal", ""}, {"ItemRec", ""},
        {"UserInv", ""}, {"AINVAR", ""}, {"StockAgeing", ""},
    };
    // Some damage clearings clear nothing: take one that does.
    const std::string clearing = scalar(
        "SELECT MIN(dchClearingID) FROM LOiDamageClearingHeader h WHERE dchGodownID = 1 AND dchCancelled = 0 "
        "AND EXISTS (SELECT 1 FROM LOiDamageClearingDetail d WHERE d.dcdClearingID = h.dchClearingID)");
    // Each transaction kind gets two cases: its single chosen document, and a summary over all
    // documents in a date range; only the GoodsArr summary also asks for a spreadsheet.
    for (const char* kind : {"GoodsArr", "Desptoshop", "StkWriteoff", "PurchaseReturn", "Assettransfer", "DesptoGdn",
                             "StkVer", "Damclear", "spldesptoshop", "ItemSplit", "TotalStockVerific"}) {
        // Damclear takes the clearing found above instead of the first listed one.
        const std::string document = std::string(kind) == "Damclear" ? clearing : firstDocument(kind);
        cases.push_back({kind, " --set DtpTransFrom=2024-03-01 --key DtpTransFrom=Enter --set lvwTrans=" + document});
        cases.push_back({kind, " --set chksummary=1 --set optall=1 --set DtpTransFrom=2024-03-01 --set dtpTransTo=2026-03-31",
                         std::string(kind) == "GoodsArr"});
    }
    return cases;
    }

    fs::path out(const std::string& name) const { return dir_ / "out" / name; }
    bool outEmpty() const { return fs::is_empty(dir_ / "out"); }

    fs::path dir_;
};

// The spreadsheet against the CSV: one row marked "Detail" per record, and
// the first of them, after its "Line" mark, holds the CSV's first record:
// text cells the same text, numbers number cells of the same value.
void expectSheetRowMatches(const fs::path& xlsx, const std::vector<std::string>& csvRow, long records) {
    // unzip -p prints the first worksheet's XML to standard output.
    const std::string sheet = capture("unzip -p '" + xlsx.string() + "' xl/worksheets/sheet1.xml");
    const std::regex rowRe(R"(<row r="\d+"[^>]*>(.*?)</row>)");
    long details = 0;
    std::string first;
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), rowRe); it != std::sregex_iterator(); ++it) {
        const std::string cells = (*it)[1];
        // Only rows holding the inline text "Detail" count as records.
        if (cells.find("<t>Detail</t>") == std::string::npos) continue;
        // The first of them is kept, to compare against the first CSV record.
        if (details++ == 0) first = cells;
    }
    EXPECT_EQ(details, records) << xlsx;
    ASSERT_FALSE(first.empty()) << xlsx;
    // Captures the column letters, the attributes, and the body; a self-closing cell gives an
    // empty body.
    const std::regex cellRe(R"(<c r="([A-Z]+)\d+"([^>]*?)(?:/>|>(.*?)</c>))");
    for (auto it = std::sregex_iterator(first.begin(), first.end(), cellRe); it != std::sregex_iterator(); ++it) {
        const std::string ref = (*it)[1], attrs = (*it)[2], body = (*it)[3];
        std::size_t column = 0;
        // Letters read in base 26 with A as 1: "B" is 2, "Z" is 26, "AB" is 28.
        for (char letter : ref) column = column * 26 + static_cast<std::size_t>(letter - 'A' + 1);
        if (column == 1) continue;  // the "Line" mark
        // Column B holds the CSV's first field, so "D" gives 4, then 2, which is csvRow[2].
        column -= 2;
        ASSERT_LT(column, csvRow.size()) << ref;
        const std::string& expected = csvRow[column];
        if (isNumber(expected)) {
            EXPECT_EQ(attrs.find("inlineStr"), std::string::npos) << ref << " is not a number cell";
            std::smatch v;
            ASSERT_TRUE(std::regex_search(body, v, std::regex("<v>([^<]*)</v>"))) << ref;
            // Numbers must match within half a cent.
            EXPECT_NEAR(std::stod(v[1]), std::stod(expected), 0.005) << ref;
        } else if (std::regex_match(expected, std::regex(R"(\d{4}-\d\d-\d\d)"))) {
            // A date is only required not to be an inline string; its value is not compared.
            EXPECT_EQ(attrs.find("inlineStr"), std::string::npos) << ref << " is not a date cell";
        } else {
            // Only the text before the first '&' is compared, since the sheet XML writes '&' as an
            // escape.
            EXPECT_NE(body.find("<t>" + expected.substr(0, expected.find('&')) ), std::string::npos) << ref;
        }
    }
}

TEST_F(RunOut, EveryReportOfTheCatalogueExportsItsRecords) {
    const std::vector<CatalogueCase> cases = catalogueCases();
    int n = 0;
    for (const auto& c : cases) {
        const std::string label = c.node + c.criteria;
        SCOPED_TRACE(label);
        // A counter names each case's files, so cases never overwrite one another.
        const std::string name = std::to_string(++n);
        // Every case gets the same bin-card date range first, with its own criteria after it.
        std::string args = "--node " + c.node + " --set dtpBinCardFrom=2025-01-01 --set dtpBinCardTo=2026-03-31" +
                           c.criteria + " --out '" + out(name + ".pdf").string() + "' --out '" + out(name + ".csv").string() + "'";
        if (c.xlsx) args += " --out '" + out(name + ".xlsx").string() + "'";
        const Outcome o = quarnel(args + " --json");
        ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
        const json result = json::parse(o.out);
        const long records = result["records"].get<long>();
        ASSERT_GT(records, 0) << o.out;
        // One written entry per --out given.
        EXPECT_EQ(result["written"].size(), c.xlsx ? 3u : 2u);

        const auto csv = parseCsv(readFile(out(name + ".csv")));
        ASSERT_GE(csv.size(), 2u);
        // One header line plus one line per record.
        EXPECT_EQ(static_cast<long>(csv.size()) - 1, records) << "one CSV line per record";

        const std::string pdf = squeezed(capture("pdftotext -enc UTF-8 '" + out(name + ".pdf").string() + "' -"));
        // The title is squeezed as well, so its spacing does not need to match the PDF's text.
        EXPECT_NE(pdf.find(squeezed(result["title"].get<std::string>())), std::string::npos) << pdf.substr(0, 400);
        const std::string word = knownWord(csv[1]);
        EXPECT_FALSE(word.empty());
        EXPECT_NE(pdf.find(word), std::string::npos) << word << " is not in " << pdf.substr(0, 400);

        if (c.xlsx) expectSheetRowMatches(out(name + ".xlsx"), csv[1], records);
    }
}

// One truth: the same report on the same world is the same file, byte for
// byte, from the embedded file and from the server.
TEST_F(RunOut, EveryReportGivesTheSameCsvFromTheFileAndTheServer) {
    const char* server = std::getenv("QUARNEL_TEST_CONNECT");
    // Skips when the variable is unset or empty.
    if (!server || !*server) GTEST_SKIP() << "QUARNEL_TEST_CONNECT not set";
    int n = 0;
    for (const auto& c : catalogueCases()) {
        SCOPED_TRACE(c.node + c.criteria);
        const std::string name = std::to_string(++n);
        const std::string args = "--node " + c.node + " --set dtpBinCardFrom=2025-01-01 --set dtpBinCardTo=2026-03-31" +
                                 c.criteria + " --out '";
        const Outcome file = quarnel(args + out(name + "-file.csv").string() + "'");
        // The same arguments, but run against the server through --connect instead of the demo
        // file.
        const Outcome onServer = quarnel(args + out(name + "-server.csv").string() + "'", {},
                                         std::string("--connect '") + server + "'");
        ASSERT_EQ(file.exitCode, 0) << file.out << file.err;
        ASSERT_EQ(onServer.exitCode, 0) << onServer.out << onServer.err;
        const std::string expected = readFile(out(name + "-file.csv"));
        EXPECT_FALSE(expected.empty());
        // On a mismatch the message gives a diff command for the two files.
        EXPECT_TRUE(readFile(out(name + "-server.csv")) == expected)
            << "diff '" << out(name + "-file.csv").string() << "' '" << out(name + "-server.csv").string() << "'";
    }
}

TEST_F(RunOut, WritesNothingWhenThereIsNothingToWriteOrItCannot) {
    const fs::path broken = dir_ / "reports";
    // A copy of the report definitions in which one file is overwritten with a section header left
    // unclosed on its second line; only the case that points QUARNEL_COMPONENT_FOLDER at the copy
    // reads it.
    fs::copy(fs::path(QUARNEL_SOURCE_DIR) / "reports", broken, fs::copy_options::recursive);
    std::ofstream(broken / "VELDA" / "reports" / "rptgodownstockitems.rpt") << "name = 'Godown stock'\n[data\nsql = 1\n";

    struct Case {
        const char* label;
        std::string args, env;
        int exitCode;
        const char* said;  // in the output or the error output
    };
    // Each case names the exit code and a phrase expected in either output; a run that finds no
    // records still exits 0.
    const Case cases[] = {
        {"no records", "--node ItmMove --set dtpBinCardFrom=2030-01-01 --set dtpBinCardTo=2030-12-31 --out '" +
                           out("r.pdf").string() + "'", "", 0, "No data to Print"},
        {"a definition that does not parse", "--node Itemstock --out '" + out("r.pdf").string() + "'",
         "QUARNEL_COMPONENT_FOLDER='" + (broken / "Inventory").string() + "'", 1, "rptgodownstockitems.rpt, line 2"},
        {"a folder that does not exist", "--node Itemstock --out '" + (dir_ / "out" / "missing" / "r.pdf").string() + "'",
         "", 1, "cannot be written"},
        {"an extension nobody exports", "--node Itemstock --out '" + out("r.doc").string() + "'", "", 1,
         "use a file ending in"},
        {"one of two files cannot be written", "--node Itemstock --out '" + out("r.csv").string() + "' --out '" +
             (dir_ / "out" / "missing" / "r.pdf").string() + "'", "", 1, "cannot be written"},
        {"one file named twice", "--node Itemstock --out '" + out("r.csv").string() + "' --out '" +
             (dir_ / "out" / "." / "r.csv").string() + "'", "", 1, "twice in one run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = quarnel(c.args, c.env);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.out << o.err;
        EXPECT_NE((o.out + o.err).find(c.said), std::string::npos) << o.out << o.err;
        // All cases share one "out" folder, so a file left by any case also fails every later
        // check.
        EXPECT_TRUE(outEmpty()) << "a file was left behind";
    }
}

// The files are written, but the audit line cannot be: the run's errors and
// the error log say so, naming the audit log.
TEST_F(RunOut, AnAuditLineThatCannotBeWrittenIsReported) {
    fs::create_directories(dir_ / "audit.log");  // where the audit log goes, beside the error log
    // The directory made above stands where the audit log would be written, so only that write
    // fails.
    const Outcome o = quarnel("--node Itemstock --out '" + out("r.csv").string() + "' --json");
    EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
    EXPECT_TRUE(fs::exists(out("r.csv")));
    const json result = json::parse(o.out, nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << o.out;
    // The failed audit write is the run's only error, and the exit code stays 0.
    ASSERT_EQ(result["errors"].size(), 1u) << o.out;
    EXPECT_NE(result["errors"][0]["description"].get<std::string>().find("audit log"), std::string::npos) << o.out;
    EXPECT_EQ(result["errors"][0]["user"], quarnel::demo::kDemoUserId);
    // The error log is in dir_, where the run was told to put it.
    EXPECT_NE(readFile(dir_ / "error.log").find("audit log"), std::string::npos);
}

TEST_F(RunOut, SignalStopsARunWhoseStatementHasNotGivenARowAndLeavesNothing) {
    // The movement report made to count for hours before its first row.
    const fs::path slow = dir_ / "reports";
    fs::copy(fs::path(QUARNEL_SOURCE_DIR) / "reports", slow, fs::copy_options::recursive);
    const fs::path definition = slow / "Inventory" / "Reports" / "rptGodownMovement.rpt";
    std::string text = readFile(definition);
    const std::string selection = "{selection}";
    ASSERT_NE(text.find(selection), std::string::npos);
    // Adds a recursive count up to 100000000000 to the selection, so the statement runs for a long
    // time before it gives its first row.
    text.replace(text.find(selection), selection.size(),
                 "{selection} AND (SELECT count(*) FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
                 "SELECT n + 1 FROM c WHERE n < 100000000000) SELECT n FROM c)) > 0");
    std::ofstream(definition) << text;

    const char* bin = std::getenv("QUARNEL_BINARY_DIR");
    for (const std::string signal : {"INT", "TERM"}) {
        SCOPED_TRACE(signal);
        const std::string command =
            "QUARNEL_ERROR_LOG='" + (dir_ / "error.log").string() + "' QUARNEL_COMPONENT_FOLDER='" +
            (slow / "Inventory").string() + "' " + (bin ? bin : ".") + "/app/quarnel run --db '" +
            quarnel::testing::demoDatabasePath() + "' --node ItmMove --set dtpBinCardFrom=2024-01-01 " +
            "--set dtpBinCardTo=2024-12-31 --out '" + out("moves.pdf").string() + "' --json 2>/dev/null & " +
            "pid=$!; sleep 1; kill -" + signal + " $pid; wait $pid";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        // INT and TERM both end the run with exit code 130.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 130) << output;
        const json result = json::parse(output, nullptr, false);
        ASSERT_FALSE(result.is_discarded()) << output;
        // Nothing is listed as written and nothing is left on disk.
        EXPECT_TRUE(result["written"].empty());
        ASSERT_EQ(result["errors"].size(), 1u) << output;
        EXPECT_EQ(result["errors"][0]["description"], "The report was stopped before it was finished.");
        // The error names the demo user who ran the report.
        EXPECT_EQ(result["errors"][0]["user"], quarnel::demo::kDemoUserId) << "the user who ran it";
        EXPECT_TRUE(outEmpty()) << "a file was left behind";
    }
}

}  // namespace
