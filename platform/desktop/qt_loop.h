#pragma once
// The desktop event loop: Qt's own loop, precise timers and a thread-safe queue of posted
// tasks. A QApplication must exist before it is made.
#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/runtime/ports.h"

class QEventLoop;

namespace velnor {

class QtLoop : public EventLoop {
public:
    QtLoop();
    ~QtLoop() override;

    std::uint32_t tickCount() override;
    // Precise timers: Qt schedules each tick from the previous due time, so a 10 ms timer
    // keeps its rate instead of drifting by the time each tick takes.
    std::unique_ptr<TimerHandle> startTimer(int intervalMs, std::function<void()> tick) override;
    void post(std::function<void()> task) override;
    void run(const std::function<bool()>& finished) override;
    void wake() override;

private:
    QObject receiver_;  // lives on the GUI thread; posted tasks run in its context
    std::vector<QPointer<QEventLoop>> running_;
};

}  // namespace velnor
