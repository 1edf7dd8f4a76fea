/*
 * Checks a handed-over connection and a statement's text before the database sees them: an unset
 * pointer throws objectNotSet, and text that is empty or holds only spaces, tabs, carriage returns
 * or newlines throws the provider's command-text error.
 */
#include "suite/statement_runner.h"

#include "common/error.h"

namespace quarnel::suite {

namespace {
// The provider's number for a command without text.
constexpr long kCommandTextNotSet = -2147217908;
}  // namespace

db::Connection& requireConnection(const db::ConnectionPtr& connection) {
    if (!connection) {
        throw objectNotSet("quarnel");
    }
    return *connection;
}

std::unique_ptr<db::Recordset> runStatement(const db::ConnectionPtr& connection, const std::string& sql,
                                            db::CursorType cursor) {
    db::Connection& c = requireConnection(connection);
    if (sql.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw QuarnelError(kCommandTextNotSet, "quarnel", "Command text was not set for the command object.");
    }
    return c.execute(sql, cursor);
}

}  // namespace quarnel::suite
