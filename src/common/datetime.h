#pragma once
// A calendar date with an optional time of day, as the date pickers, the run
// context's process date and the database's date columns hold it.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;

    DateTime dateOnly() const { return {year, month, day, 0, 0, 0}; }
    bool valid() const;

    // 'YYYY-MM-DD', or 'YYYY-MM-DD HH:MM:SS' when a time is set.
    std::string iso() const;
    std::string isoDate() const;
    // Accepts 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM[:SS]' and 'YYYY-MM-DDTHH:MM[:SS]'.
    static std::optional<DateTime> parseIso(std::string_view text);

    // Days since 1899-12-30 (the serial the platform used), with the time as a fraction.
    double serial() const;
    static DateTime fromSerial(double serial);

    DateTime addDays(int days) const;
    static DateTime today();
};

// Three-letter English month abbreviation, 1 = "Jan".
std::string_view monthAbbrev(int month);

}  // namespace quarnel
