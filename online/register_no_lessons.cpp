/*
 * Binds each no-lessons handler name to its function. Each one is wrapped so that the event
 * arguments are dropped. The wrappers keep a reference to program, so program must outlive the
 * registry.
 */
#include "online/no_lessons.h"

namespace velnor {

void registerNoLessonsHandlers(HandlerRegistry& handlers, Program& program) {
    const std::pair<const char*, void (*)(Program&)> routines[] = {
        {"initNoLessonsWindow", &initNoLessonsWindow},
        {"openSamplePlayer", &openSamplePlayer},
        {"setCourseDownloadLink", &setCourseDownloadLink},
        {"setPlayerDownloadLink", &setPlayerDownloadLink},
        {"setSampleDownloadLink", &setSampleDownloadLink},
    };
    for (const auto& [name, routine] : routines)
        handlers.add(name, [&program, routine](const EventArgs&) { routine(program); });
}

}  // namespace velnor
