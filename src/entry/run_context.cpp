/*
 * Reaches the run context through the calling thread's current session and narrows 32-bit ids to
 * 16 bits. It throws Overflow outside -32768..32767, so 40000 fails while -32768 passes.
 */
#include "entry/run_context.h"

#include <limits>

#include "common/error.h"
#include "entry/session.h"

namespace quarnel {

RunContext& runContext() { return currentSession().context; }

std::int16_t toInt16Checked(std::int32_t value, const char* what) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
        throw QuarnelError(errnum::Overflow, what, "Overflow");
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace quarnel
