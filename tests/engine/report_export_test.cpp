// Exports read back: CSV parsed, the spreadsheet's sheet XML unpacked, the
// HTML page searched; and a failure part-way leaves no file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/error.h"
#include "common/text.h"
#include "engine/output/atomic_file.h"
#include "engine/output/output_set.h"
#include "engine/output/report_export.h"
#include "engine/output/xlsx_readback.h"
#include "report_fixture.h"
#include "support/small_disk.h"

namespace quarnel::engine {
namespace {

namespace fs = std::filesystem;
using testing::groupedDocument;
using testing::groupedSource;

class ReportExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("quarnel-export-{}-{}", ::getpid(), counter_++);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string command(const std::string& cmd) {
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }

    fs::path dir_;
    static inline int counter_ = 0;
};

// RFC 4180 records: quoted fields may hold commas, quotes (doubled) and line breaks.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field), field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field), field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    rows.pop_back();  // after the last CRLF
    return rows;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The cells of a sheet's XML by reference ("B2"): inline text, or the number.
std::map<std::string, std::string> sheetCells(const std::string& xml, std::map<std::string, std::string>* kinds = nullptr) {
    std::map<std::string, std::string> out;
    for (std::size_t at = xml.find("<c r=\""); at != std::string::npos; at = xml.find("<c r=\"", at + 1)) {
        const auto refEnd = xml.find('"', at + 6);
        const std::string ref = xml.substr(at + 6, refEnd - at - 6);
        const auto open = xml.find('>', at);
        if (xml[open - 1] == '/') continue;  // an empty styled cell
        const auto close = xml.find("</c>", open);
        const std::string head = xml.substr(at, open - at), body = xml.substr(open + 1, close - open - 1);
        const auto t = body.find("<t>") != std::string::npos ? body.find("<t>") + 3 : body.find("<v>") + 3;
        out[ref] = body.substr(t, body.find('<', t) - t);
        if (kinds) (*kinds)[ref] = head.find("t=\"inlineStr\"") != std::string::npos ? "text"
                                   : body.find("<f>") != std::string::npos ? "formula" : "number";
    }
    return out;
}

TEST_F(ReportExport, CsvIsAFlatTableWithGroupKeysQuotingNumbersAndDates) {
    auto rows = testing::groupedRows();
    rows[0][1] = db::Value("X \"1\", big\r\nsecond line");
    auto doc = groupedDocument(groupedSource(rows));
    exportReport(*doc, path("stock.CSV"));
    const std::string text = read(path("stock.CSV"));
    ASSERT_EQ(text.substr(0, 3), kBom);  // UTF-8 as spreadsheet programs recognise it
    const auto csv = parseCsv(text.substr(3));
    ASSERT_EQ(csv.size(), 19u);  // the rows only: no group or total lines
    EXPECT_EQ(csv[0], (std::vector<std::string>{"Category", "Code", "Quantity", "Day"}));
    EXPECT_EQ(csv[1], (std::vector<std::string>{"A", "X \"1\", big\r\nsecond line", "1.50", "2024-03-01"}));
    EXPECT_EQ(csv[18], (std::vector<std::string>{"C", "C01", "1234.50", "2024-03-01"}));
}

TEST_F(ReportExport, FormulaLikeTextsAreNeutralisedAndNumbersStayNumbers) {
    auto rows = testing::groupedRows();
    const char* texts[] = {"=1+1", "+49 30 1234", "-5", "@SUM(A1:A9)", "\tTab", "\rReturn", "Müller", "O'Neil = ok"};
    for (std::size_t i = 0; i < std::size(texts); ++i) rows[i][1] = db::Value(texts[i]);
    rows[0][2] = db::Value(-1.5);
    auto doc = groupedDocument(groupedSource(rows));
    exportReport(*doc, path("tricky.csv"));
    const auto csv = parseCsv(read(path("tricky.csv")).substr(3));
    const char* expected[] = {"'=1+1", "'+49 30 1234", "'-5", "'@SUM(A1:A9)", "'\tTab", "'\rReturn", "Müller", "O'Neil = ok"};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(csv[i + 1][1], expected[i]) << texts[i];
    EXPECT_EQ(csv[1][2], "-1.50");  // a negative number is a number, not a formula

    // The spreadsheet keeps every text a text cell, as it was.
    exportReport(*doc, path("tricky.xlsx"));
    std::map<std::string, std::string> kinds;
    const auto cells = sheetCells(command("unzip -p '" + path("tricky.xlsx") + "' xl/worksheets/sheet1.xml"), &kinds);
    EXPECT_EQ(cells.at("C3"), "=1+1");
    EXPECT_EQ(kinds.at("C3"), "text");
    EXPECT_EQ(cells.at("C5"), "-5");
    EXPECT_EQ(kinds.at("C5"), "text");
    EXPECT_EQ(kinds.at("D3"), "number");
    for (const auto& [ref, kind] : kinds) EXPECT_NE(kind, "formula") << ref;
}

TEST_F(ReportExport, XlsxHasGroupKeysMarkedTotalLinesAndTypedCells) {
    auto doc = groupedDocument(groupedSource());
    exportReport(*doc, path("stock.xlsx"));
    std::map<std::string, std::string> kinds;
    const auto cells = sheetCells(command("unzip -p '" + path("stock.xlsx") + "' xl/worksheets/sheet1.xml"), &kinds);
    ASSERT_FALSE(cells.empty());
    auto rowOf = [&](int r) {
        std::vector<std::string> out;
        for (char c = 'A'; c <= 'F'; ++c) {
            auto it = cells.find(fmt::format("{}{}", c, r));
            out.push_back(it == cells.end() ? "" : it->second);
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(rowOf(1), (V{"Line", "Category", "Code", "Quantity", "Day", "Caption"}));
    EXPECT_EQ(rowOf(2), (V{"Group header", "A", "", "", "", "Cat A"}));
    EXPECT_EQ(rowOf(3), (V{"Detail", "A", "A01", "1.5", "45352", ""}));  // 2024-03-01 is day 45352
    EXPECT_EQ(rowOf(8), (V{"Group total", "A", "", "22.5", "", "Total A (5)"}));
    EXPECT_EQ(rowOf(9), (V{"Group header", "B", "", "", "", "Cat B"}));
    EXPECT_EQ(rowOf(26), (V{"Grand total", "", "", "9057", "", "All (18)"}));
    EXPECT_EQ(rowOf(27), (V{"", "", "", "", "", ""}));
    EXPECT_EQ(kinds.at("D3"), "number");
    EXPECT_EQ(kinds.at("D26"), "number");
    EXPECT_EQ(kinds.at("E3"), "number");
    EXPECT_NE(command("unzip -p '" + path("stock.xlsx") + "' xl/worksheets/sheet1.xml").find("<c r=\"D3\" s=\""), std::string::npos);
    const std::string styles = command("unzip -p '" + path("stock.xlsx") + "' xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
}

// Money is summed exactly and rounded half away from zero where it prints:
// lines of 0.30, 0.015 and 12.34 make 12.655, printed 12.66 (12.65 in
// doubles), and every output carries the figure the page prints.
TEST_F(ReportExport, MoneyIsSummedExactlyAndEveryOutputCarriesThePrintedFigure) {
    std::vector<Row> rows;
    int day = 0;
    for (double qty : {0.30, 0.015, 12.34}) {
        rows.push_back({db::Value("A"), db::Value(fmt::format("A{}", ++day)), db::Value(qty), db::Value("2024-03-01")});
    }
    auto doc = groupedDocument(groupedSource(rows));
    exportReport(*doc, path("money.csv"));
    exportReport(*doc, path("money.xlsx"));
    exportReport(*doc, path("money.html"));
    const auto csv = parseCsv(read(path("money.csv")).substr(3));
    EXPECT_EQ(csv[2][2], "0.02");  // 0.015 is a half: away from zero
    const auto cells = sheetCells(command("unzip -p '" + path("money.xlsx") + "' xl/worksheets/sheet1.xml"));
    EXPECT_EQ(cells.at("D4"), "0.02");
    EXPECT_EQ(cells.at("D6"), "12.66");  // the group total
    EXPECT_EQ(cells.at("D7"), "12.66");  // the grand total
    EXPECT_NE(read(path("money.html")).find("<td class=\"s r\">12.66</td>"), std::string::npos);
}

// A column the report leaves blank (a price it may not show) has blank
// totals too, on the page and in every export, where they printed 0.00.
TEST_F(ReportExport, AColumnWithNoFiguresHasNoTotals) {
    auto rows = testing::groupedRows();
    for (auto& row : rows) row[2] = db::Value();
    rows.back()[2] = db::Value(2.5);  // category C has one figure, A and B none
    auto doc = groupedDocument(groupedSource(rows));
    exportReport(*doc, path("hidden.xlsx"));
    exportReport(*doc, path("hidden.html"));
    const auto cells = sheetCells(command("unzip -p '" + path("hidden.xlsx") + "' xl/worksheets/sheet1.xml"));
    EXPECT_EQ(cells.count("D8"), 0u);  // A's total: no cell
    EXPECT_EQ(cells.at("D26"), "2.5");                // the grand total counts C's figure
    const std::string html = read(path("hidden.html"));
    const auto totalA = html.find("Total A (5)</td><td class=\"s");
    ASSERT_NE(totalA, std::string::npos);
    EXPECT_EQ(html.substr(html.find('>', totalA + 16) + 1, 5), "</td>");  // an empty sum cell
    EXPECT_EQ(html.find("0.00"), std::string::npos);
    std::string printed;
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const auto& t : doc->page(p).texts) printed += t.text + "\n";
    EXPECT_EQ(printed.find("0.00"), std::string::npos) << printed;
    EXPECT_NE(printed.find("2.50"), std::string::npos);
}

TEST_F(ReportExport, HtmlIsOnePageWithHeaderGroupsAndTotals) {
    auto doc = groupedDocument(groupedSource());
    exportReport(*doc, path("stock.html"));
    const std::string html = read(path("stock.html"));
    EXPECT_NE(html.find("<title>Stock, &quot;all&quot; &lt;godowns&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("<td>A01</td><td class=\"r\">1.50</td><td>01/03/2024</td>"), std::string::npos);
    EXPECT_NE(html.find("Cat B</td>"), std::string::npos);
    EXPECT_NE(html.find("<td colspan=\"1\">Total B (12)</td><td class=\"s r\">7,800.00</td>"), std::string::npos);
    EXPECT_NE(html.find("All (18)"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);  // nothing outside the file
}

TEST_F(ReportExport, ZeroRecordsGiveCaptionsOnly) {
    auto doc = groupedDocument(groupedSource({}));
    exportReport(*doc, path("empty.csv"));
    EXPECT_EQ(read(path("empty.csv")), std::string(kBom) + "Category,Code,Quantity,Day\r\n");
}

// (A PDF is paged from the rows the count kept, so a report this small is not
// read a second time and has no read to break.)
// Every output of a run comes from the rows it read once: no export runs the
// statement again, so data changing under the run (or a server going away)
// cannot make two files of one run disagree, nor fail one of them.
TEST_F(ReportExport, EveryOutputComesFromTheOneRead) {
    auto source = groupedSource();
    auto doc = groupedDocument(source);
    source->failFromOpen = 1;  // a second run of the statement would break off at once
    source->failAtRow = 0;
    for (const char* name : {"r.csv", "r.xlsx", "r.html", "r.pdf"}) EXPECT_NO_THROW(exportReport(*doc, path(name))) << name;
    EXPECT_EQ(source->opens, 1);
    const auto csv = parseCsv(read(path("r.csv")).substr(kBom.size()));
    EXPECT_EQ(csv.size(), 19u);  // the captions and the 18 rows
}

// The files of one run appear together once the last is complete: until then
// (a stop, a failure) every file there before stays as it was, byte for byte,
// and a rename failing half way puts the earlier ones back.
TEST_F(ReportExport, OutputsOfOneRunAppearTogetherOrNotAtAll) {
    auto doc = groupedDocument(groupedSource());
    auto write = [&](OutputSet& set, const std::string& name) { exporterFor(name)(*doc, set.add(path(name))); };
    std::ofstream(path("a.csv")) << "earlier a";
    std::ofstream(path("b.pdf")) << "earlier b";
    {
        OutputSet stopped;
        write(stopped, "a.csv");
        write(stopped, "b.pdf");  // complete, but the run ends before the set is committed
    }
    EXPECT_EQ(read(path("a.csv")), "earlier a");
    EXPECT_EQ(read(path("b.pdf")), "earlier b");
    EXPECT_EQ(files(), (std::vector<std::string>{"a.csv", "b.pdf"}));

    fs::create_directory(path("c.html"));  // cannot be replaced by a file
    {
        OutputSet failing;
        write(failing, "a.csv");
        write(failing, "b.pdf");
        write(failing, "c.html");
        EXPECT_THROW(failing.commit(), QuarnelError);
    }
    EXPECT_EQ(read(path("a.csv")), "earlier a");
    EXPECT_EQ(read(path("b.pdf")), "earlier b");
    EXPECT_EQ(files(), (std::vector<std::string>{"a.csv", "b.pdf", "c.html"}));

    fs::remove(path("c.html"));
    {
        OutputSet whole;
        write(whole, "a.csv");
        write(whole, "b.pdf");
        write(whole, "c.html");
        whole.commit();
    }
    EXPECT_EQ(read(path("a.csv")).substr(0, kBom.size()), kBom);
    EXPECT_EQ(read(path("b.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(files(), (std::vector<std::string>{"a.csv", "b.pdf", "c.html"}));
}

// A name as long as the folder allows is written, though the hidden name it
// is written under first holds it and more.
TEST_F(ReportExport, ANameAsLongAsTheFolderAllowsIsWritten) {
    auto doc = groupedDocument(groupedSource());
    for (const std::string& name : {std::string(251, 'n') + ".csv", std::string(236, 'x') + "\xc3\xa9.pdf"}) {
        EXPECT_NO_THROW(exportReport(*doc, path(name))) << name.size();
        EXPECT_TRUE(fs::exists(path(name)));
    }
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(ReportExport, UnwritableTargetsAndUnknownKindsAreClearErrors) {
    auto doc = groupedDocument(groupedSource());
    std::ofstream(path("plainfile")) << "x";
    const std::pair<std::string, std::string> cases[] = {
        {path("missing-folder/out.csv"), "The report could not be written to '" + path("missing-folder/out.csv") + "'"},
        {path("plainfile/out.xlsx"), "The report could not be written to '" + path("plainfile/out.xlsx") + "'"},
        {path("out.doc"), "use a file ending in .csv, .htm, .html"},
    };
    for (const auto& [target, message] : cases) {
        SCOPED_TRACE(target);
        try {
            exportReport(*doc, target);
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find(message), std::string::npos) << e.description();
        }
    }
    EXPECT_EQ(files(), std::vector<std::string>{"plainfile"});
}

// Whatever bytes a database hands back, every export holds valid UTF-8; the
// spreadsheet also holds no character XML forbids and no cell beyond its
// limit. Each repair is noted once for the run.
TEST_F(ReportExport, HostileTextComesOutAsValidTextInEveryFormat) {
    auto rows = testing::groupedRows();
    rows[0][1] = db::Value(std::string("\xff\xfe" "A\x01\x0b\x1f" "B\xef\xbf\xbe" "C\xed\xa0\x80"));
    std::string longText;
    for (int k = 0; k < 40000; ++k) longText += "\xc3\xa9";  // 40,000 characters, 80,000 bytes
    rows[1][1] = db::Value(longText);
    rows[2][1] = db::Value(std::string(2, '\xff'));
    std::string emoji;
    for (int k = 0; k < 20000; ++k) emoji += "\xf0\x9f\x98\x80";  // 20,000 characters, 40,000 UTF-16 units
    rows[3][1] = db::Value(emoji);
    auto source = groupedSource(rows);
    auto doc = groupedDocument(source);
    const std::string bad = "\xef\xbf\xbd";  // U+FFFD
    for (const char* name : {"t.csv", "t.html", "t.xlsx"}) exportReport(*doc, path(name));

    for (const char* name : {"t.csv", "t.html"}) {
        const std::string text = read(path(name));
        EXPECT_TRUE(isValidUtf8(text)) << name;
        EXPECT_NE(text.find(bad + bad + "A"), std::string::npos) << name;
    }
    EXPECT_NE(read(path("t.html")).find(bad + bad + "AB"), std::string::npos) << "control characters dropped";
    std::string sheet;
    EXPECT_EQ(readWorksheets(path("t.xlsx"), [&](const std::string&, std::string_view piece) { sheet.append(piece); }), "");
    EXPECT_TRUE(isValidUtf8(sheet));
    EXPECT_EQ(std::count_if(sheet.begin(), sheet.end(), [](char c) { return c > 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }), 0);
    EXPECT_NE(sheet.find("<t>" + bad + bad + "ABC" + bad + bad + bad + "</t>"), std::string::npos);
    EXPECT_EQ(sheet.find("\xef\xbf\xbe"), std::string::npos);  // U+FFFE is dropped
    const auto cut = sheet.find("[\xe2\x80\xa6]</t>");
    ASSERT_NE(cut, std::string::npos);
    const auto start = sheet.rfind("<t>", cut) + 3;
    EXPECT_EQ((cut - start) / 2 + 3, 32767u) << "cut to the cell's limit, marker included";
    // The spreadsheet counts a character beyond U+FFFF as two.
    const auto cutEmoji = sheet.find("[\xe2\x80\xa6]</t>", cut + 1);
    ASSERT_NE(cutEmoji, std::string::npos);
    const auto startEmoji = sheet.rfind("<t>", cutEmoji) + 3;
    EXPECT_EQ((cutEmoji - startEmoji) / 4 * 2 + 3, 32767u) << "16,382 characters of two units, then the marker";

    const auto notes = doc->source().notes();  // the run's, whether met reading or writing
    ASSERT_EQ(notes.size(), 2u);  // each said once, though three exports met them
    EXPECT_NE(notes[0].find("not valid UTF-8"), std::string::npos);
    EXPECT_NE(notes[1].find("32767 characters"), std::string::npos);
}

// A write that fails where the spreadsheet library does not look (its own
// temporary files, here a file size limit) still fails the export and leaves
// nothing under the name.
TEST_F(ReportExport, AWorkbookCutShortByAFailedWriteIsNotKept) {
    std::vector<Row> rows;
    for (int i = 0; i < 20000; ++i) {
        rows.push_back({db::Value("A"), db::Value(fmt::format("item number {}", i)), db::Value(i * 1.5), db::Value("2024-03-01")});
    }
    auto doc = groupedDocument(groupedSource(rows));
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20 * 1024, 20 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            exportReport(*doc, path("big.xlsx"));
        } catch (const QuarnelError& e) {
            ::_exit(e.description().find("could not be written") != std::string::npos ? 3 : 4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the export must fail with a clear error";
    EXPECT_TRUE(files().empty()) << "left behind: " << files().front();
    // Without the limit the same workbook is whole.
    exportReport(*doc, path("big.xlsx"));
    EXPECT_EQ(checkWorkbook(path("big.xlsx")), "");
}

// A full disk is named in the system's words, whichever the format.
TEST_F(ReportExport, AFullDiskSaysSo) {
    std::vector<Row> rows;
    for (int i = 0; i < 20000; ++i) {
        rows.push_back({db::Value("A"), db::Value(fmt::format("item number {}", i)), db::Value(i * 1.5), db::Value("2024-03-01")});
    }
    auto doc = groupedDocument(groupedSource(rows));
    quarnel::testing::SmallDisk disk(dir_ / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "a small file system needs root";
    for (const char* name : {"big.xlsx", "big.csv", "big.pdf"}) {
        SCOPED_TRACE(name);
        const std::string target = (disk.path() / name).string();
        try {
            exportReport(*doc, target);
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_EQ(e.description(), "The report could not be written to '" + target + "': " + std::strerror(ENOSPC));
        }
        EXPECT_TRUE(fs::is_empty(disk.path()));
    }
}

// A temporary file does not outlive its writer: a signal that ends the
// process removes it, and one left by a process killed outright is removed
// by the next export into the same folder.
TEST_F(ReportExport, TemporaryFilesDoNotOutliveTheirWriter) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        AtomicFile file(path("r.csv"));
        file.write("half");
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(files().empty()) << "left behind: " << files().front();

    // Writers that are gone (the child above) left some, for this name and
    // others (one shortened as a long name is); another writer's is kept.
    const std::string live = fmt::format(".r.csv.quarnel-{}.AbCdEf", ::getppid());
    for (const std::string& stale : {fmt::format(".r.csv.quarnel-{}.AbCdEf", child),
                                     fmt::format(".other.pdf.quarnel-{}.Zx9Qw1", child),
                                     fmt::format(".{}.quarnel-{}.a1b2c3", std::string(200, 'l'), child)}) {
        std::ofstream(path(stale)) << "stale";
    }
    std::ofstream(path(live)) << "in progress";
    std::ofstream(path(".notes.quarnel-draft")) << "someone's own";
    exportReport(*groupedDocument(groupedSource()), path("r.csv"));
    EXPECT_EQ(files(), (std::vector<std::string>{".notes.quarnel-draft", live, "r.csv"}));
}

// A summary's table as an import reads it: captions that differ, the date a
// group header prints as a date cell, a sheet named without the title's
// stray blank and cut at a word; the selection rides along beside the table
// (a comment, a PDF subject), never inside it.
TEST_F(ReportExport, SummaryTablesHaveUniqueCaptionsDateKeysAndATidySheetName) {
    constexpr const char* kSummary = R"toml(
name = "Arrivals"
[data]
sql = "SELECT Status, Mark, ArrivalNo, ArrivalDate, Qty FROM a WHERE {selection}"
[header]
title = " Goods Arrival From Godown Summary Report"
[[columns]]
caption = "Arrival No"
field = "ArrivalNo"
[[columns]]
caption = "Status"
field = "Mark"
[[columns]]
caption = "Quantity"
field = "Qty"
format = "#,##0.00"
[[groups]]
field = "Status"
header = "{Status} entries of {ArrivalDate:date}"
)toml";
    auto source = std::make_shared<testing::MemoryRowSource>(
        std::vector<std::string>{"Status", "Mark", "ArrivalNo", "ArrivalDate", "Qty"},
        std::vector<Row>{{db::Value("Cancelled"), db::Value("Cancelled"), db::Value("GA/1"), db::Value("2025-04-02"), db::Value(3.0)},
                         {db::Value("Valid"), db::Value(""), db::Value("GA/2"), db::Value("2025-04-03"), db::Value(5.0)}});
    ReportDefinition def = parseDefinition(kSummary, "summary.rpt");
    def.header.selection = "Godown = Central Godown; Date >= 01/04/2025";
    ParameterSet params = resolveParameters(def, {});
    auto doc = ReportDocument::build(std::move(def), std::move(params), source, DateTime{2026, 3, 31});
    for (const char* name : {"s.csv", "s.xlsx", "s.pdf"}) exportReport(*doc, path(name));

    const auto csv = parseCsv(read(path("s.csv")).substr(3));
    EXPECT_EQ(csv.at(0), (std::vector<std::string>{"Status (group)", "ArrivalDate", "Arrival No", "Status", "Quantity"}));

    const std::string xlsx = "unzip -p '" + path("s.xlsx") + "' ";
    std::map<std::string, std::string> kinds;
    const auto cells = sheetCells(command(xlsx + "xl/worksheets/sheet1.xml"), &kinds);
    EXPECT_EQ(cells.at("B1"), "Status (group)");
    EXPECT_EQ(cells.at("C1"), "ArrivalDate");
    EXPECT_EQ(kinds.at("C3"), "number");  // a date cell: the serial of 2 April 2025
    EXPECT_EQ(cells.at("C3"), "45749");
    EXPECT_NE(command(xlsx + "xl/workbook.xml").find("<sheet name=\"Goods Arrival From Godown\""), std::string::npos);
    EXPECT_NE(command(xlsx + "xl/comments1.xml").find("Selection: Godown = Central Godown; Date &gt;= 01/04/2025"),
              std::string::npos);

    std::string subject = "/Subject <FEFF";
    for (char c : std::string("Selection: Godown")) subject += fmt::format("{:04X}", static_cast<unsigned>(c));
    EXPECT_NE(read(path("s.pdf")).find(subject), std::string::npos);
}

}  // namespace
}  // namespace quarnel::engine
