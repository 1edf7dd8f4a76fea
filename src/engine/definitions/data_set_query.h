#pragma once
// The statement a report runs: the definition's SQL with its parameters bound
// ({?name}, {?name:count}), the selection condition put in at {selection} (or
// the SQL wrapped when it has no such mark), and the order its groups and sort
// keys ask for.
#include <string>

#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/definitions/sql_fragment.h"

namespace quarnel::engine {

SqlFragment buildDataSetQuery(const ReportDefinition& def, const ParameterSet& params, const SqlFragment& selection);

// The statement behind page 1 on screen: the definition's first_page_sql (else
// its sql) built the same way, in the same order, limited to `rows` rows.
SqlFragment buildFirstPageQuery(const ReportDefinition& def, const ParameterSet& params, const SqlFragment& selection,
                                long rows);

// Checks the marks of the definition's SQL: every {?name} declared, :count
// only on id lists, nothing else in braces. Throws QuarnelError naming the
// definition and the mark.
void checkDataSetMarks(const ReportDefinition& def);

}  // namespace quarnel::engine
