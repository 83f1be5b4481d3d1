/*
 * Implements the runtime's event loop over Qt: timers are precise QTimers, posted tasks are queued
 * calls in the context of receiver_, and run nests QEventLoops. run keeps each nested loop on
 * running_ so that wake can quit all of them, after which each one rechecks its finished
 * condition.
 */
#include "platform/desktop/qt_loop.h"

#include <chrono>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace velnor {
namespace {

class QtTimerHandle : public TimerHandle {
public:
    QtTimerHandle(int intervalMs, std::function<void()> tick) : timer_(new QTimer) {
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(intervalMs);
        // The timer is the connection's context, so disconnecting or deleting it also drops the
        // tick.
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(tick));
        timer_->start();
    }
    // Stops at once; the QTimer itself goes later, because the handle may be dropped by
    // the very tick that the timer is delivering.
    ~QtTimerHandle() override {
        timer_->stop();
        timer_->disconnect();
        timer_->deleteLater();
    }

private:
    QTimer* timer_;
};

}  // namespace

QtLoop::QtLoop() = default;
QtLoop::~QtLoop() = default;

std::uint32_t QtLoop::tickCount() {
    auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    // The millisecond count is truncated to 32 bits, so it wraps about every 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

std::unique_ptr<TimerHandle> QtLoop::startTimer(int intervalMs, std::function<void()> tick) {
    return std::make_unique<QtTimerHandle>(intervalMs, std::move(tick));
}

void QtLoop::post(std::function<void()> task) {
    // A queued call always runs later from the receiver's event loop, never inside post itself,
    // even when posted from the GUI thread.
    QMetaObject::invokeMethod(&receiver_, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtLoop::run(const std::function<bool()>& finished) {
    QEventLoop loop;
    running_.push_back(&loop);
    while (!finished()) loop.exec();
    running_.pop_back();
}

void QtLoop::wake() {
    // Every nested loop is quit, not only the innermost; the QPointer guard skips a loop already
    // destroyed.
    for (auto& loop : running_)
        if (loop) loop->quit();
}

}  // namespace velnor
