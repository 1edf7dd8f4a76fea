#pragma once
// DataGateway: the suite's small query helper. It builds its statements from
// strtablename (the text after FROM), a field and an optional criterion.
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/value.h"
#include "forms/control.h"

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
    // The entries PopulateComboOrList fills in, read without a control (on
    // any thread, on a connection that thread alone uses).
    std::vector<forms::ListEntry> listEntries(const std::string& idColumn, const std::string& textColumn,
                                              const std::string& criterion = {});

    // The statements the two members run (tests check them).
    std::string fieldStatement(const std::string& field, const std::string& criterion) const;
    std::string populateStatement(const std::string& idColumn, const std::string& textColumn,
                                  const std::string& criterion) const;
};

// Empties the combo or list box and adds the entries in their order, as
// PopulateComboOrList does with the rows it read.
void fillList(forms::Control& control, const std::vector<forms::ListEntry>& entries);

}  // namespace quarnel::suite
