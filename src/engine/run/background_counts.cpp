#include "engine/run/background_counts.h"

#include <atomic>
#include <cassert>

namespace quarnel::engine {

struct BackgroundCounts::Count {
    std::thread thread;
    std::function<void()> stop;
    std::atomic<bool> ended{false};
};

BackgroundCounts& BackgroundCounts::instance() {
    static BackgroundCounts counts;
    return counts;
}

BackgroundCounts::~BackgroundCounts() { stopAndJoinAll(); }

std::list<std::shared_ptr<BackgroundCounts::Count>> BackgroundCounts::takeEnded() {
    std::list<std::shared_ptr<Count>> ended;
    const std::lock_guard lock(mutex_);
    for (auto it = counts_.begin(); it != counts_.end();) {
        auto next = std::next(it);
        if ((*it)->ended.load()) ended.splice(ended.end(), counts_, it);
        it = next;
    }
    return ended;
}

void BackgroundCounts::start(std::function<void()> work, std::function<void()> stop) {
    // Threads that ended are joined here too, so a long session of previews
    // does not gather finished threads.
    for (const auto& done : takeEnded()) done->thread.join();
    auto count = std::make_shared<Count>();
    count->stop = std::move(stop);
    const std::lock_guard lock(mutex_);
    // The thread holds its own reference: its flag outlives the joiner's list.
    count->thread = std::thread([count, work = std::move(work)]() mutable {
        work();
        work = nullptr;  // what the work held goes on this thread, before the flag says it ended
        count->ended.store(true);
    });
    counts_.push_back(std::move(count));
}

bool BackgroundCounts::idle() {
    for (const auto& done : takeEnded()) done->thread.join();
    const std::lock_guard lock(mutex_);
    return counts_.empty();
}

void BackgroundCounts::stopAndJoinAll() {
    std::list<std::shared_ptr<Count>> all;
    {
        const std::lock_guard lock(mutex_);
        all.swap(counts_);
    }
    // Stops reach into database connections: never under our lock.
    for (const auto& count : all) {
        assert(count->thread.get_id() != std::this_thread::get_id() && "a count cannot join itself");
        if (count->stop) count->stop();
    }
    for (const auto& count : all) count->thread.join();
}

}  // namespace quarnel::engine
