#pragma once
// What a caller sees of a run while it goes, and how it stops one: the rows
// read and pages laid out so far, and a stop flag that any thread (a Stop
// button, a signal handler's watcher) may raise. A stopped run is neither an
// error nor an empty report: it ends with the outcome Stopped.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"

namespace quarnel::engine {

enum class RunOutcome {
    None,       // no run yet
    Completed,  // every row read and laid out (or, on screen, the first page shown and the rest being counted)
    Empty,      // the report found no rows
    Stopped,    // the user stopped it
    Failed,     // an error ended it
};

const char* outcomeName(RunOutcome outcome);  // "completed", "empty", "stopped", "failed", "none"

struct RunProgress {
    long rows = 0;    // data set rows read
    int pages = 0;    // pages laid out (the count pass) or printed (an export)
    int pageCount = 0;  // of an export: the pages to print; 0 while still counting
};

inline constexpr const char* kRunStopped = "The report was stopped before it was finished.";
inline constexpr long kRunStoppedNumber = errnum::EngineError + 8;

class RunControl {
public:
    // Raises the stop, then ends at once every statement the run may be
    // waiting on (a sort of a million rows gives no row to check between).
    // Takes a lock: never call it from a signal handler.
    void stop();
    bool stopRequested() const { return stopped_.load(std::memory_order_relaxed); }
    // A connection's interrupter, called by stop(); at once when the stop
    // was raised already.
    void addInterrupter(std::function<void()> interrupt);
    // Throws the stop error once a stop is asked for.
    void check() const {
        if (stopRequested()) throw QuarnelError(kRunStoppedNumber, kEngineSource, kRunStopped);
    }

    // Called now and then (not for every row) from the thread doing the work.
    std::function<void(const RunProgress&)> onProgress;
    void report(const RunProgress& progress) const {
        if (onProgress) onProgress(progress);
    }

private:
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::vector<std::function<void()>> interrupters_;
};

inline bool isStopError(const QuarnelError& e) { return e.number() == kRunStoppedNumber; }
// Whether e ended the run because the user stopped it: the stop error, or any
// error once a stop was asked for (an interrupted statement fails with the
// database's own error).
inline bool endedByStop(const QuarnelError& e, const RunControl* control) {
    return isStopError(e) || (control && control->stopRequested());
}

}  // namespace quarnel::engine
