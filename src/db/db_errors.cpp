/*
 * Builds the misuse errors that recordsets and connections throw, each with a fixed number and
 * source. It also shortens a statement so an error message can quote it.
 */
#include "db/db_errors.h"

#include <fmt/format.h>

#include "common/text.h"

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

std::string statementForMessage(std::string_view sql) {
    constexpr std::size_t kShown = 100;
    std::string flat;
    for (const char c : trimAny(sql, kWhiteSpace)) {
        const bool blank = kWhiteSpace.find(c) != std::string_view::npos;
        if (!blank) flat += c;
        else if (!flat.empty() && flat.back() != ' ') flat += ' ';
        // Stops once the text passes 100 characters, so a long statement is never flattened in
        // full.
        if (flat.size() > kShown) break;
    }
    if (flat.size() <= kShown) return flat;
    // The flattened text, at most one character over the limit here, is cut back with utf8Prefix
    // and marked with "...".
    return std::string(utf8Prefix(flat, kShown)) + "...";
}

}  // namespace quarnel::db
