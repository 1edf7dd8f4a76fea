#pragma once
// The selection a request made, in words for the page header: what its
// selection formula tests and the parameters that narrow the rows, so that a
// printed copy of a filtered report does not pass for the whole godown. The
// request itself is not changed; this only reads it.
#include <functional>
#include <string>
#include <string_view>

#include "db/value.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"

namespace quarnel::engine {

inline constexpr std::string_view kSelectionPrefix = "Selection: ";
inline constexpr std::string_view kNoSelection = "all records";

// Runs a definition's `names` statement for one value; returns the name, or
// the empty text when there is none (the value itself is printed then).
using NameLookup = std::function<std::string(const std::string& sql, const db::Value& value)>;

// "Category in Soaps, Oils; Godown = Main Godown; active items only". Fields
// print as their label (else the field's own name), texts without quotes,
// dates in the short date setting; kNoSelection when nothing narrows the rows.
// A formula that does not parse is printed as it was sent. lookup may be null.
std::string describeSelection(std::string_view formula, const ReportDefinition& def, const ParameterSet& params,
                              const NameLookup& lookup);

}  // namespace quarnel::engine
