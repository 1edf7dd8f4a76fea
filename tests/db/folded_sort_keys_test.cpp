// The server's sorts on citext columns rewritten to sort on lowered copies:
// which statements are rewritten, and into what. (That the rewritten sort
// gives the same order as the file is in text_rules_test, on the server.)
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/folded_sort_keys.h"

using namespace quarnel::db;

namespace {

// godown and itemcode are citext, godownid a number.
const std::vector<DescribedColumn> kColumns = {{"godown", true}, {"itemcode", true}, {"godownid", false}};

std::optional<std::string> rewritten(const std::string& sql, const std::vector<DescribedColumn>& columns = kColumns) {
    const auto order = finalOrderBy(sql);
    if (!order) return std::nullopt;
    return sortOnFoldedKeys(sql, *order, columns);
}

}  // namespace

TEST(FoldedSortKeys, SortsOnLoweredCopiesOfTheCitextKeysOnly) {
    const struct {
        std::string in;
        std::optional<std::string> out;
    } cases[] = {
        // Each key keeps its direction and NULLs; numbers stay as they are; a LIMIT follows the new keys.
        {"SELECT a AS Godown, b AS ItemCode, c AS GodownId FROM t\nORDER BY Godown NULLS FIRST, GodownId DESC NULLS LAST\nLIMIT 50",
         "SELECT * FROM (\nSELECT a AS Godown, b AS ItemCode, c AS GodownId FROM t\n) sorted\n"
         "ORDER BY lower(sorted.\"godown\"::text) COLLATE \"C\" NULLS FIRST, sorted.\"godownid\" DESC NULLS LAST\nLIMIT 50"},
        // Unquoted names match as the server folds them; a quoted name matches exactly.
        {"select x from t order by ITEMCODE desc", "SELECT * FROM (\nselect x from t\n) sorted\nORDER BY lower(sorted.\"itemcode\"::text) COLLATE \"C\" desc"},
        {"select x from t order by \"itemcode\"", "SELECT * FROM (\nselect x from t\n) sorted\nORDER BY lower(sorted.\"itemcode\"::text) COLLATE \"C\""},
        {"select x from t order by \"ItemCode\"", std::nullopt},
        // Only the outermost, last ORDER BY counts; an inner one stays inside the body.
        {"select * from (select x from t order by x) q order by godown",
         "SELECT * FROM (\nselect * from (select x from t order by x) q\n) sorted\nORDER BY lower(sorted.\"godown\"::text) COLLATE \"C\""},
        {"select x, row_number() over (order by godown) from t", std::nullopt},
        // No citext key, or a key that is not a bare output name: the statement runs as written.
        {"select x from t order by godownid", std::nullopt},
        {"select x from t order by g.godown", std::nullopt},
        {"select x from t order by 1", std::nullopt},
        {"select x from t order by lower(godown)", std::nullopt},
        {"select x from t order by brand", std::nullopt},
        {"select x from t", std::nullopt},
        // Words and names inside literals and comments are not keys.
        {"select 'order by godown' from t", std::nullopt},
        {"select x from t order by godown -- , 1\n, godownid desc", "SELECT * FROM (\nselect x from t\n) sorted\nORDER BY lower(sorted.\"godown\"::text) COLLATE \"C\", sorted.\"godownid\" desc"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewritten(c.in), c.out) << c.in;
}

TEST(FoldedSortKeys, LeavesAKeyThatNamesTwoColumnsToTheServer) {
    const std::vector<DescribedColumn> twice = {{"godown", true}, {"godown", true}};
    EXPECT_EQ(rewritten("select a godown, b godown from t order by godown", twice), std::nullopt);
}
