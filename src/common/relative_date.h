#pragma once
// Dates a scheduled job or a log query may give relative to the day it runs:
// "today", "month-start", "month-end", "year-start", each optionally followed
// by "+N" or "-N" days ("today-7", "month-start+1"), or a plain YYYY-MM-DD.
#include <optional>
#include <string_view>

#include "common/datetime.h"

namespace quarnel {

// The date the text names on `today`; nullopt for a text that names none.
std::optional<DateTime> resolveRelativeDate(std::string_view text, const DateTime& today);

}  // namespace quarnel
