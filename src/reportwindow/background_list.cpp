#include "reportwindow/background_list.h"

#include <cassert>
#include <chrono>
#include <utility>

namespace quarnel::reportwindow {

BackgroundList::BackgroundList(OpenConnection open, ReadEntries read)
    : thread_([this, open = std::move(open), readEntries = std::move(read)] { this->read(open, readEntries); }) {}

BackgroundList::~BackgroundList() { stop(); }

void BackgroundList::read(const OpenConnection& open, const ReadEntries& readEntries) {
    bool whole = false;
    try {
        const db::ConnectionPtr connection = open();
        bool stopped = false;
        {
            const std::lock_guard lock(mutex_);
            stopped = stopping_;
            interrupt_ = connection->interrupter();
        }
        if (!stopped) {
            entries_ = readEntries(connection);
            whole = true;
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    // A read that failed once the stop was raised was ended by it.
    stoppedEarly_ = stopping_ && !whole;
    finished_ = true;
    ended_.notify_all();
}

void BackgroundList::join() {
    if (thread_.joinable()) thread_.join();
}

std::vector<forms::ListEntry> BackgroundList::take() {
    join();
    if (stoppedEarly_) return {};  // the stop's interruption is no failure of the read
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::exchange(entries_, {});
}

void BackgroundList::stop() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        // An interrupt that comes before the statement has started ends
        // nothing: it is sent again until the thread is done.
        while (!finished_) {
            const std::function<void()> interrupt = interrupt_;
            lock.unlock();
            if (interrupt) interrupt();
            lock.lock();
            ended_.wait_for(lock, std::chrono::milliseconds(10), [this] { return finished_; });
        }
    }
    join();
    assert(!thread_.joinable());
}

}  // namespace quarnel::reportwindow
