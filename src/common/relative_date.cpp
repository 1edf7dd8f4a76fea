/*
 * Resolves a date text against a given day: a plain ten-character ISO date is taken as it stands,
 * or else one of four anchor names is turned into a date and an optional signed day count is
 * added. The anchor is found by prefix, and the text after it must be empty or a sign followed by
 * digits only.
 */
#include "common/relative_date.h"

#include <array>
#include <charconv>
#include <utility>

namespace quarnel {

namespace {

// Computes the anchor from the date part of today alone, so a time of day never carries into the
// result. Any name other than the three checked here, "today" included, yields today's date.
DateTime anchorDate(std::string_view name, const DateTime& today) {
    const DateTime d = today.dateOnly();
    if (name == "month-start") return {d.year, d.month, 1};
    if (name == "month-end") {
        // The last day of the month is the day before the first of the next month; month 12 rolls
        // to month 1 of the following year.
        const DateTime next = d.month == 12 ? DateTime{d.year + 1, 1, 1} : DateTime{d.year, d.month + 1, 1};
        return next.addDays(-1);
    }
    if (name == "year-start") return {d.year, 1, 1};
    return d;
}

}  // namespace

std::optional<DateTime> resolveRelativeDate(std::string_view text, const DateTime& today) {
    // Only a ten-character text is tried as an ISO date. One that does not parse as a valid date,
    // such as "today+1234", falls through to the anchors.
    if (text.size() == 10) {
        if (auto d = DateTime::parseIso(text); d && d->valid()) return d;
    }
    static constexpr std::array<std::string_view, 4> kAnchors{"month-start", "month-end", "year-start", "today"};
    for (std::string_view anchor : kAnchors) {
        if (!text.starts_with(anchor)) continue;
        std::string_view rest = text.substr(anchor.size());
        if (rest.empty()) return anchorDate(anchor, today);
        // A sign needs at least one digit after it, so "today+" or "today7" names no date.
        if (rest.size() < 2 || (rest[0] != '+' && rest[0] != '-')) return std::nullopt;
        int days = 0;
        const auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), days);
        // All of the text after the sign must be digits, and a count over 36600 is refused. For
        // "month-start+1" the count is 1, giving the second day of the month.
        if (ec != std::errc() || end != rest.data() + rest.size() || days > 36600) return std::nullopt;
        return anchorDate(anchor, today).addDays(rest[0] == '-' ? -days : days);
    }
    return std::nullopt;
}

}  // namespace quarnel
