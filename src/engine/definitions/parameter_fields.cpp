/*
 * Turns a request's parameter field texts into typed values, keyed by folded name.
 * resolveParameters first gives a ParameterSet every declaration's default. It then walks the
 * slots in key order: each text is split by splitParameterField, matched by findParameter and
 * converted by convertParameterText. A later slot naming the same parameter overwrites the earlier
 * entry through insert_or_assign. Each entry keeps a display text for headers beside its value,
 * and conversion failures throw QuarnelError with TypeMismatch.
 */
#include "engine/definitions/parameter_fields.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "common/date_format.h"
#include "common/error.h"
#include "common/text.h"
#include "engine/definitions/debug_log.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

namespace {


// Case and surrounding blanks are ignored, so " True " counts as a flag.
bool isFlag(std::string_view s) {
    const auto f = foldName(s);
    return f == "true" || f == "false";
}

template <typename T>
std::optional<T> parseWhole(std::string_view s) {
    T v{};
    if (s.empty()) return std::nullopt;
    // from_chars takes no leading blank or "+", and an out-of-range value sets ec; trailing
    // characters leave end short ("12a"). Each of these gives nullopt.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseDecimal(std::string_view s) {
    double v = 0;
    if (s.empty()) return std::nullopt;
    // from_chars uses "." as the decimal point whatever the locale, and it accepts exponents such
    // as "2.5e3".
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

[[noreturn]] void badValue(const ParameterDecl& decl, std::string_view text, std::string_view expected) {
    throw QuarnelError(errnum::TypeMismatch, kEngineSource,
                       fmt::format("The parameter field '{}' has the value '{}', which is not {}", decl.name, text, expected));
}

}  // namespace

// Year, month and day out of the date texts requests send.
std::optional<DateTime> parseRequestDate(std::string_view s) {
    auto num = [&](std::size_t pos, std::size_t len) { return parseWhole<int>(s.substr(pos, len)); };
    std::optional<int> y, m, d;
    // "20240305" gives year 2024, month 3, day 5.
    if (s.size() == 8 && parseWhole<int>(s)) {  // yyyymmdd
        y = num(0, 4), m = num(4, 2), d = num(6, 2);
    } else if (s.size() == 10 && (s[4] == '/' || s[4] == '-') && s[7] == s[4]) {  // yyyy/mm/dd, yyyy-mm-dd
        y = num(0, 4), m = num(5, 2), d = num(8, 2);
    } else if (s.size() == 10 && s[2] == '/' && s[5] == '/') {  // dd/mm/yyyy
        d = num(0, 2), m = num(3, 2), y = num(6, 4);
    }
    // Any other length or layout, or any part that is not a whole number (as in "2024/3/5"),
    // leaves a part empty and gives nullopt.
    if (!y || !m || !d) return std::nullopt;
    DateTime date{*y, *m, *d, 0, 0, 0};
    // Even when all three parts parse, the date is returned only when DateTime::valid accepts it.
    if (!date.valid()) return std::nullopt;
    return date;
}

ParameterFieldText splitParameterField(std::string_view text) {
    ParameterFieldText out;
    const auto first = text.find(';');
    // Without ";" the whole text is the name, and value and flag stay empty.
    if (first == std::string_view::npos) {
        out.name = std::string(text);
        return out;
    }
    out.name = std::string(text.substr(0, first));
    std::string_view rest = text.substr(first + 1);
    // A trailing ";" after an earlier ";" is dropped before the flag test: "x;5;true;" leaves rest
    // "5;true", so the flag is "true" and the value is "5".
    if (!rest.empty() && rest.back() == ';' && rest.find(';') != rest.size() - 1) rest.remove_suffix(1);
    const auto last = rest.rfind(';');
    if (last != std::string_view::npos && isFlag(rest.substr(last + 1))) {
        out.flag = std::string(rest.substr(last + 1));
        rest = rest.substr(0, last);
    } else if (!rest.empty() && rest.back() == ';') {
        rest.remove_suffix(1);
    }
    out.value = std::string(rest);
    return out;
}

// Parsing uses the trimmed text, but a text parameter and the error message keep the text exactly
// as sent.
ParameterValue convertParameterText(const ParameterDecl& decl, std::string_view text) {
    const auto t = trimSpacesAndTabs(text);
    ParameterValue out;
    // Blank stays null; anything else must read as the type.
    auto scalar = [&](auto parsed, std::string_view expected) {
        // Blank text returns out with a null value; badValue never returns.
        if (t.empty()) return out;
        if (!parsed) badValue(decl, text, expected);
        out.value = *parsed;
        return out;
    };
    switch (decl.type) {
        case ParameterType::Text:
            out.value = std::string(text);
            return out;
        case ParameterType::Integer: return scalar(parseWhole<long long>(t), "a whole number");
        case ParameterType::Number: return scalar(parseDecimal(t), "a number");
        case ParameterType::Date: return scalar(parseRequestDate(t), "a date such as 2024/03/05");
        // "3, 7, 12" gives {3, 7, 12}. An empty piece fails: "3,,7" at the parse, "3,7," at the
        // check after the comma. Blank text gives an empty list.
        case ParameterType::IdList: {
            std::string_view rest = t;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                auto id = parseWhole<std::int64_t>(trimSpacesAndTabs(rest.substr(0, comma)));
                if (!id) badValue(decl, text, "a list of ids such as 3,7,12");
                out.ids.push_back(*id);
                if (comma == std::string_view::npos) break;
                rest = rest.substr(comma + 1);
                if (trimSpacesAndTabs(rest).empty()) badValue(decl, text, "a list of ids such as 3,7,12");
            }
            return out;
        }
    }
    // Reached only for a type value that no case names; the result is then empty.
    return out;
}

void ParameterSet::set(const std::string& name, ParameterValue value, std::string display) {
    // The display text reaches titles and headers of every page and file.
    if (!isValidUtf8(display)) display = repairUtf8(display);
    // The key is folded, so "Branch" and "branch " share one entry, and the later set replaces
    // value and display alike.
    entries_.insert_or_assign(foldName(name), Entry{std::move(value), std::move(display)});
}

const ParameterValue* ParameterSet::find(std::string_view name) const {
    auto it = entries_.find(foldName(name));
    return it == entries_.end() ? nullptr : &it->second.value;
}

// An undeclared or unset name gives an empty string.
std::string ParameterSet::display(std::string_view name) const {
    auto it = entries_.find(foldName(name));
    return it == entries_.end() ? std::string() : it->second.display;
}

namespace {

// Ids are joined with "," and no blanks ({3, 7} gives "3,7"). Dates go through shortDate, and
// every other value goes through toText.
std::string defaultDisplay(const ParameterDecl& decl, const ParameterValue& v) {
    if (decl.type == ParameterType::IdList) {
        std::string out;
        for (auto id : v.ids) out += (out.empty() ? "" : ",") + std::to_string(id);
        return out;
    }
    if (v.value.type() == db::Value::Type::Date) return datefmt::shortDate(v.value.toDate());
    return v.value.toText();
}

}  // namespace

ParameterSet resolveParameters(const ReportDefinition& def, const std::map<int, std::string>& slots) {
    ParameterSet set;
    for (const auto& decl : def.parameters) {
        // A declaration without a default starts empty: a null value and no ids.
        ParameterValue v = decl.defaultValue.value_or(ParameterValue{});
        // A text parameter without a default starts as the empty text rather than null.
        if (!decl.defaultValue && decl.type == ParameterType::Text) v.value = std::string();
        set.set(decl.name, v, defaultDisplay(decl, v));
    }
    for (const auto& [slot, text] : slots) {
        const auto field = splitParameterField(text);
        // The match ignores case and surrounding blanks; the field's flag part is not read here.
        const ParameterDecl* decl = def.findParameter(field.name);
        if (!decl) {
            debugLog(fmt::format("{}: parameter field '{}' (slot {}) is not declared; ignored", def.displayName(),
                                 field.name, slot));
            continue;
        }
        ParameterValue v = convertParameterText(*decl, field.value);
        // A blank value (null, no ids) falls back to the declared default and its display. With no
        // default, the blank is stored with the text as sent.
        if (v.value.isNull() && v.ids.empty() && decl->defaultValue) {
            set.set(decl->name, *decl->defaultValue, defaultDisplay(*decl, *decl->defaultValue));
        } else {
            // The display is the value part exactly as the request sent it.
            set.set(decl->name, std::move(v), field.value);
        }
    }
    return set;
}

}  // namespace quarnel::engine
