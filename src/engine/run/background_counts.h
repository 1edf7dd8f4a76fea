#pragma once
// The counts that go on after a report's first page is shown run on threads
// of their own, and may outlive the window, the object and the call that
// started them. They have one owner, process-wide and guarded: it holds every
// such thread, joins those that have ended, says whether any still runs (a
// library must not be unloaded under a running thread) and, when the process
// ends, stops and joins them all before the code they run goes away.
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace quarnel::engine {

class BackgroundCounts {
public:
    static BackgroundCounts& instance();

    // Runs work on a thread of its own; stop asks it to end soon (its run's
    // Stop). work must not let an exception out.
    void start(std::function<void()> work, std::function<void()> stop);
    // Joins the counts that have ended; true when none is running.
    bool idle();
    // Asks every count to stop and waits for all of them. Not from a count's
    // own thread.
    void stopAndJoinAll();

    BackgroundCounts() = default;
    ~BackgroundCounts();
    BackgroundCounts(const BackgroundCounts&) = delete;
    BackgroundCounts& operator=(const BackgroundCounts&) = delete;

private:
    struct Count;
    std::list<std::shared_ptr<Count>> takeEnded();

    std::mutex mutex_;
    std::list<std::shared_ptr<Count>> counts_;
};

}  // namespace quarnel::engine
