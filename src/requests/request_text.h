#pragma once
// Text pieces several report families write: blank trimming, the alias
// rewrites of a parameter slot, quoted data inside a selection formula, and
// the brand filter.
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "requests/report_criteria.h"
#include "requests/report_request.h"

namespace quarnel::requests {

// Leading and trailing blanks removed (blanks only, as the criteria are typed).
std::string trimBlanks(std::string_view text);

// Data put between single quotes in a selection formula: each apostrophe is
// doubled, so a name such as O'Neil stays one quoted text.
std::string formulaQuoted(std::string_view text);

// " and {aitem.brand}='" + brand + "'" (the brand quoted as above).
std::string brandFilter(std::string_view brand);

// With the package alias flag on, rewrites the slot's last text with "Godown"
// (or "Shop") replaced by the alias; with the flag off nothing happens.
void godownAliasRewrite(ReportRequest& request, const RequestValues& values, int slot);
void shopAliasRewrite(ReportRequest& request, const RequestValues& values, int slot);

// from + " To " + to, both dates in the pattern.
std::string datesTo(const DateTime& from, const DateTime& to, std::string_view pattern);

// A date range in a selection formula:
// "<field> >= date(<from>" + joiner + "<field> <= date(<to>)". The joiner closes
// the first date and joins the second: ") and ", or " ) and " where a report's
// formula has always been written with that blank.
std::string formulaDateRange(std::string_view field, const DateTime& from, const DateTime& to,
                             std::string_view pattern, std::string_view joiner = ") and ");

// " - " + from + " - " + to in the platform's short date text: the tail the
// report families add to a window title.
std::string titleDates(const DateTime& from, const DateTime& to);

// The decimal text of the leading number of a text (blanks before it
// skipped; none gives 0): "00123" -> "123".
std::string leadingNumberText(std::string_view text);

// A report that needs an ordered date range refuses a from date after the to
// date with a message and runs nothing. Returns true when it refused.
bool refuseReversedRange(const DateTime& from, const DateTime& to, ReportRequest& request);

}  // namespace quarnel::requests
