/*
 * Writes a message to standard error, prefixed "quarnel engine:", only when QUARNEL_DEBUG is set.
 */
#include "engine/definitions/debug_log.h"

#include <cstdio>
#include <cstdlib>

namespace quarnel::engine {

void debugLog(std::string_view message) {
    // Read once on the first call; later changes to the environment are ignored.
    static const bool enabled = std::getenv("QUARNEL_DEBUG") != nullptr;
    if (enabled) std::fprintf(stderr, "quarnel engine: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace quarnel::engine
