#pragma once
// Notes for whoever debugs a report definition: written to standard error
// only when QUARNEL_DEBUG is set, and never holding a secret.
#include <string_view>

namespace quarnel::engine {

void debugLog(std::string_view message);

}  // namespace quarnel::engine
