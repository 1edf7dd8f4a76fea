#include "engine/rows/run_control.h"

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

void RunControl::stop() {
    stopped_.store(true, std::memory_order_relaxed);
    const std::lock_guard lock(mutex_);
    for (const auto& interrupt : interrupters_) interrupt();
}

void RunControl::addInterrupter(std::function<void()> interrupt) {
    const std::lock_guard lock(mutex_);
    if (stopRequested()) interrupt();
    interrupters_.push_back(std::move(interrupt));
}

}  // namespace quarnel::engine
