#pragma once
#include "app/program.h"

namespace velnor {

// MainWindow's start steps for the parental controls: the minutes box from the settings
// file, and the usage clock's start tick and 10 ms timer.
void loadStudyTimeLimit(Program& program);
void startUsageClock(Program& program);

}  // namespace velnor
