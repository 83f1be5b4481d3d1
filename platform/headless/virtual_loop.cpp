/*
 * Gives tests a clock that moves only when advance is called. Timers live in a map keyed by
 * increasing ids, each with an interval and a next due time. A handle removes its timer when
 * destroyed. Posted tasks sit in a mutex-guarded queue and run in order whenever the loop drains
 * them.
 */
#include "platform/headless/virtual_loop.h"

#include <limits>

namespace velnor {

class VirtualLoop::Handle : public TimerHandle {
public:
    Handle(VirtualLoop& loop, std::uint64_t id) : loop_(loop), id_(id) {}
    // Destroying the handle is the only way to stop a timer.
    ~Handle() override { loop_.cancel(id_); }

private:
    VirtualLoop& loop_;
    std::uint64_t id_;
};

std::unique_ptr<TimerHandle> VirtualLoop::startTimer(int intervalMs, std::function<void()> tick) {
    std::uint64_t id = nextId_++;
    // An interval of 0 or less becomes 1 ms, so a timer always moves the clock forward. Example:
    // startTimer(0, f) at time 5 first fires at 6.
    std::int64_t interval = intervalMs > 0 ? intervalMs : 1;
    timers_[id] = Timer{interval, now_ + interval, std::move(tick)};
    return std::make_unique<Handle>(*this, id);
}

void VirtualLoop::post(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void VirtualLoop::runPending() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(postedMutex_);
            if (posted_.empty()) return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        task();
    }
}

void VirtualLoop::run(const std::function<bool()>& finished) {
    while (!finished()) {
        {
            std::lock_guard lock(postedMutex_);
            if (posted_.empty()) return;
        }
        std::function<void()> task;
        {
            std::lock_guard lock(postedMutex_);
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        task();
    }
}

void VirtualLoop::advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    runPending();
    for (;;) {
        // The earliest due timer; ties go to the one started first.
        std::uint64_t nextId = 0;
        std::int64_t nextDue = std::numeric_limits<std::int64_t>::max();
        for (auto& [id, t] : timers_) {
            if (t.due < nextDue) {
                nextDue = t.due;
                nextId = id;
            }
        }
        // Ids start at 1, so 0 means no timer exists.
        if (nextId == 0 || nextDue > end) break;
        now_ = nextDue;
        Timer& t = timers_[nextId];
        // The next due time is set before the tick runs, so a tick that restarts its own timer
        // replaces this entry cleanly.
        t.due += t.interval;
        auto tick = t.tick;  // the tick may stop or restart its own timer
        tick();
        runPending();
    }
    // The clock ends exactly at the requested time even when the last timer fired earlier.
    now_ = end;
}

}  // namespace velnor
