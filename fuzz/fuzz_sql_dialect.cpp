// Statements from anywhere through the tokenizer and the SQLite dialect: the
// tokens join back to the statement, and the translation leaves every string
// literal as it was, but for a suite date literal turned into ISO form. The
// PostgreSQL translation and the server's sort on lowered copies keep every
// literal too, and a final ORDER BY on names is always rewritten around the
// statement before it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/text.h"
#include "db/folded_sort_keys.h"
#include "db/sql_tokenizer.h"
#include "db/sqlite_dialect.h"

using namespace quarnel;
using namespace quarnel::db;

namespace {

std::vector<std::string> literals(std::string_view sql) {
    std::vector<std::string> out;
    for (const auto& t : tokenizeSql(sql)) {
        if (t.kind == SqlToken::Kind::String) out.emplace_back(t.text);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (const auto& t : tokenizeSql(sql)) {
        if (t.text.empty()) std::abort();  // a token of nothing would never end a loop over them
        joined += t.text;
    }
    if (joined != sql) std::abort();

    const std::string translated = translateToSqlite(sql);
    const auto before = literals(sql), after = literals(translated);
    if (before.size() != after.size()) std::abort();
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (before[k] == after[k]) continue;
        SqlToken token{SqlToken::Kind::String, before[k]};
        const auto content = stringLiteralContent(token);
        const auto date = content ? parseSuiteDateLiteral(*content) : std::nullopt;
        if (!date || after[k] != "'" + date->isoDate() + "'") std::abort();
    }

    const std::string server = translateSuiteSql(sql, Dialect::Postgres);
    // ILIKE's escape clause adds one literal of its own; none is ever lost.
    if (literals(server).size() < before.size()) std::abort();
    if (const auto order = finalOrderBy(server)) {
        if (order->start > server.size() || order->keys.empty()) std::abort();
        std::vector<DescribedColumn> columns;
        for (const OrderKey& key : order->keys) {
            const std::string name = key.quoted ? key.name : toLowerAscii(key.name);
            bool seen = false;
            for (const auto& c : columns) seen = seen || c.name == name;
            if (!seen) columns.push_back({name, true});
        }
        const auto sorted = sortOnFoldedKeys(server, *order, columns);
        if (!sorted || sorted->rfind("SELECT * FROM (\n", 0) != 0) std::abort();
        if (literals(*sorted).size() < literals(server.substr(0, order->start)).size()) std::abort();
    }
    return 0;
}
