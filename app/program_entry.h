#pragma once
// The program's start and end, on whichever backend supplies the platform.
#include "app/program.h"
#include "platform/runtime/handler_registry.h"

namespace velnor {

// Registers the handlers of every subsystem and gives the runtime every window description.
void assembleProgram(HandlerRegistry& handlers, Program& program);

// Start: the program-wide state, the end routine, MainWindow (its creation included).
void startProgram(Program& program);
// The message loop until MainWindow has been destroyed, then the end routine and exit 0.
void finishProgram(Program& program);

// The whole run: assemble, start, finish. Ends the process with exit code 0.
void programEntry(Platform platform);

}  // namespace velnor
