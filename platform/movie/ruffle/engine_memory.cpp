/*
 * Reads a process's resident memory from its /proc status file, turning the VmRSS kilobytes into
 * bytes, or nullopt if no VmRSS line is found or its value does not parse.
 */
#include "platform/movie/ruffle/engine_memory.h"

#include <fstream>
#include <string>

namespace velnor::engine {

std::optional<long long> residentBytesOfProcess(long long pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            // stoll skips the spaces and stops at " kB": 1234 kB gives 1263616 bytes.
            return std::stoll(line.substr(6)) * 1024;  // "VmRSS:   1234 kB"
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace velnor::engine
