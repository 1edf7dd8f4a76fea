/*
 * Builds the plain-words selection shown in the page header. describeSelection first rewrites the
 * formula token by token through describeFormula. It then appends, for each declared parameter
 * that has a selection template and a value that narrows the rows, that template filled with the
 * value. Values are passed through a names statement by the lookup when one applies, and otherwise
 * print as their own text. An and at the top level becomes ";" so that each clause reads on its
 * own.
 */
#include "engine/definitions/selection_text.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>

#include "common/date_format.h"
#include "common/error.h"
#include "common/text.h"
#include "engine/definitions/formula_tokens.h"

namespace quarnel::engine {

namespace {

// Uses the declared label when there is one, and otherwise the text after the last dot, trimmed,
// so {stock.godown} reads as godown; this also covers fields the catalog does not declare.
std::string fieldLabel(const Token& token, const FormulaField* field) {
    if (field && !field->label.empty()) return field->label;
    std::string_view name = token.text;
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    return std::string(trimBlanks(name));
}

std::string named(const std::string& names, const db::Value& value, const NameLookup& lookup) {
    // The lookup is skipped when there is no names statement, no lookup, or a null value. A
    // QuarnelError or an empty name falls back to the value's own text.
    if (names.empty() || !lookup || value.isNull()) return value.toText();
    std::string name;
    try {
        name = lookup(names, value);
    } catch (const QuarnelError&) {
        // The description never fails a run: the value prints as sent.
    }
    return name.empty() ? value.toText() : name;
}

// date(y, m, d) starting at tokens[i] (the word "date"); moves i to its ")".
std::optional<std::string> dateText(const std::vector<Token>& tokens, std::size_t& i) {
    // Needs exactly the seven tokens ( n , n , n ). On any mismatch or an invalid date it returns
    // nullopt and leaves i unchanged, so the caller prints the word date and the raw tokens after
    // it. On success i lands on ")", and the caller's loop step moves past it.
    static constexpr Tok kShape[] = {Tok::LParen, Tok::Number, Tok::Comma, Tok::Number, Tok::Comma, Tok::Number, Tok::RParen};
    for (std::size_t k = 0; k < std::size(kShape); ++k) {
        if (i + 1 + k >= tokens.size() || tokens[i + 1 + k].kind != kShape[k]) return std::nullopt;
    }
    auto part = [&](std::size_t k) { return static_cast<int>(tokens[i + k].number.toInteger()); };
    const DateTime date{part(2), part(4), part(6)};
    if (!date.valid()) return std::nullopt;
    i += std::size(kShape);
    return datefmt::shortDate(date);
}

// For example, {t.cat} in ['Soaps', 'Oils'] and not {t.x} reads as "cat in Soaps, Oils; not x".
// The word lambda adds a space except at the start, after a space, or after "(".
std::string describeFormula(std::string_view formula, const FieldCatalog& catalog, const NameLookup& lookup) {
    std::vector<Token> tokens;
    try {
        tokens = tokenize(formula);
    } catch (const QuarnelError&) {
        return std::string(trimBlanks(formula));
    }
    std::string out;
    auto word = [&](std::string_view w) {
        if (!out.empty() && out.back() != ' ' && out.back() != '(') out += ' ';
        out += w;
    };
    // Reset at and, or and not, so that a value after one of them is not named through an earlier
    // field's names statement.
    const FormulaField* field = nullptr;  // the field whose values follow
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
            case Tok::Field:
                field = catalog.find(t.text);
                word(fieldLabel(t, field));
                break;
            case Tok::Number:
            case Tok::Text: {
                const db::Value value = t.kind == Tok::Text ? db::Value(t.text) : t.number;
                const std::string text = named(field ? field->names : std::string(), value, lookup);
                // A number after a minus joins it without a space, so > then - then 5 reads ">
                // -5".
                if (!out.empty() && out.back() == '-') out += text;
                else word(text);
                break;
            }
            case Tok::Word:
                // Only an and outside parentheses becomes ";"; inside parentheses it stays the
                // word and.
                if (t.text == "and" && depth == 0) {
                    out += ";";
                    field = nullptr;
                } else if (t.text == "date") {
                    if (auto d = dateText(tokens, i)) word(*d);
                    else word(t.text);
                } else {
                    word(t.text);
                    if (t.text == "and" || t.text == "or" || t.text == "not") field = nullptr;
                }
                break;
            case Tok::Op: word(t.text); break;
            case Tok::Minus: word("-"); break;
            // The comma attaches directly, and the next word supplies the space after it.
            case Tok::Comma: out += ","; break;
            case Tok::LParen:
                ++depth;
                word("(");
                break;
            case Tok::RParen:
                --depth;
                out += ")";
                break;
            // Brackets and End print nothing, so a list reads as its items alone.
            case Tok::LBracket:
            case Tok::RBracket:
            case Tok::End: break;
        }
    }
    return out;
}

// Whether a parameter's value narrows the rows: set, not blank, not 0.
bool narrows(const ParameterValue& v) {
    // Any ids narrow the rows. A null value, a blank text or exactly "0" after trimming does not,
    // so 0 and "  " are left out of the description.
    if (!v.ids.empty()) return true;
    if (v.value.isNull()) return false;
    const std::string whole = v.value.toText();
    const std::string_view text = trimBlanks(whole);
    return !text.empty() && text != "0";
}

std::string describeParameter(const ParameterDecl& decl, const ParameterValue& value, const NameLookup& lookup) {
    std::string shown;
    if (!value.ids.empty()) {
        // Each id is named on its own, and the names are joined with ", ".
        for (const auto id : value.ids) shown += (shown.empty() ? "" : ", ") + named(decl.names, db::Value(static_cast<long long>(id)), lookup);
    } else if (value.value.type() == db::Value::Type::Date) {
        shown = datefmt::shortDate(value.value.toDate());
    } else {
        shown = named(decl.names, value.value, lookup);
    }
    std::string out = decl.selection;
    // The search resumes after the inserted text, so a shown value that itself contains {value} is
    // not replaced again; 7 is the length of {value}.
    for (auto at = out.find("{value}"); at != std::string::npos; at = out.find("{value}", at + shown.size())) {
        out.replace(at, 7, shown);
    }
    return out;
}

}  // namespace

std::string describeSelection(std::string_view formula, const ReportDefinition& def, const ParameterSet& params,
                              const NameLookup& lookup) {
    std::string out = describeFormula(formula, def.fields, lookup);
    // Parameters appear in declaration order. One is skipped when it has no selection text, has no
    // value in params, or its value does not narrow the rows.
    for (const auto& decl : def.parameters) {
        if (decl.selection.empty()) continue;
        const ParameterValue* value = params.find(decl.name);
        if (!value || !narrows(*value)) continue;
        out += (out.empty() ? "" : "; ") + describeParameter(decl, *value, lookup);
    }
    return out.empty() ? std::string(kNoSelection) : out;
}

}  // namespace quarnel::engine
