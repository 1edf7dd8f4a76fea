#include "db/db_errors.h"

#include <fmt/format.h>

namespace quarnel::db {

QuarnelError noCurrentRecord() {
    return QuarnelError(errnum::NoCurrentRecord, "quarnel.Recordset",
                        "Either BOF or EOF is True, or the current record has been deleted. "
                        "Requested operation requires a current record.");
}

QuarnelError itemNotFound(std::string_view nameOrIndex) {
    return QuarnelError(errnum::ItemNotFound, "quarnel.Recordset",
                        fmt::format("Item cannot be found in the collection corresponding to the requested "
                                    "name or ordinal ({}).",
                                    nameOrIndex));
}

QuarnelError objectClosed(std::string_view object) {
    return QuarnelError(errnum::ConnectionClosed, fmt::format("quarnel.{}", object),
                        "Operation is not allowed when the object is closed.");
}

}  // namespace quarnel::db
