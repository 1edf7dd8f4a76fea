#pragma once
// The errors every backend's connections and recordsets raise for misuse,
// with the numbers the suite's error log has always shown for them.
#include <string>
#include <string_view>

#include "common/error.h"

namespace quarnel::db {

QuarnelError noCurrentRecord();                      // 3021: at end of file
QuarnelError itemNotFound(std::string_view nameOrIndex);  // 3265: no such field
QuarnelError objectClosed(std::string_view object);  // 3704: "Connection" or "Recordset"

// A statement as an error message quotes it: white space run together and
// cut after its first words, so a report's statement of a hundred lines
// names itself in one sentence instead of filling the message box.
std::string statementForMessage(std::string_view sql);

}  // namespace quarnel::db
