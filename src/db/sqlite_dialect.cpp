#include "db/sqlite_dialect.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "common/text.h"
#include "db/sql_tokenizer.h"

namespace quarnel::db {

namespace {

using Kind = SqlToken::Kind;

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

int number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

int monthFromAbbrev(std::string_view s) {
    for (int m = 1; m <= 12; ++m) {
        if (equalsIgnoringCase(s, monthAbbrev(m))) return m;
    }
    return 0;
}

// [name] -> "name": a doubled ]] stands for ], and a " inside is doubled.
// A name that is never closed is left as written, for SQLite to refuse.
std::string quotedName(std::string_view bracketed) {
    std::string out = "\"";
    for (std::size_t i = 1; i < bracketed.size(); ++i) {
        if (bracketed[i] == ']') {
            if (i + 1 < bracketed.size() && bracketed[i + 1] == ']') {
                ++i;
            } else {
                return i + 1 == bracketed.size() ? out + '"' : std::string(bracketed);
            }
        }
        if (bracketed[i] == '"') out += '"';
        out += bracketed[i];
    }
    return std::string(bracketed);
}


// Marks the string literals that stand in a comparison: right beside a
// comparison operator, or as a bound of between ... and ... (the and of a
// between is the first and after it at the same depth of parentheses). The
// pattern of a like is never one of them.
std::vector<bool> comparedLiterals(const std::vector<const SqlToken*>& tokens) {
    std::vector<bool> compared(tokens.size(), false);
    std::vector<bool> betweenOpen{false};  // per depth of parentheses
    bool afterBetweenAnd = false;          // the previous token is the and of a between
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const SqlToken& t = *tokens[k];
        const SqlToken* prev = k > 0 ? tokens[k - 1] : nullptr;
        const SqlToken* next = k + 1 < tokens.size() ? tokens[k + 1] : nullptr;
        const bool boundAfterAnd = afterBetweenAnd;
        afterBetweenAnd = false;
        if (t.kind == Kind::Other && t.text == "(") {
            betweenOpen.push_back(false);
        } else if (t.kind == Kind::Other && t.text == ")") {
            if (betweenOpen.size() > 1) betweenOpen.pop_back();
        } else if (t.isWord("between")) {
            betweenOpen.back() = true;
        } else if (t.isWord("and") && betweenOpen.back()) {
            betweenOpen.back() = false;
            afterBetweenAnd = true;
        } else if (t.kind == Kind::String) {
            if (prev && (prev->isWord("like") || prev->isWord("escape"))) continue;
            compared[k] = boundAfterAnd || (prev && prev->isWord("between")) ||
                          (prev && prev->kind == Kind::Comparison) || (next && next->kind == Kind::Comparison);
        }
    }
    return compared;
}

// The pattern after the LIKE at words[k] is one literal or placeholder with
// no ESCAPE after it (a pattern built by an expression is left alone).
bool likePatternNamesNoEscape(const std::vector<const SqlToken*>& words, std::size_t k) {
    if (k + 1 >= words.size()) return false;
    const SqlToken& pattern = *words[k + 1];
    if (pattern.kind != Kind::String && pattern.text != "?") return false;
    if (k + 2 >= words.size()) return true;
    const SqlToken& after = *words[k + 2];
    return !after.isWord("escape") && !after.isWord("collate") && after.text != "|" && after.text != "+";
}

// The index in words of the column a LIKE (or NOT LIKE) at words[k] tests,
// when that operand is a plain or qualified column name.
std::optional<std::size_t> likeColumnBefore(const std::vector<const SqlToken*>& words, std::size_t k) {
    std::size_t j = k;
    if (j > 0 && words[j - 1]->isWord("not")) --j;
    if (j == 0) return std::nullopt;
    const SqlToken& operand = *words[j - 1];
    if (operand.kind != Kind::QuotedName && (operand.kind != Kind::Word || operand.isWord("not"))) return std::nullopt;
    return j - 1;
}

// The suite's server and SQLite sort NULL before every value, PostgreSQL
// after: each key of an ORDER BY says where its NULLs go, unless it says so
// already.
std::string nullsFirstAsTheSuite(std::string_view sql) {
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    std::string out;
    out.reserve(sql.size() + 32);
    int depth = 0;
    std::vector<int> orderDepths;  // depths at which an ORDER BY's keys are being read
    bool descending = false, saysNulls = false, afterOrder = false;
    const auto endKey = [&] {
        if (!saysNulls) {
            // Right after the key's last character, before any blanks that follow it.
            std::size_t end = out.size();
            while (end > 0 && (out[end - 1] == ' ' || out[end - 1] == '\n' || out[end - 1] == '\t' || out[end - 1] == '\r')) --end;
            out.insert(end, descending ? " NULLS LAST" : " NULLS FIRST");
        }
        descending = saysNulls = false;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        const bool inKeys = !orderDepths.empty() && orderDepths.back() == depth;
        if (inKeys && t.kind != Kind::Space && t.kind != Kind::Comment) {
            const bool ends = t.text == ")" || t.text == ";" || t.isWord("limit") || t.isWord("offset") ||
                              t.isWord("fetch") || t.isWord("union") || t.isWord("for") ||
                              t.isWord("rows") || t.isWord("range") || t.isWord("groups") ||
                              t.isWord("except") || t.isWord("intersect");
            if (ends) {
                endKey();
                orderDepths.pop_back();
            } else if (t.text == ",") {
                endKey();
            } else if (t.isWord("desc")) {
                descending = true;
            } else if (t.isWord("nulls")) {
                saysNulls = true;
            }
        }
        if (t.text == "(") ++depth;
        if (t.text == ")") --depth;
        if (t.isWord("by") && afterOrder) orderDepths.push_back(depth);
        if (t.kind != Kind::Space && t.kind != Kind::Comment) afterOrder = t.isWord("order");
        out += t.text;
    }
    if (!orderDepths.empty() && orderDepths.back() == depth) endKey();
    return out;
}

}  // namespace

std::optional<DateTime> parseSuiteDateLiteral(std::string_view text) {
    DateTime d{};
    d.hour = d.minute = d.second = 0;
    if (text.size() == 8 && allDigits(text)) {
        d.year = number(text.substr(0, 4));
        d.month = number(text.substr(4, 2));
        d.day = number(text.substr(6, 2));
    } else {
        // YYYY/Mon/DD or YYYY/MM/DD, a one-digit month or day allowed.
        const std::size_t first = text.find('/');
        const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
        if (first != 4 || second == std::string_view::npos) return std::nullopt;
        const std::string_view year = text.substr(0, 4);
        const std::string_view month = text.substr(first + 1, second - first - 1);
        const std::string_view day = text.substr(second + 1);
        if (!allDigits(year) || !allDigits(day) || day.size() > 2) return std::nullopt;
        d.year = number(year);
        d.day = number(day);
        if (month.size() == 3 && !allDigits(month)) {
            d.month = monthFromAbbrev(month);
        } else if (allDigits(month) && month.size() <= 2) {
            d.month = number(month);
        } else {
            return std::nullopt;
        }
    }
    if (!d.valid()) return std::nullopt;
    return d;
}

std::string translateToSqlite(std::string_view sql) { return translateSuiteSql(sql, Dialect::Sqlite); }

std::string translateSuiteSql(std::string_view sql, Dialect dialect) {
    if (dialect == Dialect::SqlServer) return std::string(sql);
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    std::vector<const SqlToken*> words;
    for (const auto& t : tokens) {
        if (t.significant()) words.push_back(&t);
    }
    const std::vector<bool> compared = comparedLiterals(words);

    std::string out;
    out.reserve(sql.size() + 16);
    std::size_t w = 0;  // index of the next significant token in `words`
    std::vector<std::size_t> endInOut;  // per significant token: where it ends in out
    endInOut.reserve(words.size());
    bool likeWithoutEscape = false;  // the next token is the pattern of a LIKE that names no escape
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (!t.significant()) {
            out += t.text;
            continue;
        }
        const std::size_t k = w++;
        if (t.kind == Kind::Bracketed) {
            out += quotedName(t.text);
        } else if (t.isWord("like") && dialect == Dialect::Postgres) {
            // The suite's LIKE ignores letter case whatever its operands are
            // (two texts bound as parameters included); ILIKE is that on the
            // server, citext columns or not.
            // A column on the left is read as text: the same comparison (citext's
            // ILIKE is text's), but the server then estimates it from the
            // column's statistics instead of a fixed 0.5 %, and plans for the
            // rows a search really matches.
            if (const auto column = likeColumnBefore(words, k)) out.insert(endInOut[*column], "::text");
            out += "ilike";
            likeWithoutEscape = likePatternNamesNoEscape(words, k);
        } else if (likeWithoutEscape) {
            // PostgreSQL reads a backslash in a pattern as an escape unless
            // told otherwise; the suite's LIKE knows no escape but the one a
            // statement names.
            out += t.text;
            out += " escape ''";
            likeWithoutEscape = false;
        } else if (t.isWord("isnull") && k + 1 < words.size() && words[k + 1]->text == "(") {
            out += dialect == Dialect::Sqlite ? "ifnull" : "coalesce";
        } else if (t.kind == Kind::String && compared[k]) {
            const auto content = stringLiteralContent(t);
            const auto date = content ? parseSuiteDateLiteral(*content) : std::nullopt;
            out += date ? "'" + date->isoDate() + "'" : std::string(t.text);
        } else if (t.kind == Kind::Number && i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Word) {
            // "=1and": the suite's server reads a number and a keyword glued
            // together, SQLite and PostgreSQL refuse the pair unless they are apart.
            out += t.text;
            out += ' ';
        } else {
            out += t.text;
        }
        endInOut.push_back(out.size());
    }
    return dialect == Dialect::Postgres ? nullsFirstAsTheSuite(out) : out;
}

std::string typePlaceholders(std::string_view sql, const std::vector<Value>& params) {
    std::string out;
    out.reserve(sql.size() + 24 * params.size());
    std::size_t next = 0;
    for (const SqlToken& t : tokenizeSql(sql)) {
        if (t.kind != Kind::Other || t.text != "?" || next >= params.size()) {
            out += t.text;
            continue;
        }
        const Value& value = params[next++];
        switch (value.type()) {
        case Value::Type::Integer: {
            // int where it fits, so a function taking an int (most of the
            // server's) still finds itself; int widens to bigint on its own.
            const long long n = value.toInteger();
            out += n >= INT32_MIN && n <= INT32_MAX ? "CAST(? AS integer)" : "CAST(? AS bigint)";
            break;
        }
        case Value::Type::Boolean: out += "CAST(? AS integer)"; break;
        case Value::Type::Double: out += "CAST(? AS double precision)"; break;
        default: out += t.text; break;  // a text takes the type of what it meets, as a literal does
        }
    }
    return out;
}

}  // namespace quarnel::db

namespace quarnel::db {

Dialect dialectForDbmsName(std::string_view dbmsName) {
    const std::string name = toUpperAscii(std::string(dbmsName));
    if (name.find("POSTGRES") != std::string::npos) return Dialect::Postgres;
    if (name.find("SQLITE") != std::string::npos) return Dialect::Sqlite;
    return Dialect::SqlServer;
}

}  // namespace quarnel::db
