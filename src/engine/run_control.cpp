/*
 * Maps each run outcome to the lowercase word that names it; None, and any value outside the
 * enumeration, fall through to "none".
 */
#include "engine/run_control.h"

namespace quarnel::engine {

const char* outcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Completed: return "completed";
        case RunOutcome::Empty: return "empty";
        case RunOutcome::Stopped: return "stopped";
        case RunOutcome::Failed: return "failed";
        case RunOutcome::None: break;
    }
    return "none";
}

}  // namespace quarnel::engine
