#pragma once
#include "app/program.h"

namespace velnor {

// MainWindow's start steps for the parental controls: the minutes box from the settings
// file, and the usage clock's start tick and 10 ms timer.
void loadStudyTimeLimit(Program& program);
void startUsageClock(Program& program);

// PlayerWindow's creation step that arms its study-time timer from MainWindow's minutes box.
void armStudyTime(Program& program);

}  // namespace velnor
