#pragma once
// Date patterns the statements, formulas and parameter fields write, each
// written once here and used everywhere.
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace quarnel::datefmt {

// Patterns as the windows write them. "MM" and "mm" both mean the two-digit
// month (no hour precedes them, so "mm" is never minutes); "mmm" is the
// three-letter English month abbreviation.
inline constexpr std::string_view kFormulaSpaced = "yyyy, MM, dd";   // date(2024, 03, 05)
inline constexpr std::string_view kFormulaTight = "yyyy,mm,dd";      // date(2024,03,05)
inline constexpr std::string_view kRangeText = "dd/mm/yyyy";         // 05/03/2024
inline constexpr std::string_view kRangeTextUpper = "dd/MM/yyyy";    // same result
inline constexpr std::string_view kParameterDate = "yyyy/mm/dd";     // 2024/03/05
inline constexpr std::string_view kCompact = "yyyyMMdd";             // 20240305
inline constexpr std::string_view kCompactLower = "yyyymmdd";        // 20240305
inline constexpr std::string_view kListStatement = "yyyy/mmm/dd";    // 2026/Dec/04

// Formats the date part by pattern: yyyy, MM/mm, mmm, dd; every other
// character is written as it stands.
std::string format(const DateTime& date, std::string_view pattern);

// The platform's short date text (the setting shortDatePattern, default dd/MM/yyyy).
std::string shortDate(const DateTime& date);

// "date(" + date in pattern + ")", as selection formulas write a date.
std::string formulaDate(const DateTime& date, std::string_view pattern);

}  // namespace quarnel::datefmt
