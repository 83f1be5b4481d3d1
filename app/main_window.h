#pragma once
#include "app/program.h"
#include "platform/runtime/handler_registry.h"

namespace velnor {

// initMainWindow and confirmExit.
void registerMainWindowHandlers(HandlerRegistry& handlers, Program& program);
// Height of MainWindow for a width: width / 1.6, truncated after rounding to a double.
int mainWindowHeightFor(int width);

}  // namespace velnor
