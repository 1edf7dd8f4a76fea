#include <gtest/gtest.h>

#include <vector>

#include "db/connection.h"
#include "db/sqlite_dialect.h"
#include "temp_database.h"

using namespace quarnel;
using quarnel::testing::TempDatabase;
using quarnel::db::translateToSqlite;

TEST(SqliteDialect, TranslatesTheSuitesConstructsAndNothingElse) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Bracketed names; ]] stands for ] and a " inside is doubled.
        {"select ahArrivalNo [Arrival No],x [From] from t", "select ahArrivalNo \"Arrival No\",x \"From\" from t"},
        {"select 1 [a]]b\"c]", "select 1 \"a]b\"\"c\""},
        // isnull( only as a call; the postfix operator and longer names stay.
        {"isnull(a.part_code,'')part_code", "ifnull(a.part_code,'')part_code"},
        {"ISNULL (x, 0)", "ifnull (x, 0)"},
        {"where x isnull and isnull_flag = 1", "where x isnull and isnull_flag = 1"},
        // A number glued to the next word is set apart; other numbers stay.
        {"a.itemcategoryid =12and GDate >= 1.5e3", "a.itemcategoryid =12 and GDate >= 1.5e3"},
        // Each date literal form, compared on either side.
        {"whdate between '2026/Dec/01' and '2026/Dec/04' and whtype='W'",
         "whdate between '2026-12-01' and '2026-12-04' and whtype='W'"},
        {"GDate >= '20240301' and GDate <= '20240331'", "GDate >= '2024-03-01' and GDate <= '2024-03-31'"},
        {"d = '2024/03/05' or d<>'2024/3/5' or '2024/mar/05' < d", "d = '2024-03-05' or d<>'2024-03-05' or '2024-03-05' < d"},
        {"d != '20240229' or d > '2024/DEC/31'", "d != '2024-02-29' or d > '2024-12-31'"},
        // The and of a between after a bound that is no literal.
        {"x between 1 and 5 and d = '20240101'", "x between 1 and 5 and d = '2024-01-01'"},
        {"(d between '20240101' and '20240131') and c = '20240105'",
         "(d between '2024-01-01' and '2024-01-31') and c = '2024-01-05'"},
        {"d not between '20240101' and '20240131'", "d not between '2024-01-01' and '2024-01-31'"},
        // Not compared, not a valid date, or user text: untouched.
        {"a.itemcode like '%20240301%'", "a.itemcode like '%20240301%'"},
        {"x like '20240301' and y like '2026/Dec/04'", "x like '20240301' and y like '2026/Dec/04'"},
        {"select '20240301' x, c in ('20240301')", "select '20240301' x, c in ('20240301')"},
        {"and '20240301' and", "and '20240301' and"},
        {"d = '20241340' or d = '2024/Feb/30' or code = '12345678' or d = '2024/Foo/01'",
         "d = '20241340' or d = '2024/Feb/30' or code = '12345678' or d = '2024/Foo/01'"},
        // Apostrophes doubled inside literals, and brackets or isnull( inside them.
        {"vwi.itemdescription like '%O''Neil [x] isnull(%'", "vwi.itemdescription like '%O''Neil [x] isnull(%'"},
        {"name = 'D''Souza' and [User Name] = 'it''s'", "name = 'D''Souza' and \"User Name\" = 'it''s'"},
        // Comments and double-quoted names are left as they stand.
        {"select \"[x]\" -- [y] isnull(\n", "select \"[x]\" -- [y] isnull(\n"},
        // An unterminated literal stays whole (SQLite then rejects it).
        {"x = '2024/Dec/01", "x = '2024/Dec/01"},
        {"select [abc", "select [abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(translateToSqlite(c.in), c.out) << c.in;
}

TEST(SqliteDialect, TranslatedLiteralsCompareWithIsoDates) {
    TempDatabase fixture(R"(
        create table doc (id integer, d date);
        insert into doc values (1, '2026-11-30'), (2, '2026-12-01'), (3, '2026-12-04'),
                               (4, '2026-12-04 10:30:00'), (5, '2026-12-05'), (6, null);
    )");
    db::Connection con;
    con.openSqlite(fixture.path());
    auto ids = [&](const std::string& where) {
        std::vector<long long> out;
        auto rs = con.execute("select id from doc where " + where + " order by id");
        for (; !rs->eof(); rs->moveNext()) out.push_back(rs->field(0).toInteger());
        return out;
    };
    using V = std::vector<long long>;
    // Both ends of a between take the whole day written without a time; a
    // time later that day lies beyond the end, as it does for the suite.
    EXPECT_EQ(ids("d between '2026/Dec/01' and '2026/Dec/04'"), (V{2, 3}));
    EXPECT_EQ(ids("d >= '20261201' and d <= '20261204'"), (V{2, 3}));
    EXPECT_EQ(ids("d = '2026/12/04'"), (V{3}));
    EXPECT_EQ(ids("d > '2026/Dec/04'"), (V{4, 5}));
    EXPECT_EQ(ids("d between '2026/Dec/04' and '2026/Dec/04'"), (V{3}));
}
