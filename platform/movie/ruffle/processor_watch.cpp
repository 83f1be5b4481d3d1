#include "platform/movie/ruffle/processor_watch.h"

#include <fstream>
#include <string>

namespace velnor::engine {

std::optional<double> mainThreadDemandSeconds(qint64 pid) {
    if (pid <= 0) return std::nullopt;
    // "<ns running> <ns waiting on a run queue> <time slices>", of the thread whose id
    // is the process's (its main thread).
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long running = 0, waiting = 0;
    if (!(in >> running >> waiting)) return std::nullopt;
    return static_cast<double>(running + waiting) / 1e9;
}

ProcessorWatch::ProcessorWatch(qint64 pid) : pid_(pid), startSeconds_(mainThreadDemandSeconds(pid)) { wall_.start(); }

bool ProcessorWatch::worked() const {
    const std::optional<double> now = mainThreadDemandSeconds(pid_);
    if (!startSeconds_ || !now) return true;
    const double wallSeconds = static_cast<double>(wall_.nsecsElapsed()) / 1e9;
    return wallSeconds > 0 && (*now - *startSeconds_) >= 0.5 * wallSeconds;
}

}  // namespace velnor::engine
