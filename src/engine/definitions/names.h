#pragma once
// How the engine compares the names a request sends with the names a report
// definition declares: parameter fields without regard to case, formula fields
// also without regard to the blanks around the dot ("{LOiArrivalHeader .ahLocalGodownID}").
#include <string>
#include <string_view>

namespace quarnel::engine {

// Lower case (ASCII), leading and trailing blanks removed.
std::string foldName(std::string_view name);

// foldName of "table.field" with the blanks on either side of the dot removed.
std::string fieldKey(std::string_view tableDotField);

// True for a plain SQL identifier: a letter or "_" followed by letters, digits or "_".
bool isPlainIdentifier(std::string_view name);

}  // namespace quarnel::engine
