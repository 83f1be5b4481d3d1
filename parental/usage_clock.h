#pragma once
// The usage clock: how long the program has been running, on MainWindow's 时间标签1.
#include <cstdint>

#include "app/program.h"

namespace velnor {

// "HH:MM:SS" for a count of whole seconds, each part at least two digits; the hours are
// not wrapped (360000 gives "100:00:00").
Text formatHms(std::int32_t seconds);

void tickUsageClock(Program& program);

}  // namespace velnor
