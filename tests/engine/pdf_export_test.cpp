// The engine's PDF read back by the tools people use on PDF files: qpdf finds
// the file sound, pdffonts lists the report font embedded as a subset with a
// map back to the characters, and pdftotext gives back the texts printed,
// letters beyond ASCII included. Written on one thread or two, the file is
// the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/output/report_export.h"
#include "report_fixture.h"

namespace quarnel::engine {
namespace {

namespace fs = std::filesystem;

class PdfExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("quarnel-pdf-{}-{}", ::getpid(), counter_++);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string command(const std::string& cmd) {
        std::string out;
        if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    static inline int counter_ = 0;
};

// Rows whose codes need more than Latin letters, including characters that
// are PDF string delimiters once written as glyph bytes.
std::shared_ptr<ReportDocument> namedDocument() {
    auto rows = testing::groupedRows();
    rows[0][1] = db::Value("Müller & Söhne");
    rows[1][1] = db::Value("Crème brûlée (1)");
    rows[2][1] = db::Value("€ 12 \\ 5 – ½");
    return testing::groupedDocument(testing::groupedSource(rows));
}

TEST_F(PdfExport, ToolsFindASoundFileWithItsFontEmbeddedAndItsTextsSearchable) {
    auto doc = namedDocument();
    ASSERT_GT(doc->pageCount(), 1);
    exportReport(*doc, path("stock.pdf"));

    EXPECT_NE(command("qpdf --check '" + path("stock.pdf") + "'").find("No syntax or stream encoding errors"), std::string::npos);

    // name, type, encoding, embedded, subset, ToUnicode: both faces, each a tagged subset.
    const std::string fonts = command("pdffonts '" + path("stock.pdf") + "'");
    for (const char* face : {"+DejaVuSans ", "+DejaVuSans-Bold "}) {
        const auto at = fonts.find(face);
        ASSERT_NE(at, std::string::npos) << fonts;
        const std::string line = fonts.substr(fonts.rfind('\n', at) + 1, fonts.find('\n', at) - fonts.rfind('\n', at) - 1);
        EXPECT_EQ(line.find('+'), 6u) << line;  // "ABCDEF+": a subset's tag
        EXPECT_NE(line.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << line;
    }

    const std::string text = command("pdftotext -enc UTF-8 '" + path("stock.pdf") + "' -");
    const std::string pageCount = std::to_string(doc->pageCount());
    for (const std::string& expected : std::vector<std::string>{"Müller & Söhne", "Crème brûlée (1)", "€ 12 \\ 5 – ½",
                                                                 "Stock, \"all\" <godowns>", "User: Asha", "Cat B", "Total B (12)",
                                                                 "Page 1 of " + pageCount, "Page " + pageCount + " of " + pageCount}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    }
    const std::string info = command("pdfinfo '" + path("stock.pdf") + "'");
    auto field = [&](const std::string& name) {
        const auto at = info.find(name + ":");
        if (at == std::string::npos) return std::string();
        const auto from = info.find_first_not_of(' ', at + name.size() + 1);
        return info.substr(from, info.find('\n', from) - from);
    };
    EXPECT_EQ(field("Pages"), pageCount);
    EXPECT_EQ(field("Title"), "Stock, \"all\" <godowns>");
}

TEST_F(PdfExport, TheSecondThreadChangesNoByte) {
    auto doc = namedDocument();
    writePdf(*doc, path("one.pdf"), false);
    writePdf(*doc, path("two.pdf"), true);
    const std::string one = read(path("one.pdf"));
    EXPECT_FALSE(one.empty());
    EXPECT_TRUE(one == read(path("two.pdf")));
}

}  // namespace
}  // namespace quarnel::engine
