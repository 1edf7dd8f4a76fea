/*
 * Builds the text pieces report families send: parameter fields as name;value;flag, date ranges in
 * selection formulas, quoting, trimming and alias rewrites of a slot already written. Most are
 * plain string functions. setParameter and the alias rewrites add field steps to a ReportRequest,
 * and refuseReversedRange marks a request stopped.
 */
#include "requests/request_text.h"

#include "common/text.h"

namespace quarnel::requests {

std::string parameterText(std::string_view name, std::string_view value, Flag flag) {
    std::string text;
    // The extra 7 covers the first separator plus the longest flag suffix, ";True;", which is 6
    // characters.
    text.reserve(name.size() + value.size() + 7);
    text.append(name).append(";").append(value);
    // Example: parameterText("From", "5", Flag::Capital) gives "From;5;True".
    switch (flag) {
        case Flag::Lower: text += ";true"; break;
        case Flag::Capital: text += ";True"; break;
        case Flag::LowerClosed: text += ";true;"; break;
        case Flag::CapitalClosed: text += ";True;"; break;
    }
    return text;
}

void setParameter(ReportRequest& request, int slot, std::string_view name, std::string_view value, Flag flag) {
    request.field(slot, parameterText(name, value, flag));
}

std::string trimBlanks(std::string_view text) { return std::string(quarnel::trimBlanks(text)); }

std::string formulaQuoted(std::string_view text) { return replaceAll(text, "'", "''"); }

std::string brandFilter(std::string_view brand) { return " and {aitem.brand}='" + formulaQuoted(brand) + "'"; }

namespace {
void aliasRewrite(ReportRequest& request, bool on, int slot, std::string_view word, std::string_view alias) {
    if (!on) return;
    // Reads the slot's latest text and writes the rewritten text as a new field step, so the slot
    // must be set before the rewrite. On an unset slot the empty text is written back.
    request.field(slot, replaceAll(request.fieldText(slot), word, alias));
}
}  // namespace

void godownAliasRewrite(ReportRequest& request, const RequestValues& values, int slot) {
    aliasRewrite(request, values.packageAlias, slot, "Godown", values.godownAlias);
}

void shopAliasRewrite(ReportRequest& request, const RequestValues& values, int slot) {
    aliasRewrite(request, values.packageAlias, slot, "Shop", values.shopAlias);
}

}  // namespace quarnel::requests

#include <fmt/format.h>

#include "common/date_format.h"

namespace quarnel::requests {

std::string datesTo(const DateTime& from, const DateTime& to, std::string_view pattern) {
    return datefmt::format(from, pattern) + " To " + datefmt::format(to, pattern);
}

std::string formulaDateRange(std::string_view field, const DateTime& from, const DateTime& to,
                             std::string_view pattern, const DateRangeSpelling& spelling) {
    return formulaDateRange(field, field, from, to, pattern, spelling);
}

std::string formulaDateRange(std::string_view fromField, std::string_view toField, const DateTime& from,
                             const DateTime& to, std::string_view pattern, const DateRangeSpelling& spelling) {
    // The from condition names fromField and the to condition names toField; the one-field
    // overload passes the same name twice.
    std::string text(fromField);
    text.append(spelling.atLeast).append(datefmt::format(from, pattern)).append(spelling.joiner);
    text.append(toField).append(spelling.atMost).append(datefmt::format(to, pattern)).append(spelling.close);
    return text;
}

std::string titleDates(const DateTime& from, const DateTime& to) {
    return " - " + datefmt::shortDate(from) + " - " + datefmt::shortDate(to);
}

std::string leadingNumberText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t end = i;
    // One sign is taken, and digits marks where the digits must start. A lone sign, or blanks
    // alone, leave end at digits and give "0".
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    const std::size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    }
    const std::string number(text.substr(i, end - i));
    if (end == digits || number == "-" || number == "+" || number == "." ) return "0";
    try {
        // stod followed by "{}" gives the shortest decimal: "  012.50x" yields "12.5". Text that
        // stod rejects, such as "-.", falls through to "0".
        return fmt::format("{}", std::stod(number));
    } catch (const std::exception&) {
        return "0";
    }
}

bool refuseReversedRange(const DateTime& from, const DateTime& to, ReportRequest& request) {
    // Only a from date strictly after the to date is refused, so equal dates run a one-day range.
    if (!(from > to)) return false;
    request.stopWithMessage("End Date must be Greater than or Equal to Start Date");
    return true;
}

}  // namespace quarnel::requests
