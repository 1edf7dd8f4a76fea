// Objects on threads: each object's run context, host and watchers are its
// own while another thread runs its own object; one object is not shared by
// two threads at once; background counts are owned and joined; a run's stop
// calls its interrupters with no lock of the run held.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <future>
#include <latch>
#include <string>
#include <thread>

#include "common/error.h"
#include "component/c_object.h"
#include "engine/rows/run_control.h"
#include "engine/run/background_counts.h"
#include "entry/cls_quarnel.h"
#include "entry/error_routine.h"
#include "entry/run_context.h"
#include "entry/session.h"
#include "quarnel/quarnel.h"

using namespace quarnel;

namespace {

// Two threads each bind their own object and write their own values, in
// lock step, then read them back: a context, host or watcher shared between
// objects shows the other thread's.
TEST(Sessions, EachObjectKeepsItsOwnContextHostAndWatcherWhileAnotherRuns) {
    std::barrier step(2);
    auto run = [&](std::int16_t godown, std::string& seen) {
        clsQuarnel object;
        const SessionScope bound(object.session());
        forms::RecordingHost host;
        std::vector<ErrorReport> reports;
        runContext().godownId = godown;
        setUiHost(host);
        setErrorObserver([](const ErrorReport& r, void* to) { static_cast<std::vector<ErrorReport>*>(to)->push_back(r); },
                         &reports);
        step.arrive_and_wait();  // both have written
        try {  // the watcher sees it first; the user-name lookup then fails without a connection
            errorRoutine({"frmnewReport", godown, "Probe", 5, "quarnel", std::to_string(godown), ""});
        } catch (const QuarnelError&) {
        }
        step.arrive_and_wait();  // both have reported
        seen = std::to_string(runContext().godownId) + (&uiHost() == &host ? " own host" : " other host") + " " +
               std::to_string(reports.size()) + " report " + (reports.empty() ? "" : reports[0].description);
    };
    std::string first, second;
    std::thread a(run, 1, std::ref(first));
    std::thread b(run, 2, std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first, "1 own host 1 report 1");
    EXPECT_EQ(second, "2 own host 1 report 2");
}

TEST(Sessions, AThreadWithoutAnObjectHasAContextOfItsOwn) {
    runContext().godownId = 41;
    std::int16_t onOtherThread = -1;
    std::thread([&] { onOtherThread = runContext().godownId; }).join();
    EXPECT_EQ(onOtherThread, 0);
    EXPECT_EQ(runContext().godownId, 41);
    runContext().godownId = 0;
}

// A host that calls one object from two threads at once gets an error on
// the second, naming the cause, and the first call is not disturbed.
TEST(Sessions, OneObjectCalledFromTwoThreadsAtOnceIsRefusedNotCorrupted) {
    quarnel_cls* object = quarnel_create();
    ASSERT_NE(object, nullptr);
    std::latch bound(1), done(1);
    std::thread holder([&] {
        const SessionScope scope(object->object.session());  // as a call in progress holds it
        bound.count_down();
        done.wait();
    });
    bound.wait();
    const long number = quarnel_run_report(object, "Itemstock", nullptr, 0, "/nonexistent/x.csv", nullptr);
    const std::string description = quarnel_last_error_description();
    done.count_down();
    holder.join();
    EXPECT_EQ(number, errnum::InvalidProcedureCall);
    EXPECT_NE(description.find("in use by another thread"), std::string::npos) << description;
    quarnel_release(object);
}

// A count runs on past its window and object: it keeps the library loaded
// until it ends, and stopping them all ends it and joins its thread.
TEST(BackgroundCounts, KeepTheLibraryUntilStoppedAndJoined) {
    auto control = std::make_shared<engine::RunControl>();
    std::atomic<bool> ran{false};
    engine::BackgroundCounts counts;
    counts.start(
        [control, &ran] {
            while (!control->stopRequested()) std::this_thread::yield();
            ran = true;
        },
        [control] { control->stop(); });
    EXPECT_FALSE(counts.idle());
    counts.stopAndJoinAll();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(counts.idle());

    // The library's own owner: an object-free process with a count running
    // may not be unloaded.
    auto running = std::make_shared<engine::RunControl>();
    engine::BackgroundCounts::instance().start(
        [running] {
            while (!running->stopRequested()) std::this_thread::yield();
        },
        [running] { running->stop(); });
    EXPECT_EQ(quarnel_can_unload(), 0);
    running->stop();
    engine::BackgroundCounts::instance().stopAndJoinAll();
    EXPECT_EQ(quarnel_can_unload(), 1);
}

// An interrupter reaches into a connection, whose own locks may be held by a
// thread that is registering another interrupter on the same run: called
// under the run's lock, the two would wait for each other for ever.
TEST(RunControl, CallsInterruptersWithNoLockOfItsOwnHeld) {
    engine::RunControl control;
    std::mutex connection;  // stands for a driver's lock
    std::atomic<int> interrupted{0};
    control.addInterrupter([&] {
        const std::lock_guard lock(connection);
        ++interrupted;
    });
    std::latch holding(1);
    auto registering = std::async(std::launch::async, [&] {
        const std::lock_guard lock(connection);  // the driver's lock, then the run's
        holding.count_down();
        // Give stop() time to be inside; whichever order, neither waits for ever.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        control.addInterrupter([&] { ++interrupted; });
    });
    holding.wait();
    control.stop();
    registering.get();
    EXPECT_EQ(interrupted, 2);
}

}  // namespace
