/*
 * Checks translateSuiteSql, which rewrites statements written in the suite's SqlServer form for
 * the SQLite and PostgreSQL dialects. It also checks typePlaceholders, which adds casts to ?
 * placeholders for the server, and dialectForDbmsName, which picks a dialect from the name a
 * driver reports. Each table row pairs one input with its expected output for each dialect.
 */
#include <gtest/gtest.h>

#include "db/sqlite_dialect.h"

using quarnel::db::Dialect;
using quarnel::db::dialectForDbmsName;
using quarnel::db::translateSuiteSql;

// Where the dialects part ways; the SQLite rules themselves are tested in
// depth beside the SQLite backend.
TEST(Dialects, EachServerGetsItsOwnForm) {
    // What each case covers. isnull( becomes ifnull( or coalesce(, [brackets] become double
    // quotes, a number glued to "and" gets a space, and a slash date with a month name becomes ISO
    // text. On PostgreSQL, like becomes ilike with escape '' and a column operand is cast to text,
    // while an explicit escape clause is kept. Text inside quotes, such as '%isnull(%', and the
    // postfix isnull operator are left alone.
    const struct {
        const char* suite;
        const char* sqlite;
        const char* postgres;
    } cases[] = {
        {"select isnull(a.part_code,'')part_code, [Arrival No] from t",
         "select ifnull(a.part_code,'')part_code, \"Arrival No\" from t",
         "select coalesce(a.part_code,'')part_code, \"Arrival No\" from t"},
        {"where a.itemcategoryid =17and d >= '2026/Dec/04' and x like '%isnull(%'",
         "where a.itemcategoryid =17 and d >= '2026-12-04' and x like '%isnull(%'",
         "where a.itemcategoryid =17 and d >= '2026-12-04' and x::text ilike '%isnull(%' escape ''"},
        {"where a like ? and b like '%x\\%' escape '\\' and c not like '%' || d",
         "where a like ? and b like '%x\\%' escape '\\' and c not like '%' || d",
         "where a::text ilike ? escape '' and b::text ilike '%x\\%' escape '\\' and c::text not ilike '%' || d"},
        // A column on the left is read as text (for the server's estimate); anything else stays.
        {"where vwi.itemdescription like ? or \"Brand\" like 'a%' or isnull(a.part_code,'') like 'x%' or ? like ?",
         "where vwi.itemdescription like ? or \"Brand\" like 'a%' or ifnull(a.part_code,'') like 'x%' or ? like ?",
         "where vwi.itemdescription::text ilike ? escape '' or \"Brand\"::text ilike 'a%' escape '' or "
         "coalesce(a.part_code,'') ilike 'x%' escape '' or ? ilike ? escape ''"},
        {"select distinct(ItemID) from t where n = ? and x isnull",
         "select distinct(ItemID) from t where n = ? and x isnull",
         "select distinct(ItemID) from t where n = ? and x isnull"},
    };
    for (const auto& c : cases) {
        // SqlServer is the suite's own form, so its translation must return every case unchanged.
        EXPECT_EQ(translateSuiteSql(c.suite, Dialect::SqlServer), c.suite);
        EXPECT_EQ(translateSuiteSql(c.suite, Dialect::Sqlite), c.sqlite);
        EXPECT_EQ(translateSuiteSql(c.suite, Dialect::Postgres), c.postgres);
    }
}

TEST(Dialects, NullsSortFirstOnTheServerAsOnTheSuitesServer) {
    // PostgreSQL by default puts NULLs last in an ascending sort. Each ORDER BY key without its
    // own nulls clause therefore gets NULLS FIRST when ascending and NULLS LAST when descending,
    // in subqueries and window clauses too. A key that already says nulls last, a quoted "order
    // by", and a window frame after its keys are left as written.
    const struct {
        const char* suite;
        const char* postgres;
    } cases[] = {
        {"select a from t order by a, b desc", "select a from t order by a NULLS FIRST, b desc NULLS LAST"},
        {"select a from t\nORDER BY a\n", "select a from t\nORDER BY a NULLS FIRST\n"},
        {"select a from t order by coalesce(a, 'x'), b nulls last limit 5",
         "select a from t order by coalesce(a, 'x') NULLS FIRST, b nulls last limit 5"},
        {"select row_number() over (order by a desc) from t where x in (select y from u order by y)",
         "select row_number() over (order by a desc NULLS LAST) from t where x in (select y from u order by y NULLS FIRST)"},
        {"select 'order by' from t", "select 'order by' from t"},
        {"select sum(q) over (partition by i order by d, id rows between unbounded preceding and current row) from t",
         "select sum(q) over (partition by i order by d NULLS FIRST, id NULLS FIRST rows between unbounded preceding and "
         "current row) from t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translateSuiteSql(c.suite, Dialect::Postgres), c.postgres);
        // SQLite leaves ORDER BY untouched.
        EXPECT_EQ(translateSuiteSql(c.suite, Dialect::Sqlite), c.suite);
    }
}

TEST(Dialects, NumbersBoundForTheServerCarryTheirType) {
    using quarnel::db::Value;
    // Only integers, doubles and booleans get a CAST. The quoted '?' is not counted as a
    // placeholder, so the five values line up with the five real ones. The text and null values
    // leave their placeholders bare, and true is cast as integer.
    EXPECT_EQ(quarnel::db::typePlaceholders("select 1 where ? >= ? and x = '?' and y like ? and z = ? and d = ?",
                                            {Value(4LL), Value(12.5), Value(std::string("A%")), Value(), Value(true)}),
              "select 1 where CAST(? AS integer) >= CAST(? AS double precision) and x = '?' and y like ? and z = ? "
              "and d = CAST(? AS integer)");
    // 5000000000 is larger than 2147483647, so it is cast as bigint where 4 was cast as integer.
    EXPECT_EQ(quarnel::db::typePlaceholders("select ?", {Value(5000000000LL)}), "select CAST(? AS bigint)");
}

TEST(Dialects, ChosenByTheDbmsNameTheDriverReports) {
    const struct {
        const char* name;
        Dialect dialect;
    } cases[] = {
        {"PostgreSQL", Dialect::Postgres},
        {"postgresql 15.20", Dialect::Postgres},
        {"Microsoft SQL Server", Dialect::SqlServer},
        {"SQLite", Dialect::Sqlite},
        {"", Dialect::SqlServer},
    };
    // Matching ignores case and any text after the name, and an empty name falls back to
    // SqlServer.
    for (const auto& c : cases) EXPECT_EQ(dialectForDbmsName(c.name), c.dialect) << c.name;
}
