// The COPY loader's two pieces that can be wrong without a server: values in
// COPY's text format, and libpq's keywords found from an ODBC data source (the
// rows themselves are compared with the SQLite file by the server test stage).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "demo/pg_copy.h"

namespace quarnel::demo {
namespace {

TEST(PgCopy, TextValuesEscapeWhatCopyReadsAsStructure) {
    const struct {
        std::string value, copied;
    } cases[] = {
        {"Müller", "Müller"},
        {"a\tb", "a\\tb"},
        {"line\nnext\r", "line\\nnext\\r"},
        {"C:\\stock", "C:\\\\stock"},
        {"\\N", "\\\\N"},  // the text "\N" is not NULL
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCopyText(out, c.value.data(), c.value.size());
        EXPECT_EQ(out, c.copied) << c.value;
    }
}

TEST(PgCopy, LibpqKeywordsComeFromTheDataSourceAndTheStringOverridesThem) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quarnel-pgcopy-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "odbc.ini") << "[site]\nDriver=PostgreSQL Unicode\nServername=/run/pg\nPort=5433\n"
                                       "Database=suite\nUsername=reader\nPassword=from-ini\n";
    const char* oldIni = std::getenv("ODBCINI");
    const std::string saved = oldIni ? oldIni : "";
    ::setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(libpqParameters("site"),
              (Pairs{{"host", "/run/pg"}, {"port", "5433"}, {"dbname", "suite"}, {"user", "reader"}, {"password", "from-ini"}}));
    EXPECT_EQ(libpqParameters("DSN=site;UID=other;PWD={p;w}"),
              (Pairs{{"host", "/run/pg"}, {"port", "5433"}, {"dbname", "suite"}, {"user", "other"}, {"password", "p;w"}}));
    EXPECT_EQ(libpqParameters("Driver=PostgreSQL Unicode;Server=db.site;Database=suite;SSLmode=require"),
              (Pairs{{"host", "db.site"}, {"dbname", "suite"}, {"sslmode", "require"}}));

    if (oldIni) ::setenv("ODBCINI", saved.c_str(), 1);
    else ::unsetenv("ODBCINI");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quarnel::demo
