/*
 * Turns a DateTime into text by a small pattern language. The pattern is scanned left to right; at
 * each position the longer token is tried first, and any character that starts no token is copied
 * as it stands.
 */
#include "common/date_format.h"

#include <fmt/format.h>

#include "common/settings.h"

namespace quarnel::datefmt {

std::string format(const DateTime& date, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 4);
    std::size_t i = 0;
    auto starts = [&](std::string_view token) { return pattern.substr(i, token.size()) == token; };
    while (i < pattern.size()) {
        if (starts("yyyy")) {
            out += fmt::format("{:04d}", date.year);
            i += 4;
        } else if (starts("mmm") || starts("MMM")) {
            out += monthAbbrev(date.month);
            i += 3;
        } else if (starts("mm") || starts("MM")) {
            out += fmt::format("{:02d}", date.month);
            i += 2;
        } else if (starts("dd")) {
            out += fmt::format("{:02d}", date.day);
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::string shortDate(const DateTime& date) { return format(date, settings().shortDatePattern); }

std::string formulaDate(const DateTime& date, std::string_view pattern) {
    return "date(" + format(date, pattern) + ")";
}

}  // namespace quarnel::datefmt
