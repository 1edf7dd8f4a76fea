#pragma once
// Waiting on screen for work done on another thread, with the user able to
// stop it: the application's events keep going (the windows repaint), and
// after a short moment a small modal window says the report is being read
// and offers Stop (Esc too). Until then user input waits in the queue, and
// closing a window waits until the work is over, so nothing can pull the
// caller's objects away under it.
#include <functional>

namespace quarnel::engine {
class RunControl;
}

namespace quarnel::qt {

// Runs work on a thread of its own and returns when it ends, rethrowing what
// it threw. Stop raises control's stop; the work is expected to end soon
// after (the run control interrupts its statements). Without a running
// QApplication, or off its thread, the work simply runs here.
void runWhileShowingStop(const std::function<void()>& work, engine::RunControl& control, int showAfterMs = 400);

}  // namespace quarnel::qt
