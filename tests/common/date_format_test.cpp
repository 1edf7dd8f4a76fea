/*
 * Checks that datefmt::format renders one fixed DateTime under each named pattern constant, with
 * month and day zero-padded, and that formulaDate wraps the spaced form in date(...).
 */
#include <gtest/gtest.h>

#include "common/date_format.h"

using namespace quarnel;

TEST(DateFormat, EveryPatternTheWindowsWrite) {
    const DateTime d{2024, 3, 5, 14, 7, 9};
    const struct {
        std::string_view pattern;
        const char* expected;
    } cases[] = {
        {datefmt::kFormulaSpaced, "2024, 03, 05"}, {datefmt::kFormulaTight, "2024,03,05"},
        {datefmt::kRangeText, "05/03/2024"},       {datefmt::kRangeTextUpper, "05/03/2024"},
        {datefmt::kParameterDate, "2024/03/05"},   {datefmt::kCompact, "20240305"},
        {datefmt::kCompactLower, "20240305"},      {datefmt::kListStatement, "2024/Mar/05"},
    };
    // On a failure, the pattern text is printed beside the mismatch.
    for (const auto& c : cases) EXPECT_EQ(datefmt::format(d, c.pattern), c.expected) << c.pattern;
    // A second date shows a month abbreviation later in the year and a padded single-digit day.
    EXPECT_EQ(datefmt::format({2026, 12, 4}, datefmt::kListStatement), "2026/Dec/04");
    EXPECT_EQ(datefmt::formulaDate(d, datefmt::kFormulaSpaced), "date(2024, 03, 05)");
}
