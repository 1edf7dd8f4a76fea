#pragma once
// Text pieces several report families write: the parameter fields and the
// date ranges of their selection formulas, blank trimming, the alias rewrites
// of a parameter slot, quoted data inside a selection formula, and the brand
// filter.
#include <concepts>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "requests/report_criteria.h"
#include "requests/report_request.h"

namespace quarnel::requests {

// The flag that ends a parameter field. Each field keeps the spelling it has
// always been sent with: most say "true", some "True", and two have always
// carried one more separator after the flag.
enum class Flag {
    Lower,          // name;value;true
    Capital,        // name;value;True
    LowerClosed,    // name;value;true;
    CapitalClosed,  // name;value;True;
};

// "name;value;flag". The value goes in as it stands: a blank or empty value is
// a value too, and nothing in it is quoted.
std::string parameterText(std::string_view name, std::string_view value, Flag flag = Flag::Lower);

// Writes parameterText(name, value, flag) to the slot; a number is written in
// plain decimal.
void setParameter(ReportRequest& request, int slot, std::string_view name, std::string_view value,
                  Flag flag = Flag::Lower);
template <std::integral Number>
void setParameter(ReportRequest& request, int slot, std::string_view name, Number value, Flag flag = Flag::Lower) {
    setParameter(request, slot, name, std::to_string(value), flag);
}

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

// The text around the two dates of a formula's date range:
// field + atLeast + from + joiner + field + atMost + to + close. Reports have
// always been sent their ranges with their own blanks, so each keeps its own.
struct DateRangeSpelling {
    std::string_view atLeast;
    std::string_view joiner;  // closes the from date and joins the second condition
    std::string_view atMost;
    std::string_view close;
};
// "F >= date(from) and F <= date(to)": most formulas.
inline constexpr DateRangeSpelling kRangePlain{" >= date(", ") and ", " <= date(", ")"};
// "F >= date(from ) and F <= date(to)": a blank closes the from date.
inline constexpr DateRangeSpelling kRangeBlankClose{" >= date(", " ) and ", " <= date(", ")"};

// A date range of one field in a selection formula, both dates in the pattern.
std::string formulaDateRange(std::string_view field, const DateTime& from, const DateTime& to,
                             std::string_view pattern, const DateRangeSpelling& spelling = kRangePlain);
// The same over two fields: fromField on or after from, toField on or before
// to (a span that starts in one column and ends in another).
std::string formulaDateRange(std::string_view fromField, std::string_view toField, const DateTime& from,
                             const DateTime& to, std::string_view pattern,
                             const DateRangeSpelling& spelling = kRangePlain);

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
