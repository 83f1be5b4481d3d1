/*
 * Registers the nine parental handlers, each under its own function name.
 */
#include "parental/register_parental_handlers.h"

#include "parental/lock_window.h"
#include "parental/parental_panel.h"
#include "parental/study_time.h"
#include "parental/usage_clock.h"

namespace velnor {

void registerParentalHandlers(HandlerRegistry& handlers, Program& program) {
    const std::pair<const char*, void (*)(Program&)> bound[] = {
        {"toggleParentalPanel", toggleParentalPanel},
        {"cancelParentalPanel", cancelParentalPanel},
        {"changeParentalPassword", changeParentalPassword},
        {"saveStudyTimeSetting", saveStudyTimeSetting},
        {"tickUsageClock", tickUsageClock},
        {"onStudyTimeUp", onStudyTimeUp},
        {"initLockWindow", initLockWindow},
        {"unlockStudyTime", unlockStudyTime},
        {"exitFromLockWindow", exitFromLockWindow},
    };
    // Each lambda holds program by reference, so program must outlive every call through the
    // registry. The event arguments are dropped, since every handler takes only the Program.
    for (auto [name, handler] : bound) handlers.add(name, [&program, handler](const EventArgs&) { handler(program); });
}

}  // namespace velnor
