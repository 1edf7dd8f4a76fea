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

// An interrupter reaches into a connection, which takes locks of its own (the
// ODBC driver's, SQLite's): it is called with ours released, so no order of
// locks between a run and its connections can ever be needed.
void RunControl::stop() {
    std::vector<std::function<void()>> interrupters;
    {
        const std::lock_guard lock(mutex_);
        stopped_.store(true, std::memory_order_relaxed);
        interrupters = interrupters_;
    }
    for (const auto& interrupt : interrupters) interrupt();
}

void RunControl::addInterrupter(std::function<void()> interrupt) {
    bool already = false;
    {
        const std::lock_guard lock(mutex_);
        already = stopRequested();
        interrupters_.push_back(interrupt);
    }
    // Either stop() saw it in the list or it sees the stop here: storing the
    // flag and reading the list under one lock leaves no gap between them.
    if (already) interrupt();
}

}  // namespace quarnel::engine
