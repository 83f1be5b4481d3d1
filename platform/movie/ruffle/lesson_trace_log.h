#pragma once
// The lesson's trace() output for lesson makers: with the environment variable
// VELNOR_TRACE set, every line a playing lesson traces goes to standard error in order,
// prefixed "trace: ". No Qt here, so the rules can be tested without an engine.
#include <ostream>
#include <string_view>

namespace velnor::engine {

class LessonTraceLog {
public:
    // Writes to `out` when `enabled`; otherwise writes nothing.
    LessonTraceLog(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    // Enabled when VELNOR_TRACE is set (to anything, even empty).
    static bool enabledByEnvironment();

    bool enabled() const { return enabled_; }
    // One message of the lesson's trace(): one "trace: " line per line of it (a line
    // break is a line feed, a carriage return or both together).
    void write(std::string_view message);

private:
    std::ostream& out_;
    bool enabled_;
};

}  // namespace velnor::engine
