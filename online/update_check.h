#pragma once
#include "app/program.h"

namespace velnor {

// Reads the update page and opens UpdateWindow when it names a newer version.
void checkForUpdate(Program& program);

}  // namespace velnor
