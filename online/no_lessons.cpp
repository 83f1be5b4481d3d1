#include "online/no_lessons.h"

#include "forms/window_descriptions.h"

namespace velnor {

void initNoLessonsWindow(Program&) {}

void openSamplePlayer(Program& p) {
    // The sample window is complete before the windows it replaces are ended.
    p.rt.loadWindow(forms::kSampleCourseWindow);
    // Ending PlayerWindow raises no close handler, so MainWindow is not shown again.
    if (p.rt.isWindowCreated(forms::kPlayerWindow)) p.rt.destroyWindow(forms::kPlayerWindow);
    if (p.rt.isWindowCreated(forms::kNoLessonsWindow)) p.rt.destroyWindow(forms::kNoLessonsWindow);
}

}  // namespace velnor
