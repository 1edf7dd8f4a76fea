#pragma once
// The text a list or grid on screen shows for a field.
#include <string>

#include "db/value.h"

namespace quarnel::db {

// A date-typed value in the settings' short date pattern (and its time of
// day, when it has one); every other value as toText gives it, as the
// database gave it.
std::string shownText(const Value& value);

}  // namespace quarnel::db
