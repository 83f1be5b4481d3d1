/*
 * Binds every handler name used by NoLessonsWindow, UpdateWindow and HelpWindow to its function.
 * Each one is wrapped so that the event arguments are dropped.
 */
#include "online/register_online.h"

#include "online/help_window.h"
#include "online/no_lessons.h"
#include "online/update_window.h"

namespace velnor {

void registerOnlineHandlers(HandlerRegistry& handlers, Program& program) {
    // These names must match the handler strings in the window descriptions, such as
    // "initUpdateWindow" and "tickDownloadProgress" in UpdateWindow's.
    const std::pair<const char*, void (*)(Program&)> routines[] = {
        {"initNoLessonsWindow", &initNoLessonsWindow},
        {"openSamplePlayer", &openSamplePlayer},
        {"setCourseDownloadLink", &setCourseDownloadLink},
        {"setPlayerDownloadLink", &setPlayerDownloadLink},
        {"setSampleDownloadLink", &setSampleDownloadLink},
        {"initUpdateWindow", &initUpdateWindow},
        {"startUpdateDownload", &startUpdateDownload},
        {"tickDownloadProgress", &tickDownloadProgress},
        {"toggleHelpWindow", &toggleHelpWindow},
        {"openMailListPage", &openMailListPage},
    };
    // Each lambda holds program by reference and the function pointer by value, so program must
    // outlive the registry.
    for (const auto& [name, routine] : routines)
        handlers.add(name, [&program, routine](const EventArgs&) { routine(program); });
}

}  // namespace velnor
