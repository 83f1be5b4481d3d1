#pragma once
// How much memory a process of the engine holds, read from the system.
#include <optional>

namespace velnor::engine {

// Resident bytes of process `pid` (VmRSS of /proc/<pid>/status); nullopt when it
// cannot be read (no such process, pid 0).
std::optional<long long> residentBytesOfProcess(long long pid);

}  // namespace velnor::engine
