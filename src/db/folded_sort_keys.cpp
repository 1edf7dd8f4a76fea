/*
 * Finds the last top-level ORDER BY of a statement. When some of its keys are columns marked
 * foldedText, it rewrites the statement to sort in a subquery on lower-cased forms of those keys.
 * finalOrderBy accepts only keys that are plain names followed by optional ASC/DESC and NULLS
 * FIRST/LAST. sortOnFoldedKeys matches each key to one described column and builds the wrapper.
 * Either function returns nothing when the statement does not fit that shape.
 */
#include "db/folded_sort_keys.h"

#include <cassert>

#include "common/text.h"
#include "db/sql_tokenizer.h"

namespace quarnel::db {
namespace {

using Kind = SqlToken::Kind;

// These are the words that may follow the keys and end them, such as LIMIT 10 or FOR UPDATE; the
// text from there on becomes the tail.
bool endsKeys(const SqlToken& t) {
    return t.text == ";" || t.isWord("limit") || t.isWord("offset") || t.isWord("fetch") || t.isWord("for");
}

std::string doubleQuoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        // A double quote inside a name is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Offset of a token inside the statement it was cut from.
std::size_t offsetOf(std::string_view sql, const SqlToken& t) { return static_cast<std::size_t>(t.text.data() - sql.data()); }

// The words a key may carry after its name: ASC or DESC, then NULLS FIRST/LAST.
bool isKeyModifier(const std::vector<const SqlToken*>& words) {
    std::size_t k = 0;
    if (k < words.size() && (words[k]->isWord("asc") || words[k]->isWord("desc"))) ++k;
    if (k < words.size() && words[k]->isWord("nulls")) {
        if (k + 1 >= words.size() || !(words[k + 1]->isWord("first") || words[k + 1]->isWord("last"))) return false;
        k += 2;
    }
    return k == words.size();
}

std::optional<OrderKey> keyOf(const std::vector<const SqlToken*>& words) {
    if (words.empty()) return std::nullopt;
    const SqlToken& name = *words.front();
    if (name.kind != Kind::Word && name.kind != Kind::QuotedName) return std::nullopt;
    if (!isKeyModifier({words.begin() + 1, words.end()})) return std::nullopt;
    OrderKey key;
    key.quoted = name.kind == Kind::QuotedName;
    if (key.quoted) {
        if (name.text.size() < 2) return std::nullopt;
        for (std::size_t i = 1; i + 1 < name.text.size(); ++i) {
            key.name += name.text[i];
            // For the token "a""b", i visits 'a', then the first quote (and skips the second),
            // then 'b', which gives a"b.
            if (name.text[i] == '"') ++i;  // "" stands for one quote
        }
    } else {
        key.name = std::string(name.text);
    }
    // The modifiers' words alone: a comment among them must not swallow what follows.
    for (std::size_t k = 1; k < words.size(); ++k) key.rest += " " + std::string(words[k]->text);
    return key;
}

}  // namespace

std::optional<FinalOrderBy> finalOrderBy(std::string_view sql) {
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    std::vector<const SqlToken*> words;
    for (const SqlToken& t : tokens)
        if (t.significant()) words.push_back(&t);

    // The last ORDER BY at the outermost level.
    int depth = 0;
    std::optional<std::size_t> by;  // index in words of its BY
    // Only a BY directly after ORDER at depth zero counts, so an ORDER BY inside parentheses is
    // passed over, and the last one found wins.
    for (std::size_t k = 0; k < words.size(); ++k) {
        const SqlToken& t = *words[k];
        if (t.text == "(") ++depth;
        if (t.text == ")") --depth;
        if (depth == 0 && t.isWord("by") && k > 0 && words[k - 1]->isWord("order")) by = k;
    }
    if (!by) return std::nullopt;

    FinalOrderBy order;
    order.start = offsetOf(sql, *words[*by - 1]);
    std::vector<const SqlToken*> key;
    std::size_t k = *by + 1;
    for (;; ++k) {
        const bool atEnd = k == words.size() || endsKeys(*words[k]);
        // A comma closes one key; any key that keyOf cannot read makes the whole statement give
        // up.
        if (atEnd || words[k]->text == ",") {
            auto parsed = keyOf(key);
            if (!parsed) return std::nullopt;
            order.keys.push_back(std::move(*parsed));
            key.clear();
            if (atEnd) break;
            continue;
        }
        // A parenthesis or a set operator after the keys: not a plain final ORDER BY.
        if (words[k]->text == "(" || words[k]->text == ")") return std::nullopt;
        key.push_back(words[k]);
    }
    // The tail, for example "LIMIT 10", is kept exactly as written, comments included, so it can
    // follow the new ORDER BY.
    if (k < words.size()) order.tail = std::string(sql.substr(offsetOf(sql, *words[k])));
    // A parenthesis or a set operator anywhere in the tail means the keys did not end the
    // statement plainly.
    for (; k < words.size(); ++k)
        if (words[k]->text == "(" || words[k]->text == ")" || words[k]->isWord("union") || words[k]->isWord("except") ||
            words[k]->isWord("intersect"))
            return std::nullopt;
    return order;
}

std::optional<std::string> sortOnFoldedKeys(std::string_view sql, const FinalOrderBy& order,
                                            const std::vector<DescribedColumn>& columns) {
    assert(order.start <= sql.size() && !order.keys.empty());
    std::string keys;
    bool anyFolded = false;
    for (const OrderKey& key : order.keys) {
        const DescribedColumn* match = nullptr;
        for (const DescribedColumn& c : columns) {
            // An unquoted key matches a column name in lower case, as unquoted identifiers fold; a
            // quoted key must match exactly. So Name matches the column name, but "Name" matches
            // only Name.
            const bool same = key.quoted ? c.name == key.name : c.name == toLowerAscii(key.name);
            if (!same) continue;
            if (match) return std::nullopt;  // two columns of that name: leave the statement to say so
            match = &c;
        }
        if (!match) return std::nullopt;
        const std::string column = "sorted." + doubleQuoted(match->name);
        if (!keys.empty()) keys += ", ";
        // A folded column sorts on lower(...::text) COLLATE "C", which is the byte order of the
        // lower-cased text; other keys sort unchanged, and each keeps its ASC/DESC words.
        keys += match->foldedText ? "lower(" + column + "::text) COLLATE \"C\"" : column;
        keys += key.rest;
        anyFolded = anyFolded || match->foldedText;
    }
    // With no folded key the wrapper would change nothing, so no rewrite is offered.
    if (!anyFolded) return std::nullopt;
    // The old ORDER BY is dropped. "SELECT a FROM t ORDER BY a LIMIT 5", with a folded, becomes
    // SELECT * FROM (SELECT a FROM t) sorted ORDER BY lower(sorted."a"::text) COLLATE "C" LIMIT 5.
    std::string out = "SELECT * FROM (\n";
    out += trimAny(sql.substr(0, order.start), kWhiteSpace);
    out += "\n) sorted\nORDER BY ";
    out += keys;
    if (!order.tail.empty()) out += "\n" + order.tail;
    return out;
}

}  // namespace quarnel::db
