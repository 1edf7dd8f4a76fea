// One table of text comparisons with the answers the suite's server gives,
// run on the embedded file and, when QUARNEL_TEST_CONNECT names one, on the
// PostgreSQL server: the two backends must give the same answer to each.
// Every disagreement ever found between them becomes a row here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/error.h"
#include "db/connection.h"
#include "db/odbc_backend.h"
#include "temp_database.h"

using namespace quarnel;
using quarnel::db::CursorType;
using quarnel::db::Value;

namespace {

// The same little table on each backend: the file declares its text column
// NOCASE as the demo schema does, the server uses citext as the demo load does.
constexpr const char* kRows =
    "(1, 'Müller', 'a'), (2, 'MÜLLER', 'B'), (3, 'müller', 'c'), (4, 'Acme', 'D'), (5, 'Émile', 'e'), "
    "(6, 'emile', 'F'), (7, 'k\\s', 'g'), (8, '50%', 'h'), (9, NULL, 'i')";

const std::string kFileScript = std::string(
    "CREATE TABLE item (id INTEGER PRIMARY KEY, brand TEXT COLLATE NOCASE, code TEXT COLLATE NOCASE);"
    "CREATE INDEX ixBrand ON item (brand COLLATE BINARY);"
    "INSERT INTO item VALUES ") + kRows + ";";

struct Case {
    const char* sql;
    std::vector<Value> params;
    std::string expected;  // the first column of every row, joined with "|"
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // Letter case beyond ASCII does not count; accents do.
        {"select count(*) from item where brand = 'müller'", {}, "3"},
        {"select count(*) from item where brand = ?", {Value("MÜLLER")}, "3"},
        {"select count(*) from item where brand in ('ACME', 'x')", {}, "1"},
        {"select count(*) from item where brand = 'emile'", {}, "1"},
        {"select count(*) from item where brand <> 'MÜLLER'", {}, "5"},
        {"select count(distinct brand) from item", {}, "6"},
        {"select count(*) from (select brand from item group by brand) g", {}, "7"},  // NULL is a group
        // LIKE folds letters beyond ASCII, and a backslash is an ordinary character.
        {"select count(*) from item where brand like 'MÜ%'", {}, "3"},
        {"select count(*) from item where brand like '%k\\s%'", {}, "1"},
        {"select count(*) from item where brand like '%k\\\\s%' escape '\\'", {}, "1"},
        {"select count(*) from item where brand like '%0\\%' escape '\\'", {}, "1"},
        // Two bound values compare by their own types.
        {"select count(*) from item where ? like ?", {Value("abc"), Value("A%")}, "9"},
        {"select count(*) from item where ? like ?", {Value("abc"), Value("A*")}, "0"},
        {"select count(*) from item where ? >= ?", {Value(4), Value(12)}, "0"},
        {"select count(*) from item where ? < ?", {Value(4), Value(12)}, "9"},
        {"select count(*) from item where ? < ?", {Value(2.5), Value(12)}, "9"},
        // Mixed case sorts together, letter by letter, in code point order (é after m).
        {"select code from item where id <= 6 order by brand, id", {}, "D|F|a|B|c|e"},
        {"select max(code) from item", {}, "i"},
        // NULL sorts before every value, either way round, as on the suite's server.
        {"select code from item where id >= 8 order by brand, id", {}, "i|h"},
        {"select code from item where id >= 8 order by brand desc, id", {}, "h|i"},
        // The same sorts on output columns, which the server makes on lowered copies of its citext.
        {"select code, brand, id from item where id <= 6 order by brand, id", {}, "D|F|a|B|c|e"},
        {"select code, brand as \"Brand\", id from item where id <= 6 order by \"Brand\" desc, id", {}, "e|a|B|c|F|D"},
        {"select code, brand, id from item order by brand desc, id limit 4", {}, "e|a|B|c"},
        {"select code, brand, id from item where id >= 8 order by brand, id", {}, "i|h"},
    };
    return table;
}

std::string answer(db::Connection& c, const Case& k) {
    auto rs = c.execute(k.sql, CursorType::ForwardOnly, k.params);
    std::string out;
    for (; !rs->eof(); rs->moveNext()) {
        if (!out.empty()) out += "|";
        out += rs->field(0).toText();
    }
    return out;
}

void expectTheServersAnswers(db::Connection& c, const std::string& backend) {
    for (const Case& k : cases()) {
        try {
            EXPECT_EQ(answer(c, k), k.expected) << backend << ": " << k.sql;
        } catch (const QuarnelError& e) {
            ADD_FAILURE() << backend << ": " << k.sql << ": " << e.description();
        }
    }
}

}  // namespace

TEST(TextRules, TheEmbeddedFileAnswersAsTheServer) {
    quarnel::testing::TempDatabase file(kFileScript);
    db::Connection c;
    c.openSqlite(file.path());
    expectTheServersAnswers(c, "SQLite");
    EXPECT_THROW(answer(c, {"select count(*) from item where brand like 'x' escape 'ab'", {}, ""}), QuarnelError);
}

TEST(TextRules, TheServerAnswersAsTheEmbeddedFile) {
    const char* server = std::getenv("QUARNEL_TEST_CONNECT");
    if (!server || !*server) GTEST_SKIP() << "QUARNEL_TEST_CONNECT not set";
    db::Connection c;
    c.openLocation(std::string("odbc:") + server);
    auto& odbc = dynamic_cast<db::OdbcBackend&>(*c.backend());
    odbc.run("create temp table item (id bigint primary key, brand citext, code citext)");
    odbc.run(std::string("insert into item values ") + kRows);
    expectTheServersAnswers(c, "PostgreSQL");
}
