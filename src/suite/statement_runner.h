#pragma once
// Running a statement on a connection that was handed over by reference: the
// reference may never have been set, and a composed statement may be empty
// (an unknown kind leaves it so). Both fail here with the errors the suite
// has always reported for them, before the database is asked.
#include <memory>
#include <string>

#include "db/connection.h"

namespace quarnel::suite {

// The connection behind the reference; error 91 when it was never set.
db::Connection& requireConnection(const db::ConnectionPtr& connection);

// Runs sql on the connection; an empty statement fails ("Command text was not
// set"), an unset reference with error 91.
std::unique_ptr<db::Recordset> runStatement(const db::ConnectionPtr& connection, const std::string& sql,
                                            db::CursorType cursor = db::CursorType::ForwardOnly);

}  // namespace quarnel::suite
