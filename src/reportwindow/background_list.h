#pragma once
// The entries of a combo or list box read on a thread of their own, on a
// connection of their own, while the window goes on loading: a list whose
// statement reads a large table keeps the window from opening no longer than
// it takes to open. The window owns it and hands its entries to the control
// when they are first used; closing the window ends the statement at once
// through the connection's interrupter, so it never waits for a long read.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "forms/control.h"

namespace quarnel::reportwindow {

class BackgroundList {
public:
    using OpenConnection = std::function<db::ConnectionPtr()>;
    using ReadEntries = std::function<std::vector<forms::ListEntry>(const db::ConnectionPtr&)>;

    // Starts the thread: it opens its connection and reads the entries.
    BackgroundList(OpenConnection open, ReadEntries read);
    ~BackgroundList();  // stops
    BackgroundList(const BackgroundList&) = delete;
    BackgroundList& operator=(const BackgroundList&) = delete;

    // Waits for the thread, then gives the entries read, or throws what
    // failed (opening the connection, the statement). Once: the entries are
    // handed over. Nothing after a stop that came first.
    std::vector<forms::ListEntry> take();
    // Ends the read if it still runs and waits for the thread.
    void stop();
    // After stop: the stop came before the read was done, so take has
    // neither entries nor a failure of the read's own to give.
    bool stoppedEarly() const { return stoppedEarly_; }

private:
    void read(const OpenConnection& open, const ReadEntries& readEntries);
    void join();

    std::mutex mutex_;
    std::condition_variable ended_;
    bool stopping_ = false;                 // guarded by mutex_
    bool finished_ = false;                 // guarded by mutex_
    std::function<void()> interrupt_;       // guarded by mutex_; set once the connection is open
    // Written by the thread, read after it is joined.
    std::vector<forms::ListEntry> entries_;
    std::exception_ptr failure_;
    bool stoppedEarly_ = false;
    std::thread thread_;  // last: started when everything above exists
};

}  // namespace quarnel::reportwindow
