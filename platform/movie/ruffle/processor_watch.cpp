#include "platform/movie/ruffle/processor_watch.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace velnor::engine {

std::optional<double> processorSeconds(qint64 pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The name, in parentheses, may hold spaces: the fields are counted after it.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string skip;
    for (int field = 3; field <= 13; ++field) fields >> skip;  // state .. cmajflt
    unsigned long long user = 0, system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return std::nullopt;
    return static_cast<double>(user + system) / static_cast<double>(ticksPerSecond);
}

ProcessorWatch::ProcessorWatch(qint64 pid) : pid_(pid), startSeconds_(processorSeconds(pid)) { wall_.start(); }

bool ProcessorWatch::worked() const {
    const std::optional<double> now = processorSeconds(pid_);
    if (!startSeconds_ || !now) return true;
    const double wallSeconds = static_cast<double>(wall_.nsecsElapsed()) / 1e9;
    return wallSeconds > 0 && (*now - *startSeconds_) >= 0.5 * wallSeconds;
}

}  // namespace velnor::engine
