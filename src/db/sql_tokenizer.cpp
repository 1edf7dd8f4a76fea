/*
 * Cuts an SQL statement into consecutive tokens. The first character picks the kind, then a scan
 * finds where that kind ends, so each character lands in exactly one token. Unclosed quotes and
 * block comments run to the end of the text. Tokens view the input, which must outlive them.
 * stringLiteralContent undoes the quoting of a String token.
 */
#include "db/sql_tokenizer.h"

#include <cctype>

#include "common/text.h"

namespace quarnel::db {

namespace {

// Bytes of UTF-8 letters count as name characters, so non-ASCII names stay whole.
bool isNameStart(char c) {
    // A byte of 0x80 or more is any byte of a multibyte UTF-8 character, lead or continuation.
    auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || c == '@' || c == '#' || u >= 0x80;
}
// A dollar sign or a digit may continue a name but never start one.
bool isNameChar(char c) { return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$'; }

// End of a quoted run that starts at `at` with `close` as its closing
// character, a doubled closing character standing for itself.
std::size_t quotedEnd(std::string_view sql, std::size_t at, char close) {
    // Scanning starts past the opener: for 'it''s' at 0, the pair at 3 is skipped together and the
    // close at 6 gives 7.
    std::size_t i = at + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed run takes the rest of the statement.
    return sql.size();
}

bool isDigit(std::string_view sql, std::size_t at) {
    return at < sql.size() && std::isdigit(static_cast<unsigned char>(sql[at]));
}

// digits [. digits] [e [sign] digits]; a name glued to the number ("1and")
// is left for the next token.
std::size_t numberEnd(std::string_view sql, std::size_t at) {
    std::size_t i = at;
    while (isDigit(sql, i)) ++i;
    if (i < sql.size() && sql[i] == '.') {
        ++i;
        while (isDigit(sql, i)) ++i;
    }
    // The exponent counts only when digits follow the e and its sign: in "2e" the number ends at 1
    // and the e starts a word.
    if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < sql.size() && (sql[e] == '+' || sql[e] == '-')) ++e;
        if (isDigit(sql, e)) {
            while (isDigit(sql, e)) ++e;
            i = e;
        }
    }
    return i;
}

}  // namespace

bool SqlToken::isWord(std::string_view word) const { return kind == Kind::Word && equalsIgnoringCase(text, word); }

std::vector<SqlToken> tokenizeSql(std::string_view sql) {
    using K = SqlToken::Kind;
    std::vector<SqlToken> tokens;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // A NUL past the end makes every two-character test fail on the last character.
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        std::size_t end = i + 1;
        K kind = K::Other;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (end < sql.size() && std::isspace(static_cast<unsigned char>(sql[end]))) ++end;
            kind = K::Space;
        } else if (c == '-' && next == '-') {
            // The line end is left out, so it becomes a Space token.
            end = sql.find('\n', i);
            end = end == std::string_view::npos ? sql.size() : end;
            kind = K::Comment;
        } else if (c == '/' && next == '*') {
            end = sql.find("*/", i + 2);
            end = end == std::string_view::npos ? sql.size() : end + 2;
            kind = K::Comment;
        } else if (c == '\'') {
            end = quotedEnd(sql, i, '\'');
            kind = K::String;
        } else if (c == '"') {
            end = quotedEnd(sql, i, '"');
            kind = K::QuotedName;
        } else if (c == '[') {
            end = quotedEnd(sql, i, ']');
            kind = K::Bracketed;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
            end = numberEnd(sql, i);
            kind = K::Number;
        } else if (isNameStart(c)) {
            while (end < sql.size() && isNameChar(sql[end])) ++end;
            kind = K::Word;
        } else if (c == '=' || c == '<' || c == '>' || (c == '!' && next == '=')) {
            // next == '=' covers ==, !=, <= and >=. A lone ! never gets here and stays Other.
            if ((c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=') || next == '=') end = i + 2;
            kind = K::Comparison;
        }
        // A character that no branch took stays a one-character Other token.
        tokens.push_back({kind, sql.substr(i, end - i)});
        i = end;
    }
    return tokens;
}

std::optional<std::string> stringLiteralContent(const SqlToken& token) {
    const std::string_view t = token.text;
    if (t.empty() || t.front() != '\'') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i] != '\'') {
            out += t[i];
        } else if (i + 1 < t.size() && t[i + 1] == '\'') {
            out += '\'';
            ++i;
        } else {
            // The first lone quote must be the last character: 'a''b' gives a'b, while 'a'b gives
            // nothing.
            return i + 1 == t.size() ? std::optional<std::string>(out) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace quarnel::db
