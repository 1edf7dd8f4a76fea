#include "app/quarnel/run_progress.h"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ostream>

#include <fmt/format.h>

namespace quarnel::app {

namespace {

// The handler only posts the semaphore (async-signal-safe); a watcher thread
// raises the stop, which may take locks and talk to the database.
sem_t signalled;
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void stopRun(int signal) {
    receivedSignal = signal;
    sem_post(&signalled);
}

struct sigaction previousInt, previousTerm;

std::string thousands(long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

StopOnSignals::StopOnSignals(engine::RunControl& control) {
    receivedSignal = 0;
    sem_init(&signalled, 0, 0);
    watcher_ = std::thread([this, &control] {
        while (sem_wait(&signalled) != 0) {
        }
        if (!done_.load()) control.stop();
    });
    struct sigaction action {};
    action.sa_handler = stopRun;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process as usual
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopOnSignals::~StopOnSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    done_.store(true);
    sem_post(&signalled);
    watcher_.join();
    sem_destroy(&signalled);
}

int StopOnSignals::received() { return receivedSignal; }

std::shared_ptr<void> showProgress(engine::RunControl& control, std::ostream& err, bool forced) {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (!forced && !terminal) return nullptr;
    using Clock = std::chrono::steady_clock;
    struct State {
        Clock::time_point next = Clock::now();
        bool shown = false;
    };
    auto state = std::make_shared<State>();
    // On a terminal the line is rewritten in place; in a file or pipe each
    // report is a line of its own, less often.
    const auto every = terminal ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
    control.onProgress = [&err, state, terminal, every](const engine::RunProgress& p) {
        const auto now = Clock::now();
        if (now < state->next) return;
        state->next = now + every;
        const std::string line = p.pageCount > 0
                                     ? fmt::format("quarnel: writing page {} of {}", thousands(p.pages), thousands(p.pageCount))
                                     : fmt::format("quarnel: reading: {} records, {} pages", thousands(p.rows), thousands(p.pages));
        err << (terminal ? "\r\033[K" : "") << line << (terminal ? "" : "\n") << std::flush;
        state->shown = true;
    };
    return std::shared_ptr<void>(nullptr, [&err, state, terminal](void*) {
        if (terminal && state->shown) err << "\r\033[K" << std::flush;
    });
}

}  // namespace quarnel::app
