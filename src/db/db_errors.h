#pragma once
// The errors every backend's connections and recordsets raise for misuse,
// with the numbers the suite's error log has always shown for them.
#include <string_view>

#include "common/error.h"

namespace quarnel::db {

QuarnelError noCurrentRecord();                      // 3021: at end of file
QuarnelError itemNotFound(std::string_view nameOrIndex);  // 3265: no such field
QuarnelError objectClosed(std::string_view object);  // 3704: "Connection" or "Recordset"

}  // namespace quarnel::db
