#pragma once
#include "app/program.h"

namespace velnor {

// Reads the update page into the four update texts of the program-wide state and opens
// UpdateWindow when the page's version id sorts after the program's own. Blocks the GUI
// thread for the read, which gives up after a few seconds.
void checkForUpdate(Program& program);

}  // namespace velnor
