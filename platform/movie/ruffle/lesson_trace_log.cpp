/*
 * Writes a lesson's trace messages line by line, each with a prefix, only when enabled, and
 * flushes after every message.
 */
#include "platform/movie/ruffle/lesson_trace_log.h"

#include <cstdlib>

namespace velnor::engine {

bool LessonTraceLog::enabledByEnvironment() { return std::getenv("VELNOR_TRACE") != nullptr; }

void LessonTraceLog::write(std::string_view message) {
    if (!enabled_) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = message.find_first_of("\r\n", start);
        out_ << "trace: " << message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)
             << '\n';
        if (end == std::string_view::npos) break;
        // A carriage return followed by a line feed is one break; a message ending in a break
        // gives one more, empty, line.
        start = end + (message.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    out_.flush();
}

}  // namespace velnor::engine
