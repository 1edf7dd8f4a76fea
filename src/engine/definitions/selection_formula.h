#pragma once
// Record selection formulas, translated into an SQL condition with bound
// values so that the database does the filtering (and can use its indexes);
// no row is ever tested in our code.
//
// The language: {table.field} references, numbers, texts in '...' or "..."
// (a doubled quote stands for one), date(y, m, d) in any letter case, true,
// false, = <> < > <= >=, in [list], like with * and ? as wildcards, and, or,
// not, parentheses. A field alone holds when it is not zero.
#include <string_view>

#include "engine/definitions/report_definition.h"
#include "engine/definitions/sql_fragment.h"

namespace quarnel::engine {

// Translates formula into a condition over the fields of catalog. A blank
// formula gives an empty fragment. Throws QuarnelError naming the undeclared
// field, or the 1-based character position where the formula stops parsing.
SqlFragment translateSelectionFormula(std::string_view formula, const FieldCatalog& catalog);

}  // namespace quarnel::engine
