// Statements from anywhere through the tokenizer and the SQLite dialect: the
// tokens join back to the statement, and the translation leaves every string
// literal as it was, but for a suite date literal turned into ISO form.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
    return 0;
}
