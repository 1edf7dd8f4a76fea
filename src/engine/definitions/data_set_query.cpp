/*
 * Turns a report definition's SQL into the statement that is run. walk() scans the SQL, skipping
 * quoted texts and "--" comments, and hands plain text and brace marks in order to two callbacks.
 * checkDataSetMarks uses the walk only to validate marks. buildStatement uses it to copy text,
 * bind parameters and splice in the selection, then appends the ORDER BY that the groups and sort
 * keys ask for.
 */
#include "engine/definitions/data_set_query.h"

#include <fmt/format.h>

#include <functional>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

namespace {

// One brace mark: either {selection}, or a parameter name with `count` set by ":count".
struct Mark {
    bool selection = false;
    std::string parameter;  // {?name}: the name
    bool count = false;     // {?name:count}
};

[[noreturn]] void markError(const ReportDefinition& def, const std::string& reason) {
    throw QuarnelError(errnum::EngineError, kDefinitionSource, fmt::format("{}: the data set {}", def.sourcePath, reason));
}

// Walks one of the definition's statements, handing plain text and marks to
// the callbacks in order. Braces inside quoted SQL texts are left alone.
void walk(const ReportDefinition& def, const std::string& sql, const std::function<void(std::string_view)>& text,
          const std::function<void(const Mark&)>& mark) {
    // `plainFrom` is where the text not yet handed to `text` begins.
    std::size_t i = 0, plainFrom = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // A quoted text is skipped up to the next matching quote; a doubled quote simply closes
        // and reopens it. An unclosed quote skips to the end.
        if (c == '\'' || c == '"') {
            const auto close = sql.find(c, i + 1);
            i = close == std::string::npos ? sql.size() : close + 1;
            continue;
        }
        // The newline itself is not skipped, so the scan resumes on it; braces inside the comment
        // are never read as marks.
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {  // comment to the end of the line
            const auto eol = sql.find('\n', i);
            i = eol == std::string::npos ? sql.size() : eol;
            continue;
        }
        if (c != '{') {
            ++i;
            continue;
        }
        // A mark ends at the first '}' after its '{'.
        const auto close = sql.find('}', i);
        if (close == std::string::npos) markError(def, "has a '{' without a closing '}'");
        const std::string inside = sql.substr(i + 1, close - i - 1);
        Mark m;
        if (foldName(inside) == "selection") {
            m.selection = true;
        } else if (!inside.empty() && inside[0] == '?') {
            std::string name = inside.substr(1);
            // The last colon splits off the suffix, so "{?ids:count}" gives parameter "ids" with
            // count set, and any earlier colons stay in the name.
            const auto colon = name.rfind(':');
            if (colon != std::string::npos) {
                if (foldName(name.substr(colon + 1)) != "count") markError(def, fmt::format("mark {{{}}} is not understood", inside));
                m.count = true;
                name.resize(colon);
            }
            m.parameter = name;
        } else {
            markError(def, fmt::format("mark {{{}}} is not understood (use {{selection}} or {{?parameter}})", inside));
        }
        // The text before the mark is handed over first, then the mark, and scanning resumes after
        // the '}'.
        text(std::string_view(sql).substr(plainFrom, i - plainFrom));
        mark(m);
        i = plainFrom = close + 1;
    }
    // The rest of the text is always handed over, even when empty.
    text(std::string_view(sql).substr(plainFrom));
}

const ParameterDecl& declared(const ReportDefinition& def, const Mark& m) {
    const ParameterDecl* decl = def.findParameter(m.parameter);
    if (!decl) markError(def, fmt::format("names the parameter {{?{}}}, which is not declared under [parameters]", m.parameter));
    if (m.count && decl->type != ParameterType::IdList) {
        markError(def, fmt::format("counts the parameter {{?{}:count}}, which is not an id list", m.parameter));
    }
    return *decl;
}

void bindParameter(SqlFragment& out, const ParameterDecl& decl, const Mark& m, const ParameterSet& params) {
    // A parameter with no value behaves as a default ParameterValue: a count binds 0 and an id
    // list becomes NULL.
    const ParameterValue* v = params.find(decl.name);
    static const ParameterValue none;
    if (!v) v = &none;
    if (m.count) {
        // The number of ids, e.g. ids {4, 7, 9} binds 3.
        out.bind(static_cast<long long>(v->ids.size()));
    } else if (decl.type == ParameterType::IdList) {
        if (v->ids.empty()) out.append("NULL");  // "x IN (NULL)" selects nothing
        // ids {4, 7} become two bound values joined by ", ".
        for (std::size_t k = 0; k < v->ids.size(); ++k) {
            if (k) out.append(", ");
            out.bind(static_cast<long long>(v->ids[k]));
        }
    } else {
        out.bind(v->value);
    }
}

// Group fields come first, always ascending, then the sort keys. A column already listed (compared
// after foldName) is skipped, so with groups [region] and sort [region desc, total desc] the
// result is "ORDER BY region, total DESC".
std::string orderBy(const ReportDefinition& def) {
    std::vector<std::string> keys, seen;
    auto add = [&](const std::string& column, bool descending) {
        const auto folded = foldName(column);
        for (const auto& s : seen) if (s == folded) return;
        seen.push_back(folded);
        keys.push_back(descending ? column + " DESC" : column);
    };
    for (const auto& g : def.groups) add(g.field, false);
    for (const auto& s : def.sort) add(s.column, s.descending);
    if (keys.empty()) return {};
    std::string out = "\nORDER BY ";
    for (std::size_t k = 0; k < keys.size(); ++k) out += (k ? ", " : "") + keys[k];
    return out;
}

}  // namespace

// Both statements are checked; {selection} needs no declaration.
void checkDataSetMarks(const ReportDefinition& def) {
    for (const std::string* sql : {&def.sql, &def.firstPageSql}) {
        walk(def, *sql, [](std::string_view) {}, [&](const Mark& m) {
            if (!m.selection) declared(def, m);
        });
    }
}

namespace {

SqlFragment buildStatement(const ReportDefinition& def, const std::string& sql, const ParameterSet& params,
                           const SqlFragment& selection) {
    SqlFragment body;
    bool spliced = false;
    walk(def, sql, [&](std::string_view text) { body.append(text); }, [&](const Mark& m) {
        if (m.selection) {
            spliced = true;
            if (selection.sql.empty()) {
                // With no selection the mark still yields a valid condition.
                body.append("1 = 1");
            } else {
                // The parentheses keep an OR inside the selection from mixing with the conditions
                // around the mark.
                body.append("(");
                body.append(selection);
                body.append(")");
            }
        } else {
            bindParameter(body, declared(def, m), m, params);
        }
    });
    SqlFragment out;
    // With no {selection} mark, the statement is wrapped and filtered from outside, so the
    // selection refers to the columns the statement returns.
    if (!spliced && !selection.sql.empty()) {
        out.append("SELECT * FROM (\n");
        out.append(body);
        out.append("\n) q WHERE ");
        out.append(selection);
    } else {
        out = std::move(body);
    }
    // ORDER BY is appended after any wrapping, so it orders the outer statement.
    out.append(orderBy(def));
    return out;
}

}  // namespace

SqlFragment buildDataSetQuery(const ReportDefinition& def, const ParameterSet& params, const SqlFragment& selection) {
    return buildStatement(def, def.sql, params, selection);
}

SqlFragment buildFirstPageQuery(const ReportDefinition& def, const ParameterSet& params, const SqlFragment& selection,
                                long rows) {
    SqlFragment out = buildStatement(def, def.firstPageSql.empty() ? def.sql : def.firstPageSql, params, selection);
    // LIMIT comes after ORDER BY and is written into the text rather than bound.
    out.append("\nLIMIT " + std::to_string(rows));
    return out;
}

}  // namespace quarnel::engine
