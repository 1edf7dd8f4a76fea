#pragma once
// How `quarnel run --out` shows a long run and lets it be stopped: a line of
// progress on stderr (rewritten in place on a terminal), and SIGINT/SIGTERM
// turned into a stop of the run, so that no partial file is left behind.
#include <atomic>
#include <iosfwd>
#include <memory>
#include <thread>

#include "engine/rows/run_control.h"

namespace quarnel::app {

// While it lives, SIGINT and SIGTERM stop control's run instead of ending the
// process (a second signal ends it as usual).
class StopOnSignals {
public:
    explicit StopOnSignals(engine::RunControl& control);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
    // The signal that stopped the run, 0 for none.
    static int received();

private:
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// Sets control's progress to print on err: always when forced, otherwise
// only when stderr is a terminal. Returns the function that ends the line.
std::shared_ptr<void> showProgress(engine::RunControl& control, std::ostream& err, bool forced);

}  // namespace quarnel::app
