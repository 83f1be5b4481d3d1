#pragma once
// The headless event loop: a virtual clock that tests advance explicitly, timers that follow
// it, and a queue of posted events. Nothing here waits on wall-clock time.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/runtime/ports.h"

namespace velnor {

class VirtualLoop : public EventLoop {
public:
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(tickBase_ + now_); }
    std::unique_ptr<TimerHandle> startTimer(int intervalMs, std::function<void()> tick) override;
    void post(std::function<void()> task) override;
    // Runs posted events until `finished` or until none is left; the headless backend has
    // no other source of events, so it returns then.
    void run(const std::function<bool()>& finished) override;
    void wake() override {}

    // Moves the clock forward, firing every timer that falls due on the way, in time order,
    // and the events that they or other threads post.
    void advance(std::int64_t ms);
    // Runs the posted events that are waiting now (and those they post).
    void runPending();
    std::int64_t nowMs() const { return now_; }
    // Where tickCount starts (tests of the 32-bit wrap set it close to 2^32).
    void setTickBase(std::uint32_t base) { tickBase_ = base; }
    int runningTimers() const { return static_cast<int>(timers_.size()); }

private:
    struct Timer {
        std::int64_t interval;
        std::int64_t due;
        std::function<void()> tick;
    };
    class Handle;
    void cancel(std::uint64_t id) { timers_.erase(id); }

    std::int64_t now_ = 0;
    std::uint32_t tickBase_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Timer> timers_;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace velnor
