#pragma once
// LockWindow: covers the screen when the study time is up, until the parental password is
// typed; with it the lock lifts, or the program ends.
#include "app/program.h"

namespace velnor {

void initLockWindow(Program& program);
void unlockStudyTime(Program& program);
void exitFromLockWindow(Program& program);

}  // namespace velnor
