#pragma once
// DataGateway: the suite's small query helper. It builds its statements from
// strtablename (the text after FROM), a field and an optional criterion.
#include <string>

#include "db/connection.h"
#include "db/value.h"

namespace quarnel::forms {
class Control;
}

namespace quarnel::suite {

class DataGateway {
public:
    db::ConnectionPtr adocon;  // assigned by reference; unset: the members fail with error 91
    std::string strtablename;

    // Value of `field` in the first row of "SELECT field FROM strtablename"
    // [+ " WHERE " + criterion]; null when there is no row. When strtablename
    // already holds its own WHERE, the criterion is joined with " AND ".
    db::Value fnreturnfield(const std::string& field, const std::string& criterion = {});

    // Empties the combo or list box and fills it with one entry per row of
    // "SELECT idColumn, textColumn FROM strtablename" [+ WHERE criterion],
    // showing textColumn with idColumn as item data. The criterion may end in
    // an ORDER BY clause; an id column of "DISTINCT 1" makes the select distinct.
    void PopulateComboOrList(forms::Control& control, const std::string& idColumn, const std::string& textColumn,
                             const std::string& criterion = {});

    // The statements the two members run (tests check them).
    std::string fieldStatement(const std::string& field, const std::string& criterion) const;
    std::string populateStatement(const std::string& idColumn, const std::string& textColumn,
                                  const std::string& criterion) const;
};

}  // namespace quarnel::suite
