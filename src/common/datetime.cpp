/*
 * Converts between calendar fields and a count of days since 1970-01-01. Serial numbers, addDays
 * and today all pass through that count, so no time zone or locale takes part. parseIso reads
 * fixed-width fields and then range-checks them with valid().
 */
#include "common/datetime.h"

#include <cstdlib>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace quarnel {
namespace {

// Howard Hinnant's days-from-civil, so no time zone or locale plays a part.
long daysFromCivil(int y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of the shifted year and the month
    // offsets need no leap case.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of daysFromCivil: day 0 gives 1970-01-01 and day -1 gives 1969-12-31. Negative counts
// floor toward the earlier era.
void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Day count of 1899-12-30, so serial 0 is that date, the same date a default DateTime holds.
const long kSerialEpoch = daysFromCivil(1899, 12, 30);

// Expects m in 1..12; the table is indexed by m - 1.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

}  // namespace

// The month is checked before daysInMonth is called, and && stops at the first false test, so an
// out-of-range month never indexes the table.
bool DateTime::valid() const {
    // Years of four digits only: their ISO texts sort as the dates do.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) && hour >= 0 &&
           hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::string DateTime::isoDate() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string DateTime::iso() const {
    // A time of exactly 00:00:00 prints as the date alone, so midnight and "no time" give the same
    // text.
    if (hour == 0 && minute == 0 && second == 0) return isoDate();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    DateTime dt{};
    dt.hour = dt.minute = dt.second = 0;
    std::string s(text);
    int n = 0;
    // %n must equal 10, which rejects fields written short: in "2024-3-05" the month reads as "3",
    // ten characters are not consumed, and the text is refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &dt.year, &dt.month, &dt.day, &n) != 3 || n != 10) {
        return std::nullopt;
    }
    if (s.size() > 10) {
        if (s[10] != ' ' && s[10] != 'T') return std::nullopt;
        int m = 0;
        // Seconds are optional; fewer than two fields, such as "2024-03-05 " with nothing after
        // the space, is refused.
        const int got = std::sscanf(s.c_str() + 11, "%2d:%2d%n:%2d%n", &dt.hour, &dt.minute, &m, &dt.second, &m);
        if (got < 2) return std::nullopt;
        // Fractions of a second and zone suffixes are ignored.
    }
    // Catches days past the month's end, such as 2024-02-30, and out-of-range hours and minutes.
    if (!dt.valid()) return std::nullopt;
    return dt;
}

double DateTime::serial() const {
    const long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpoch;
    // The time becomes a fraction of a day: 1900-01-01 12:00 gives 2.5.
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

DateTime DateTime::fromSerial(double serial) {
    // floor rather than truncation, so a negative serial keeps a positive time: -0.25 gives
    // 1899-12-29 18:00.
    const double whole = std::floor(serial);
    DateTime dt;
    civilFromDays(static_cast<long>(whole) + kSerialEpoch, dt.year, dt.month, dt.day);
    long secs = std::lround((serial - whole) * 86400.0);
    // A fraction that rounds up to a whole day is held at 23:59:59, because the date is already
    // fixed.
    if (secs >= 86400) secs = 86399;
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    return dt;
}

// Keeps the time of day and moves only the date.
DateTime DateTime::addDays(int days) const {
    DateTime dt = *this;
    civilFromDays(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + days, dt.year,
                  dt.month, dt.day);
    return dt;
}

DateTime DateTime::today() {
    // SOURCE_DATE_EPOCH pins "today" (seconds since 1970, UTC), so pictures
    // and outputs made again later print the same date.
    auto now = std::chrono::system_clock::now();
    // A value that is not wholly digits, or is negative, is ignored and the clock is used.
    if (const char* pinned = std::getenv("SOURCE_DATE_EPOCH"); pinned && *pinned) {
        char* end = nullptr;
        const long long seconds = std::strtoll(pinned, &end, 10);
        if (end && *end == '\0' && seconds >= 0) now = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    }
    // The day is taken in UTC, not local time.
    const auto days = std::chrono::floor<std::chrono::days>(now);
    DateTime dt{};
    civilFromDays(days.time_since_epoch().count(), dt.year, dt.month, dt.day);
    dt.hour = dt.minute = dt.second = 0;
    return dt;
}

std::string_view monthAbbrev(int month) {
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An out-of-range month gives an empty view rather than indexing past the table.
    if (month < 1 || month > 12) return "";
    return names[month - 1];
}

}  // namespace quarnel
