#include "parental/start_steps.h"

namespace velnor {

// FIXME: the parental controls are not built yet; until then the minutes box starts empty
// (no study-time limit) and the usage clock does not run.
void loadStudyTimeLimit(Program&) {}
void startUsageClock(Program&) {}

// FIXME: the study-time limit is not built yet; until then PlayerWindow's study-time timer
// stays stopped, as it does when no limit is set.
void armStudyTime(Program&) {}

}  // namespace velnor
