// Dates a jobs file or a log query gives relative to the day of the run.
#include <gtest/gtest.h>

#include "common/relative_date.h"

using namespace quarnel;

TEST(RelativeDate, NamesResolveFromTheDayOfTheRun) {
    // The run day falls in a leap year: today-7 counts back through 29 February to the 27th, and
    // today+30 runs through March's 31 days to 4 April.
    const DateTime today{2024, 3, 5};
    const struct {
        const char* text;
        std::optional<DateTime> date;
    } cases[] = {
        {"today", DateTime{2024, 3, 5}},
        {"today-7", DateTime{2024, 2, 27}},  // across a leap February
        {"today+30", DateTime{2024, 4, 4}},
        {"month-start", DateTime{2024, 3, 1}},
        {"month-start-1", DateTime{2024, 2, 29}},
        {"month-end", DateTime{2024, 3, 31}},
        {"year-start", DateTime{2024, 1, 1}},
        {"2025-12-31", DateTime{2025, 12, 31}},
        {"2025-02-30", std::nullopt},
        {"yesterday", std::nullopt},
        {"today-", std::nullopt},
        {"today 7", std::nullopt},
        {"today-7x", std::nullopt},
        {"", std::nullopt},
    };
    // An unknown name, an impossible calendar date, a sign with no number, a blank before the
    // number, trailing letters and an empty text all give nullopt.
    for (const auto& c : cases) EXPECT_EQ(resolveRelativeDate(c.text, today), c.date) << c.text;
    // month-end in December stays in the same year.
    EXPECT_EQ(resolveRelativeDate("month-end", {2023, 12, 15}), (DateTime{2023, 12, 31}));
}
