#pragma once
// PostgreSQL's citext compares two texts by lowering both at every
// comparison, so a sort of many rows on citext columns costs several times a
// sort of the same texts lowered once per row and compared byte by byte. On a
// database in the C.UTF-8 locale both orders are the same (lower case through
// the locale, then code point order: text_compare's rule), so a statement
// whose final ORDER BY names output columns can sort on lowered copies of its
// citext columns instead:
//
//   SELECT ... ORDER BY Godown NULLS FIRST, GodownId NULLS FIRST LIMIT 50
//   -> SELECT * FROM (SELECT ...) sorted
//      ORDER BY lower(sorted."godown"::text) COLLATE "C" NULLS FIRST, sorted."godownid" NULLS FIRST LIMIT 50
//
// Which columns are citext only the server knows; the caller asks it (the
// statement's described columns) and passes the answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::db {

// One key of a final ORDER BY that names an output column by itself.
struct OrderKey {
    std::string name;     // as written, quotes removed
    bool quoted = false;  // "Name": the server keeps its case
    std::string rest;     // the words after the name, each after a blank: " DESC NULLS LAST", ...
};

struct FinalOrderBy {
    std::size_t start = 0;  // where ORDER begins: the statement before it is the body
    std::vector<OrderKey> keys;
    std::string tail;       // after the keys: LIMIT, OFFSET, ...
};

// The statement's last ORDER BY at the outermost level when every key is a
// bare column name (with ASC/DESC/NULLS ... after it); nothing when there is
// none or a key is an expression, a number or a qualified name.
std::optional<FinalOrderBy> finalOrderBy(std::string_view sql);

// A result column as the server describes it.
struct DescribedColumn {
    std::string name;
    bool foldedText = false;  // compared without regard to case (citext)
};

// The statement sorting on lowered copies of its folded text keys, or
// nothing when no key is one of them or a key does not name exactly one
// described column (the statement then runs as it is).
std::optional<std::string> sortOnFoldedKeys(std::string_view sql, const FinalOrderBy& order,
                                            const std::vector<DescribedColumn>& columns);

}  // namespace quarnel::db
